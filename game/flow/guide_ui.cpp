/*
 * Shows two hints in one window, a shot guide on level 1 and a fever guide that lifts the fever
 * button above the overlay. Each stays due until its stored flag is cleared: the launch of a ball
 * ends the shot guide for good, while the fever guide ends only with a tap and is merely put away
 * by a launch. The lifting canvas and the click handlers sit on a button outside this window, so
 * they have to be taken off when the guide goes.
 */
#include "game/flow/guide_ui.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "game/progress/user_data.h"
#include "game/ui/ui_manager.h"
#include "game/ui/utils.h"

namespace game {

void GuideUI::Awake() {
    eng::Transform* t = GetTransform();
    if (eng::Transform* node = Utils::FindNode(t, "Shot")) shot = node->GetSceneObject();
    if (eng::Transform* node = Utils::FindNode(t, "Fever")) fever = node->GetSceneObject();
    OpeniPhoneX();
}

void GuideUI::Guide() {
    if (UserData::latelyLevel() != 1 || !UserData::IsFirstGuideShot()) return;
    UIManager* manager = UIManager::GetInst();
    GuideUI* guide = manager ? manager->OpenWindow<GuideUI>() : nullptr;
    if (guide && guide->fever) guide->fever->SetActive(false);
}

void GuideUI::CloseGuide() {
    // Called at every launch; once the flag is cleared, later launches stop here.
    if (!UserData::IsFirstGuideShot()) return;
    UserData::SetIsFirstGuideShot(false);
    if (UIManager* manager = UIManager::GetInst(true)) manager->CloseOpenedWindow<GuideUI>();
}

void GuideUI::GuideFever(eng::Button* button) {
    eng::SettingsStore* store = eng::SettingsStore::Current();
    // A key not stored yet reads as 1, so the guide is due for a new player. It also needs a
    // stored fever, as the button would play a video without one.
    if (!store || store->GetInt(kGuideFeverKey, 1) != 1 || UserData::Inst().feverCount() <= 0) return;
    UIManager* manager = UIManager::GetInst();
    GuideUI* guide = manager ? manager->GetOpenWindow<GuideUI>(true) : nullptr;
    if (!guide) return;
    if (guide->shot) guide->shot->SetActive(false);
    guide->feverBtn = button;
    guide->ShowFeverGuide();
}

void GuideUI::LeaveFeverGuide() {
    UIManager* manager = UIManager::GetInst(true);
    GuideUI* guide = manager ? manager->GetOpenWindow<GuideUI>() : nullptr;
    // A hidden fever part means the window is not showing the fever guide, so it is left alone.
    if (!guide || !guide->fever || !guide->fever->ActiveSelf()) return;
    // Puts the button back in its normal drawing order. The settings key is not touched, so
    // GuideFever can show the guide again.
    if (guide->addedCanvas_) eng::DestroyImmediate(guide->addedCanvas_.Get());
    guide->addedCanvas_.Reset(nullptr);
    guide->Close();
}

void GuideUI::ShowFeverGuide() {
    if (fever) fever->SetActive(true);
    eng::Button* button = feverBtn.Get();
    if (!button) return;
    eng::SceneObject* target = button->GetSceneObject();
    // The button draws above the overlay and still takes the tap: a canvas of its own
    // answers pointer events in its sorting order (the engine's canvases do their own
    // raycasting, so no separate raycaster component is added).
    if (!addedCanvas_) {
        addedCanvas_ = target->AddComponent<eng::Canvas>();
        addedCanvas_->overrideSorting = true;
        addedCanvas_->sortingOrder = kLiftedSortingOrder;
    }
    eng::Ref<GuideUI> self(this);
    auto call = [self] {
        if (self) self->CompleteFeverGuide();
    };
    // After the button's own handler: one tap grants the fever and ends the guide.
    if (!feverBtnCall_) feverBtnCall_ = button->onClick.AddListener(call);
    // A tap on the guide's own fever part ends the guide too, but this handler grants nothing. The
    // tokens, 0 while no listener is set, keep a repeated call from adding it twice.
    if (fever && !feverPartCall_) {
        feverPartBtn_ = fever->GetComponentInChildren<eng::Button>(true);
        if (feverPartBtn_) feverPartCall_ = feverPartBtn_->onClick.AddListener(call);
    }
}

void GuideUI::CompleteFeverGuide() {
    // The 0 stored here is what makes GuideFever return early from now on.
    if (eng::SettingsStore* store = eng::SettingsStore::Current()) store->SetInt(kGuideFeverKey, 0);
    if (addedCanvas_) eng::DestroyImmediate(addedCanvas_.Get());
    addedCanvas_.Reset(nullptr);
    Close();
}

void GuideUI::Close() {
    BaseView::Close();
    // The fever button belongs to the game window and can outlive the guide; without this, each
    // reopening would leave one more handler on it. Setting the token to 0 lets ShowFeverGuide
    // attach again.
    if (feverBtn && feverBtnCall_) feverBtn->onClick.RemoveListener(feverBtnCall_);
    feverBtnCall_ = 0;
    if (feverPartBtn_ && feverPartCall_) feverPartBtn_->onClick.RemoveListener(feverPartCall_);
    feverPartCall_ = 0;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::GuideUI)
