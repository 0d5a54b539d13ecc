#pragma once
// GameSetting: the game's economy defaults and the first level key, a settings
// asset (resource "GameSetting"). The shipped asset's values win over the
// constructor defaults below, which apply when the asset is absent.

#include <string>

#include "game/shell/data/settings_asset.h"

namespace game {

class GameSetting : public SettingsAsset<GameSetting> {
    ENG_TYPE(GameSetting)
public:
    int Height = 2048;
    int Width = 1536;
    float CameraAdjust = 20;
    /// Level key of last resort for the stage's floor; first level number of the
    /// editor's pack export.
    std::string FristLevelId = "1001";
    /// Coins for one random skin of the shop's lottery.
    int BuySkinMoney = 200;
    /// Coins granted for watching a rewarded video in the shop.
    int WatchVideoGetMoney = 50;

    void Reflect(eng::Reflector& r) override;
};

}  // namespace game
