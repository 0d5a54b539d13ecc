#pragma once
// The editor in the player's language: its labels from the strings table and
// its messages on the screen. Labels are the text labels whose node name is a
// strings-table key ("@EditorSave"); messages show as toasts, in plain text,
// beside the log lines the editor writes (which keep their own wording and
// colour tags). Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "game/ui/static_utils.h"

namespace eng {
class Transform;
}  // namespace eng

namespace game {

/// Sets every text label under `root` (inactive ones too) whose node name begins
/// with "@" to that key's text in the player's language.
void LocaliseEditorLabels(eng::Transform* root);

/// The strings-table key of a catalogue object's palette label, or "" when the
/// table has no row for it (the label then keeps the catalogue's own name).
std::string EditorObjectNameKey(std::string_view catalogueName);

/// Shows the text of `key`, formatted with `args`, on the screen for a few
/// seconds. Markup is taken out: the screen never shows a colour tag.
void ShowEditorNoticeArgs(std::string_view key, const std::vector<std::string>& args);
template <class... Args>
void ShowEditorNotice(std::string_view key, const Args&... args) {
    ShowEditorNoticeArgs(key, std::vector<std::string>{StaticUtils::ArgText(args)...});
}

/// Switches the player's language between English and Chinese and relabels the
/// open editor windows.
void ToggleEditorLanguage();

}  // namespace game
