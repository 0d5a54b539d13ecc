#pragma once
// StringsConfig: the localised texts. Keys that stand in UI templates as label
// names begin with "@"; texts may hold composite-format placeholders "{0}", "{1}".
//
// English is the language of every row. A row may also carry its Chinese text
// (`zh`); with the player's language set to Chinese (the settings-store string
// "Language" = "zh") those rows speak Chinese and the others stay English.

#include <string>
#include <string_view>
#include <vector>

#include "game/shell/data/config_table.h"

namespace game {

class StringsConfig : public ConfigTable<StringsConfig> {
public:
    std::string key;   ///< localisation key
    std::string text;  ///< the text, UTF-8
    std::string zh;    ///< the Chinese text; empty when the row has none

    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kEnglish = "en";
    static constexpr const char* kChinese = "zh";

    /// The row's text in `language`: `zh` for Chinese where the row has it, else `text`.
    const std::string& TextIn(std::string_view language) const;

    /// The player's language: the stored "Language" ("en" when absent or unknown).
    static std::string CurrentLanguage();
    /// Stores the player's language ("en" or "zh"; anything else is stored as "en").
    static void SetLanguage(std::string_view language);

    static std::vector<StringsConfig> MakeRows();
};

/// The level editor's labels and messages, English with their Chinese texts
/// (game/ui/editor_strings.cpp); MakeRows appends them.
std::vector<StringsConfig> EditorStringRows();

}  // namespace game
