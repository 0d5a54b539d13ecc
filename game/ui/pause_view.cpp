/*
 * Opens one overlay at a time and ties the hold on play to its life. Init takes the hold; a tap
 * and the back key both end in Resume, whose Close leads to OnDestroy, where the hold is released.
 */
#include "game/ui/pause_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/selectable.h"
#include "game/audio/game_sounds.h"
#include "game/ui/play_pause.h"
#include "game/ui/ui_manager.h"

namespace game {

PauseView* PauseView::Show() {
    if (inst) return inst.Get();
    UIManager* manager = UIManager::GetInst();
    return manager ? manager->OpenWindow<PauseView>() : nullptr;
}

void PauseView::Awake() {
    inst = this;
    // The listener captures a Ref and tests it, so a click after the view is gone does nothing.
    eng::Ref<PauseView> self(this);
    if (auto* button = GetSceneObject()->GetComponent<eng::Button>()) {
        button->onClick.AddListener([self] {
            if (self) self->Resume();
        });
    }
}

void PauseView::Init(const ViewArgs&) { hold_.Take(); }

void PauseView::Resume() {
    PlayGameSound(GameSound::Button);
    Close();
}

bool PauseView::OnBack() {
    Resume();
    return true;
}

void PauseView::OnDestroy() {
    hold_.Drop();
    if (inst.Get() == this) inst.Reset();
    BaseView::OnDestroy();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PauseView)
