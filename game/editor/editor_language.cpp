/*
 * Keeps the level editor's text in the current language. Labels carry their strings-table key as
 * their node name, so a language switch only has to walk the open windows and look each name up
 * again. Notices are looked up once, when shown, and a later switch does not revisit them.
 */
#include "game/editor/editor_language.h"

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/editor/editor_list_window.h"
#include "game/editor/editor_transform_border.h"
#include "game/editor/editor_ui_window.h"
#include "game/ui/quick_hint.h"
#include "game/ui/strings_config.h"
#include "game/ui/ui_manager.h"

namespace game {

void LocaliseEditorLabels(eng::Transform* root) {
    if (!root) return;
    std::vector<eng::Text*> labels;
    root->GetSceneObject()->GetComponentsInChildren<eng::Text>(labels, true);
    for (eng::Text* label : labels) {
        const std::string& name = label->GetSceneObject()->Name();
        // The name is passed on with its "@", and nodes named otherwise keep their text.
        if (!name.empty() && name.front() == '@') StaticUtils::SetString(*label, name);
    }
}

// The key keeps its leading "@", so a palette label renamed to it is found by later relabelling:
// "Box" gives "@EditorObj_Box".
std::string EditorObjectNameKey(std::string_view catalogueName) {
    std::string key = "@EditorObj_" + std::string(catalogueName);
    return StringsConfig::Tem(key) ? key : std::string();
}

void ShowEditorNoticeArgs(std::string_view key, const std::vector<std::string>& args) {
    const std::string text = eng::StripRichText(StaticUtils::LanguageArgs(key, args));
    if (text.empty()) return;
    if (QuickHint* hint = QuickHint::Inst()) {
        hint->AddContent(text);
        // Over whatever window the editor opened last (the level browser).
        hint->GetTransform()->SetAsLastSibling();
    }
}

void ToggleEditorLanguage() {
    // Any current language other than Chinese switches to Chinese.
    const bool chinese = StringsConfig::CurrentLanguage() == StringsConfig::kChinese;
    StringsConfig::SetLanguage(chinese ? StringsConfig::kEnglish : StringsConfig::kChinese);
    UIManager* ui = UIManager::GetInst(true);
    if (!ui) return;
    if (EditorUIWindow* window = ui->GetOpenWindow<EditorUIWindow>()) LocaliseEditorLabels(window->GetTransform());
    if (EditorListWindow* list = ui->GetOpenWindow<EditorListWindow>()) LocaliseEditorLabels(list->GetTransform());
    if (EditorTransformBorder* panel = ui->GetOpenWindow<EditorTransformBorder>()) panel->Relabel();
}

}  // namespace game
