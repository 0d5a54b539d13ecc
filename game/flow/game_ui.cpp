/*
 * Conducts a game from level start to end panel. StartGame builds the stage for the player's
 * level, hooks its fail and success events and readies the ball; Update then turns the ball's
 * height into progress bar, score and badge. A failure or a win switches touch off and goes on
 * through delayed steps. The end panel's buttons lead, with or without an advert between, to
 * ResetGameData, which destroys the world and calls StartGame again, while ContinueGame keeps the
 * stage and revives the ball. Delayed and click callbacks hold an eng::Ref to the window and test
 * it, since the window may be gone when they run.
 */
#include "game/flow/game_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/assets/prefab.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/audio/game_sounds.h"
#include "game/flow/coin_flight.h"
#include "game/flow/continue_panel.h"
#include "game/flow/end_panel.h"
#include "game/flow/evaluate_ui.h"
#include "game/flow/flow_helpers.h"
#include "game/flow/guide_ui.h"
#include "game/player/camera_controller.h"
#include "game/player/player_ball.h"
#include "game/progress/user_data.h"
#include "game/replay/replay_store.h"
#include "game/replay/run_replays.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics.h"
#include "game/services/analytics_events.h"
#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"
#include "game/ui/utils.h"
#include "game/world/stage.h"

namespace game {

namespace {

constexpr float kGameOverDelay = 0.5f;
// Must stay shorter than both panel delays below: the pay step stores the best score that
// ShowEndPanel reads back, and it needs hight and score still apart.
constexpr float kSuccessPayDelay = 2;
constexpr float kSuccessPanelDelay = 5;
constexpr float kSuccessPanelDelayEndFloor = 8;
constexpr float kPopupLife = 2;
constexpr float kPopupSpacing = 0.2f;
constexpr float kCoinTweenSeconds = 1.5f;
constexpr int kFlyingCoins = 8;  // the picture of the win's coins, not their number

constexpr int kScoreFontSize = 140;
constexpr int kBestScoreFontSize = 160;
constexpr float kScoreY = -400;
// Subtracted from the label's y when the badge shows, so -400 becomes -435 and the larger text
// sits lower.
constexpr float kBestScoreDrop = 35;

const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kYellow{1, 0.92f, 0.016f, 1};

// The level is read at the moment of sending, so a caller that also changes latelyLevel has to
// send first.
void TrackLevelEvent(const char* name) {
    AnalyticsEventHelper::TrackEvent(AnalyticsEvents::WithNumber(name, UserData::latelyLevel()));
}

/// Whole numbers from the coin label (0 for anything else).
int ParseShownInt(const std::string& text) {
    try {
        // stoi reads a leading number and ignores what follows, so "12 x" gives 12; text without a
        // leading number, or one too large for int, throws and ends as 0.
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

// Accepts a null component, so callers can pass nodes that the template may lack.
void SetActive(eng::Component* c, bool active) {
    if (c) c->GetSceneObject()->SetActive(active);
}

}  // namespace

void GameUI::Reflect(eng::Reflector& r) {
    BaseView::Reflect(r);
    r.Field("shatterCount", shatterCount);
    r.Field("hight", hight);
    r.Field("score", score);
    r.Field("canContinue", canContinue);
    r.Field("goldTimeDetla", goldTimeDetla);
    r.Field("scoreListCount", scoreListCount);
}

void GameUI::RemoveFromScene() {
    UIManager* manager = UIManager::Inst.Get();
    if (GameUI* ui = manager ? manager->FindWindow<GameUI>() : nullptr) eng::DestroyImmediate(ui->GetSceneObject());
}

// Runs before Start, so the nodes are known when the first game begins. A node that is not found
// leaves its Ref empty, which is why later code tests these members before use.
void GameUI::Awake() {
    eng::Transform* t = GetTransform();
    bar = Utils::Find<eng::Image>(t, "Top/bar");
    skinStoreBtn = Utils::Find<eng::Button>(t, "Top/StoreBtn");
    levelText1 = Utils::Find<eng::Text>(t, "Top/level1");
    levelText2 = Utils::Find<eng::Text>(t, "Top/level2");
    gameOverTrans = Utils::FindNode(t, "GameOver");
    successTrans = Utils::FindNode(gameOverTrans.Get(), "Success");
    if (successTrans) successBtn = successTrans->GetSceneObject()->GetComponentInChildren<eng::Button>(true);
    gameOverBtn = Utils::Find<eng::Button>(gameOverTrans.Get(), "Restart");
    scoreText = Utils::Find<eng::Text>(t, "Top/Score");
    if (eng::Transform* badge = Utils::FindNode(t, "Top/Score/Text")) newHighScoreText = badge->GetSceneObject();
    textList = Utils::FindNode(t, "TextList");
    scoreList = Utils::FindNode(t, "ScoreList");
    moneyText = Utils::Find<eng::Text>(t, "Top/money/Text");
    goldCanvasGroup = Utils::Find<eng::CanvasGroup>(t, "Top/money");
    feverVideoBtn = Utils::Find<eng::Button>(t, "FeverVideo");
    bestText = Utils::Find<eng::Text>(t, "Top/BestScore");
    if (scoreText) scoreRect_ = eng::GetRect(scoreText.Get());

    eng::Ref<GameUI> self(this);
    if (gameOverBtn) {
        gameOverBtn->onClick.AddListener([self] {
            PlayGameSound(GameSound::Button);
            if (self) self->RestartGame(self->gameOverBtn.Get());
        });
    }
    if (successBtn) {
        successBtn->onClick.AddListener([self] {
            PlayGameSound(GameSound::Button);
            if (self) self->ScucessRestartGame(self->successBtn.Get());
        });
    }
    OpeniPhoneX();
    // From here other code can reach this window through InGameWindow; OnDestroy takes the entry
    // back.
    InGameWindow::Register(this, this);
}

void GameUI::Start() {
    StartGame();

    // This listener holds a bare this rather than a Ref, so the token must be kept and OnDestroy
    // must remove the listener before the window goes.
    moneyToken_ = UserData::Inst().OnMoneyChange.Add([this](int delta) { MoneyUpdate(delta); });
    moneySubscribed_ = true;
    // Later changes arrive through MoneyUpdate, which counts up from the number in the label; the
    // label therefore needs the real balance from the beginning.
    if (moneyText) moneyText->SetText(std::to_string(UserData::Inst().Money()));

    eng::Ref<GameUI> self(this);
    if (skinStoreBtn) {
        skinStoreBtn->onClick.AddListener([self] {
            if (!self) return;
            PlayGameSound(GameSound::Button);
            // The window hides while the shop is open, and the shop's CloseCallBack is what shows
            // it again.
            self->GetSceneObject()->SetActive(false);
            AnalyticsEventHelper::TrackEvent(AnalyticsEvents::click_skin);
            auto comeBack = [self] {
                if (self) self->GetSceneObject()->SetActive(true);
            };
            UIManager* manager = UIManager::GetInst();
            BaseView* shop = manager ? manager->OpenWindowNamed("SkinPanel") : nullptr;
            if (shop) shop->CloseCallBack = comeBack;
            else comeBack();  // no shop to show: the window must not stay hidden
        });
    }
    if (feverVideoBtn) {
        feverVideoBtn->onClick.AddListener([self] {
            PlayGameSound(GameSound::Button);
            if (self) self->FeverVideoBtnClick();
        });
        eng::Transform* pulse = feverVideoBtn->GetTransform();
        // Starting at 0.9 gives the endless yoyo its lower end: the button swings between 0.9 and
        // 1.1, one second each way.
        pulse->SetLocalScale(eng::Vec3(0.9f));
        eng::Tween::LocalScale(pulse, 1.1f, 1).SetLoops(-1, eng::LoopType::Yoyo);
    }
    GuideUI::Guide();
}

// The stage is created first because the tips and AttachEvent read Stage::CurWorldInst. The
// per-game values are set back here too, so a first game and a restarted one begin alike.
void GameUI::StartGame() {
    const int level = UserData::latelyLevel();
    std::string levelKey = UserData::Inst().GetLevelKey(level);
    TrackLevelEvent(AnalyticsEvents::click_start_level);

    std::string document;
    // A reference into the slot, so that a build error written below reaches whoever set the
    // override. The override's document replaces the pack's, but its key does so only when it is
    // not empty.
    std::optional<LevelOverride>& given = levelOverride.Get();
    if (given) {
        document = given->document;
        if (!given->levelKey.empty()) levelKey = given->levelKey;
    } else {
        document = UserData::Inst().GetLevel(levelKey);
    }
    std::string error;
    Stage::Create(document, levelKey, &error);
    // For an empty document this message replaces whatever Stage::Create reported, because level
    // and key say more about what is absent.
    if (document.empty()) error = "level " + std::to_string(level) + " (key " + levelKey + ") has no level document";
    lastBuildError_ = error;
    // Keeps the first error: starting again with the same override does not overwrite it.
    if (given && !error.empty() && given->buildError.empty()) given->buildError = error;
    if (!error.empty()) {
        // The player keeps restart and next; the miss is logged and shown.
        eng::Log::Error("GameUI: " + error);
        if (QuickHint* hint = QuickHint::Inst()) hint->AddContent(StaticUtils::Language("@LevelBroken"));
    }

    tips_.GameStarted(Stage::CurWorldInst.Get(), level);

    PlayerBall* ball = PlayerBall::inst.Get();
    // An existing ball is reused. Reset(false) is the new-game form; ContinueGame passes true for
    // a relive.
    if (!ball) ball = PlayerBall::Create();
    else ball->Reset(false);
    if (ball) {
        if (CameraController* camera = CameraController::inst.Get()) camera->SetPlayer(ball);
    }

    if (bar) bar->SetFillAmount(0);
    if (levelText1) levelText1->SetText(std::to_string(level));
    if (levelText2) levelText2->SetText(std::to_string(level + 1));
    // A copy taken before play, because GameSuccess writes the stored best before the end panel
    // asks whether it was beaten.
    bestAtStart_ = UserData::Inst().BestScore();
    reached_ = 0;
    // -1 means not taken yet; Update fills it in on its first pass with the stage in play.
    totalAtStart_ = -1;
    if (bestText) bestText->SetText(std::to_string(bestAtStart_));
    ResetScoreLook();
    if (newHighScoreText) newHighScoreText->SetActive(false);
    if (gameOverTrans) gameOverTrans->GetSceneObject()->SetActive(false);
    AttachEvent();
    RunReplays::AttemptStarted(level, levelKey, document);
}

// Undoes ShowBestBadge. The y is set to a fixed value instead of being moved back, so calling this
// without a badge shown does not shift the label.
void GameUI::ResetScoreLook() {
    if (!scoreText) return;
    scoreText->SetColor(kWhite);
    scoreText->fontSize = kScoreFontSize;
    if (scoreRect_) scoreRect_->SetAnchoredPosition(eng::Vec2(scoreRect_->AnchoredPosition().x, kScoreY));
}

// Needed once for each new stage. ContinueGame keeps its stage and so must not call this again, or
// one failure would run GameOver twice.
void GameUI::AttachEvent() {
    Stage* stage = Stage::CurWorldInst.Get();
    if (!stage) return;
    eng::Ref<GameUI> self(this);
    stage->GameFailEvent.Add([self] {
        if (self) self->GameOver();
    });
    stage->SuccessEvent.Add([self] {
        if (self) self->GameSuccess();
    });
}

void GameUI::Update() {
    tips_.Update();
    Stage* stage = Stage::CurWorldInst.Get();
    PlayerBall* ball = PlayerBall::inst.Get();
    // Height, score and death line advance only in this state, so the label and bar stand still
    // once the stage leaves it. ContinueGame sets the state again after a relive.
    if (stage && ball && stage->gameState() == GameState::Starting) {
        if (eng::Transform* finish = stage->terminusTrans.Get()) {
            const float y = ball->GetTransform()->Position().y;
            const float finishY = finish->Position().y;
            // A ball at height 30 with the finish at 120 gives 0.25. A finish at height 0 would
            // divide by zero, so it counts as no progress.
            const float fill = finishY != 0 ? y / finishY : 0;
            if (bar) bar->SetFillAmount(fill);
            // Keeps the highest share, clamped to 0..1, so falling back before a failure does not
            // lower what the failure panel reports.
            reached_ = std::max(reached_, std::clamp(fill, 0.0f, 1.0f));
            // Rises only, and drops the fraction: at 12.7 the height is 12, and it becomes 13 once
            // the ball reaches 13.
            if (y > static_cast<float>(hight)) hight = static_cast<int>(y);
            const int shown = hight + score;
            if (scoreText && shown != shownScore_) {
                shownScore_ = shown;
                scoreText->SetText(std::to_string(shown));
            }
            // With 40 points carried over and a starting height of 3 this becomes 43, so the badge
            // needs a total of at least 44 even when the stored best is lower.
            if (totalAtStart_ < 0) totalAtStart_ = shown;
            const bool risen = shown > totalAtStart_;
            // The ActiveSelf test makes this happen once per game; without it each frame would
            // lower the score label by another kBestScoreDrop.
            if (newHighScoreText && !newHighScoreText->ActiveSelf() && risen && shown >= UserData::Inst().BestScore()) {
                ShowBestBadge();
            }
        }
        // One call makes at most one cut, so after a fast climb the remaining cuts follow in later
        // frames. With shatterCount 1 the cut is at height 2 and waits until the ball is above 7.
        if (stage->refreshDeathLine) ShatterLevel();
    }
    // A hidden store button stands for a launched ball. The counter then waits out goldTimeDetla,
    // which MoneyUpdate sets to 5 seconds, and fades from full to nothing in about one second.
    if (skinStoreBtn && !skinStoreBtn->GetSceneObject()->ActiveSelf() && goldCanvasGroup) {
        goldTimeDetla -= eng::Time::DeltaTime();
        if (goldTimeDetla <= 0) {
            goldCanvasGroup->alpha = std::max(0.0f, goldCanvasGroup->alpha - eng::Time::DeltaTime());
        }
    }
}

// The caller must have checked that newHighScoreText exists and is not yet active: the last line
// uses it untested, and a second call would move the label down again.
void GameUI::ShowBestBadge() {
    if (scoreText) {
        scoreText->SetColor(kYellow);
        scoreText->fontSize = kBestScoreFontSize;
        if (scoreRect_) {
            const eng::Vec2 p = scoreRect_->AnchoredPosition();
            scoreRect_->SetAnchoredPosition(eng::Vec2(p.x, p.y - kBestScoreDrop));
        }
    }
    newHighScoreText->SetActive(true);
}

void GameUI::BallShot() {
    // Besides clearing the view, this lets Update begin fading the coin counter.
    SetActive(skinStoreBtn.Get(), false);
    SetActive(feverVideoBtn.Get(), false);
    GuideUI::CloseGuide();
    // The fever guide never holds a pull: a launch takes it away, still due.
    GuideUI::LeaveFeverGuide();
}

void GameUI::ShowRingTest(int ring) {
    // Rings count from 1 and children from 0, so ring 3 uses child 2. A ring without a template
    // shows nothing.
    if (!textList || ring < 1 || static_cast<size_t>(ring) > textList->ChildCount()) return;
    eng::SceneObject* clone = eng::Instantiate(textList->GetChild(ring - 1)->GetSceneObject(), textList.Get());
    if (!clone) return;
    clone->SetActive(true);
    eng::Destroy(clone, kPopupLife);
}

// Spreads popups that arrive together: three calls in one frame wait 0, 0.2 and 0.4 seconds. The
// points join the score when the popup's turn comes, not at the call.
void GameUI::ShowScore(int points, int scoreLevel) {
    eng::Ref<GameUI> self(this);
    StaticUtils::DelayToDo(this, scoreListCount * kPopupSpacing, [self, points, scoreLevel] {
        if (!self) return;
        GameUI& ui = *self;
        // The queue count and the points are settled before the template checks, so a level
        // without a popup still scores and does not hold up later ones.
        --ui.scoreListCount;
        ui.score += points;
        if (!ui.scoreList || scoreLevel < 1 || static_cast<size_t>(scoreLevel) > ui.scoreList->ChildCount()) return;
        eng::SceneObject* clone =
            eng::Instantiate(ui.scoreList->GetChild(scoreLevel - 1)->GetSceneObject(), ui.scoreList.Get());
        if (!clone) return;
        // The template gives the look of the level; the number is the points given.
        if (eng::Text* label = clone->GetComponentInChildren<eng::Text>(true))
            label->SetText("+" + std::to_string(points));
        clone->SetActive(true);
        eng::Destroy(clone, kPopupLife);
    });
    ++scoreListCount;
}

// Ignores the delta and counts from the number now shown to the current balance. If the label has
// reached 107 on its way to 115 and the balance becomes 130, the new count runs from 107 to 130.
void GameUI::MoneyUpdate(int) {
    goldTimeDetla = GoldShowTime;
    if (goldCanvasGroup) goldCanvasGroup->alpha = 1;
    if (!moneyText) return;
    const float from = static_cast<float>(ParseShownInt(moneyText->GetText()));
    const float to = static_cast<float>(UserData::Inst().Money());
    eng::Ref<eng::Text> label = moneyText;
    // Stops a count still running, which would otherwise write to the same label in turn with the
    // new one. SetTarget below ties the new tween to the label so that the next call can find it.
    eng::Tween::KillAll(label.Get());
    eng::Tween::Value(from, to, kCoinTweenSeconds, [label](float v) {
        if (label) label->SetText(std::to_string(static_cast<int>(v)));
    }).SetTarget(label.Get());
}

void GameUI::GameOver() {
    // Touch stays off through the delay and the panel; ContinueGame or ResetGameData switches it
    // on again.
    SetTouchRelayEnabled(false);
    eng::Ref<GameUI> self(this);
    StaticUtils::DelayToDo(this, kGameOverDelay, [self] {
        if (!self) return;
        // A replay offers no relive (and so no advert).
        if (self->canContinue && !ReplaySession::IsReplaying()) {
            // ContinueGame clears canContinue, so a second failure in the same game goes straight
            // to the end panel until ResetGameData sets it again.
            if (UIManager* manager = UIManager::GetInst()) manager->OpenWindow<ContinuePanel>();
        } else {
            self->ShowEndPanel(false);
        }
    });
}

// Schedules two separate steps, both timed from the win: the chest, coins and best score after 2
// seconds, and the panel after 5, or 8 on a stage with an end floor.
void GameUI::GameSuccess() {
    SetTouchRelayEnabled(false);
    RunReplays::AttemptWon();
    eng::Ref<GameUI> self(this);
    StaticUtils::DelayToDo(this, kSuccessPayDelay, [self] {
        if (!self) return;
        GameUI& ui = *self;
        eng::Transform* finishNode = nullptr;
        if (Stage* stage = Stage::CurWorldInst.Get()) {
            if (stage->terminusTrans) {
                finishNode = stage->terminusTrans.Get();
                eng::SceneObject* finish = finishNode->GetSceneObject();
                if (auto* chest = finish->GetComponentInChildren<eng::Animator>(true)) {
                    chest->Play("chestbox_open");
                    PlayGameSound(GameSound::Chest);
                }
            }
        }
        if (ui.goldCanvasGroup) ui.goldCanvasGroup->alpha = 1;
        UserData& user = UserData::Inst();
        user.AddMoney(kSuccessCoins);
        // A replay pays nothing, so nothing flies.
        if (finishNode && !ReplaySession::IsReplaying()) ui.FlyWinCoins(finishNode->Position());
        // hight is not yet part of score here. The panel step adds it, so this sum taken after
        // that step would count the height twice.
        user.SetBestScore(ui.hight + ui.score);
        if (ui.bestText) ui.bestText->SetText(std::to_string(user.BestScore()));
        TrackLevelEvent(AnalyticsEvents::click_finish_level);
    });
    const Stage* stage = Stage::CurWorldInst.Get();
    const float panelDelay = stage && stage->EndFloor() ? kSuccessPanelDelayEndFloor : kSuccessPanelDelay;
    StaticUtils::DelayToDo(this, panelDelay, [self] {
        if (!self) return;
        // Folds the height into the points that carry over: score 20 and hight 35 give 55.
        // ResetGameData later clears hight, and the next level starts from 55.
        self->score += self->hight;
        self->ShowEndPanel(true);
        // latelyLevel still names the level just won, since it goes up only when the player leaves
        // the panel.
        if (UserData::latelyLevel() == 7 && UserData::IsFristEValuate()) EvaluateUI::Create();
    });
}

void GameUI::ShowEndPanel(bool success) {
    if (!success) PlayGameSound(GameSound::FailSting);
    if (gameOverTrans) gameOverTrans->GetSceneObject()->SetActive(true);
    if (successTrans) successTrans->GetSceneObject()->SetActive(success);
    // The card lets the level show through: the restart button goes with the failure.
    SetActive(gameOverBtn.Get(), !success);
    EndPanel* panel = gameOverTrans ? gameOverTrans->GetSceneObject()->GetComponent<EndPanel>() : nullptr;
    if (success) {
        // ScucessRestartGame and RestartGame lock their button when an advert takes over, so it
        // has to be unlocked each time the panel returns.
        if (successBtn) successBtn->SetInteractable(true);
        if (panel) {
            const int total = score;  // the height is in it by now
            const int best = UserData::Inst().BestScore();
            // A replay pays nothing: its panel says so.
            const int paid = ReplaySession::IsReplaying() ? 0 : kSuccessCoins;
            // A new best must beat the value from the start of the game and reach the stored one.
            // With 50 at the start and a total of 55 now stored, both hold; comparing with the
            // stored 55 alone could not tell a new best from an equalled one.
            panel->ShowSuccess({total, best, total > bestAtStart_ && total >= best, paid});
        }
    } else {
        if (gameOverBtn) gameOverBtn->SetInteractable(true);
        // After a failure the height was not folded into score, so it is added here.
        if (panel) panel->ShowFailure(reached_, hight + score);
    }
}

void GameUI::FlyWinCoins(const eng::Vec3& from) {
    eng::Transform* coin = GetTransform()->Find("CoinFly");
    eng::Transform* icon = GetTransform()->Find("Top/money/Icon");
    FlyCoins(dynamic_cast<eng::RectTransform*>(GetTransform()), coin, from,
             icon ? dynamic_cast<eng::RectTransform*>(icon) : nullptr, kFlyingCoins);
}

void GameUI::ScucessRestartGame(eng::Button* btn) {
    // Leaving a replay's end panel shows no advert: a replay shows none.
    const bool fromReplay = ReplaySession::IsReplaying();
    // fromReplay is read before this call because the answer may change once the session ends.
    ReplaySession::End();
    eng::Ref<GameUI> self(this);
    // Does the move to the next level, either handed to the advert or run at once. The level goes
    // up even if the window is gone by then; only the reset needs the window.
    auto step = [self] {
        UserData::SetLatelyLevel(UserData::latelyLevel() + 1);
        if (self) self->ResetGameData();
    };
    // On true the advert has taken over the step, so it must not run here as well; the button is
    // locked against a second tap meanwhile.
    if (!fromReplay && ADSManager::ShowChartBoost(ADSManager::CBLoaction::int_finish, step)) {
        if (btn) btn->SetInteractable(false);
    } else {
        step();
    }
}

void GameUI::RestartGame(eng::Button* btn) {
    // Sent before the replay ends, so a replay's restart sends nothing, and shows no advert.
    TrackLevelEvent(AnalyticsEvents::click_restart_level);
    const bool fromReplay = ReplaySession::IsReplaying();
    ReplaySession::End();
    eng::Ref<GameUI> self(this);
    auto step = [self] {
        if (!self) return;
        self->hight = 0;
        // Clearing the points is what sets a restart apart from going on after a win, where
        // ResetGameData leaves score as it is.
        self->score = 0;
        self->ShowFeverBtn();
        self->ResetGameData();
    };
    eng::Ref<eng::Button> button(btn);
    if (!fromReplay && ADSManager::ShowChartBoost(ADSManager::CBLoaction::Restart, step)) {
        if (button) button->SetInteractable(false);
    } else {
        step();
    }
}

void GameUI::ResetGameData() {
    SetTouchRelayEnabled(true);
    // The old world has to go before StartGame creates the next stage and attaches to it.
    Stage::DestroyWorld();
    shatterCount = 1;
    hight = 0;
    canContinue = true;
    StartGame();
    if (goldCanvasGroup) goldCanvasGroup->alpha = 1;
    SetActive(skinStoreBtn.Get(), true);
}

// Goes on with the same stage: score, hight and shatterCount keep their values, and the stage's
// event handlers are still attached.
void GameUI::ContinueGame() {
    SetTouchRelayEnabled(true);
    if (PlayerBall* ball = PlayerBall::inst.Get()) ball->Reset(true);
    if (Stage* stage = Stage::CurWorldInst.Get()) stage->SetGameState(GameState::Starting);
    canContinue = false;
    tips_.Relived();
    // The counter faded during the attempt; the game goes on, so it shows again.
    if (goldCanvasGroup) goldCanvasGroup->alpha = 1;
    SetActive(skinStoreBtn.Get(), true);
    // The start event is sent for a relive too, so it counts attempts rather than games.
    TrackLevelEvent(AnalyticsEvents::click_start_level);
    ShowFeverBtn();
}

void GameUI::ShowFeverBtn() {
    if (!feverVideoBtn) return;
    feverVideoBtn->GetSceneObject()->SetActive(true);
    GuideUI::GuideFever(feverVideoBtn.Get());
    if (feverVideoBtn && feverVideoBtn->GetTransform()->ChildCount() > 0) {
        // Child 0, the video badge, shows when no stored fever is left, which is when a tap plays
        // a video instead of spending one.
        feverVideoBtn->GetTransform()->GetChild(0)->GetSceneObject()->SetActive(UserData::Inst().feverCount() <= 0);
    }
}

// Without a stored fever the grant waits for the video's callback and the count stays untouched.
// Otherwise one is spent first: a count of 1 becomes 0, the badge appears for the next time, and
// the fever is granted at once.
void GameUI::FeverVideoBtnClick() {
    UserData& user = UserData::Inst();
    eng::Ref<GameUI> self(this);
    if (user.feverCount() <= 0) {
        ADSManager::PlayVideo(ADSManager::VideoPos::reward_fever, [self] {
            if (self) self->GrantFever();
        });
        return;
    }
    user.SetFeverCount(user.feverCount() - 1);
    if (user.feverCount() <= 0 && feverVideoBtn && feverVideoBtn->GetTransform()->ChildCount() > 0) {
        feverVideoBtn->GetTransform()->GetChild(0)->GetSceneObject()->SetActive(true);
    }
    GrantFever();
}

void GameUI::GrantFever() {
    TrackLevelEvent(AnalyticsEvents::click_fever_level);
    if (PlayerBall* ball = PlayerBall::inst.Get()) {
        ball->AddBuffe();
        // The button goes away only when a ball was there to take the fever.
        SetActive(feverVideoBtn.Get(), false);
    }
}

void GameUI::OnDestroy() {
    if (moneySubscribed_) UserData::Inst().OnMoneyChange.Remove(moneyToken_);
    moneySubscribed_ = false;
    // Clears the entry only while it is still this window's, so a window registered in the
    // meantime keeps its place.
    if (InGameWindow::Find() == this) InGameWindow::Register(nullptr, nullptr);
    BaseView::OnDestroy();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::GameUI)
