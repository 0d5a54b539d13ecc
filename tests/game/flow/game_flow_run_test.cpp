// The game as a player meets it: whole headless runs of the main scene on fixture
// level packs, driven by input scripts (pulls and taps on the windows), checked
// through the dump at exit, the analytics lines and the settings store.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/core/time.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/audio/sound_entity.h"
#include "game/flow/continue_panel.h"
#include "game/flow/guide_ui.h"
#include "game/player/player_ball.h"
#include "game/services/ad_views.h"
#include "game/ui/pause_view.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"
#include "game/world/stage.h"
#include "tests/game/support/flow_run.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

using game::CommandLine;
using testing::FlowRun;
using testing::kGameUI;
using testing::kWindowRoot;

/// Pulls and releases at `t` that launch the ball with a full pull (a flight of
/// about 10 units, its top 0.8 s after the release).
std::string FullPull(float t) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%.2f down 270 600\n%.2f move 270 700\n%.2f move 270 850\n%.2f up 270 850\n",
                  t, t + 0.1f, t + 0.2f, t + 0.3f);
    return buffer;
}
/// Two full pulls that carry the ball from the start to the finish of climb.json.
std::string Climb(float t) { return FullPull(t) + FullPull(t + 1.1f); }
std::string Tap(float t, const std::string& path) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%.2f tap %s\n", t, path.c_str());
    return buffer;
}
std::string Press(float t) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.2f down 270 600\n%.2f up 270 600\n", t, t + 0.1f);
    return buffer;
}

GameUI* LiveGameUI() {
    UIManager* manager = UIManager::Inst.Get();
    return manager ? manager->FindWindow<GameUI>() : nullptr;
}
float GameTime() { return eng::Time::GameTime(); }

class GameFlowRunTest : public testing::FlowRunFixture {};

TEST_F(GameFlowRunTest, FreshDataFolderShowsLevelOneWithTheWholeHud) {
    UsePack({{"1001", "climb.json"}});
    const FlowRun run = Run(Options(2));
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.Active(kGameUI));
    EXPECT_EQ(run.Text(kGameUI + "/Top/level1"), "1");
    EXPECT_EQ(run.Text(kGameUI + "/Top/level2"), "2");
    EXPECT_EQ(run.Text(kGameUI + "/Top/BestScore"), "0");
    EXPECT_EQ(run.Text(kGameUI + "/Top/money/Text"), "0");
    EXPECT_EQ(run.Text(kGameUI + "/Top/Score"), "2");  // the ball rests at height 2
    // The starting height beats nothing: no new-best badge before the first rise.
    EXPECT_FALSE(run.Active(kGameUI + "/Top/Score/Text"));
    EXPECT_TRUE(run.Active(kGameUI + "/Top/StoreBtn"));
    EXPECT_TRUE(run.Active(kGameUI + "/FeverVideo"));
    EXPECT_FALSE(run.Active(kGameUI + "/FeverVideo/Video"));  // free fevers left
    EXPECT_FALSE(run.Active(kGameUI + "/GameOver"));
    // Labels come from the strings table, inactive ones included.
    EXPECT_EQ(run.Text(kGameUI + "/GameOver/Success/NextBtn/@Next"), "NEXT LEVEL");
    // The shot guide on the first level, and the banner along the bottom.
    EXPECT_TRUE(run.Active(kWindowRoot + "/GuideUI(Clone)/Shot"));
    EXPECT_FALSE(run.Active(kWindowRoot + "/GuideUI(Clone)/Fever"));
    EXPECT_TRUE(run.Active(kWindowRoot + "/BannerAdView(Clone)"));
    EXPECT_EQ(run.events, (std::vector<std::string>{"click_start_level1"}));
}

TEST_F(GameFlowRunTest, TheNewBestBadgeShowsOnlyOnceTheBallRisesToTheBest) {
    struct Case {
        int storedBest;
        bool shows;
    };
    for (const Case c : {Case{0, true}, Case{4, true}, Case{1000, false}}) {
        SCOPED_TRACE("stored best " + std::to_string(c.storedBest));
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        eng::SettingsStore((DataDir() / "settings.db").string()).SetInt("BestScore", c.storedBest);
        UsePack({{"1001", "climb.json"}});
        bool shownAtRest = false;
        int totalAtBadge = -1;
        const FlowRun run = Run(Options(2.5f, Script(FullPull(0.5f))), [&](eng::World&) {
            GameUI* ui = LiveGameUI();
            if (!ui || !ui->newHighScoreText || !ui->newHighScoreText->ActiveSelf()) return;
            if (GameTime() < 0.5f) shownAtRest = true;
            if (totalAtBadge < 0) totalAtBadge = ui->hight + ui->score;
        });
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_FALSE(shownAtRest);
        EXPECT_EQ(totalAtBadge >= 0, c.shows);
        if (c.shows) {
            EXPECT_GT(totalAtBadge, 2);  // above the height the ball rests at
            EXPECT_GE(totalAtBadge, c.storedBest);
        }
    }
}

TEST_F(GameFlowRunTest, ThePauseOverlayCoversTheBannerSoATapThereResumes) {
    UsePack({{"1001", "climb.json"}});
    std::string topAtBanner;
    const FlowRun run = Run(Options(1.5f), [&](eng::World&) {
        if (GameTime() < 1.0f || !topAtBanner.empty()) return;
        if (!PauseView::inst) {
            PauseView::Show();
            return;
        }
        // The banner's middle (screen pixels from the bottom left).
        eng::RaycastResult hit;
        if (eng::EventSystem::Current().Raycast(eng::Vec2(270, 60), hit)) topAtBanner = hit.gameObject->Name();
    });
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.Active(kWindowRoot + "/BannerAdView(Clone)"));
    EXPECT_EQ(topAtBanner, "PauseView(Clone)");
}

TEST_F(GameFlowRunTest, WinningLevelOnePaysCoinsKeepsTheBestScoreAndTheNextTapStartsLevelTwo) {
    UsePack({{"1001", "climb.json"}, {"1002", "climb.json"}});
    std::string shownAtWin;
    int coinsBeforePay = -1;
    float panelAt = -1;
    std::vector<SoundPlayRecord> played;  // the run's, kept while it plays
    const FlowRun run = Run(Options(11, Script(Climb(0.5f) + Tap(10, "GameUI/GameOver/Success"))), [&](eng::World&) {
        played = SoundEntity::s_playLog.Get();
        GameUI* ui = LiveGameUI();
        Stage* stage = Stage::CurWorldInst.Get();
        if (!ui || !stage) return;
        if (stage->gameState() == GameState::Success && shownAtWin.empty()) {
            shownAtWin = ui->scoreText->GetText();
            coinsBeforePay = UserData::Inst().Money();
        }
        if (panelAt < 0 && ui->gameOverTrans->GetSceneObject()->ActiveSelf()) panelAt = GameTime();
    });
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(shownAtWin.empty()) << "the level was not won";
    EXPECT_EQ(coinsBeforePay, 1);  // the coin on the way up
    EXPECT_EQ(StoredInt("LatelyLevelIndex", 1), 2);
    EXPECT_EQ(StoredInt("Money", 0), coinsBeforePay + 15);
    EXPECT_EQ(std::to_string(StoredInt("BestScore", 0)), shownAtWin);
    EXPECT_NEAR(panelAt, 2.6f + 5, 0.1f);  // 5 s after the win
    EXPECT_EQ(run.events,
              (std::vector<std::string>{"click_start_level1", "click_finish_level1", "click_start_level2"}));
    EXPECT_EQ(run.Text(kGameUI + "/Top/level1"), "2");
    EXPECT_EQ(run.Text(kGameUI + "/Top/BestScore"), shownAtWin);
    EXPECT_FALSE(run.Active(kGameUI + "/GameOver"));
    // The score carries over; the height starts again.
    const eng::Json* ui = FlowRun::Component(run.Node(kGameUI), "GameUI");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(std::to_string(ui->value("score", -1)), shownAtWin);
    EXPECT_EQ(ui->value("hight", -1), 2);
    // The next button clicks audibly, as every button of the game does.
    int clicks = 0;
    for (const SoundPlayRecord& record : played) clicks += record.clip == "button" ? 1 : 0;
    EXPECT_EQ(clicks, 1);
}

TEST_F(GameFlowRunTest, DoingNothingOnTheReliveOfferRestartsTheLevelFromScoreZero) {
    UsePack({{"1001", "spikes.json"}});
    float offeredAt = -1, restartedAt = -1;
    const FlowRun run = Run(Options(13, Script(FullPull(0.5f) + Press(1.6f))), [&](eng::World&) {
        UIManager* manager = UIManager::Inst.Get();
        const bool open = manager && manager->GetOpenWindow<ContinuePanel>();
        if (open && offeredAt < 0) offeredAt = GameTime();
        if (!open && offeredAt >= 0 && restartedAt < 0) restartedAt = GameTime();
    });
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GT(offeredAt, 0);
    EXPECT_NEAR(offeredAt, 1.6f + 0.5f, 0.05f);
    EXPECT_NEAR(restartedAt - offeredAt, ContinuePanel::continueTime, 0.05f);
    EXPECT_EQ(run.events,
              (std::vector<std::string>{"click_start_level1", "click_restart_level1", "click_start_level1"}));
    const eng::Json* ui = FlowRun::Component(run.Node(kGameUI), "GameUI");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->value("score", -1), 0);
    EXPECT_EQ(run.Text(kGameUI + "/Top/Score"), "2");  // only the height of the start
    EXPECT_EQ(StoredInt("LatelyLevelIndex", 1), 1);
    EXPECT_TRUE(run.Active(kGameUI + "/FeverVideo"));
}

TEST_F(GameFlowRunTest, ContinuingThroughTheVideoRelivesAtTheRelivePointAndASecondFailureEndsTheGame) {
    UsePack({{"1001", "spikes.json"}});
    std::optional<float> reliveY;
    bool failed = false;
    // The relive offers the fever button for the first time: its guide shows, and
    // its "GOT IT" clears it once the video has closed, before the next pull.
    const std::string script = FullPull(0.5f) + Press(1.6f) + Tap(3, "ContinuePanel/ContinueBtn") +
                               Tap(9.9f, "GuideUI/Fever/Btn") + FullPull(10) + Press(11.1f);
    const FlowRun run = Run(Options(13, Script(script)), [&](eng::World&) {
        Stage* stage = Stage::CurWorldInst.Get();
        if (!stage) return;
        if (stage->gameState() == GameState::Fail) failed = true;
        if (failed && !reliveY && stage->gameState() == GameState::Starting) {
            reliveY = PlayerBall::inst->GetTransform()->Position().y;
        }
    });
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(reliveY) << "the game was not continued";
    // Killed by the spike at 12: the ball comes back 12 above its start, pinned.
    EXPECT_NEAR(*reliveY, 2 + 12, 0.05f);
    EXPECT_EQ(run.events,
              (std::vector<std::string>{"click_start_level1", "click_continue_level1", "click_start_level1"}));
    // The second failure of the game: the end panel, no second offer.
    EXPECT_TRUE(run.Active(kGameUI + "/GameOver"));
    EXPECT_FALSE(run.Active(kGameUI + "/GameOver/Success"));
    EXPECT_TRUE(run.Active(kGameUI + "/GameOver/Restart"));
    EXPECT_EQ(run.Node(kWindowRoot + "/ContinuePanel(Clone)"), nullptr);
    EXPECT_EQ(run.Node(kWindowRoot + "/RewardedAdView(Clone)"), nullptr);
    EXPECT_EQ(run.Node(kWindowRoot + "/GuideUI(Clone)"), nullptr);
    EXPECT_EQ(StoredInt("GuideFever", 1), 0);
}

// Back from the relive video the fever guide shows (the button is offered again),
// but it holds nothing: the coin counter is back, and a pull launches at once.
TEST_F(GameFlowRunTest, AfterAReliveTheFeverGuideLetsAPullThroughAndTheCoinsShowAgain) {
    UsePack({{"1001", "spikes.json"}});
    const std::string script =
        FullPull(0.5f) + Press(1.6f) + Tap(3, "ContinuePanel/ContinueBtn") + FullPull(10) + Press(11.1f);
    bool guideAfterRelive = false;
    float coinsAlphaAfterRelive = -1;
    const FlowRun run = Run(Options(13, Script(script)), [&](eng::World&) {
        const float t = GameTime();
        GameUI* ui = LiveGameUI();
        if (!ui || t < 9.95f || t > 10.05f) return;
        UIManager* manager = UIManager::Inst.Get();
        guideAfterRelive = guideAfterRelive || (manager && manager->GetOpenWindow<GuideUI>());
        coinsAlphaAfterRelive = ui->goldCanvasGroup->alpha;
    });
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(guideAfterRelive) << "the fever guide comes with the relive, as before";
    EXPECT_EQ(coinsAlphaAfterRelive, 1);
    // The pull under the guide flew into the spike again: the second failure's panel.
    EXPECT_TRUE(run.Active(kGameUI + "/GameOver/Restart"));
    EXPECT_EQ(run.Node(kWindowRoot + "/GuideUI(Clone)"), nullptr) << "the launch took the guide away";
    EXPECT_EQ(StoredInt("GuideFever", 1), 1) << "still due: it was not completed";
}

TEST_F(GameFlowRunTest, WithoutAVideoTheOfferSaysSoAndKeepsCountingDown) {
    UsePack({{"1001", "spikes.json"}});
    CommandLine options = Options(4.5f, Script(FullPull(0.5f) + Press(1.6f) + Tap(3, "ContinuePanel/ContinueBtn") +
                                               Tap(3.5f, "ContinuePanel/ContinueBtn")));
    options.game.ads = "never";
    const FlowRun run = Run(options);
    ASSERT_EQ(run.exitCode, 0);
    const std::string panel = kWindowRoot + "/ContinuePanel(Clone)";
    ASSERT_TRUE(run.Active(panel));
    EXPECT_TRUE(run.Active(panel + "/ContinueBtn"));
    const eng::Json* fill = FlowRun::Component(run.Node(panel + "/ContinueBtn"), "Image");
    ASSERT_NE(fill, nullptr);
    // Opened at 2.1 s: at 4.5 s 7.6 of its 10 s are left.
    EXPECT_NEAR(fill->value("fillAmount", 0.0f), 0.76f, 0.02f);
    EXPECT_EQ(run.Text(kWindowRoot + "/QuickHint(Clone)/content/Board(Clone)/Lb_description"),
              StaticUtils::Language("@NotReady"));
    // Pressed twice: the event twice, nothing else.
    EXPECT_EQ(run.events,
              (std::vector<std::string>{"click_start_level1", "click_continue_level1", "click_continue_level1"}));
}

TEST_F(GameFlowRunTest, InterstitialsWaitForLevelThreeAndTheCoolDownAndTheNextLevelWaitsForTheirClose) {
    UsePack({{"1001", "climb.json"}, {"1002", "climb.json"}, {"1003", "climb.json"}, {"1004", "climb.json"}});
    const std::string next = "GameUI/GameOver/Success";
    // Level 1: the first request of the run (no advert below level 3; the cool-down
    // clock starts). Level 2, 65 s later: still none. Level 3: one shows.
    const std::string script =
        Climb(0.5f) + Tap(10, next) + Climb(10.5f) + Tap(75, next) + Climb(75.5f) + Tap(85, next);
    struct Sample {
        float at;
        int level = 0;
        bool advert = false;
        bool nextInteractable = true;
    };
    std::vector<Sample> samples{{10.2f}, {75.2f}, {87}, {91}};
    const FlowRun run = Run(Options(92, Script(script)), [&](eng::World&) {
        for (Sample& s : samples) {
            if (s.level == 0 && GameTime() >= s.at) {
                s.level = UserData::latelyLevel();
                UIManager* manager = UIManager::Inst.Get();
                s.advert = manager && manager->GetOpenWindow<InterstitialAdView>();
                if (GameUI* ui = LiveGameUI()) s.nextInteractable = ui->successBtn->interactable;
            }
        }
    });
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(samples[0].level, 2);
    EXPECT_FALSE(samples[0].advert);
    EXPECT_EQ(samples[1].level, 3);
    EXPECT_FALSE(samples[1].advert);
    EXPECT_EQ(samples[2].level, 3) << "the next level waits for the advert";
    EXPECT_TRUE(samples[2].advert);
    EXPECT_FALSE(samples[2].nextInteractable);
    EXPECT_EQ(samples[3].level, 4);  // the advert closed by itself after 5 s
    EXPECT_FALSE(samples[3].advert);
}

// Leaving a replay's end panel shows no advert, where the same tap after a real win
// would (level 3, the cool-down long over).
TEST_F(GameFlowRunTest, NextAfterAReplayShowsNoAdvert) {
    UsePack({{"1001", "climb.json"}, {"1002", "climb.json"}, {"1003", "climb.json"}, {"1004", "climb.json"}});
    const std::string next = "GameUI/GameOver/Success";
    const std::string script = Climb(0.5f) + Tap(10, next) + Climb(10.5f) + Tap(75, next) + Climb(75.5f) +
                               Tap(85, "GameUI/GameOver/Success/ReplayBtn") + Tap(100, next);
    struct Sample {
        float at;
        int level = 0;
        bool advert = false;
        bool sampled = false;
    };
    std::vector<Sample> samples{{99}, {100.5f}, {104}};
    const FlowRun run = Run(Options(105, Script(script)), [&](eng::World&) {
        for (Sample& s : samples) {
            if (!s.sampled && GameTime() >= s.at) {
                s.sampled = true;
                s.level = UserData::latelyLevel();
                UIManager* manager = UIManager::Inst.Get();
                s.advert = manager && manager->GetOpenWindow<InterstitialAdView>();
            }
        }
    });
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(samples[0].level, 3) << "the replay of level 3 has ended on its panel";
    EXPECT_EQ(samples[1].level, 4) << "next goes on at once";
    EXPECT_FALSE(samples[1].advert);
    EXPECT_FALSE(samples[2].advert);
}

TEST_F(GameFlowRunTest, TheStoreButtonComesBackWhenTheShopCannotOpen) {
    UsePack({{"1001", "climb.json"}});
    // A damaged shop template, found before the shipped one: the shop cannot open.
    std::filesystem::create_directories(Resources() / "UI" / "Prefab");
    std::ofstream(Resources() / "UI" / "Prefab" / "SkinPanel.json") << "{ damaged";
    testsupport::LogCapture logs;
    CommandLine options = Options(1.5f, Script(Tap(1, "GameUI/Top/StoreBtn")));
    options.app.log = true;
    const FlowRun run = Run(options);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(logs.Contains("the view template UI/Prefab/SkinPanel is missing", eng::LogLevel::Error));
    EXPECT_TRUE(run.Active(kGameUI));
    EXPECT_EQ(run.events, (std::vector<std::string>{"click_start_level1", "click_skin"}));
}

TEST_F(GameFlowRunTest, TapsOnMissingOrHiddenNodesAreReportedWhenDue) {
    UsePack({{"1001", "climb.json"}});
    ::testing::internal::CaptureStderr();
    const FlowRun run =
        Run(Options(1, Script(Tap(0.5f, "GameUI/Top/NoSuchNode") + Tap(0.5f, "GameUI/GameOver/Restart") +
                              Tap(0.5f, "EvaluateUI/Content/GotoBtn"))));
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(err.find("line 1: tap GameUI/Top/NoSuchNode: no node \"Top/NoSuchNode\" in GameUI"), std::string::npos)
        << err;
    EXPECT_NE(err.find("line 2: tap GameUI/GameOver/Restart: the node is not active"), std::string::npos) << err;
    EXPECT_NE(err.find("line 3: tap EvaluateUI/Content/GotoBtn: no open view EvaluateUI"), std::string::npos) << err;
}

TEST_F(GameFlowRunTest, ADamagedLevelDocumentIsReportedAndTheGameGoesOn) {
    UsePack({{"1001", "broken.json"}});
    testsupport::LogCapture logs;
    CommandLine options = Options(1.4f);
    options.app.log = true;
    const FlowRun run = Run(options);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(logs.Contains("GameUI: ", eng::LogLevel::Error));
    EXPECT_EQ(run.Text(kWindowRoot + "/QuickHint(Clone)/content/Board(Clone)/Lb_description"),
              StaticUtils::Language("@LevelBroken"));
    // Nothing holds the ball: it falls through the death line, and the relive offer follows.
    EXPECT_TRUE(run.Active(kWindowRoot + "/ContinuePanel(Clone)"));
}

TEST_F(GameFlowRunTest, TheDeathLineRisesBelowTheBallOnRisingLevels) {
    UsePack({{"1001", "rising.json"}});
    const FlowRun run = Run(Options(1.8f, Script(FullPull(0.5f))));
    ASSERT_EQ(run.exitCode, 0);
    const eng::Json* ui = FlowRun::Component(run.Node(kGameUI), "GameUI");
    const eng::Json* stage = FlowRun::Component(run.Node("Stage"), "Stage");
    ASSERT_TRUE(ui && stage);
    // The flight tops out near 12: cuts at 2 and 4 (each once the ball is 5 above).
    const int cuts = ui->value("shatterCount", 1) - 1;
    EXPECT_GE(cuts, 2);
    EXPECT_LE(cuts, 3);
    EXPECT_LT(stage->value("DeathHight", 0.0f), 12 - 5.55f + 0.5f);
    EXPECT_GT(stage->value("DeathHight", 0.0f), 0);
    EXPECT_EQ(stage->value("DeathHight", 0.0f), stage->value("RevievHight", -1.0f));
}

TEST_F(GameFlowRunTest, ADocumentPlaysThroughTheWholeFlowWithFlow) {
    // No pack at all: --play-doc FILE --flow plays FILE for every level.
    CommandLine options = Options(11, Fixture("win.txt"));
    options.game.playDoc = Fixture("rising.json");
    options.game.flow = true;
    int cutsAtWin = -1;
    const FlowRun run = Run(options, [&](eng::World&) {
        Stage* stage = Stage::CurWorldInst.Get();
        if (cutsAtWin < 0 && stage && stage->gameState() == GameState::Success)
            cutsAtWin = LiveGameUI()->shatterCount - 1;
    });
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_GE(cutsAtWin, 4) << "the death line rose on the way to the finish";
    EXPECT_EQ(run.events,
              (std::vector<std::string>{"click_start_level1", "click_finish_level1", "click_start_level2"}));
    EXPECT_EQ(StoredInt("LatelyLevelIndex", 1), 2);
}

}  // namespace
}  // namespace game
