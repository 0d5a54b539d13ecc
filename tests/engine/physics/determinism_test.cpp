// The same inputs give the same trajectory, bit for bit.

#include <cstring>

#include "tests/engine/physics/physics_test_support.h"

using namespace eng;
using namespace phystest;

namespace {

// Runs a physics scene twice and compares the recorded positions byte by byte, so a difference in
// the last bit of one float fails. One test builds the same scene in two separate worlds; the
// other compares a fresh world with one that has been used, cleared of its earlier objects and
// rebuilt. Both runs of a pair go through one shared builder, which creates objects in a fixed
// order and steps by kStep, so the traces line up entry for entry. The mover reverses past x = 4
// and -4 and drags a jointed ball along.
class Shuttle : public Behaviour {
    ENG_TYPE(TestShuttle)
public:
    void FixedUpdate() override {
        Vec3 p = GetTransform()->Position();
        if (p.x > 4) dir = -1;
        if (p.x < -4) dir = 1;
        GetTransform()->Translate(Vec3(dir * 3 * kStep, 0, 0));
    }
    float dir = 1;
};

/// Ten seconds of a busy little world; every body's position after each second.
std::vector<Vec3> RunBusyWorld() {
    World world;
    MakeBox("floor", Vec3(0, -0.5f, 0), Vec3(30, 1, 30));
    MakeBox("ramp", Vec3(2, 2, 0), Vec3(6, 0.3f, 3))->GetTransform()->SetEulerAngles(Vec3(0, 0, 20));
    std::vector<SceneObject*> bodies;
    for (int i = 0; i < 24; ++i) {
        // Six columns, four layers and three depths: i = 23 gives (3.5, 7.9, 0.9).
        Vec3 p(-5 + (i % 6) * 1.7f, 4 + (i / 6) * 1.3f, (i % 3) * 0.9f - 0.9f);
        SceneObject* o = (i % 2) ? MakeBall("b" + std::to_string(i), p, Body::Dynamic, 0.4f)
                                 : MakeBox("c" + std::to_string(i), p, Vec3(0.7f), Body::Dynamic);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->SetDrag(0.1f * (i % 4));
        rb->SetAngularVelocity(Vec3(i * 0.3f, 0, 1));
        bodies.push_back(o);
    }
    SceneObject* shuttle = MakeBox("shuttle", Vec3(0, 1, 4), Vec3(1), Body::Kinematic);
    shuttle->AddComponent<Shuttle>();
    SceneObject* hanging = MakeBall("hanging", Vec3(0, 1, 3));
    shuttle->AddComponent<FixedJoint>()->SetConnectedBody(hanging->GetComponent<Rigidbody>());
    bodies.push_back(hanging);
    // The gate is the 26th traced object, after the 24 falling bodies and the hanging ball. The
    // test steps back 26 entries to reach the last sample of the first box, so adding a body here
    // means changing that number too.
    bodies.push_back(MakeBox("gate", Vec3(0, 0.5f, 0), Vec3(10, 1, 1), Body::None, true));
    std::vector<Vec3> trace;
    for (int frame = 0; frame < 500; ++frame) {
        world.Frame(kStep);
        // Samples after frames 49, 99, up to 499: ten samples of 26 positions, 260 entries.
        if (frame % 50 == 49) {
            for (SceneObject* o : bodies) trace.push_back(o->GetTransform()->Position());
        }
    }
    return trace;
}

}  // namespace

TEST(PhysicsDeterminism, SameTenSecondsTwiceGiveIdenticalPositions) {
    std::vector<Vec3> first = RunBusyWorld();
    std::vector<Vec3> second = RunBusyWorld();
    // memcmp below reads as many elements from the second trace as the first one holds, so the
    // sizes must agree first. Two empty traces would compare equal, hence the next check.
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
    // The world did something: bodies moved away from where they started.
    EXPECT_NE(first.front(), first[first.size() - 26]);
}

namespace {

/// A few bodies tumbling onto a ramp; positions after every step.
std::vector<Vec3> Tumble(World& world) {
    MakeBox("floor2", Vec3(0, -0.5f, 20), Vec3(10, 1, 10));
    MakeBox("ramp2", Vec3(0, 1, 20), Vec3(4, 0.3f, 4))->GetTransform()->SetEulerAngles(Vec3(15, 0, 10));
    std::vector<SceneObject*> bodies;
    // Ball t3 starts at (-0.1, 6, 20.3), overlapping the survivor at (0.2, 6, 20). The survivor's
    // state therefore shapes this trace although its own position is not recorded.
    for (int i = 0; i < 8; ++i)
        bodies.push_back(MakeBall("t" + std::to_string(i), Vec3(i * 0.3f - 1, 3 + i, 20 + i * 0.1f)));
    std::vector<Vec3> trace;
    for (int frame = 0; frame < 150; ++frame) {
        world.Frame(kStep);
        for (SceneObject* o : bodies) trace.push_back(o->GetTransform()->Position());
    }
    return trace;
}

}  // namespace

TEST(PhysicsDeterminism, RebuiltWorldRunsLikeAFreshOne) {
    // The ball of the game lives on from stage to stage; so does this one.
    auto survivor = [] { return MakeBall("survivor", Vec3(0.2f, 6, 20)); };
    std::vector<Vec3> fresh;
    {
        // The inner scope ends this world before the second one is built.
        World world;
        survivor();
        fresh = Tumble(world);
    }
    World world;
    SceneObject* kept = survivor();
    // An earlier stage leaves Bullet's caches warm...
    std::vector<SceneObject*> earlier;
    earlier.push_back(MakeBox("old-floor", Vec3(0, -0.5f, 20), Vec3(10, 1, 10)));
    for (int i = 0; i < 10; ++i) earlier.push_back(MakeBall("old" + std::to_string(i), Vec3(i * 0.2f, 2 + i, 20)));
    for (int frame = 0; frame < 100; ++frame) world.Frame(kStep);
    for (SceneObject* o : earlier) world.Destroy(o);
    world.Frame(kStep);
    // The kept ball has fallen and may have spun by now. Its pose and both velocities go back to
    // what a newly made survivor has, and this comes after the last frame, which would otherwise
    // move it again.
    kept->GetTransform()->SetPositionAndRotation(Vec3(0.2f, 6, 20), Quat(1, 0, 0, 0));
    kept->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    kept->GetComponent<Rigidbody>()->SetAngularVelocity(Vec3(0));
    // ...until the next stage starts from a rebuilt one.
    Physics::RebuildWorld();
    std::vector<Vec3> rebuilt = Tumble(world);
    ASSERT_EQ(fresh.size(), rebuilt.size());
    EXPECT_EQ(std::memcmp(fresh.data(), rebuilt.data(), fresh.size() * sizeof(Vec3)), 0);
}
