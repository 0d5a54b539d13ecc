/*
 * Pops a rating card open and arms its two buttons at different times. Awake wires the store
 * button at once, but the close button gets its listener only after the delay, so earlier presses
 * are lost rather than kept for later.
 */
#include "game/flow/evaluate_ui.h"

#include "engine/core/type_registry.h"
#include "engine/platform/native_bridge.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "game/progress/user_data.h"
#include "game/shell/data/common_string.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"
#include "game/ui/utils.h"

namespace game {

EvaluateUI* EvaluateUI::Create() {
    UIManager* manager = UIManager::GetInst();
    return manager ? manager->OpenWindow<EvaluateUI>() : nullptr;
}

void EvaluateUI::Awake() {
    content_ = Utils::FindNode(GetTransform(), "Content");
    if (!content_) return;
    // Starts flat, with a height of 0; the OutBack ease then carries it slightly past full height
    // before it settles.
    content_->SetLocalScale(eng::Vec3(1, 0, 1));
    eng::Tween::LocalScaleY(content_.Get(), 1, kPopSeconds).SetEase(eng::Ease::OutBack);

    eng::Ref<EvaluateUI> self(this);
    if (auto* go = Utils::Find<eng::Button>(content_.Get(), "GotoBtn")) {
        go->onClick.AddListener([self] {
            if (self) self->GotoBtnClick();
        });
    }
    eng::Ref<eng::Button> closeBtn(Utils::Find<eng::Button>(content_.Get(), "CloseBtn"));
    StaticUtils::DelayToDo(this, kCloseDelay, [self, closeBtn] {
        if (!self || !closeBtn) return;
        // Set together with the listener, so CanClose agrees with what the button does.
        self->canClose_ = true;
        closeBtn->onClick.AddListener([self] {
            if (self) self->Close();
        });
    });
}

void EvaluateUI::GotoBtnClick() {
    // Cleared before the store opens, since the player may not come back to the game from there.
    UserData::SetIsFristEValuate(false);
    eng::NativeBridge::Current().GotoAppStore(CommonString::PACKAGE_NAME);
    Close();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EvaluateUI)
