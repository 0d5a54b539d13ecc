#include "game/editor/editor_scene.h"

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"
#include "game/editor/editor_ui_window.h"
#include "game/ui/touch_relay.h"
#include "game/ui/ui_manager.h"

namespace game {

void EditorScene::Awake() {
    inst = this;
    UIManager* ui = UIManager::GetInst();
    if (!ui || !ui->windowRoot) return;
    TouchRelay::SetActive(false);
    // A window larger than the layout (a desktop monitor, landscape) shows more
    // of the level around the panels instead of squeezing them.
    std::vector<eng::CanvasScaler*> scalers;
    ui->GetSceneObject()->GetComponentsInChildren<eng::CanvasScaler>(scalers, true);
    for (eng::CanvasScaler* scaler : scalers) scaler->screenMatchMode = eng::ScreenMatchMode::Expand;
    if (ui->GetOpenWindow<EditorUIWindow>()) return;
    eng::SceneObject* tmpl = eng::Resources::Get().LoadPrefab(EditorUIWindow::kTemplatePath);
    if (!tmpl) {
        eng::Log::Error(std::string("EditorScene: the window template ") + EditorUIWindow::kTemplatePath +
                        " is missing");
        return;
    }
    eng::Instantiate(tmpl, ui->windowRoot.Get(), false);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EditorScene)
