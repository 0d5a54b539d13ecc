// The ball's tuning asset: defaults when the asset is absent, the pull shaping of
// GetBallMoveY and the launch speeds of DisToFouce.

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/shell/data/player_base_setting.h"
#include "tests/game/support/game_fixture.h"

namespace game {
namespace {

class PlayerBaseSettingTest : public testing::GameFixture {
protected:
    PlayerBaseSetting defaults;  // the class defaults, whatever the shipped asset says
};

TEST_F(PlayerBaseSettingTest, DefaultsMatchTheDocumentedTuning) {
    EXPECT_EQ(defaults.BallFirstPos, eng::Vec3(0, 2, -6));
    EXPECT_FLOAT_EQ(defaults.MaxFouce, 200);
    EXPECT_FLOAT_EQ(defaults.BallFouceMoveDis, 3);
    EXPECT_FLOAT_EQ(defaults.MinMove, -0.5f);
    EXPECT_FLOAT_EQ(defaults.StartShakeRatio, 0.5f);
    EXPECT_FLOAT_EQ(defaults.BuffMaxFouce, 40);
    EXPECT_FLOAT_EQ(defaults.smoothTime, 0.1f);
    EXPECT_EQ(defaults.fixedEase, eng::Ease::Linear);
    EXPECT_FLOAT_EQ(defaults.SuccessFieldViewAdd, -15);
    EXPECT_EQ(defaults.circleAdd, 200);
    EXPECT_EQ(defaults.ringCAdd, 100);
}

TEST_F(PlayerBaseSettingTest, ShippedAssetLoadsThroughInst) {
    PlayerBaseSetting* shipped = PlayerBaseSetting::inst();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped, PlayerBaseSetting::inst());
    EXPECT_GT(shipped->BallFouceMoveDis + shipped->MinMove, 0);
}

TEST_F(PlayerBaseSettingTest, ShapePullIsOneToOneThenTwoThirdsThenCapped) {
    struct Case {
        float mapped;  // world distance of the drag
        float pull;
    };
    const Case cases[] = {
        {0, 0},
        {1.3f, 1.0f},
        {1.95f, 1.5f},                        // exactly the shake threshold g
        {2.6f, 1.5f + (2.0f - 1.5f) / 1.5f},  // 1.833...
        {4.875f, 3.0f},                       // m = 3.75: the cap, reached continuously
        {6.0f, 3.0f},
        {100.0f, 3.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(defaults.ShapePull(c.mapped), c.pull, 1e-5f) << "mapped " << c.mapped;
}

TEST_F(PlayerBaseSettingTest, DisToFouceIsLinearFromThresholdToFullPull) {
    EXPECT_NEAR(defaults.DisToFouce(3, false), 200, 1e-4f);
    EXPECT_NEAR(defaults.DisToFouce(1.75f, false), 100, 1e-4f);
    EXPECT_NEAR(defaults.DisToFouce(0.5f, false), 0, 1e-4f);
    EXPECT_NEAR(defaults.DisToFouce(3, true), 40, 1e-4f);
}

TEST_F(PlayerBaseSettingTest, DisToFouceWithAnEmptyRangeGivesNoSpeedAndLogs) {
    defaults.BallFouceMoveDis = 0.5f;  // D + MinMove = 0
    EXPECT_EQ(defaults.DisToFouce(0.5f, false), 0);
}

TEST_F(PlayerBaseSettingTest, GetBallMoveYMapsScreenDragsThroughTheMainCamera) {
    eng::Screen::Set(540, 960);
    auto* camObject = eng::SceneObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->GetTransform()->SetPosition(eng::Vec3(0, 5, -16));
    auto* camera = camObject->AddComponent<eng::Camera>();
    camera->fieldOfView = 60;

    // World height per pixel at depth 16 in front of the camera.
    const float perPixel = 2 * 16 * std::tan(30 * eng::kDeg2Rad) / 960;
    const float oneUnitPixels = 1.3f / perPixel;  // a drag that maps to 1.3 units

    EXPECT_NEAR(defaults.GetBallMoveY(700, 700 - oneUnitPixels), -1.0f, 1e-3f);
    EXPECT_NEAR(defaults.GetBallMoveY(700, 700 - 2 * oneUnitPixels), -1.8333f, 1e-3f);
    EXPECT_NEAR(defaults.GetBallMoveY(700, 700 - 10 * oneUnitPixels), -3.0f, 1e-5f);
    // Upward drags are positive (the handlers clamp them to 0); no move counts as positive.
    EXPECT_NEAR(defaults.GetBallMoveY(300, 300 + oneUnitPixels), 1.0f, 1e-3f);
    EXPECT_EQ(defaults.GetBallMoveY(300, 300), 0.0f);
}

TEST_F(PlayerBaseSettingTest, GetBallMoveYWithoutACameraIsNoPull) { EXPECT_EQ(defaults.GetBallMoveY(700, 100), 0.0f); }

}  // namespace
}  // namespace game
