// The contact course: every shipped object that throws the ball back (glass, a
// ring's solid rim) sends it straight down at four fifths of the speed it struck
// with, wherever along the object the ball comes up and by whichever contact
// (the rim's trigger, or the end of the solid contact) the throw is made.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/world/stage.h"
#include "tests/game/world/world_fixture.h"

namespace game::testing {
namespace {

struct Strike {
    float before = 0;  // the ball's rising speed in the last frame before the contact
    float after = 0;   // its vertical speed in the frame it was thrown down
    float sideways = 0;
};

class ThrowBackTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        world.reset();
        world = std::make_unique<eng::World>();
        catalogue = ObjSetting::inst();  // the shipped catalogue
        eng::Physics::SetGravity(eng::Vec3(0, -25, 0));
    }

    Stage* Course(const char* type, eng::Vec3 pos, eng::Vec3 scale) {
        char doc[512];
        std::snprintf(
            doc, sizeof doc,
            R"({"root":[{"sx":%g,"sy":%g,"sz":%g,"rx":0,"ry":0,"rz":0,"px":%g,"py":%g,"pz":%g,"type":"%s"}]})", scale.x,
            scale.y, scale.z, pos.x, pos.y, pos.z, type);
        std::string error;
        Stage* stage = Stage::Create(doc, "77", &error);
        EXPECT_EQ(error, "");
        return stage;
    }

    /// Launches a falling ball straight up in the ball's plane from (x, 6) at `speed`
    /// and watches it until it is thrown down: a frame whose vertical speed falls by
    /// far more than gravity takes off and ends below zero. A solid contact may stop
    /// the ball a few frames before its end throws it.
    Strike Rise(float x, float speed) {
        PlayerBall* ball = MakeBall(eng::Vec3(x, 6, -6));
        eng::Rigidbody* body = ball->Rig();
        body->SetUseGravity(true);
        body->SetConstraints(eng::kFreezePositionZ | eng::kFreezeRotation);
        body->SetVelocity(eng::Vec3(0, speed, 0));
        constexpr float kSharpDrop = 3;  // gravity takes about 0.4 a frame
        Strike s;
        float last = speed;
        bool struck = false;
        for (int frame = 0; frame < 90; ++frame) {
            Frames(1);
            const eng::Vec3 v = body->Velocity();
            const bool sharp = v.y - last < -kSharpDrop;
            if (sharp && !struck) {
                struck = true;
                s.before = last;
            }
            if (sharp && v.y < 0) {
                s.after = v.y;
                s.sideways = v.x;
                return s;
            }
            last = v.y;
        }
        return s;
    }
};

TEST_F(ThrowBackTest, GlassAndRingRimsThrowTheBallDownAtFourFifthsOfItsSpeedAtContact) {
    struct Case {
        const char* what;
        const char* type;
        eng::Vec3 pos, scale;
        bool rimTriggers;  // false: the ring's rim triggers are off, the solid contact's end throws
        float x;
    };
    const std::vector<Case> cases = {
        {"glass, middle", "Glass", {0, 9, -6}, {4, 0.6f, 1}, true, 0},
        {"glass, near its end", "Glass", {0, 9, -6}, {4, 0.6f, 1}, true, -1.6f},
        {"rim trigger, inner edge", "Torus", {0, 9, 0}, {1, 1, 1}, true, -0.9f},
        {"rim trigger, centre", "Torus", {0, 9, 0}, {1, 1, 1}, true, -1.2f},
        {"rim trigger, outer edge", "Torus", {0, 9, 0}, {1, 1, 1}, true, -1.5f},
        {"rim trigger, right rim", "Torus", {0, 9, 0}, {1, 1, 1}, true, 1.2f},
        {"solid rim, inner edge", "Torus", {0, 9, 0}, {1, 1, 1}, false, -0.9f},
        {"solid rim, centre", "Torus", {0, 9, 0}, {1, 1, 1}, false, -1.2f},
        {"solid rim, outer edge", "Torus", {0, 9, 0}, {1, 1, 1}, false, -1.5f},
        {"solid rim, right rim", "Torus", {0, 9, 0}, {1, 1, 1}, false, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage* stage = Course(c.type, c.pos, c.scale);
        ASSERT_EQ(stage->loadedObj.size(), 1u);
        if (!c.rimTriggers) {
            std::vector<eng::Collider*> colliders;
            stage->loadedObj[0]->GetSceneObject()->GetComponents(colliders);
            for (eng::Collider* collider : colliders)
                if (collider->IsTrigger()) collider->SetEnabled(false);
        }
        const Strike s = Rise(c.x, 19.53f);
        ASSERT_GT(s.before, 10) << "the ball was never thrown down while rising fast";
        EXPECT_GE(-s.after / s.before, 0.7f) << "left at " << s.after << " after rising at " << s.before;
        EXPECT_LE(-s.after / s.before, 0.9f) << "left at " << s.after << " after rising at " << s.before;
        EXPECT_NEAR(s.sideways, 0, 1e-3f);
        Stage::DestroyWorld();
        eng::DestroyImmediate(PlayerBall::inst->GetSceneObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace game::testing
