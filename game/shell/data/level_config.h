#pragma once
// LevelConfig: the level table. One row per level key "1001" ... "1100", in
// ascending key order; the level selection maps level numbers onto these keys and
// plays the document named by jsonIndex, and the stage reads the floor, the side
// decoration and the death line from the row.

#include <string>
#include <vector>

#include "game/shell/data/config_table.h"

namespace game {

class LevelConfig : public ConfigTable<LevelConfig> {
public:
    std::string key;        ///< level key, decimal text "1001" ... "1100"
    std::string jsonIndex;  ///< key of the level document to play; several levels share one document
    int index = 0;          ///< ordinal of the row, key - 1000; not read by the game
    bool isIncise = false;  ///< false in every row; not read by the game
    float deathHight = 0;   ///< initial height of the stage's death line (world units): 0, or -70 on water levels
    std::string startObj;   ///< floor template, a path below "Prefabs/"
    std::string endObj;     ///< end-floor template path; empty in every row (no level has an end floor)
    int decoration = 0;     ///< index into the object catalogue's decoration list for the side decorations

    /// The rows in table order (used once, by Dic).
    static std::vector<LevelConfig> MakeRows();
};

}  // namespace game
