// The skin shop's states as the player sees them: RANDOM SKIN greyed while the
// coins do not reach its price (a tap then shakes it and says so), an answer to
// taps on locked skins and colours (a hint, and the button that unlocks them
// pulses), and the "NEW SKIN!" moment when a draw ends.

#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/audio/game_sounds.h"
#include "game/progress/skin_panel.h"
#include "game/shell/data/game_setting.h"
#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {

constexpr float kNudgeSeconds = 0.07f;
constexpr float kPulseScale = 1.12f;
constexpr float kPulseSeconds = 0.12f;
const eng::Color kShortColor{1.0f, 0.42f, 0.38f, 1};

void Hint(const char* key) {
    if (QuickHint* hint = QuickHint::Inst()) hint->AddContent(StaticUtils::Language(key), QuickHint::PosOffset::Middel);
}

/// Every graphic under `root` drawn grey (or in colour again).
void SetGrey(eng::Transform* root, bool grey) {
    std::vector<eng::Graphic*> graphics;
    root->GetSceneObject()->GetComponentsInChildren(graphics, true);
    eng::Material* greyMaterial = grey ? UIManager::UIGrayMat() : nullptr;
    for (eng::Graphic* g : graphics) g->material = eng::AssetPtr<eng::Material>::Borrow(greyMaterial);
}

/// A short shake sideways: "not now".
void Shake(eng::Transform* node) {
    auto* rect = dynamic_cast<eng::RectTransform*>(node);
    if (!rect) return;
    eng::Tween::KillAll(rect, true);
    const eng::Vec2 home = rect->AnchoredPosition();
    eng::Ref<eng::RectTransform> ref(rect);
    auto set = [ref](const eng::Vec2& p) {
        if (ref) ref->SetAnchoredPosition(p);
    };
    auto get = [ref] { return ref ? ref->AnchoredPosition() : eng::Vec2(0); };
    eng::Tween::To(rect, get, set, home + eng::Vec2(22, 0), kNudgeSeconds)
        .SetLoops(4, eng::LoopType::Yoyo)
        .OnComplete([ref, home] {
            if (ref) ref->SetAnchoredPosition(home);
        });
}

/// A quick swell and back: "here".
void Pulse(eng::Transform* node) {
    if (!node) return;
    eng::Tween::KillAll(node, true);
    node->SetLocalScale(eng::Vec3(1));
    eng::Tween::LocalScale(node, kPulseScale, kPulseSeconds).SetLoops(2, eng::LoopType::Yoyo);
}

}  // namespace

void SkinPanel::RefreshLotteryState() {
    if (!goldBuyBtn) return;
    const bool affordable = UserData::Inst().Money() >= GameSetting::inst()->BuySkinMoney;
    if (affordable == lotteryAffordable_) return;
    lotteryAffordable_ = affordable;
    SetGrey(goldBuyBtn->GetTransform(), !affordable);
}

void SkinPanel::ShowShortOfCoins() {
    Hint("@NotEnoughMoney");
    PlayGameSound(GameSound::Button);
    if (goldBuyBtn) Shake(goldBuyBtn->GetTransform());
    // The counter says where the coins fall short, for a moment.
    if (eng::Text* counter = moneyText.Get()) {
        eng::Ref<eng::Text> ref(counter);
        const eng::Color normal = counter->color;
        counter->SetColor(kShortColor);
        StaticUtils::DelayToDo(this, 0.6f, [ref, normal] {
            if (ref) ref->SetColor(normal);
        });
    }
}

void SkinPanel::LockedSkinTapped(SkinItem* cell) {
    PlayGameSound(GameSound::Button);
    if (unLockList.empty() || !goldBuyBtn || !goldBuyBtn->GetSceneObject()->ActiveSelf()) return;
    Hint("@SkinLocked");
    if (cell && cell->lockBtn) Shake(cell->lockBtn->GetTransform()->Find("Badge"));
    Pulse(goldBuyBtn->GetTransform());
}

void SkinPanel::LockedColorTapped(int index) {
    PlayGameSound(GameSound::Button);
    Hint("@ColorLocked");
    if (index >= 0 && static_cast<size_t>(index) < selectColorTrans.size() && selectColorTrans[index])
        Shake(selectColorTrans[index]->Find("Lock"));
    if (newColorBtn) Pulse(newColorBtn->GetTransform());
}

void SkinPanel::ShowNewSkin() {
    eng::Transform* banner = newSkinBanner_.Get();
    if (!banner) return;
    PlayGameSound(GameSound::Chest);
    eng::Tween::KillAll(banner, true);
    banner->GetSceneObject()->SetActive(true);
    banner->SetLocalScale(eng::Vec3(0.3f));
    eng::Ref<eng::Transform> ref(banner);
    eng::Tween::LocalScale(banner, 1.0f, 0.35f).SetEase(eng::Ease::OutBack);
    StaticUtils::DelayToDo(this, kNewSkinSeconds, [ref] {
        if (ref) ref->GetSceneObject()->SetActive(false);
    });
}

}  // namespace game
