/*
 * Supplies the rows of the text table and decides which of a row's texts is read. MakeRows lists
 * the game's rows in code and adds the editor's at the end. The chosen language lives in the
 * settings store, not in the rows: SetLanguage writes it, CurrentLanguage reads it afresh on each
 * call, and callers such as StaticUtils pass the result to TextIn. Reading and writing both reduce
 * the choice to two values, with kEnglish standing for everything that is not kChinese.
 */
#include "game/ui/strings_config.h"

#include "engine/store/settings_store.h"

namespace game {
namespace {

// Sets the key and the main text only and leaves `zh` alone. The main text is what TextIn gives
// for English whatever language it is written in, so "Cultivate_1" reads 士兵培养 there too.
StringsConfig Row(const char* key, const char* text) {
    StringsConfig row;
    row.key = key;
    row.text = text;
    return row;
}

}  // namespace

// The Chinese text is used only when it is asked for and filled in; an empty `zh` falls back to
// `text` instead of showing a blank label. The result refers into the row itself, so it must not
// be kept longer than the row.
const std::string& StringsConfig::TextIn(std::string_view language) const {
    return language == kChinese && !zh.empty() ? zh : text;
}

std::string StringsConfig::CurrentLanguage() {
    eng::SettingsStore* store = eng::SettingsStore::Current();
    // Without a store, or with any other value stored, the answer is kEnglish, so callers need no
    // check of their own.
    if (store && store->GetString(kLanguageKey) == kChinese) return kChinese;
    return kEnglish;
}

void StringsConfig::SetLanguage(std::string_view language) {
    // Without a store the choice is dropped silently, and CurrentLanguage goes on answering
    // kEnglish. With one, an unknown language is stored as kEnglish, not under its own name.
    if (eng::SettingsStore* store = eng::SettingsStore::Current())
        store->SetString(kLanguageKey, language == kChinese ? kChinese : kEnglish);
}

// "{0}" marks where StaticUtils puts the first argument: "@level" with 7 gives "LEVEL 7", and
// "@AdRewardIn" with 5 gives "Reward in 5 s". Adding or removing a placeholder therefore has to go
// together with the calls that use the key, since a call without arguments shows the braces as
// they are.
std::vector<StringsConfig> StringsConfig::MakeRows() {
    // The "@" is part of the stored key, and some keys, such as "Lv", have none. Rows with equal
    // or similar texts are still separate entries: "@AdSkip", "@TipSkip" and "@ReplaySkip" all
    // read "SKIP", and changing one leaves the others as they were.
    std::vector<StringsConfig> rows = {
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
        // The labels of the game windows (in-game window, relive offer, tutorial,
        // rating prompt) and of the desktop adverts.
        Row("@Best", "BEST"),
        Row("@NewBest", "NEW BEST!"),
        Row("@Perfect", "PERFECT!"),
        Row("@Great", "GREAT!"),
        Row("@Good", "GOOD!"),
        Row("@Fever", "FEVER"),
        Row("@LevelFailed", "LEVEL FAILED"),
        Row("@Restart", "RESTART"),
        Row("@LevelComplete", "LEVEL COMPLETE!"),
        Row("@Next", "NEXT LEVEL"),
        Row("@LevelBroken", "This level could not be loaded. Try again or play the next one."),
        Row("@ReplayUnavailable", "This replay cannot be played."),
        Row("@ContinueTitle", "CONTINUE?"),
        Row("@ContinueHint", "Watch a short video to keep your score"),
        Row("@Continue", "CONTINUE"),
        Row("@NoThanks", "No, thanks"),
        Row("@GuideShot", "HOLD, PULL DOWN AND LET GO!"),
        Row("@GuideShotMore", "The further you pull, the higher you fly"),
        Row("@GuideFever", "TAP FEVER FOR A SUPER SHOT!"),
        Row("@GuideFeverMore", "It flies through everything on its way up"),
        Row("@RateTitle", "ENJOYING THE GAME?"),
        Row("@RateText", "Give us five stars, it helps a lot!"),
        Row("@RateNow", "RATE NOW"),
        Row("@Later", "LATER"),
        Row("@AdLabel", "ADVERTISEMENT"),
        Row("@AdTitle", "TOWER POP"),
        Row("@AdSlogan", "Pop your way to the top!"),
        Row("@AdInstall", "PLAY FREE"),
        Row("@AdRewarded", "REWARDED VIDEO"),
        Row("@AdSkip", "SKIP"),
        Row("@AdRewardIn", "Reward in {0} s"),
        Row("@AdRewardEarned", "Reward earned!"),
        Row("@AdTag", "AD"),
        Row("@AdBanner", "TOWER POP  -  pop your way to the top!"),
        Row("@ConsentTitle", "YOUR PRIVACY"),
        Row("@ConsentText",
            "We show adverts to keep the game free. May our partners use data about your device to make them more "
            "relevant to you?"),
        Row("@ConsentAccept", "YES, ACCEPT"),
        Row("@ConsentDecline", "No, show me less relevant ads"),
        // The skin shop.
        Row("@SkinShopTitle", "SKINS"),
        Row("@SkinShopNewColor", "NEW COLOR"),
        Row("@SkinShopRandom", "RANDOM SKIN"),
        Row("@SkinShopFreeCoins", "FREE COINS"),
        Row("@SkinLocked", "Win it with RANDOM SKIN!"),
        Row("@ColorLocked", "Watch a video for a new colour"),
        Row("@NewSkin", "NEW SKIN!"),
        // The settings panel, the pause overlay and replays.
        Row("@Settings", "SETTINGS"),
        Row("@SoundEffects", "Sound effects"),
        Row("@Music", "Music"),
        Row("@Vibration", "Vibration"),
        Row("@CalmMode", "Calm mode"),
        Row("@CalmModeHint", "No shaking, flashes or vibration; fewer particles"),
        Row("@Done", "DONE"),
        Row("@Paused", "PAUSED"),
        Row("@TapToResume", "TAP TO RESUME"),
        Row("@Replay", "REPLAY"),
        // The first-encounter tips.
        Row("@TipPin", "TAP TO STICK!"),
        Row("@TipPinMore", "Press as it flies to pin it again"),
        Row("@TipGlass", "MIND THE GLASS!"),
        Row("@TipGlassMore", "It breaks, but the ball drops: pin it again"),
        Row("@TipBoxes", "BURST THE BOXES"),
        Row("@TipBoxesMore", "Press over a box as you fly: the finish comes down"),
        Row("@TipFinish", "FINISH LOWERED!"),
        Row("@TipFinishMore", "Each box you burst brings it closer"),
        Row("@TipSkip", "SKIP"),
        // The end panels and the replay badge.
        Row("@ScoreLabel", "SCORE"),
        Row("@ReachCaption", "OF THE WAY UP"),
        Row("@NoCoins", "REPLAY: NO COINS"),
        Row("@ReplayBadge", "REPLAY"),
        Row("@ReplaySkip", "SKIP"),
    };
    // The level editor's rows, kept beside the editor.
    for (StringsConfig& row : EditorStringRows()) rows.push_back(std::move(row));
    // The game's rows come first and the editor's follow in their own order. Keys are not compared
    // while the two lists are joined, so a new key has to be checked against both.
    return rows;
}

}  // namespace game
