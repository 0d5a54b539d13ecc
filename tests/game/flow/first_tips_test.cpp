// The first-encounter tips as a player meets them: the pin tip on the first
// flight of a fresh level 1 (and never again), the level tips while the ball
// rests, and the quiet after a relive.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/selectable.h"
#include "game/flow/continue_panel.h"
#include "game/flow/first_tips.h"
#include "game/flow/guide_ui.h"
#include "game/flow/tip_guide.h"
#include "game/player/player_ball.h"
#include "game/world/stage.h"
#include "tests/game/support/flow_fixture.h"
#include "tests/game/support/flow_run.h"

namespace game {
namespace {

/// The tip open now, if any.
const TipGuide* OpenTip() {
    UIManager* manager = UIManager::Inst.Get();
    return manager ? manager->GetOpenWindow<TipGuide>() : nullptr;
}

class FirstTipsRunTest : public testing::FlowRunFixture {};

TEST_F(FirstTipsRunTest, ThePinTipShowsOnTheFirstFlightOfAFreshLevelOneAndNeverAgain) {
    UsePack({{"1001", "spikes.json"}});
    // A full pull, and a press near the top of the flight that pins the ball.
    const std::string script = Script(
        "0.50 down 270 600\n0.60 move 270 700\n0.70 move 270 850\n0.80 up 270 850\n"
        "1.50 down 270 600\n1.60 up 270 600\n");
    auto play = [&] {
        float shownAt = -1, goneAt = -1;
        bool pinnedWhileShown = false;
        const testing::FlowRun run = Run(Options(2.5f, script), [&](eng::World&) {
            const TipGuide* tip = OpenTip();
            const bool pin = tip && tip->Shown() == Tip::Pin;
            if (pin && shownAt < 0) shownAt = eng::Time::GameTime();
            if (pin && PlayerBall::inst->isFixed) pinnedWhileShown = true;
            if (!pin && shownAt >= 0 && goneAt < 0) goneAt = eng::Time::GameTime();
        });
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(pinnedWhileShown) << "the tip stayed after the ball was pinned";
        return std::pair{shownAt, goneAt};
    };
    const auto [shownAt, goneAt] = play();
    EXPECT_GT(shownAt, 0.8f) << "shown once the ball flies";
    EXPECT_LT(shownAt, 1.0f) << "shown as the ball leaves";
    EXPECT_NEAR(goneAt, 1.5f, 0.05f) << "gone with the press that pins the ball";
    EXPECT_EQ(StoredInt(TipGuide::StoreKey(Tip::Pin), 1), 0);
    // The same player, the same level, the same flight: no tip.
    EXPECT_EQ(play().first, -1);
}

class FirstTipsTest : public testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        UserData::SetLatelyLevel(2);
        // The fever guide, which a relive or restart offers, holds tips back too:
        // it is done here, so only the tips' own rules are seen.
        store.SetInt(GuideUI::kGuideFeverKey, 0);
    }
};

TEST_F(FirstTipsTest, TheBoxTipWaitsForTheRestingBallAndNoTipShowsWithinThreeSecondsOfARelive) {
    GameUI* ui = StartGame("boxes.json");
    ASSERT_NE(ui, nullptr);
    Frames(1);
    const TipGuide* tip = OpenTip();
    ASSERT_NE(tip, nullptr) << "the first level with boxes, the ball resting";
    EXPECT_EQ(tip->Shown(), Tip::Boxes);
    EXPECT_TRUE(tip->GetTransform()->Find("Boxes")->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(tip->GetTransform()->Find("Pin")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(store.GetInt(TipGuide::StoreKey(Tip::Boxes), 1), 0) << "stored as shown at once";

    // The attempt fails: the tip goes with it, and the ball comes back by a relive.
    Stage::CurWorldInst->SetGameState(GameState::Fail);
    RunFor(0.6f);
    EXPECT_EQ(OpenTip(), nullptr);
    Manager()->CloseOpenedWindow<ContinuePanel>();
    ui->ContinueGame();
    Frames(1);
    EXPECT_EQ(OpenTip(), nullptr) << "the box tip was shown once already";

    // A box bursts right after the relive: the finish comes down, its tip waits.
    Stage::CurWorldInst->MoveTerminus(3);
    RunFor(FirstTips::kQuietSeconds - 0.2f);
    EXPECT_EQ(OpenTip(), nullptr) << "a new tip within 3 s of the relive";
    RunFor(0.3f);
    ASSERT_NE(OpenTip(), nullptr);
    EXPECT_EQ(OpenTip()->Shown(), Tip::Finish);
    RunFor(FirstTips::kFinishTipSeconds + 0.1f);
    EXPECT_EQ(OpenTip(), nullptr) << "the finish tip leaves by itself";
}

TEST_F(FirstTipsTest, SkipClosesATipForGood) {
    StartGame("boxes.json");
    Frames(1);
    const TipGuide* tip = OpenTip();
    ASSERT_NE(tip, nullptr);
    tip->GetTransform()->Find("Boxes/Skip")->GetSceneObject()->GetComponent<eng::Button>()->Press();
    RunFor(0.2f);
    EXPECT_EQ(OpenTip(), nullptr);
    // The level again: the tip is not due any more.
    GameUI* ui = Window();
    ui->RestartGame(nullptr);
    RunFor(0.2f);
    EXPECT_EQ(OpenTip(), nullptr);
}

}  // namespace
}  // namespace game
