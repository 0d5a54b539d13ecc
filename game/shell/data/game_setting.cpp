/*
 * Hands the reflector each economy setting under a text name equal to its member's, FristLevelId
 * included, and registers the class as an asset.
 */
#include "game/shell/data/game_setting.h"

#include "engine/core/type_registry.h"

namespace game {

void GameSetting::Reflect(eng::Reflector& r) {
    r.Field("Height", Height);
    r.Field("Width", Width);
    r.Field("CameraAdjust", CameraAdjust);
    r.Field("FristLevelId", FristLevelId);
    r.Field("BuySkinMoney", BuySkinMoney);
    r.Field("WatchVideoGetMoney", WatchVideoGetMoney);
}

}  // namespace game

ENG_REGISTER_ASSET(game::GameSetting)
