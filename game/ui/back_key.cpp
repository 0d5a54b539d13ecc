#include "game/ui/back_key.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "game/ui/pause_view.h"
#include "game/ui/ui_manager.h"

namespace game {

void HandleBackKey() {
    if (UIManager* manager = UIManager::GetInst(true)) {
        // A copy: the view that handles the key leaves the list.
        std::vector<eng::Ref<BaseView>> views = manager->viewList;
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            BaseView* view = it->Get();
            if (!view || view->GetSceneObject()->IsDestroying() || !view->GetSceneObject()->ActiveInHierarchy())
                continue;
            if (view->OnBack()) return;
        }
    }
    PauseView::Show();
}

}  // namespace game
