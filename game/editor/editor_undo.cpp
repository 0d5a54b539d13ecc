// The editor main window's undo and redo: steps are whole level documents, so
// a step brought back rebuilds the level as it stood.

#include "game/editor/editor_stage.h"
#include "game/editor/editor_ui_window.h"

namespace game {

void EditorUIWindow::RecordChange(std::string_view tag) {
    EditorStage* stage = EditorStage::Inst.Get();
    // A drag records on every pointer move: only its first move writes the level out.
    if (restoring_ || !stage || history.WouldMerge(tag)) return;
    history.Record(stage->GetJson(), tag);
}

void EditorUIWindow::Restore(const std::string& json) {
    restoring_ = true;
    BuildWorld(json);
    restoring_ = false;
}

void EditorUIWindow::Undo() {
    EditorStage* stage = EditorStage::Inst.Get();
    if (!stage) return;
    const std::string current = stage->GetJson();
    // Steps that changed nothing (a press that did not move) are passed over.
    while (std::optional<std::string> before = history.Undo(current)) {
        if (*before != current) {
            Restore(*before);
            return;
        }
    }
}

void EditorUIWindow::Redo() {
    EditorStage* stage = EditorStage::Inst.Get();
    if (!stage) return;
    const std::string current = stage->GetJson();
    while (std::optional<std::string> after = history.Redo(current)) {
        if (*after != current) {
            Restore(*after);
            return;
        }
    }
}

}  // namespace game
