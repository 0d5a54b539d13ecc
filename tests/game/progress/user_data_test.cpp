// The player progress store: defaults, the level rule of free fevers, coin change
// deltas, the best-score cache, ownership of skins and colours, the skin model
// path, and the level pack cache behind GetLevel.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/assets/resources.h"
#include "game/progress/user_data.h"
#include "game/world/level_pack.h"
#include "tests/game/support/game_fixture.h"

namespace game {
namespace {

using testing::GameFixture;

// Most tests look at the same state from two sides: the UserData accessors and the raw keys in the
// fixture's `store`. A value written on one side is checked on the other, which pins down key
// names and stored forms. A UserData object also keeps values of its own (last known money, best
// score, level entries), so the tests change the store or the pack behind a live object to see
// which answer wins. The level tests feed a pack in as a resource override and follow it through
// LoadLevelData into levelDataList and out of GetLevel.
class UserDataTest : public GameFixture {};

TEST_F(UserDataTest, FreshInstallReadsTheDefaults) {
    UserData data;
    EXPECT_EQ(data.Money(), 0);
    EXPECT_EQ(UserData::latelyLevel(), 1);
    EXPECT_EQ(data.feverCount(), 3);
    EXPECT_EQ(UserData::UsedSkinKey(), "101");
    EXPECT_EQ(UserData::UsedSkinColor(), 0);
    EXPECT_EQ(UserData::UsedSkinPath(), "Prefabs/Skins/1");
    // Skin 101 is owned without any purchase: the loop below finds no GoodsName_101 key, so the
    // answer cannot come from the store.
    EXPECT_TRUE(UserData::IsOwnGoods("101"));
    EXPECT_FALSE(UserData::IsOwnGoods("102"));
    EXPECT_TRUE(UserData::IsOwnGoodsColor("101", 0));
    EXPECT_FALSE(UserData::IsOwnGoodsColor("101", 1));
    EXPECT_EQ(data.BestScore(), 0);
    EXPECT_FALSE(UserData::IsNoAds());
    EXPECT_TRUE(UserData::IsFristEValuate());
    EXPECT_TRUE(UserData::IsFirstGuideShot());
    // Reading defaults writes nothing.
    for (const char* key : {"Money", "LatelyLevelIndex", "feverCount", "UsedSkinKey", "UsedSkinColor", "BestScore",
                            "IsNoads", "FristEValuate", "FirstGuideShot", "GoodsName_101"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
}

TEST_F(UserDataTest, WritesLandUnderTheirKeys) {
    UserData data;
    UserData::SetLatelyLevel(7);
    data.SetFeverCount(1);
    UserData::SetUsedSkinKey("104");
    UserData::SetUsedSkinColor(1);
    UserData::SetNoAds();
    UserData::SetIsFristEValuate(false);
    UserData::SetIsFirstGuideShot(false);
    EXPECT_EQ(store.GetInt("LatelyLevelIndex"), 7);
    EXPECT_EQ(store.GetInt("feverCount"), 1);
    EXPECT_EQ(store.GetString("UsedSkinKey"), "104");
    EXPECT_EQ(store.GetInt("UsedSkinColor"), 1);
    EXPECT_EQ(store.GetInt("IsNoads"), 1);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("FristEValuate", -1), 0);
    EXPECT_EQ(store.GetInt("FirstGuideShot", -1), 0);
    EXPECT_TRUE(UserData::IsNoAds());
    EXPECT_FALSE(UserData::IsFristEValuate());
    EXPECT_FALSE(UserData::IsFirstGuideShot());
    // The path has to come from a lookup, since it does not follow from the key: 101 gives a path
    // ending in 1, while 104 gives one that holds no 104 at all.
    EXPECT_EQ(UserData::UsedSkinPath(), "Prefabs/Skins/main_jumper_basketball_02");
}

TEST_F(UserDataTest, FreeFeversEndAfterLevelTen) {
    UserData data;
    store.SetInt("feverCount", 2);
    store.SetInt("LatelyLevelIndex", 10);
    EXPECT_EQ(data.feverCount(), 2);
    // The level limit applies when the count is read, not when it is stored. At level 10 the
    // stored 2 is returned; at level 11 the answer is 0 while the 2 stays in the store.
    store.SetInt("LatelyLevelIndex", 11);
    EXPECT_EQ(data.feverCount(), 0);
    EXPECT_EQ(store.GetInt("feverCount"), 2);
}

TEST_F(UserDataTest, MoneyChangeCarriesTheStepFromTheLastKnownValue) {
    UserData data;
    std::vector<int> deltas;
    auto token = data.OnMoneyChange.Add([&](int d) { deltas.push_back(d); });

    data.SetMoney(40);  // nothing read yet: the last known value is 0
    EXPECT_EQ(deltas, std::vector<int>{40});

    // The store now holds 25 while the last value set was 40. Money() reads the 25 and makes it
    // the last known value, so setting 25 + 15 = 40 reports a step of 15. Measured from the old
    // 40, the step would have been 0.
    store.SetInt("Money", 25);
    data.SetMoney(data.Money() + 15);
    EXPECT_EQ(deltas, (std::vector<int>{40, 15}));
    EXPECT_EQ(store.GetInt("Money"), 40);

    // There is no floor at zero: 40 - 200 leaves -160, and subscribers get the full step of -200.
    data.SetMoney(data.Money() - 200);
    EXPECT_EQ(deltas.back(), -200);
    EXPECT_EQ(data.money, -160);

    data.OnMoneyChange.Remove(token);
    data.SetMoney(5);
    // The count stays at three (40, 15, -200) because the removed subscriber misses the last
    // change, though the value 5 is still stored.
    EXPECT_EQ(deltas.size(), 3u);
    EXPECT_EQ(store.GetInt("Money"), 5);
}

TEST_F(UserDataTest, MoneyChangeSubscribersMayLeaveWhileBeingCalled) {
    UserData data;
    int first = 0, second = 0;
    MoneyChangeEvent::Token self = 0;
    // The callback captures `self` by reference because the token exists only once Add has
    // returned; it is read later, when the event fires. Removing the running subscriber must not
    // make the event skip the next one: the first change reaches both, the second change only the
    // other, giving 1 and 2.
    self = data.OnMoneyChange.Add([&](int) {
        ++first;
        data.OnMoneyChange.Remove(self);
    });
    data.OnMoneyChange.Add([&](int) { ++second; });
    data.SetMoney(1);
    data.SetMoney(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(UserDataTest, BestScoreKeepsOnlyHigherValuesAndCachesTheLoad) {
    {
        UserData data;
        data.SetBestScore(0);  // stored best 0, value 0: nothing written
        EXPECT_FALSE(store.HasKey("BestScore"));
    }
    store.SetInt("BestScore", 150);
    UserData data;
    // The stored 150 has to be loaded before the comparison. Compared with an unloaded best of 0,
    // the 120 would count as a record and overwrite it.
    data.SetBestScore(120);
    EXPECT_EQ(data.BestScore(), 150);
    EXPECT_EQ(store.GetInt("BestScore"), 150);

    // Loaded once it is non-zero: the cache answers from now on.
    store.SetInt("BestScore", 90);
    EXPECT_EQ(data.BestScore(), 150);
    // The comparison is with the cached 150, not the 90 now in the store, and a new record updates
    // both.
    data.SetBestScore(151);
    EXPECT_EQ(data.BestScore(), 151);
    EXPECT_EQ(store.GetInt("BestScore"), 151);
}

TEST_F(UserDataTest, OwnershipRules) {
    // A colour has its own key, GoodsName_103_1, and buying it does not bring the skin. Colour 0
    // goes with the skin instead: it is missing here and comes with the purchase of 102 below.
    UserData::BuyColor("103", 1);
    EXPECT_TRUE(UserData::IsOwnGoodsColor("103", 1));
    EXPECT_FALSE(UserData::IsOwnGoods("103"));
    EXPECT_FALSE(UserData::IsOwnGoodsColor("103", 0));
    EXPECT_EQ(store.GetInt("GoodsName_103_1"), 1);

    UserData::BuyGoods("102");
    EXPECT_TRUE(UserData::IsOwnGoods("102"));
    EXPECT_TRUE(UserData::IsOwnGoodsColor("102", 0));
    EXPECT_FALSE(UserData::IsOwnGoodsColor("102", 1));
    EXPECT_EQ(store.GetInt("GoodsName_102"), 1);

    // The first skin's further colours need their own key too.
    UserData::BuyColor("101", 2);
    EXPECT_FALSE(UserData::IsOwnGoodsColor("101", 1));
    EXPECT_TRUE(UserData::IsOwnGoodsColor("101", 2));
    // Only the value 1 counts as owned.
    store.SetInt("GoodsName_105", 2);
    EXPECT_FALSE(UserData::IsOwnGoods("105"));
}

TEST_F(UserDataTest, PurchasesPersistInTheStoreFile) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("corvelle-userdata-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string file = (dir / "settings.db").string();
    {
        eng::SettingsStore disk(file);
        eng::SettingsStore::Install(&disk);
        UserData::BuyGoods("106");
        UserData::BuyColor("106", 1);
        // Install is given the address of `disk`, so the fixture's store has to be back in place
        // before the scope ends and `disk` is destroyed.
        eng::SettingsStore::Install(&store);
    }
    // A second store object on the same file shows that the purchases were read from disk, not
    // from memory.
    eng::SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("GoodsName_106"), 1);
    EXPECT_EQ(reopened.GetInt("GoodsName_106_1"), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(UserDataTest, SkinPathOfAKeyOutsideTheTableIsEmptyAndLogged) {
    UserData::SetUsedSkinKey("999");
    EXPECT_EQ(UserData::UsedSkinPath(), "");
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "999"), 1);
}

TEST_F(UserDataTest, LevelKeysWrapOverTheTable) {
    UserData data;
    struct Case {
        int level;
        const char* key;
    };
    // Levels 1 to 100 give 1000 plus the level, then the count starts over: 101 gives 1001 again
    // and 250 gives 1050. Level 0 is not wrapped and gives 1000, for which GetLevel returns an
    // empty string.
    for (Case c : {Case{1, "1001"}, {100, "1100"}, {101, "1001"}, {250, "1050"}, {0, "1000"}}) {
        EXPECT_EQ(data.GetLevelKey(c.level), c.key) << c.level;
    }
    EXPECT_EQ(data.GetLevel(data.GetLevelKey(0)), "");
}

class UserDataLevelsTest : public GameFixture {
protected:
    // The announced count is separate from the entries, so a test can write a pack that promises
    // more than it holds. A later call replaces the pack served before.
    void ServePack(int32_t count, std::vector<LevelPackEntry> entries) {
        eng::Resources::Get().SetOverride(UserData::LevelJsonPath, WriteLevelPack(count, entries));
    }
};

TEST_F(UserDataLevelsTest, GetLevelPlaysTheRowsDocument) {
    // Pack entries are keyed by document, while GetLevel takes a level row's key: row 1100 plays
    // document 1035. The non-ASCII text checks that multi-byte characters come through unchanged.
    ServePack(3, {{"1001", "{\"doc\":1001}"}, {"1003", "{\"doc\":1003}"}, {"1035", "{\"doc\":\"三五\"}"}});
    UserData data;
    EXPECT_EQ(data.GetLevel("1031"), "{\"doc\":1003}");  // level 1031 reuses document 1003
    EXPECT_EQ(data.GetLevel("1100"), "{\"doc\":\"三五\"}");
    EXPECT_EQ(data.GetLevel("1001"), "{\"doc\":1001}");
    EXPECT_EQ(data.GetLevel("1002"), "");  // row without a document in the pack
    EXPECT_EQ(data.GetLevel("1101"), "");  // no row
    EXPECT_EQ(data.levelDataList.size(), 3u);
    // An unknown row or an absent document gives an empty string without logging anything.
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(UserDataLevelsTest, ThePackIsReadOnceItHoldsEntries) {
    ServePack(1, {{"1001", "first"}});
    UserData data;
    EXPECT_EQ(data.GetLevel("1001"), "first");
    ServePack(1, {{"1001", "second"}});
    EXPECT_EQ(data.GetLevel("1001"), "first");
}

TEST_F(UserDataLevelsTest, AMissingOrEmptyPackIsTriedAgain) {
    UserData data;
    // No value stands for a missing resource, the empty bytes below for one that exists without
    // content. Neither may be remembered as loaded, or the same object could not pick up the later
    // pack.
    eng::Resources::Get().SetOverride(UserData::LevelJsonPath, std::nullopt);
    EXPECT_FALSE(data.LoadLevelData());
    EXPECT_EQ(data.GetLevel("1001"), "");
    eng::Resources::Get().SetOverride(UserData::LevelJsonPath, eng::Bytes{});
    EXPECT_FALSE(data.LoadLevelData());
    ServePack(1, {{"1001", "late"}});
    EXPECT_TRUE(data.LoadLevelData());
    EXPECT_EQ(data.GetLevel("1001"), "late");
}

TEST_F(UserDataLevelsTest, AShortPackKeepsTheEntriesReadBeforeTheEnd) {
    // The pack announces three entries and holds two. Loading still succeeds with those two, and
    // the error log names the announced length.
    ServePack(3, {{"1001", "a"}, {"1002", "b"}});
    UserData data;
    EXPECT_TRUE(data.LoadLevelData());
    EXPECT_EQ(data.levelDataList.size(), 2u);
    EXPECT_EQ(data.GetLevel("1002"), "b");
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "Length:3"), 1);
}

}  // namespace
}  // namespace game
