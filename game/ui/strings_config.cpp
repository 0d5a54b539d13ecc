#include "game/ui/strings_config.h"

namespace game {
namespace {

StringsConfig Row(const char* key, const char* text) {
    StringsConfig row;
    row.key = key;
    row.text = text;
    return row;
}

}  // namespace

std::vector<StringsConfig> StringsConfig::MakeRows() {
    return {
        Row("@level", "LEVEL {0}"),
        Row("@NotEnoughMoney", "Not Enough Money"),
        Row("@InternetLost", "Internet connection lost, please check it out and try again."),
        Row("@NotReady", "Ads are not ready yet. Please try again in a few seconds."),
        Row("@levelLock", "Pass The Previous Level To Unlock!"),
        Row("@finish", "FINISH"),
        Row("@MoneyNotEnough", "Not enough money"),
        Row("@GotIt", "GOT IT"),
        Row("@UnlockChapter_1", "You should collect"),
        Row("@UnlockChapter_2", "to unlock the chapter."),
        Row("Lv", "{0}级"),
        Row("Cultivate_1", "士兵培养"),
        // The skin shop.
        Row("@SkinShopTitle", "SKINS"),
        Row("@SkinShopNewColor", "NEW COLOR"),
        Row("@SkinShopRandom", "RANDOM SKIN"),
        Row("@SkinShopFreeCoins", "FREE COINS"),
    };
}

}  // namespace game
