#include "game/flow/window_root_mount.h"

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "game/ui/ui_manager.h"

namespace game {

void WindowRootMount::Awake() {
    UIManager* manager = UIManager::GetInst();
    if (!manager || !manager->windowRoot) {
        eng::Log::Error("WindowRootMount: no window root for " + Name());
        return;
    }
    GetTransform()->SetParent(manager->windowRoot.Get(), false);
    // Drawn under the views opened later (toasts, offers, guides).
    GetTransform()->SetSiblingIndex(0);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::WindowRootMount)
