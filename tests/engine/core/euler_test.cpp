#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "tests/support/expect_vec.h"

using namespace eng;
using testsupport::ExpectVec;

namespace {}  // namespace

// Rotations are applied about z, then x, then y; hand-computed images of axes.
TEST(Euler, AppliesZThenXThenY) {
    struct Case {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        // z first: x -> y; then x by 90: y -> z; then y by 90: z -> x.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        // z by 90 takes y to -x; x by 90 leaves -x; y by 90 takes -x to z.
        {{90, 90, 90}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectVec(QuatFromEuler(c.euler) * c.in, c.out);
    }
}

TEST(Euler, ReadsBackInZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 0, 0}, {0, 270, 45}, {30, 200, 359}, {89, 10, 10}};
    for (const Vec3& e : cases) {
        Vec3 back = EulerFromQuat(QuatFromEuler(e));
        ExpectVec(back, e, 2e-3f);
    }
    // Negative input comes back wrapped.
    ExpectVec(EulerFromQuat(QuatFromEuler({0, -90, 0})), {0, 270, 0}, 2e-3f);
    // x beyond 90 is folded into the equivalent triple.
    Vec3 folded = EulerFromQuat(QuatFromEuler({120, 0, 0}));
    ExpectVec(QuatFromEuler(folded) * Vec3(0, 1, 0), QuatFromEuler({120, 0, 0}) * Vec3(0, 1, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(folded[i], 0.0f);
        EXPECT_LT(folded[i], 360.0f);
    }
}

TEST(Euler, GimbalLockStillReproducesRotation) {
    Quat q = QuatFromEuler({90, 30, 40});
    Quat back = QuatFromEuler(EulerFromQuat(q));
    ExpectVec(back * Vec3(1, 0, 0), q * Vec3(1, 0, 0));
    ExpectVec(back * Vec3(0, 1, 0), q * Vec3(0, 1, 0));
}

// The angles a designer typed are what the node reports until the rotation changes
// another way; after that they are read from the rotation again.
TEST(Euler, NodeKeepsTheAnglesItWasGivenUntilItTurnsOtherwise) {
    World world;
    Transform* t = SceneObject::Create("Node")->GetTransform();
    t->SetLocalEulerAngles({30, -30, 400});
    EXPECT_EQ(t->LocalEulerAngles(), Vec3(30, 330, 40));
    ExpectVec(EulerFromQuat(t->LocalRotation()), {30, 330, 40}, 2e-3f);

    t->SetLocalRotation(QuatFromEuler({0, 90, 0}));
    ExpectVec(t->LocalEulerAngles(), {0, 90, 0}, 2e-3f);

    t->SetLocalEulerAngles({10, 0, 0});
    Transform* parent = SceneObject::Create("Parent")->GetTransform();
    parent->SetLocalEulerAngles({0, 90, 0});
    t->SetParent(parent, true);
    ExpectVec(QuatFromEuler(t->LocalEulerAngles()) * Vec3(0, 0, 1),
              glm::inverse(parent->Rotation()) * (QuatFromEuler({10, 0, 0}) * Vec3(0, 0, 1)));

    t->SetLocalEulerAngles({10, 0, 0});
    t->SetRotation(QuatFromEuler({0, 0, 20}));
    ExpectVec(QuatFromEuler(t->LocalEulerAngles()) * Vec3(1, 0, 0),
              glm::inverse(parent->Rotation()) * (QuatFromEuler({0, 0, 20}) * Vec3(1, 0, 0)));
}
