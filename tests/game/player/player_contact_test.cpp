// The ball's endings: the death line, the floor, water, breaking on a deadly
// object, and the flight into the finish.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/fixed_joint.h"
#include "tests/game/support/player_fixture.h"

namespace game {
namespace {

// Puts the ball into each situation that can end an attempt, steps frames and reads the stage's
// game state, the ball's body and the spawned effects. Most tests build the level objects first,
// then call MakeBall, and use HoldBallAt when the exact height matters more than the flight. The
// finish tests call the ball's Success directly or reach it through the stage's change to
// GameState::Success. All of them share the fixture's stage, world and ball.
class PlayerContactTest : public testing::PlayerFixture {
protected:
    /// The ball held still at `y` (kinematic, unpinned) in front of nothing.
    void HoldBallAt(float y) {
        // A joint left in place would still tie the body to its pin, so it goes at once, before
        // the ball is moved.
        if (ball->joint) eng::DestroyImmediate(ball->joint.Get());
        ball->isFixed = false;
        // Gravity does not move a kinematic body, so the height set here is still exact when the
        // death line is checked.
        ball->Rig()->SetKinematic(true);
        ball->GetTransform()->SetPosition(eng::Vec3(0, y, -6));
    }
    /// A finish node (just a marker: the finish's own trigger is the world's).
    eng::Transform* MakeFinish(const eng::Vec3& at) {
        auto* o = eng::SceneObject::Create("Terminus", stage->GameObjParent.Get());
        o->GetTransform()->SetPosition(at);
        stage->terminusTrans = o->GetTransform();
        return o->GetTransform();
    }
};

// With the line at 0 the margin is 0.52: a ball at exactly 0.52 plays on, and one at 0.5199 fails
// within a single frame.
TEST_F(PlayerContactTest, DeathLineFailsOnlyBelowTheMargin) {
    ASSERT_TRUE(MakeBall());
    stage->DeathHight = 0;
    HoldBallAt(0.52f);
    Frames(2);
    EXPECT_EQ(stage->gameState(), GameState::Starting);
    HoldBallAt(0.5199f);
    Frames(1);
    EXPECT_EQ(stage->gameState(), GameState::Fail);
}

TEST_F(PlayerContactTest, FloorEndsOnlyAGameThatIsStillRunning) {
    MakeFloor(0);
    ASSERT_TRUE(MakeBall());
    int fails = 0;
    stage->GameFailEvent.Add([&] { ++fails; });
    ASSERT_TRUE(RunUntil([&] { return stage->gameState() == GameState::Fail; }, 120));
    EXPECT_EQ(fails, 1);

    // After a win the floor changes nothing.
    stage->SetGameState(GameState::Success);
    // Reset comes before HoldBallAt, which removes any pin it made. The ball then drops from y 3
    // as a free, non-kinematic body.
    ball->Reset(false);
    HoldBallAt(3);
    ball->Rig()->SetKinematic(false);
    Frames(90);
    EXPECT_EQ(stage->gameState(), GameState::Success);
    EXPECT_EQ(fails, 1);
}

TEST_F(PlayerContactTest, WaterSplashesAndTheGameGoesOn) {
    // The death line is moved far below the water, so a failure here could only come from the
    // water itself.
    stage->DeathHight = -70;
    auto* water = eng::SceneObject::Create("Water", stage->GameObjParent.Get());
    water->SetTag("Water");
    water->GetTransform()->SetPosition(eng::Vec3(0, -3, -6));
    water->GetTransform()->SetLocalScale(eng::Vec3(40, 4, 40));
    water->AddComponent<eng::BoxCollider>()->SetTrigger(true);
    ASSERT_TRUE(MakeBall());

    // Counts live splash instances by their clone name; each comparison adds 0 or 1.
    auto splashes = [this] {
        int n = 0;
        world->ForEachObject([&](eng::SceneObject* o) { n += o->Name() == "vfx_ball_fall_into_water(Clone)"; });
        return n;
    };
    ASSERT_TRUE(RunUntil([&] { return splashes() == 1; }, 120));
    EXPECT_EQ(stage->gameState(), GameState::Starting);
    Frames(70);
    EXPECT_EQ(splashes(), 0);  // removed after a second
    EXPECT_EQ(stage->gameState(), GameState::Starting);
}

TEST_F(PlayerContactTest, PinningOntoADeadlyObjectBreaksTheBall) {
    ASSERT_TRUE(MakeBall());
    MakeObject(eng::Vec3(0, 2, 0), eng::Vec3(4, 4, 1), PrickType::Death, "Spike");
    // The press tries to pin the ball to the spike in front of it. The attempt ends in Fail, with
    // the ball unpinned and its nail hidden.
    ball->OnPointerDown(eng::Vec2(270, 700));
    EXPECT_FALSE(ball->isFixed);
    EXPECT_EQ(stage->gameState(), GameState::Fail);
    EXPECT_FALSE(ball->nail->go->ActiveSelf());
    eng::SceneObject* broken = nullptr;
    world->ForEachObject([&](eng::SceneObject* o) {
        if (o->Name() == "anim_sticker_broken(Clone)") broken = o;
    });
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetTransform()->Parent(), stage->GameObjParent.Get());
    EXPECT_EQ(broken->GetTransform()->Position(), ball->GetTransform()->Position());
    // The reference turns false once the object is destroyed, so it can be tested after the frames
    // in which the raw pointer may go stale.
    eng::Ref<eng::SceneObject> effect(broken);
    Frames(200);
    EXPECT_FALSE(effect);
}

TEST_F(PlayerContactTest, FinishKeepsAFastRiseAndRaisesASlowOne) {
    eng::Transform* finish = MakeFinish(eng::Vec3(1, 30, 0));
    ASSERT_TRUE(MakeBall());
    struct Case {
        float rise, expected;
    };
    // The rise is the larger of the current one and 7.848, which is 9.81 times 0.8, the speed
    // gravity takes away during the 0.8 s hold. So 12 stays 12 and 3 becomes 7.848.
    for (const Case c : {Case{12, 12}, Case{3, 7.848f}}) {
        HoldBallAt(5);
        ball->Rig()->SetKinematic(false);
        // Depth is frozen on purpose: Success has to clear the constraint, or the forward speed of
        // 3 could not move the ball.
        ball->Rig()->SetConstraints(eng::kFreezePositionZ);
        ball->Rig()->SetVelocity(eng::Vec3(0, c.rise, 0));
        ball->Success();
        const eng::Vec3 v = ball->Rig()->Velocity();
        EXPECT_NEAR(v.y, c.expected, 1e-4f) << c.rise;
        EXPECT_NEAR(v.z, 3, 1e-5f);
        EXPECT_EQ(ball->Rig()->Constraints(), eng::kConstraintNone);
        EXPECT_EQ(ball->GetTransform()->Position(), finish->Position());
    }
}

TEST_F(PlayerContactTest, FinishFlightEndsBehindTheFinish) {
    eng::Transform* finish = MakeFinish(eng::Vec3(1, 30, 0));
    // The object has to exist before MakeBall so that the ball starts pinned; the test then shows
    // that winning removes the joint.
    MakeObject(eng::Vec3(0, 2, 0), eng::Vec3(4, 4, 1), PrickType::CanPrick);
    ASSERT_TRUE(MakeBall());
    ASSERT_TRUE(ball->joint);
    stage->SetGameState(GameState::Success);  // runs the subscribed Success
    EXPECT_FALSE(ball->joint);
    Frames(30);
    EXPECT_FALSE(ball->Rig()->IsKinematic());
    Frames(60);  // 0.8 s hold, then the 0.5 s flight
    EXPECT_TRUE(ball->Rig()->IsKinematic());
    const eng::Vec3 p = ball->GetTransform()->Position();
    // With the finish at (1, 30, 0) the flight ends at (1, 30.5, 5), where the ball is kinematic
    // and stays put.
    const eng::Vec3 target = finish->Position() + eng::Vec3(0, 0.5f, 5);
    EXPECT_NEAR(glm::length(p - target), 0, 1e-3f);
}

TEST_F(PlayerContactTest, LevelWithoutAFinishHasNoFinishFlight) {
    ASSERT_TRUE(MakeBall());
    HoldBallAt(5);
    // With no finish set, Success leaves both the position and the frozen depth as they were.
    ball->Success();
    EXPECT_EQ(ball->GetTransform()->Position(), eng::Vec3(0, 5, -6));
    EXPECT_EQ(ball->Rig()->Constraints(), eng::kFreezePositionZ);
}

}  // namespace
}  // namespace game
