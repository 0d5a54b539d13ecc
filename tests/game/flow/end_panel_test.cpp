// The end panels as a player meets them: a win's panel with its score, best and
// coins (and the coins' flight to the counter), a replay's panel that pays
// nothing under a REPLAY badge, and a failure's panel with how far up the ball came.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/flow/replay_bar.h"
#include "game/world/stage.h"
#include "tests/game/support/flow_fixture.h"
#include "tests/game/support/flow_run.h"

namespace game {
namespace {

using testing::FlowRun;
using testing::kGameUI;

const std::string kSuccess = kGameUI + "/GameOver/Success";

std::string Climb() {
    return "0.50 down 270 600\n0.60 move 270 700\n0.70 move 270 850\n0.80 up 270 850\n"
           "1.60 down 270 600\n1.70 move 270 700\n1.80 move 270 850\n1.90 up 270 850\n";
}

class EndPanelRunTest : public testing::FlowRunFixture {};

TEST_F(EndPanelRunTest, TheWinsPanelShowsScoreBestAndCoinsAndItsReplaysPanelPaysNothing) {
    UsePack({{"1001", "climb.json"}, {"1002", "climb.json"}});
    // Won at 2.6 s, paid at 4.6 s, the panel at 7.6 s; REPLAY at 8.5 s plays the
    // win again, whose own panel would come near 17 s; SKIP at 10 s runs the rest fast.
    struct Seen {
        std::string score, best, amount, counter;
        bool newBest = false, noCoins = true, restart = true;
        int coinsInFlight = 0;
        bool badgeInReplay = false;
        float replayPanelAt = -1, timeScaleAtEnd = -1;  // the panel: seconds of frames, not of game time
        int frames = 0;
    } seen;
    GameUI* ui = nullptr;
    const FlowRun run = Run(Options(14, Script(Climb() + "8.50 tap GameUI/GameOver/Success/ReplayBtn\n"
                                                         "10.00 tap GameUI/ReplayBar/Badge/Skip\n")),
                            [&](eng::World&) {
                                ui = UIManager::Inst ? UIManager::Inst->FindWindow<GameUI>() : nullptr;
                                if (!ui) return;
                                const float t = eng::Time::GameTime();
                                eng::Transform* root = ui->GetTransform();
                                auto text = [root](const std::string& path) {
                                    eng::Transform* n = root->Find(path);
                                    auto* label = n ? n->GetSceneObject()->GetComponent<eng::Text>() : nullptr;
                                    return label ? label->GetText() : std::string("<missing>");
                                };
                                auto active = [root](const std::string& path) {
                                    eng::Transform* n = root->Find(path);
                                    return n && n->GetSceneObject()->ActiveInHierarchy();
                                };
                                if (t > 4.6f && t < 5.0f) {
                                    int coins = 0;
                                    for (size_t i = 0; i < root->ChildCount(); ++i)
                                        coins +=
                                            root->GetChild(i)->GetSceneObject()->Name() == "CoinFly(Clone)" ? 1 : 0;
                                    seen.coinsInFlight = std::max(seen.coinsInFlight, coins);
                                }
                                if (t > 8.3f && seen.score.empty()) {  // the panel's numbers have counted up
                                    seen.score = text("GameOver/Success/Score/Value");
                                    seen.best = text("GameOver/Success/Best/Value");
                                    seen.amount = text("GameOver/Success/Reward/Paid/Amount");
                                    seen.counter = text("Top/money/Text");
                                    seen.newBest = active("GameOver/Success/Best/New");
                                    seen.noCoins = active("GameOver/Success/Reward/NoCoins");
                                    seen.restart = active("GameOver/Restart");
                                }
                                if (t > 9.7f && t < 9.95f)
                                    seen.badgeInReplay = seen.badgeInReplay || active("ReplayBar/Badge/Skip");
                                ++seen.frames;
                                if (t > 9 && seen.replayPanelAt < 0 && active("GameOver/Success"))
                                    seen.replayPanelAt = seen.frames / 60.0f;
                                seen.timeScaleAtEnd = eng::Time::TimeScale();
                            });
    ASSERT_EQ(run.exitCode, 0);
    const std::string best = std::to_string(StoredInt("BestScore", 0));
    EXPECT_EQ(seen.score, best);
    EXPECT_EQ(seen.best, best);
    EXPECT_TRUE(seen.newBest) << "the first win beats a best of 0";
    EXPECT_EQ(seen.amount, "+15");
    EXPECT_EQ(seen.counter, "16") << "the coin on the way up and the 15 of the win";
    EXPECT_FALSE(seen.noCoins);
    EXPECT_FALSE(seen.restart) << "the failure's button stays out of a win";
    EXPECT_GT(seen.coinsInFlight, 0) << "the paid coins fly to the counter";
    EXPECT_TRUE(seen.badgeInReplay);

    // The skipped replay's own panel: sooner, at the game's own speed again, and
    // it says nothing was paid.
    EXPECT_GT(seen.replayPanelAt, 10);
    EXPECT_LT(seen.replayPanelAt, 13);
    EXPECT_EQ(seen.timeScaleAtEnd, 1);
    ASSERT_TRUE(run.Active(kSuccess)) << "the replay did not end on its panel";
    EXPECT_TRUE(run.Active(kSuccess + "/Reward/NoCoins"));
    EXPECT_FALSE(run.Active(kSuccess + "/Reward/Paid"));
    EXPECT_FALSE(run.Active(kGameUI + "/ReplayBar/Badge")) << "the badge gives way to the panel";
    EXPECT_EQ(StoredInt("Money", 0), 16);
}

class EndPanelTest : public testing::FlowFixture {};

TEST_F(EndPanelTest, AFailuresPanelShowsHowFarUpTheBallCameAndTheScore) {
    GameUI* ui = StartGame("climb.json");
    ASSERT_NE(ui, nullptr);
    // The ball rests at 2; with the finish brought down from 24 to 8 that is a quarter of the way.
    Stage::CurWorldInst->MoveTerminus(16);
    Frames(1);
    ui->canContinue = false;  // the second failure of a game: the panel, no offer
    Stage::CurWorldInst->SetGameState(GameState::Fail);
    RunFor(0.5f + 0.7f);
    eng::Transform* panel = ui->gameOverTrans.Get();
    ASSERT_TRUE(panel->GetSceneObject()->ActiveSelf());
    auto text = [panel](const char* path) {
        return panel->Find(path)->GetSceneObject()->GetComponent<eng::Text>()->GetText();
    };
    EXPECT_EQ(text("Fail/Reach/Value"), "25%");
    EXPECT_NEAR(panel->Find("Fail/Reach/Bar")->GetSceneObject()->GetComponent<eng::Image>()->fillAmount, 0.25f, 1e-3f);
    EXPECT_EQ(text("Fail/Score/Value"), "2");
    EXPECT_FALSE(ui->successTrans->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(ui->gameOverBtn->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(ui->gameOverBtn->interactable);
}

}  // namespace
}  // namespace game
