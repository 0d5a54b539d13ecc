/*
 * Opens the bar through the window manager unless one is live, and clears the shared reference on
 * destruction only if it still points here.
 */
#include "game/ui/comfort_bar.h"

#include "engine/core/type_registry.h"
#include "game/ui/ui_manager.h"

namespace game {

ComfortBar* ComfortBar::Show() {
    if (inst) return inst.Get();
    UIManager* manager = UIManager::GetInst();
    return manager ? manager->OpenWindow<ComfortBar>() : nullptr;
}

void ComfortBar::OnDestroy() {
    if (inst.Get() == this) inst.Reset();
    BaseView::OnDestroy();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ComfortBar)
