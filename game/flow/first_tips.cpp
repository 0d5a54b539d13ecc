/*
 * Polls the game's state and keeps at most one tip open. Update first renews the quiet time, then
 * closes the tip during a replay, then watches an open tip, and looks for a new one only when none
 * is open. GameStarted has to run for each game, because it records the level, its contents and
 * the finish height that Update compares against.
 */
#include "game/flow/first_tips.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/store/settings_store.h"
#include "game/flow/guide_ui.h"
#include "game/player/player_ball.h"
#include "game/replay/replay_store.h"
#include "game/services/ad_views.h"
#include "game/ui/ui_manager.h"
#include "game/world/objects/glass_block.h"
#include "game/world/objects/wooden_box.h"
#include "game/world/stage.h"

namespace game {

namespace {

/// The finish counts as lowered once it stands this far below where it began.
constexpr float kLoweredBy = 0.05f;

template <class T>
bool StageHolds(const Stage* stage) {
    if (!stage) return false;
    std::vector<T*> found;
    stage->GetSceneObject()->GetComponentsInChildren(found, true);
    return !found.empty();
}

bool AdvertShowing(UIManager& manager) {
    return manager.GetOpenWindow<RewardedAdView>() || manager.GetOpenWindow<InterstitialAdView>();
}

}  // namespace

bool FirstTips::IsDue(Tip tip) {
    const eng::SettingsStore* store = eng::SettingsStore::Current();
    // A missing key reads as 1, so the tip is due. Without a store no tip is due, as its showing
    // could not be recorded.
    return store && store->GetInt(TipGuide::StoreKey(tip), 1) == 1;
}

void FirstTips::GameStarted(const Stage* stage, int level) {
    CloseOpen();
    level_ = level;
    // The stage's tree is searched once here, so that Update only reads flags.
    levelHasGlass_ = StageHolds<GlassBlock>(stage);
    levelHasBoxes_ = StageHolds<WoodenBox>(stage);
    hasFinish_ = stage && stage->terminusTrans;
    finishStartY_ = hasFinish_ ? stage->terminusTrans->Position().y : 0;
}

void FirstTips::Relived() { quietUntil_ = eng::Time::GameTime() + kQuietSeconds; }

// Call only while open_ is set, as it is used here without a test. Any tip is over once the stage
// leaves Starting.
bool FirstTips::OpenTipIsOver() const {
    const Stage* stage = Stage::CurWorldInst.Get();
    const PlayerBall* ball = PlayerBall::inst.Get();
    if (!stage || !ball || stage->gameState() != GameState::Starting) return true;
    switch (open_->Shown()) {
        // Pin opens in flight and ends when the ball is fixed; Glass and Boxes open at rest and
        // end when it is released.
        case Tip::Pin: return ball->isFixed;
        case Tip::Glass:
        case Tip::Boxes: return !ball->isFixed;
        case Tip::Finish: return eng::Time::GameTime() - openedAt_ >= kFinishTipSeconds;
    }
    return true;
}

void FirstTips::Update() {
    UIManager* manager = UIManager::GetInst(true);
    if (!manager) return;
    const float now = eng::Time::GameTime();
    // Renewed on each frame an advert is open, so the 3 seconds count from its last frame. It
    // comes before the returns below, which would otherwise skip it.
    if (AdvertShowing(*manager)) quietUntil_ = now + kQuietSeconds;
    if (ReplaySession::IsReplaying()) {
        CloseOpen();
        return;
    }
    if (open_) {
        if (OpenTipIsOver()) CloseOpen();
        return;
    }
    const Stage* stage = Stage::CurWorldInst.Get();
    const PlayerBall* ball = PlayerBall::inst.Get();
    if (!stage || !ball || stage->gameState() != GameState::Starting) return;
    if (now < quietUntil_ || manager->GetOpenWindow<GuideUI>()) return;

    const bool flying = !ball->isFixed && !ball->isFrist;
    const bool resting = ball->isFixed && !ball->isDrag;
    // With a start height of 30, 29.96 does not count as lowered and 29.94 does. The transform is
    // tested again because it may have gone since GameStarted.
    const bool finishLowered =
        hasFinish_ && stage->terminusTrans && stage->terminusTrans->Position().y < finishStartY_ - kLoweredBy;
    // The order sets the priority. In a level with both glass and boxes, Glass shows at the first
    // rest and Boxes at a later one, once Glass is no longer due.
    if (level_ == 1 && flying && IsDue(Tip::Pin)) Show(Tip::Pin);
    else if (finishLowered && IsDue(Tip::Finish)) Show(Tip::Finish);
    else if (levelHasGlass_ && resting && IsDue(Tip::Glass)) Show(Tip::Glass);
    else if (levelHasBoxes_ && resting && IsDue(Tip::Boxes)) Show(Tip::Boxes);
}

bool FirstTips::Show(Tip tip) {
    UIManager* manager = UIManager::GetInst();
    TipGuide* guide = manager ? manager->OpenWindow<TipGuide>() : nullptr;
    // Leaves before the flag is stored, so a tip whose window failed to open stays due.
    if (!guide) return false;
    guide->Show(tip);
    open_ = guide;
    openedAt_ = eng::Time::GameTime();
    if (eng::SettingsStore* store = eng::SettingsStore::Current()) store->SetInt(TipGuide::StoreKey(tip), 0);
    return true;
}

void FirstTips::CloseOpen() {
    // The guide may already be on its way out by itself; it is then only forgotten, not closed
    // twice.
    if (TipGuide* guide = open_.Get(); guide && !guide->GetSceneObject()->IsDestroying()) guide->Close();
    open_.Reset(nullptr);
}

}  // namespace game
