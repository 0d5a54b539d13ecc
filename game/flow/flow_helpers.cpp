/*
 * Passes an on/off request to the window manager's TouchEvent component, skipping it when either
 * is null.
 */
#include "game/flow/flow_helpers.h"

#include "game/ui/ui_manager.h"
#include "game/ui/ui_pointer_event.h"

namespace game {

void SetTouchRelayEnabled(bool enabled) {
    UIManager* manager = UIManager::Inst.Get();
    if (manager && manager->TouchEvent) manager->TouchEvent->SetEnabled(enabled);
}

}  // namespace game
