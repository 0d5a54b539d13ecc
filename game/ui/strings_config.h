#pragma once
// StringsConfig: the localised texts. Keys that stand in UI templates as label
// names begin with "@"; texts may hold composite-format placeholders "{0}", "{1}".

#include <string>
#include <vector>

#include "game/shell/config_table.h"

namespace game {

class StringsConfig : public ConfigTable<StringsConfig> {
public:
    std::string key;   ///< localisation key
    std::string text;  ///< the text, UTF-8

    static std::vector<StringsConfig> MakeRows();
};

}  // namespace game
