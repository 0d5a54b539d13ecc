#pragma once
// UserData: the one owner of the player's persisted state (coins, level number,
// free fever uses, the skin in use and its colour, owned skins and colours, the
// best score, the no-ads flag, the tutorial and rating first-time flags) and of
// the level pack cache.
//
// Every value lives in the settings store (eng::SettingsStore::Current()) under a
// fixed key and is read from the store on every read, except BestScore (cached
// after the first non-zero load); a write is in the store when the setter
// returns. BuyGoods and BuyColor also make the store save to disk at once.
// Ownership: skin "101" is always owned; colour 0 of a skin is owned with the
// skin; colours 1 and up only through their own key. Nothing revokes ownership.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/listener_list.h"

namespace game {

/// Callbacks taking the change of the coin count (new value minus the last known
/// one). Changes made while it runs follow the rule of eng::ListenerList.
class MoneyChangeEvent {
public:
    using Handler = std::function<void(int delta)>;
    using Token = eng::ListenerId;

    /// Returns the token that removes the handler again.
    Token Add(Handler handler) { return listeners_.AddListener(std::move(handler)); }
    void Remove(Token token) { listeners_.RemoveListener(token); }
    bool Empty() const { return listeners_.Empty(); }
    void Invoke(int delta) { listeners_.Invoke(delta); }

private:
    eng::ListenerList<int> listeners_;
};

class UserData {
public:
    static constexpr const char* LevelJsonPath = "OfficialJson";
    /// Prefix of the ownership keys: "GoodsName_104", "GoodsName_104_1".
    static constexpr const char* GoodsName = "GoodsName_";
    /// Key of the skin owned from the start.
    static constexpr const char* kFirstSkinKey = "101";

    /// The current World's instance, created on first use; it goes with the World.
    static UserData& Inst();

    /// A fresh object (tests); the game uses Inst().
    UserData() = default;
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    /// Raised after every SetMoney when anybody subscribed.
    MoneyChangeEvent OnMoneyChange;

    /// Last coin value read from or written to the store; 0 until then.
    int money = 0;
    /// Level pack cache: document key -> document text; empty until the pack is read.
    std::map<std::string, std::string> levelDataList;
    /// Declared for the level lookups; nothing in the game sets it.
    std::string lastKey;
    /// Cache of the best score; 0 means not loaded yet.
    int bestScore = 0;

    // ---- coins, level, fever ----
    /// Coins owned ("Money", default 0); remembers the value in `money`.
    int Money();
    /// Writes "Money" and raises OnMoneyChange(v - last known value, kept within int).
    void SetMoney(int v);
    /// SetMoney(Money() + delta), stopping at the ends of the int range rather than
    /// wrapping (a damaged store may already hold the largest value).
    void AddMoney(int delta);
    /// Free fever uses left ("feverCount", default 3) up to level 10; 0 from level 11
    /// on, without reading the store.
    int feverCount() const;
    void SetFeverCount(int v);
    /// Current level number, from 1 ("LatelyLevelIndex", default 1).
    static int latelyLevel();
    static void SetLatelyLevel(int v);

    // ---- skins ----
    /// Key of the skin in use, a SkinsConfig key ("UsedSkinKey", default "101").
    static std::string UsedSkinKey();
    static void SetUsedSkinKey(std::string_view key);
    /// Colour index of the skin in use, from 0 ("UsedSkinColor", default 0).
    static int UsedSkinColor();
    static void SetUsedSkinColor(int colorIndex);
    /// Asset path of the ball model in use: the skin row's modePath followed by
    /// UsedSkinColor + 1 ("Prefabs/Skins/1" by default). "" (logged) when the stored
    /// skin key has no row.
    static std::string UsedSkinPath();
    static bool IsOwnGoods(std::string_view key);
    static bool IsOwnGoodsColor(std::string_view key, int colorIndex);
    /// Marks the skin owned and saves the store to disk.
    static void BuyGoods(std::string_view key);
    /// Marks colour `colorIndex` (1 and up) of the skin owned and saves the store to disk.
    static void BuyColor(std::string_view key, int colorIndex);

    // ---- score and flags ----
    /// Best score ("BestScore", default 0), loaded once it is non-zero.
    int BestScore();
    /// Keeps `v` only when it beats the best score.
    void SetBestScore(int v);
    static bool IsNoAds();
    static void SetNoAds();
    /// True until the rating prompt has been answered ("FristEValuate", default 1).
    static bool IsFristEValuate();
    static void SetIsFristEValuate(bool v);
    /// True until the first-shot tutorial is completed ("FirstGuideShot", default 1).
    static bool IsFirstGuideShot();
    static void SetIsFirstGuideShot(bool v);

    // ---- levels ----
    /// Makes sure the level pack "OfficialJson" has been read; true when the cache is
    /// usable. A missing or empty pack gives false and is tried again next time.
    bool LoadLevelData();
    /// Level key of a level number: ((level - 1) mod rows) + 1001 ("1001" for 1 and 101).
    std::string GetLevelKey(int level) const;
    /// The document to play for a level key, "" when the key has no row, the pack is
    /// missing or it lacks the row's document.
    std::string GetLevel(std::string_view levelKey);
    bool IsLastLevel(std::string_view key) const { return key == lastKey; }

    // ---- store keys ----
    static constexpr const char* kMoneyKey = "Money";
    static constexpr const char* kLatelyLevelKey = "LatelyLevelIndex";
    static constexpr const char* kFeverCountKey = "feverCount";
    static constexpr const char* kUsedSkinKeyKey = "UsedSkinKey";
    static constexpr const char* kUsedSkinColorKey = "UsedSkinColor";
    static constexpr const char* kBestScoreKey = "BestScore";
    static constexpr const char* kNoAdsKey = "IsNoads";
    static constexpr const char* kFristEValuateKey = "FristEValuate";
    static constexpr const char* kFirstGuideShotKey = "FirstGuideShot";
    /// "GoodsName_" + key, and "GoodsName_" + key + "_" + colour index.
    static std::string GoodsKey(std::string_view key);
    static std::string GoodsColorKey(std::string_view key, int colorIndex);
};

}  // namespace game
