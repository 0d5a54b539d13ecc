// The windows of one game, each on its own: the in-game window's points popups,
// coin counter and fever button, the relive offer's countdown, the tutorial's fever
// guide, the rating prompt and the award view.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/flow/award_view.h"
#include "game/flow/continue_panel.h"
#include "game/flow/evaluate_ui.h"
#include "game/flow/guide_ui.h"
#include "game/player/player_ball.h"
#include "game/services/ad_views.h"
#include "game/shell/data/common_string.h"
#include "game/world/stage.h"
#include "tests/game/support/flow_fixture.h"

namespace game {
namespace {

// Every test starts a real game through StartGame, then steps simulated time with Frames and
// RunFor and reads the windows' own fields between steps. Windows are looked up by type through
// Manager, where a null result means the window is not open. Saved progress lives in UserData and
// the store, so tests that depend on a level or a fever count write it before StartGame. Opening
// and closing take effect over frames, which is why a short run usually stands between an action
// and its check.
class GameWindowsTest : public testing::FlowFixture {};

// Returns null when the path names no node. Callers press the result straight away, so the path
// must match the window's hierarchy.
eng::Button* ButtonAt(eng::Component* view, const char* path) {
    eng::Transform* node = view->GetTransform()->Find(path);
    return node ? node->GetSceneObject()->GetComponent<eng::Button>() : nullptr;
}

TEST_F(GameWindowsTest, PointsQueuedTogetherShowAFifthOfASecondApart) {
    GameUI* ui = StartGame();
    ASSERT_NE(ui, nullptr);
    ui->ShowScore(300, 3);
    ui->ShowScore(200, 3);
    ui->ShowScore(100, 1);
    EXPECT_EQ(ui->scoreListCount, 3);
    std::vector<int> seen;
    // Forty frames at 60 a second last about 0.67 s, enough for popups at roughly 0, 0.2 and 0.4
    // s. Only changes of the score are recorded, so the list holds the running totals: 300, then
    // 300 + 200, then 500 + 100. The first frame must already show 300, or a leading 0 would be
    // listed.
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        if (seen.empty() || seen.back() != ui->score) seen.push_back(ui->score);
    }
    EXPECT_EQ(seen, (std::vector<int>{300, 500, 600}));
    EXPECT_EQ(ui->scoreListCount, 0);
    // Each popup is a clone of its level's template, showing the points given.
    ASSERT_EQ(ui->scoreList->ChildCount(), 6u);
    // Three children remain once the popups expire, so the clones sit at indices 3 to 5 and the
    // last one carries the last points queued.
    EXPECT_EQ(ui->scoreList->GetChild(5)->GetSceneObject()->GetComponent<eng::Text>()->GetText(), "+100");
    RunFor(2);
    EXPECT_EQ(ui->scoreList->ChildCount(), 3u);  // gone after 2 s

    ui->ShowRingTest(1);
    EXPECT_EQ(ui->textList->ChildCount(), 4u);
    EXPECT_TRUE(ui->textList->GetChild(3)->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(ui->textList->GetChild(3)->GetSceneObject()->GetComponent<eng::Text>()->GetText(), "PERFECT!");
}

TEST_F(GameWindowsTest, TheCoinCounterFadesAfterTheFirstLaunchUnlessTheCoinsJustChanged) {
    GameUI* ui = StartGame();
    eng::CanvasGroup* group = ui->goldCanvasGroup.Get();
    RunFor(1);
    EXPECT_EQ(group->alpha, 1);  // the store button shows: no fade
    UserData::Inst().AddMoney(2);
    RunFor(0.1f);
    ui->BallShot();
    // The coins changed 0.1 s before the shot, so this check falls 4.6 s after the change, inside
    // the 5 s hold. The next falls at 5.6 s, with the fade begun, and the last at 6.6 s, with it
    // finished.
    RunFor(4.5f);
    EXPECT_EQ(group->alpha, 1) << "the coins changed less than 5 s ago";
    RunFor(1);
    EXPECT_LT(group->alpha, 1);
    RunFor(1);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(ui->moneyText->GetText(), "2");  // the count tweened up to the coins
}

TEST_F(GameWindowsTest, TheLastFreeFeverOfLevelTenIsGrantedAndFromLevelElevenAVideoIsAsked) {
    UserData::SetLatelyLevel(10);
    UserData::Inst().SetFeverCount(1);
    store.SetInt(GuideUI::kGuideFeverKey, 0);  // the guide was completed before
    GameUI* ui = StartGame();
    eng::SceneObject* badge = ui->feverVideoBtn->GetTransform()->GetChild(0)->GetSceneObject();
    ui->FeverVideoBtnClick();
    EXPECT_EQ(PlayerBall::inst->IsSpeedUp(), 1);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_FALSE(ui->feverVideoBtn->GetSceneObject()->ActiveSelf());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt(UserData::kFeverCountKey, -1), 0);

    // The running fever is removed first, so that a later IsSpeedUp of 1 can come only from the
    // video.
    PlayerBall::inst->RemoveBuffe();
    UserData::SetLatelyLevel(11);
    // Three fevers are left in the store to show that the level, not an empty count, is what asks
    // for the video. The count must still be 3 after the reward.
    store.SetInt(UserData::kFeverCountKey, 3);
    ui->ShowFeverBtn();
    EXPECT_TRUE(badge->ActiveSelf()) << "no free fevers from level 11 on";
    ui->FeverVideoBtnClick();
    EXPECT_EQ(PlayerBall::inst->IsSpeedUp(), 0) << "granted only by the video's reward";
    ASSERT_NE(Manager()->GetOpenWindow<RewardedAdView>(), nullptr);
    RunFor(ads.settings.rewardedSeconds + 0.1f);
    EXPECT_EQ(PlayerBall::inst->IsSpeedUp(), 1);
    EXPECT_EQ(store.GetInt(UserData::kFeverCountKey, -1), 3);
}

TEST_F(GameWindowsTest, OneTapOnTheFeverButtonGrantsTheFeverAndCompletesItsGuide) {
    GameUI* ui = StartGame();
    ui->BallShot();  // the shot guide ends with the first launch
    RunFor(0.1f);
    ui->ShowFeverBtn();
    GuideUI* guide = Manager()->GetOpenWindow<GuideUI>();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->shot->ActiveSelf());
    EXPECT_TRUE(guide->fever->ActiveSelf());
    // The guide lifts the button by giving it a canvas with its own sorting order. That canvas
    // must be gone again after the press.
    eng::Canvas* lift = ui->feverVideoBtn->GetSceneObject()->GetComponent<eng::Canvas>();
    ASSERT_NE(lift, nullptr);
    EXPECT_TRUE(lift->overrideSorting);
    EXPECT_EQ(lift->sortingOrder, GuideUI::kLiftedSortingOrder);

    ui->feverVideoBtn->Press();
    EXPECT_EQ(PlayerBall::inst->IsSpeedUp(), 1);
    EXPECT_EQ(store.GetInt(GuideUI::kGuideFeverKey, 1), 0);
    EXPECT_EQ(store.GetInt(UserData::kFeverCountKey, -1), 2);
    EXPECT_EQ(ui->feverVideoBtn->GetSceneObject()->GetComponent<eng::Canvas>(), nullptr);
    RunFor(0.1f);
    EXPECT_EQ(Manager()->GetOpenWindow<GuideUI>(), nullptr);
    // The guide is done: the button is offered again without it.
    ui->ShowFeverBtn();
    EXPECT_EQ(Manager()->GetOpenWindow<GuideUI>(), nullptr);
}

TEST_F(GameWindowsTest, TheReliveOfferDrainsOverTenSecondsThenRestarts) {
    GameUI* ui = StartGame();
    Stage::CurWorldInst->SetGameState(GameState::Fail);
    RunFor(0.55f);
    ContinuePanel* panel = Manager()->GetOpenWindow<ContinuePanel>();
    ASSERT_NE(panel, nullptr);
    RunFor(5);
    // Half of the ten seconds is left, so the fill is 5 / 10 = 0.5. The tolerance of 0.02 equals
    // 0.2 s of countdown.
    EXPECT_NEAR(panel->image->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(panel->timeDatla, 5, 0.1f);
    EXPECT_FLOAT_EQ(panel->image->fillAmount, panel->timeDatla / ContinuePanel::continueTime);
    RunFor(5.1f);
    EXPECT_EQ(Manager()->GetOpenWindow<ContinuePanel>(), nullptr);
    EXPECT_EQ(Stage::CurWorldInst->gameState(), GameState::Starting);
    EXPECT_TRUE(ui->canContinue);
}

TEST_F(GameWindowsTest, TheRatingPromptOpensTheStorePageOnceAndCannotBeDismissedAtFirst) {
    StartGame();
    EvaluateUI* prompt = EvaluateUI::Create();
    ASSERT_NE(prompt, nullptr);
    eng::Transform* content = prompt->GetTransform()->Find("Content");
    EXPECT_EQ(content->LocalScale().y, 0);
    RunFor(0.5f);
    EXPECT_NEAR(content->LocalScale().y, 1, 1e-3f);
    ButtonAt(prompt, "Content/CloseBtn")->Press();
    RunFor(0.1f);
    ASSERT_NE(Manager()->GetOpenWindow<EvaluateUI>(), nullptr) << "closed within its first 2 s";
    // This brings the prompt's age to 0.5 + 0.1 + 1.5 = 2.1 s, just past the time in which closing
    // is ignored.
    RunFor(1.5f);
    ButtonAt(prompt, "Content/CloseBtn")->Press();
    RunFor(0.1f);
    EXPECT_EQ(Manager()->GetOpenWindow<EvaluateUI>(), nullptr);
    EXPECT_TRUE(UserData::IsFristEValuate()) << "closing leaves the prompt due";

    prompt = EvaluateUI::Create();
    // The store button is pressed with no wait, as the 2 s hold applies to closing.
    ButtonAt(prompt, "Content/GotoBtn")->Press();
    EXPECT_EQ(bridge.storePages, (std::vector<std::string>{CommonString::PACKAGE_NAME}));
    EXPECT_FALSE(UserData::IsFristEValuate());
}

TEST_F(GameWindowsTest, TheRatingPromptFollowsTheWinOfLevelSevenOnly) {
    for (int level : {6, 7}) {
        NewWorld();
        // Level records are cleared so that the round on level 6 leaves nothing behind for the one
        // on level 7.
        UserData::Inst().levelDataList.clear();
        UserData::SetLatelyLevel(level);
        StartGame();
        Stage::CurWorldInst->SetGameState(GameState::Success);
        RunFor(5.1f);
        EXPECT_EQ(Manager()->GetOpenWindow<EvaluateUI>() != nullptr, level == 7) << level;
    }
}

TEST_F(GameWindowsTest, AnAwardFliesItsCoinsOnRealTimeAndClosesWithTheLast) {
    StartGame();
    AwardView* award = Manager()->OpenWindow<AwardView>();
    ASSERT_NE(award, nullptr);
    eng::Time::SetTimeScale(0);  // the award does not care
    eng::Transform* icon = Window()->GetTransform()->Find("Top/money/Icon");
    const int before = UserData::Inst().Money();
    award->StarEffect(3, eng::Vec3(0, 2, -6), icon);
    std::vector<int> coinsAt;  // frames at which the money rose
    bool pulsed = false;
    for (int frame = 1; frame <= 70; ++frame) {
        // Money is read before the frame is stepped, so a rise is credited to the frame that
        // caused it.
        const int money = UserData::Inst().Money();
        Frames(1);
        if (UserData::Inst().Money() != money) coinsAt.push_back(frame);
        // The pulse is remembered across frames because the icon may be back at its normal size
        // when the loop ends.
        pulsed = pulsed || icon->LocalScale().x > 1.01f;
    }
    eng::Time::SetTimeScale(1);
    EXPECT_EQ(UserData::Inst().Money(), before + 3);
    // Released at 0.5, 0.6 and 0.7 s, each flying 0.2 s.
    ASSERT_EQ(coinsAt.size(), 3u);
    // The first coin lands at 0.5 + 0.2 = 0.7 s, near frame 42, and the third at 0.7 + 0.2 = 0.9
    // s, near frame 54. The tolerance of 0.05 s allows three frames either way.
    EXPECT_NEAR(coinsAt[0] / 60.0f, 0.7f, 0.05f);
    EXPECT_NEAR(coinsAt[2] / 60.0f, 0.9f, 0.05f);
    EXPECT_TRUE(pulsed);
    EXPECT_EQ(Manager()->GetOpenWindow<AwardView>(), nullptr);
}

}  // namespace
}  // namespace game
