// Pull and launch: the launch threshold, the launch speeds and spin, the visible
// displacement clamp, the first-shot notice, the cool-down and the fever buff.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/trail_renderer.h"
#include "game/flow/game_ui.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/player_fixture.h"

namespace game {
namespace {

/// An in-game window that only counts the ball's first-shot notices.
class ShotCountingWindow : public GameUI {
    ENG_TYPE(ShotCountingWindow)
public:
    void Awake() override {}
    void Start() override {}
    void Update() override {}
    void BallShot() override { ++shots; }
    int shots = 0;
};

class PlayerControlTest : public testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        MakeObject(eng::Vec3(0, 40, 0), eng::Vec3(3, 100, 1), PrickType::CanPrick, "Pillar");
        ASSERT_TRUE(MakeBall());
        ASSERT_TRUE(ball->isFixed);
        // The ball finds the window under the window manager's root at each first launch.
        eng::SceneObject* holder = eng::SceneObject::Create("GameUI", UIManager::GetInst()->windowRoot.Get());
        window = holder->AddComponent<ShotCountingWindow>();
        // SetPlayer puts the camera at the ball's depth plus the offset; the first
        // physics step moves it to the offset's own depth, where drags are mapped.
        Frames(2);
    }
    /// Runs until the ball leaves the pin (the return tween takes 0.1 s).
    bool WaitForLaunch() {
        return RunUntil([this] { return !ball->isFixed; }, 30);
    }
    ShotCountingWindow* window = nullptr;
};

TEST_F(PlayerControlTest, LaunchThresholdIsStrict) {
    const float y0 = 700, y1 = y0 - PixelsFor(0.5f);
    const float pull = setting->GetBallMoveY(y0, y1);
    ASSERT_NEAR(pull, -0.5f, 1e-3f);

    setting->MinMove = pull;  // exactly at the threshold: no launch
    ball->OnPointerDown(eng::Vec2(270, y0));
    ball->OnDrag(eng::Vec2(270, y1));
    ball->OnPointerUp(eng::Vec2(270, y1));
    EXPECT_FALSE(ball->canLaunch);
    Frames(20);
    EXPECT_TRUE(ball->isFixed);
    EXPECT_EQ(window->shots, 0);

    setting->MinMove = pull + 1e-4f;  // just past it: launches, barely
    ball->OnPointerDown(eng::Vec2(270, y0));
    ball->OnPointerUp(eng::Vec2(270, y1));
    EXPECT_TRUE(ball->canLaunch);
    ASSERT_TRUE(WaitForLaunch());
    EXPECT_LT(ball->Rig()->Velocity().y, 0.5f);
    EXPECT_EQ(window->shots, 1);
}

TEST_F(PlayerControlTest, FullPullLaunchesAtMaxFouceWithTheFullSpin) {
    Pull(3.2f);
    EXPECT_NEAR(ball->shouldMove, -3, 1e-5f);
    ASSERT_TRUE(WaitForLaunch());
    EXPECT_NEAR(ball->Rig()->Velocity().y, 200, 1e-2f);
    EXPECT_NEAR(ball->Rig()->Velocity().x, 0, 1e-5f);
    EXPECT_NEAR(ball->Rig()->AngularVelocity().x, 11, 1e-3f);
    EXPECT_FALSE(ball->joint);
    Frames(3);
    EXPECT_FALSE(ball->nail->go->ActiveSelf());
    EXPECT_GT(ball->GetTransform()->Position().y, setting->BallFirstPos.y);
}

TEST_F(PlayerControlTest, HalfwayPullLaunchesAtHalfTheSpeed) {
    Pull(1.75f);
    EXPECT_NEAR(ball->shouldMove, -1.75f, 1e-3f);
    ASSERT_TRUE(WaitForLaunch());
    EXPECT_NEAR(ball->Rig()->Velocity().y, 100, 0.2f);
    EXPECT_NEAR(ball->Rig()->AngularVelocity().x, 3 + 8 * 1.75f / 3, 1e-2f);
}

TEST_F(PlayerControlTest, UpwardDragIsNoPull) {
    ball->OnPointerDown(eng::Vec2(270, 500));
    ball->OnDrag(eng::Vec2(270, 800));
    EXPECT_EQ(ball->shouldMove, 0);
    EXPECT_EQ(ball->actualMove, eng::Vec3(0));
    ball->OnPointerUp(eng::Vec2(270, 800));
    EXPECT_FALSE(ball->canLaunch);
    Frames(20);
    EXPECT_TRUE(ball->isFixed);
}

TEST_F(PlayerControlTest, VisibleDisplacementStopsAboveTheFloorButThePullGoesOn) {
    MakeFloor(setting->BallFirstPos.y - 2);
    Pull(3.2f, false);
    EXPECT_NEAR(ball->canDownMove, -1.5f, 1e-4f);
    EXPECT_NEAR(ball->actualMove.y, -1.5f, 1e-4f);
    EXPECT_NEAR(ball->actualMove.z, 1.1f * 0.5f, 1e-4f);
    EXPECT_NEAR(ball->shouldMove, -3, 1e-5f);
    ball->OnPointerUp(eng::Vec2(270, 700 - PixelsFor(3.2f)));
    ASSERT_TRUE(WaitForLaunch());
    EXPECT_NEAR(ball->Rig()->Velocity().y, 200, 1e-2f);
}

TEST_F(PlayerControlTest, PullPastTheShakeThresholdWidensTheView) {
    Pull(1.0f, false);
    EXPECT_EQ(CameraController::inst->addFieldView, 0);
    ball->OnDrag(eng::Vec2(270, 700 - PixelsFor(2.25f)));
    EXPECT_NEAR(CameraController::inst->addFieldView, setting->FieldViewAdd * 0.5f, 1e-2f);
    ball->OnDrag(eng::Vec2(270, 700 - PixelsFor(3.2f)));
    EXPECT_NEAR(CameraController::inst->addFieldView, setting->FieldViewAdd, 1e-4f);
    // The model is drawn down and tilted back by 30 degrees at a full pull.
    Frames(1);
    EXPECT_NEAR(ball->mode->LocalPosition().y, -3, 0.2f);
    ball->OnPointerUp(eng::Vec2(270, 700 - PixelsFor(3.2f)));
    EXPECT_EQ(CameraController::inst->addFieldView, 0);
}

TEST_F(PlayerControlTest, FirstLaunchOfAnAttemptTellsTheWindowOnce) {
    Pull(3.2f);
    ASSERT_TRUE(WaitForLaunch());
    EXPECT_EQ(window->shots, 1);
    // Pinned again in flight, launched again: no second notice.
    Frames(5);
    ball->OnPointerDown(eng::Vec2(270, 700));
    ASSERT_TRUE(ball->isFixed);
    Frames(1);
    ball->OnDrag(eng::Vec2(270, 700 - PixelsFor(2)));
    ball->OnPointerUp(eng::Vec2(270, 700 - PixelsFor(2)));
    ASSERT_TRUE(WaitForLaunch());
    EXPECT_EQ(window->shots, 1);
    // A new attempt.
    ball->Reset(false);
    ASSERT_TRUE(ball->isFixed);
    Pull(3.2f);
    ASSERT_TRUE(WaitForLaunch());
    EXPECT_EQ(window->shots, 2);
}

TEST_F(PlayerControlTest, PressDuringTheCoolDownDoesNotFix) {
    Pull(3.2f);
    ASSERT_TRUE(WaitForLaunch());
    // The launch came 0.1 s after the release; the 0.05 s cool-down began at the release.
    ball->timeCoolTime = 0.04f;
    ball->OnPointerDown(eng::Vec2(270, 700));
    EXPECT_FALSE(ball->isFixed);
    Frames(3);
    ball->OnPointerDown(eng::Vec2(270, 700));
    EXPECT_TRUE(ball->isFixed);
}

TEST_F(PlayerControlTest, PressBeforeTheReturnEndsCancelsTheLaunch) {
    Pull(3.2f);
    EXPECT_TRUE(ball->canLaunch);
    ball->OnPointerDown(eng::Vec2(270, 700));
    EXPECT_FALSE(ball->canLaunch);
    Frames(20);
    EXPECT_TRUE(ball->isFixed);
}

TEST_F(PlayerControlTest, FeverBuffRunsArmedLaunchedAndEnded) {
    auto* trail = ball->mode->GetSceneObject()->GetComponent<eng::TrailRenderer>();
    ball->AddBuffe();
    EXPECT_EQ(ball->IsSpeedUp(), 1);
    EXPECT_TRUE(ball->collider->IsTrigger());
    EXPECT_TRUE(ball->effect->ActiveSelf());
    EXPECT_FALSE(trail->IsEnabled());
    ball->AddBuffe();  // arming again changes nothing
    EXPECT_EQ(ball->IsSpeedUp(), 1);

    Pull(2.5f, false);
    EXPECT_NEAR(CameraController::inst->addFieldView, setting->BuffFieldViewAdd * (2.5f - 1.5f) / 1.5f, 1e-2f);
    ball->OnPointerUp(eng::Vec2(270, 700 - PixelsFor(3.2f)));
    ASSERT_TRUE(WaitForLaunch());
    EXPECT_EQ(ball->IsSpeedUp(), 2);
    EXPECT_NEAR(ball->Rig()->Velocity().y, setting->BuffMaxFouce, 1e-3f);
    EXPECT_NEAR(ball->Rig()->AngularVelocity().x, 13, 1e-3f);
    EXPECT_TRUE(ball->collider->IsTrigger());

    ASSERT_TRUE(RunUntil([this] { return ball->IsSpeedUp() == 0; }, 400));
    EXPECT_LE(ball->Rig()->Velocity().y, 0.05f + 9.81f * 0.02f);
    EXPECT_FALSE(ball->collider->IsTrigger());
    EXPECT_FALSE(ball->effect->ActiveSelf());
    EXPECT_TRUE(trail->IsEnabled());
}

TEST_F(PlayerControlTest, InterpolationIsADecayingOscillation) {
    EXPECT_EQ(PlayerBall::GetInterpolation(0, 1.2f), 0);
    EXPECT_NEAR(PlayerBall::GetInterpolation(0.1f, 1.0f), std::exp(-0.1f) * std::sin(1.6f), 1e-6f);
    EXPECT_NEAR(PlayerBall::GetInterpolation(2, 0.6f), std::exp(-2.0f) * std::sin(32.0f) * 0.6f, 1e-6f);
}

TEST_F(PlayerControlTest, PullHeldWhenTheGameEndsDoesNotCarryIntoTheNextAttempt) {
    // The touch relay goes off at the end of a game: this release never arrives.
    Pull(3.2f, false);
    Frames(2);
    ASSERT_LT(ball->mode->LocalPosition().y, -2);
    ASSERT_GT(CameraController::inst->addFieldView, 0);
    stage->SetGameState(GameState::Fail);

    ball->Reset(true);
    ASSERT_TRUE(ball->isFixed);
    EXPECT_FALSE(ball->isDrag);
    EXPECT_EQ(ball->shouldMove, 0);
    EXPECT_EQ(CameraController::inst->addFieldView, 0);
    Frames(2);
    EXPECT_NEAR(glm::length(ball->mode->LocalPosition()), 0, 0.05f);
}

}  // namespace
}  // namespace game
