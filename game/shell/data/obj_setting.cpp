/*
 * Finds level-object templates by scanning the catalogue and ties its fields to their serialized
 * names.
 */
#include "game/shell/data/obj_setting.h"

#include "engine/core/type_registry.h"

namespace game {

const GameObjData* ObjSetting::FindObjData(std::string_view name) const {
    for (const GameObjData& data : gameObjData) {
        // Points into the vector itself, so growing or reassigning gameObjData leaves earlier
        // results dangling.
        if (data.name == name) return &data;
    }
    return nullptr;
}

void ObjSetting::Reflect(eng::Reflector& r) {
    r.Field("HolePrefab", HolePrefab);
    r.Field("decorationInterval", decorationInterval);
    r.Field("decorationPosX", decorationPosX);
    r.Field("gameObjData", gameObjData);
    r.Field("decorationList", decorationList);
}

}  // namespace game

ENG_REGISTER_ASSET(game::ObjSetting)
