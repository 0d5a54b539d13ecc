/*
 * Reads and writes the player's progress through the current settings store, and finds level
 * documents in a pack that stays in memory once it is read. Coins, fever uses, level number and
 * best score ignore writes during a replay, while skins, purchases and flags are written
 * regardless. A level is reached in two steps: GetLevelKey turns a number into a key, then
 * GetLevel goes from the key's table row to the document text. The money field doubles as the
 * baseline for the change event, so Money() or SetMoney() has to run before a reported change
 * means anything.
 */
#include "game/progress/user_data.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_slot.h"
#include "engine/store/settings_store.h"
#include "game/replay/replay_store.h"
#include "game/shell/data/level_config.h"
#include "game/shell/data/skins_config.h"
#include "game/world/level_pack.h"

namespace game {

namespace {
// Dereferences Current() unchecked, so a settings store must be current before any getter or
// setter here is called.
eng::SettingsStore& Store() { return *eng::SettingsStore::Current(); }
// Free fever uses exist only on the first levels; from level 11 on there are none.
constexpr int kLastFreeFeverLevel = 10;
}  // namespace

// ---- UserData ----

UserData& UserData::Inst() {
    // One per World: a new World reads its progress afresh from its own store.
    static eng::WorldSlot<std::unique_ptr<UserData>> instance;
    std::unique_ptr<UserData>& data = instance.Get();
    if (!data) data = std::make_unique<UserData>();
    return *data;
}

std::string UserData::GoodsKey(std::string_view key) { return std::string(GoodsName) + std::string(key); }

std::string UserData::GoodsColorKey(std::string_view key, int colorIndex) {
    return GoodsKey(key) + "_" + std::to_string(colorIndex);
}

int UserData::Money() {
    // Refreshes the baseline that SetMoney subtracts from.
    money = Store().GetInt(kMoneyKey, 0);
    return money;
}

namespace {
// Stops at the int limits instead of wrapping: 2147483647 + 10, added in 64 bits, comes back as
// 2147483647.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void UserData::SetMoney(int v) {
    if (ReplaySession::IsReplaying()) return;  // a replay changes no progress
    // This is the remembered value, not a fresh read. With 500 in the store, a new object that
    // goes straight to SetMoney(520) reports a change of 520; after Money() it reports 20.
    int old = money;
    money = v;
    // Stored before the handlers run, so a handler that calls Money() gets the new count.
    Store().SetInt(kMoneyKey, v);
    // Two ints can lie further apart than an int can hold, so the difference is taken in 64 bits
    // and then clamped.
    if (!OnMoneyChange.Empty()) OnMoneyChange.Invoke(ClampToInt(static_cast<int64_t>(v) - old));
}

// Calling Money() here also brings the baseline up to date, so the event carries the change
// against the stored count.
void UserData::AddMoney(int delta) { SetMoney(ClampToInt(static_cast<int64_t>(Money()) + delta)); }

int UserData::feverCount() const {
    if (latelyLevel() > kLastFreeFeverLevel) return 0;
    return Store().GetInt(kFeverCountKey, 3);
}

void UserData::SetFeverCount(int v) {
    if (!ReplaySession::IsReplaying()) Store().SetInt(kFeverCountKey, v);
}

int UserData::latelyLevel() { return Store().GetInt(kLatelyLevelKey, 1); }
void UserData::SetLatelyLevel(int v) {
    if (!ReplaySession::IsReplaying()) Store().SetInt(kLatelyLevelKey, v);
}

std::string UserData::UsedSkinKey() { return Store().GetString(kUsedSkinKeyKey, kFirstSkinKey); }
void UserData::SetUsedSkinKey(std::string_view key) { Store().SetString(kUsedSkinKeyKey, key); }
int UserData::UsedSkinColor() { return Store().GetInt(kUsedSkinColorKey, 0); }
void UserData::SetUsedSkinColor(int colorIndex) { Store().SetInt(kUsedSkinColorKey, colorIndex); }

std::string UserData::UsedSkinPath() {
    std::string key = UsedSkinKey();
    const SkinsConfig* row = SkinsConfig::Tem(key);
    if (!row) {
        eng::Log::Error("UsedSkinKey " + key + " is not in the skin table; no skin model path");
        return {};
    }
    // 64-bit: a damaged store may hold the largest int as the colour.
    return row->modePath + std::to_string(static_cast<int64_t>(UsedSkinColor()) + 1);
}

bool UserData::IsOwnGoods(std::string_view key) {
    // The first skin needs no store entry. For other skins only the exact value 1 counts as owned.
    return key == kFirstSkinKey || Store().GetInt(GoodsKey(key), 0) == 1;
}

bool UserData::IsOwnGoodsColor(std::string_view key, int colorIndex) {
    // Colour 0 has no key of its own that is read; it follows the skin's key.
    if (colorIndex == 0) return IsOwnGoods(key);
    return Store().GetInt(GoodsColorKey(key, colorIndex), 0) == 1;
}

void UserData::BuyGoods(std::string_view key) {
    Store().SetInt(GoodsKey(key), 1);
    Store().Save();
}

void UserData::BuyColor(std::string_view key, int colorIndex) {
    Store().SetInt(GoodsColorKey(key, colorIndex), 1);
    Store().Save();
}

int UserData::BestScore() {
    if (bestScore == 0) bestScore = Store().GetInt(kBestScoreKey, 0);
    return bestScore;
}

void UserData::SetBestScore(int v) {
    if (ReplaySession::IsReplaying()) return;
    // BestScore() loads the stored value before the comparison, so a fresh object with 900 in the
    // store still refuses 500. An equal score is not written either.
    if (v <= BestScore()) return;
    bestScore = v;
    Store().SetInt(kBestScoreKey, v);
}

bool UserData::IsNoAds() { return Store().GetInt(kNoAdsKey, 0) == 1; }
void UserData::SetNoAds() { Store().SetInt(kNoAdsKey, 1); }

bool UserData::IsFristEValuate() { return Store().GetInt(kFristEValuateKey, 1) == 1; }
void UserData::SetIsFristEValuate(bool v) { Store().SetInt(kFristEValuateKey, v ? 1 : 0); }

bool UserData::IsFirstGuideShot() { return Store().GetInt(kFirstGuideShotKey, 1) == 1; }
void UserData::SetIsFirstGuideShot(bool v) { Store().SetInt(kFirstGuideShotKey, v ? 1 : 0); }

bool UserData::LoadLevelData() {
    // A filled map is the only sign that the pack was read, so a pack that yields no documents is
    // read again on the next call.
    if (!levelDataList.empty()) return true;
    std::optional<eng::Bytes> bytes = eng::Resources::Get().LoadBytes(LevelJsonPath);
    if (!bytes || bytes->empty()) return false;
    // False only for data too short to hold the count (logged by the reader).
    return ReadLevelPack(*bytes, levelDataList);
}

std::string UserData::GetLevelKey(int level) const {
    return LevelKeyFor(level, static_cast<int>(LevelConfig::Dic().size()));
}

std::string UserData::GetLevel(std::string_view levelKey) {
    const LevelConfig* row = LevelConfig::Tem(levelKey);
    // The row is checked first, so an unknown key does not cause the pack to be loaded.
    if (!row) return {};
    if (!LoadLevelData()) return {};
    auto it = levelDataList.find(row->jsonIndex);
    return it == levelDataList.end() ? std::string() : it->second;
}

}  // namespace game
