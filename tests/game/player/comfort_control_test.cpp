// The ball under the comfort features: a pull held when play pauses is dropped
// and its release launches nothing; calm mode keeps the pull still and the hand
// unshaken, and the pull still launches.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/native_bridge.h"
#include "game/shell/data/calm_mode.h"
#include "game/ui/play_pause.h"
#include "tests/game/support/player_fixture.h"

namespace game {
namespace {

class ShockCounter : public eng::NativeBridge {
public:
    int64_t GetTotalMemorySize() override { return 0; }
    void StartShock(int, int) override { ++shocks; }
    void GotoAppStore(std::string_view) override {}
    int shocks = 0;
};

class ComfortControlTest : public testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        PlayPause::ResetClassState();
        eng::NativeBridge::Install(&bridge);
        MakeObject(eng::Vec3(0, 40, 0), eng::Vec3(3, 100, 1), PrickType::CanPrick, "Pillar");
        ASSERT_TRUE(MakeBall());
        Frames(2);
    }
    void TearDown() override {
        PlayPause::ResetClassState();
        eng::Time::SetTimeScale(1);
        eng::NativeBridge::Install(nullptr);
        PlayerFixture::TearDown();
    }
    ShockCounter bridge;
};

TEST_F(ComfortControlTest, APullHeldWhenPlayPausesNeverLaunches) {
    Pull(2.5f, false);
    ASSERT_LT(ball->shouldMove, -2);
    PlayPause::Hold();
    EXPECT_EQ(ball->shouldMove, 0) << "the pull is dropped";
    EXPECT_FALSE(ball->isDrag);
    PlayPause::Release();
    // The finger that held the pull lifts after the resume.
    ball->OnPointerUp(eng::Vec2(270, 700 - PixelsFor(2.5f)));
    Frames(30);
    EXPECT_TRUE(ball->isFixed) << "no launch on resume";

    // The next press pulls and launches as ever.
    Pull(2.5f);
    EXPECT_TRUE(RunUntil([this] { return !ball->isFixed; }, 30));
}

TEST_F(ComfortControlTest, CalmModeStillsThePullAndTheVibrationButStillLaunches) {
    auto launchSpeed = [this](bool calm) {
        CalmMode::Set(calm);
        bridge.shocks = 0;
        ball->Reset(false);
        Frames(2);
        Pull(2.0f, false);
        Frames(5);  // a held pull past the shake threshold jitters every frame
        const eng::Vec3 model = ball->mode->LocalPosition();
        ball->OnPointerUp(eng::Vec2(270, 700 - PixelsFor(2.0f)));
        RunUntil([this] { return !ball->isFixed; }, 30);
        return std::make_pair(model, ball->Rig()->Velocity().y);
    };
    const auto [calmModel, calmSpeed] = launchSpeed(true);
    EXPECT_EQ(bridge.shocks, 0) << "no vibration in calm mode";
    EXPECT_NEAR(calmModel.x, 0, 1e-6f) << "no sideways jitter of the pulled ball";
    const auto [busyModel, busySpeed] = launchSpeed(false);
    EXPECT_GT(bridge.shocks, 0);
    EXPECT_GT(calmSpeed, 100) << "a calm pull launches as ever";
    EXPECT_GT(busySpeed, 100);
    CalmMode::Set(false);
}

}  // namespace
}  // namespace game
