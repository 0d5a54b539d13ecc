// Values, keys and persistence of the settings store, and the process-wide store.

#include "engine/store/settings_store.h"

#include "engine/core/world.h"

#include "tests/engine/store/store_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using eng::SettingsStore;
using store_test::LogCapture;
using store_test::RawDb;
using store_test::ScratchDir;

// Every test runs on its own fixture object, so each starts with an empty scratch folder and no
// settings file. The tests share one pattern: a store in an inner block writes and is destroyed at
// the closing brace, then a second store on the same path shows what reached the disk.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Checks with EXPECT because gtest's ASSERT macros only work in functions returning void. A
    // failed open is therefore recorded, but the caller still gets a non-null store and runs on.
    std::unique_ptr<SettingsStore> Open() {
        auto store = std::make_unique<SettingsStore>(file);
        EXPECT_TRUE(store->IsOpen()) << file;
        return store;
    }

    // Must stay declared before `file`, whose initialiser calls dir.File(); members are
    // initialised in declaration order.
    ScratchDir dir;
    std::string file = dir.File("settings.db");
};

const int kInts[] = {0, 1, -1, 42, INT_MIN, INT_MAX};
// -0.0f compares equal to 0.0f and 0.1f has no exact binary form, so a lost sign or a detour
// through rounded text shows up only when the bits are compared.
const float kFloats[] = {0.0f,
                         -0.0f,
                         0.1f,
                         -2.5f,
                         3.0f,
                         FLT_MAX,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
// The explicit length 10 (3 + 1 + 6) keeps the text behind the embedded nul; built from the bare
// literal, the string would end at "nul".
const std::string kStrings[] = {"",
                                "101",
                                "Json/Sigle",
                                "中文 ✓ ünïcode",
                                std::string("nul\0inside", 10),
                                "quote ' \" ; DROP TABLE settings; --",
                                std::string(100000, 'x')};

// Every value must come back bit for bit from the disk, not only from the in-memory copy.
TEST_F(SettingsStoreTest, EachTypeRoundTripsThroughTheFile) {
    {
        auto store = Open();
        for (size_t i = 0; i < std::size(kInts); ++i) store->SetInt("int" + std::to_string(i), kInts[i]);
        for (size_t i = 0; i < std::size(kFloats); ++i) store->SetFloat("float" + std::to_string(i), kFloats[i]);
        for (size_t i = 0; i < std::size(kStrings); ++i) store->SetString("string" + std::to_string(i), kStrings[i]);
        // Length 12 again carries the key past its nul. Were it cut there, the value would land
        // under "key", which the HasKey check after reopening rules out.
        store->SetInt(std::string("key\0with nul", 12), 7);
        store->SetString("", "empty key");
    }
    auto store = Open();
    // The default 99 occurs in neither number table, so a missing key cannot pass for a stored
    // value.
    for (size_t i = 0; i < std::size(kInts); ++i) EXPECT_EQ(store->GetInt("int" + std::to_string(i), 99), kInts[i]);
    for (size_t i = 0; i < std::size(kFloats); ++i) {
        float value = store->GetFloat("float" + std::to_string(i), 99.0f);
        // Compares bit patterns, since == on floats would accept 0.0f where -0.0f was stored.
        EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(kFloats[i])) << "float " << kFloats[i];
    }
    for (size_t i = 0; i < std::size(kStrings); ++i) {
        EXPECT_EQ(store->GetString("string" + std::to_string(i), "default"), kStrings[i]) << "string " << i;
    }
    EXPECT_EQ(store->GetInt(std::string("key\0with nul", 12)), 7);
    EXPECT_FALSE(store->HasKey("key"));
    EXPECT_EQ(store->GetString(""), "empty key");
}

TEST_F(SettingsStoreTest, AKeyHoldsOneTypeAndOtherGettersGiveTheDefault) {
    {
        auto store = Open();
        store->SetInt("int", 5);
        store->SetFloat("float", 1.5f);
        store->SetString("string", "12");
        store->SetInt("changes", 3);
        // Replaces the int under the same key. After reopening, GetInt must give its default -1,
        // not the earlier 3.
        store->SetString("changes", "now text");
    }
    auto store = Open();
    // The default differs from the stored 5, so a getter that converted to 5.0f would be caught.
    EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetString("float", "d"), "d");
    EXPECT_EQ(store->GetInt("string", -1), -1);  // numeric text is still text
    EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(store->GetInt("changes", -1), -1);
    EXPECT_EQ(store->GetString("changes"), "now text");
    EXPECT_EQ(store->GetInt("missing", 8), 8);
    EXPECT_EQ(store->GetString("missing", "101"), "101");
}

TEST_F(SettingsStoreTest, HasDeleteAndDeleteAllPersist) {
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("Money"));
        store->SetInt("Money", 15);
        store->SetFloat("GameSetting_voice", 0.5f);
        store->SetString("LevelFilePath", "/data/levels");
        store->SetInt("GuideFever", 0);
        EXPECT_TRUE(store->HasKey("Money"));
        store->DeleteKey("Money");
        // Deleting an absent key must be harmless; the values set above are checked after the
        // reopen.
        store->DeleteKey("never there");
        EXPECT_FALSE(store->HasKey("Money"));
        EXPECT_EQ(store->GetInt("Money", 3), 3);
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("Money"));
        EXPECT_TRUE(store->HasKey("GameSetting_voice"));
        EXPECT_TRUE(store->HasKey("GuideFever"));  // a stored 0 is a present key
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("LevelFilePath"));
        // Written after the clear-out, so it must survive while the older keys go. This catches a
        // clear that reaches the file late or out of order.
        store->SetInt("after", 1);
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("GameSetting_voice"));
    EXPECT_FALSE(store->HasKey("LevelFilePath"));
    EXPECT_EQ(store->GetInt("after"), 1);
}

// After Save the main file alone holds everything: a copy without its log still has it.
TEST_F(SettingsStoreTest, SaveCheckpointsIntoTheMainFile) {
    // Stays open to the end of the test: SQLite checkpoints and removes the log when the last
    // connection closes, which would hide whether Save did the work.
    auto store = Open();
    store->SetInt("Money", 215);
    store->SetString("UsedSkinKey", "104");
    EXPECT_GT(store_test::fs::file_size(file + "-wal"), 0u) << "writes should go to the log first";
    store->Save();
    // file_size throws on a missing file, so the log must still exist and have been cut to zero
    // length.
    EXPECT_EQ(store_test::fs::file_size(file + "-wal"), 0u);

    // The new name has no "-wal" beside it, so whatever the copy yields comes from the main file.
    std::string copy = dir.File("copy.db");
    store_test::fs::copy_file(file, copy);
    SettingsStore fromCopy(copy);
    EXPECT_EQ(fromCopy.GetInt("Money"), 215);
    EXPECT_EQ(fromCopy.GetString("UsedSkinKey"), "104");
}

TEST_F(SettingsStoreTest, OpensWithTheExpectedJournalSettingsAndSchema) {
    {
        auto store = Open();
        store->SetInt("a", 1);
    }
    RawDb raw(file);
    EXPECT_EQ(raw.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(raw.Column("SELECT typeof(value) FROM settings WHERE key = 'a'"), std::vector<std::string>{"integer"});
    EXPECT_EQ(raw.Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

TEST_F(SettingsStoreTest, NanIsRefusedWithAWarning) {
    auto store = Open();
    // Stored first so that a refusal shows as the old 2.0f, distinct from both NaN and a default.
    store->SetFloat("f", 2.0f);
    LogCapture log;
    store->SetFloat("f", std::nanf(""));
    EXPECT_EQ(store->GetFloat("f"), 2.0f);
    EXPECT_EQ(log.Lines(eng::LogLevel::Warning).size(), 1u);
}

TEST_F(SettingsStoreTest, CreatesMissingFolders) {
    std::string nested = dir.File("a/b/c/settings.db");
    {
        SettingsStore store(nested);
        EXPECT_TRUE(store.IsOpen());
        store.SetInt("x", 4);
    }
    EXPECT_EQ(SettingsStore(nested).GetInt("x"), 4);
}

// A file that cannot be opened now is no damage: it is reported, never moved, and the
// run goes on with values in memory.
TEST_F(SettingsStoreTest, UnavailableFileIsLeftAloneAndValuesStayInMemory) {
    // The paths are only joined here; the obstacles are created below. One blocks the file itself,
    // the other makes its parent folder impossible to create.
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"a folder in the file's place", dir.File("folder.db")},
        {"a file in the folder's place", dir.File("plain/settings.db")},
    };
    store_test::fs::create_directory(dir.File("folder.db"));
    store_test::WriteBytes(dir.File("plain"), "just a file");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Constructed before the store so that it catches errors from opening, and anew for each
        // case so that the count starts at zero.
        LogCapture log;
        SettingsStore store(c.path);
        EXPECT_FALSE(store.IsOpen());
        EXPECT_FALSE(store.MovedAsideTo());
        // ASSERT, because the next line indexes the first error.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.path), std::string::npos) << log.Errors()[0];
        store.SetInt("k", 9);
        EXPECT_EQ(store.GetInt("k"), 9);
        store.Save();
        EXPECT_EQ(log.Errors().size(), 1u) << "writes to a memory-only store are not errors";
    }
    EXPECT_TRUE(store_test::fs::is_directory(dir.File("folder.db")));
    EXPECT_EQ(store_test::ReadBytes(dir.File("plain")), "just a file");
    EXPECT_FALSE(store_test::fs::exists(dir.File("folder.db.broken-1")));
}

TEST(SettingsStoreCurrentTest, FallsBackToAMemoryStoreUntilOneIsInstalled) {
    // The installed store is process-wide, so any earlier one is cleared first.
    SettingsStore::Install(nullptr);
    SettingsStore* fallback = SettingsStore::Current();
    ASSERT_NE(fallback, nullptr);
    EXPECT_FALSE(fallback->IsOpen());
    fallback->SetInt("k", 1);
    EXPECT_EQ(SettingsStore::Current()->GetInt("k"), 1);

    // Braces are needed: with parentheses this line would declare a function.
    SettingsStore mine{std::string()};
    SettingsStore::Install(&mine);
    EXPECT_EQ(SettingsStore::Current(), &mine);
    EXPECT_FALSE(SettingsStore::Current()->HasKey("k"));
    // Uninstalled before `mine` leaves scope, so no pointer to a dead store remains. The earlier
    // fallback must then return, not a new one.
    SettingsStore::Install(nullptr);
    EXPECT_EQ(SettingsStore::Current(), fallback);
}

TEST(SettingsStoreCurrentTest, EachWorldFallsBackToAMemoryStoreOfItsOwn) {
    SettingsStore::Install(nullptr);
    {
        // The inner block ends this World before the next is built; reading 1 back first proves
        // that there was a value to lose.
        eng::World first;
        SettingsStore::Current()->SetInt("k", 1);
        EXPECT_EQ(SettingsStore::Current()->GetInt("k"), 1);
    }
    eng::World later;
    EXPECT_FALSE(SettingsStore::Current()->HasKey("k")) << "the memory went with its World";
}

}  // namespace
