#pragma once
// SkinsConfig: the ball's skins, in shop order. The progress store builds model
// paths from it, the ball dresses itself from it and the skin shop lists it.

#include <string>
#include <vector>

#include "game/shell/data/config_table.h"

namespace game {

class SkinsConfig : public ConfigTable<SkinsConfig> {
public:
    std::string key;           ///< skin key, "101" ... "109"
    int index = 0;             ///< ordinal 1 ... 9; appended to the analytics event "click_color_m"
    std::string modePath;      ///< model path prefix; colour index c uses modePath + decimal (c + 1)
    std::string color;         ///< "#RRGGBB" colours joined by "+", in colour-index order
    int weight = 0;            ///< lottery weight
    bool alwaysFront = false;  ///< the model is turned to face the front when the ball sticks or wins
    std::string
        trailEffect;  ///< trail template under "Particles/FeverSkin/Vfx/"; "#" stands for "_" + (colour index + 1)

    static std::vector<SkinsConfig> MakeRows();
};

}  // namespace game
