/*
 * Builds the fixed skin table, one Row call per skin. Model paths and trail names are stored as
 * patterns that become complete only once a colour index is applied.
 */
#include "game/shell/data/skins_config.h"

namespace game {
namespace {

// Arguments are positional, and index and weight are both int, so swapping them still compiles.
SkinsConfig Row(const char* key, int index, const char* modePath, const char* color, int weight, bool alwaysFront,
                const char* trailEffect) {
    SkinsConfig row;
    row.key = key;
    row.index = index;
    row.modePath = modePath;
    row.color = color;
    row.weight = weight;
    row.alwaysFront = alwaysFront;
    row.trailEffect = trailEffect;
    return row;
}

}  // namespace

// Colour index 1 of skin "102" gives the model path "Prefabs/Skins/main_jumper_apple_02" and,
// through the "#", the trail "main_jumpershadow_apple_2". A trail without "#" is the same for each
// colour. The number of colours in a row must match the models present under its prefix.
std::vector<SkinsConfig> SkinsConfig::MakeRows() {
    // Skin "101" keeps its three models directly under "Prefabs/Skins/" (paths ...1 to ...3).
    return {
        Row("101", 1, "Prefabs/Skins/", "#BF322F+#685375+#4D7D71", 10, false, "main_jumpershadow_glassball"),
        Row("102", 2, "Prefabs/Skins/main_jumper_apple_0", "#B52924+#D9C928", 9, false, "main_jumpershadow_apple#"),
        Row("103", 3, "Prefabs/Skins/main_jumper_dog_0", "#BB994A+#2C2B28", 8, true, "main_jumpershadow_dog"),
        Row("104", 4, "Prefabs/Skins/main_jumper_basketball_0", "#924615+#2C91BD", 7, false,
            "main_jumpershadow_basketball"),
        Row("105", 5, "Prefabs/Skins/main_jumper_emoji_0", "#FFFF47+#FFFF47", 6, true, "main_jumpershadow_emoji"),
        Row("106", 6, "Prefabs/Skins/main_jumper_lolipop_0", "#63D2FA+#FF90D3", 5, false, "main_jumpershadow_lollypop"),
        Row("107", 7, "Prefabs/Skins/main_jumper_planet_0", "#7E7B71+#1A264F", 4, false, "main_jumpershadow_planet#"),
        Row("108", 8, "Prefabs/Skins/main_jumper_pumpkin_0", "#266454+#E38132", 3, false, "main_jumpershadow_pumpkin#"),
        Row("109", 9, "Prefabs/Skins/main_jumper_bear_0", "#925F3C+#E3CBA5", 2, true, "main_jumpershadow_bear#"),
    };
}

}  // namespace game
