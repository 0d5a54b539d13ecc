#pragma once
// Where the official level set lives and which documents the level table plays.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/data/level_config.h"

namespace game::testing {

inline std::string OfficialDir() { return std::string(CORVELLE_SOURCE_DIR) + "/levels/official"; }
inline std::string OfficialDoc(const std::string& key) { return OfficialDir() + "/" + key + ".json"; }
inline std::string SolutionFile(int row) { return OfficialDir() + "/solutions/" + std::to_string(row) + ".txt"; }

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The document keys the level table names, ascending and each once.
inline std::vector<std::string> TableDocumentKeys() {
    std::vector<std::string> keys;
    for (const LevelConfig& row : LevelConfig::Dic()) {
        if (std::find(keys.begin(), keys.end(), row.jsonIndex) == keys.end()) keys.push_back(row.jsonIndex);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace game::testing
