// Damaged store files: a store written by the game, then cut, flipped and padded.
// Each one opens, or is moved aside byte for byte and replaced by a fresh store;
// either way the store takes new values and keeps them.

#include <gtest/gtest.h>

#include <string>

#include "engine/store/settings_store.h"
#include "tests/engine/store/store_test_support.h"
#include "tests/support/mutator.h"

namespace {

using eng::SettingsStore;
using namespace store_test;

TEST(StoreRobustnessTest, DamagedFileOpensOrIsMovedAsideIntact) {
    ScratchDir dir;
    const std::string seedFile = dir.File("seed.db");
    {
        SettingsStore store(seedFile);
        ASSERT_TRUE(store.IsOpen());
        for (int i = 0; i < 40; ++i) store.SetInt("GoodsName_" + std::to_string(i), i);
        store.SetFloat("Volume", 0.75f);
        store.SetString("Skin", std::string(3000, 's'));
        store.Save();
    }
    const std::string seed = ReadBytes(seedFile);
    ASSERT_GT(seed.size(), 1000u);
    LogCapture log;
    testsupport::Mutator mutator(1618);
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::string file = dir.File("case" + std::to_string(i) + ".db");
        const std::string damaged = mutator.MutateBytes(seed);
        WriteBytes(file, damaged);
        {
            SettingsStore store(file);
            EXPECT_TRUE(store.IsOpen());
            if (store.MovedAsideTo()) {
                EXPECT_TRUE(HoldsBytes(*store.MovedAsideTo(), damaged));
            }
            store.GetInt("GoodsName_3");
            store.GetString("Skin");
            store.SetInt("Money", 99);
            store.Save();
        }
        SettingsStore reopened(file);
        EXPECT_EQ(reopened.GetInt("Money"), 99);
    }
}

}  // namespace
