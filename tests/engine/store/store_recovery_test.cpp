// Store files that cannot be used as ours: reported, moved aside intact, replaced by a
// fresh store.

#include "engine/store/settings_store.h"

#include "tests/engine/store/store_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>

namespace {

using eng::SettingsStore;
using store_test::HoldsBytes;
using store_test::LogCapture;
using store_test::RawDb;
using store_test::ReadBytes;
using store_test::ScratchDir;
using store_test::WriteBytes;
namespace fs = store_test::fs;

// Puts files the store must not use in its place, opens the store on them and checks the outcome:
// an error naming the file and the reason, the old bytes kept under a ".broken-N" name, and a new
// store that keeps values. A table of damage makers drives the main test, while the others cover
// numbering and a database with a live log. The original bytes are read before the store opens,
// because they are the reference for the moved file. Random damage has a fixed seed, so runs
// repeat.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// A store of ours big enough to span many pages, closed cleanly (all in the main file).
void MakeFullStore(const std::string& file) {
    SettingsStore store(file);
    ASSERT_TRUE(store.IsOpen());
    // 400 values of 200 characters are 80,000 bytes, about 20 pages of 4096, so there are pages
    // beyond the first ones to damage.
    for (int i = 0; i < 400; ++i) store.SetString("GoodsName_" + std::to_string(i), std::string(200, 'a' + i % 26));
}

struct DamageCase {
    const char* name;
    // Creates the damaged file at the given path, and must leave no connection open and no log
    // behind.
    std::function<void(const std::string& file)> make;
    const char* reasonWords;  // expected in the error line
};

const DamageCase kDamageCases[] = {
    {"random bytes", [](const std::string& f) { WriteBytes(f, RandomBytes(8192, 7)); }, "not an SQLite database"},
    {"a text file", [](const std::string& f) { WriteBytes(f, "Money=15\nBestScore=120\n"); }, "not an SQLite database"},
    {"a database of another program",
     [](const std::string& f) {
         RawDb raw(f);
         raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ada', 3)");
     },
     "another program"},
    {"a foreign table named like ours",
     [](const std::string& f) {
         // A matching table name is not enough: the store must still take this file for another
         // program's.
         RawDb raw(f);
         raw.Exec("CREATE TABLE settings(name TEXT, data BLOB)");
     },
     "another program"},
    {"our id but a newer layout",
     [](const std::string& f) {
         MakeFullStore(f);
         // The temporary connection closes at the end of the statement. As the last one, it moves
         // the change from the log into the main file.
         RawDb(f).Exec("PRAGMA user_version=2");
     },
     "layout version 2"},
    {"our id but a table of another shape",
     [](const std::string& f) {
         MakeFullStore(f);
         RawDb raw(f);
         // Replacing the table leaves the ids in the file header alone, so only the shape of the
         // table can give the file away.
         raw.Exec("DROP TABLE settings; CREATE TABLE settings(name TEXT PRIMARY KEY, data)");
     },
     "settings table"},
    {"our store with a page overwritten",
     [](const std::string& f) {
         MakeFullStore(f);
         std::string bytes = ReadBytes(f);
         ASSERT_GT(bytes.size(), 6u * 4096);
         // Overwrites bytes 20480 to 24575. The header at the start stays valid, so the file still
         // looks like an SQLite database and the damage lies deeper.
         bytes.replace(5 * 4096, 4096, RandomBytes(4096, 11));
         WriteBytes(f, bytes);
     },
     "damaged"},
    {"our store cut short",
     [](const std::string& f) {
         MakeFullStore(f);
         std::string bytes = ReadBytes(f);
         // The first half keeps a valid header, but the pages after the cut are gone.
         WriteBytes(f, bytes.substr(0, bytes.size() / 2));
     },
     "damaged"},
};

TEST(StoreRecoveryTest, UnusableFileIsReportedMovedAsideIntactAndReplaced) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::string file = dir.File("settings.db");
        c.make(file);
        // With no log beside it, the main file is the whole database, and comparing that one file
        // is enough.
        ASSERT_FALSE(fs::exists(file + "-wal"));
        std::string original = ReadBytes(file);

        // Starts after the file is made, so only the store's own reports are counted.
        LogCapture log;
        {
            SettingsStore store(file);
            EXPECT_TRUE(store.IsOpen());
            ASSERT_EQ(store.MovedAsideTo(), file + ".broken-1");
            // Some cases held this key before the damage; the new store must start empty.
            EXPECT_FALSE(store.HasKey("GoodsName_1"));
            store.SetInt("Money", 15);
        }
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string line = log.Errors()[0];
        EXPECT_NE(line.find(file), std::string::npos) << line;
        EXPECT_NE(line.find(c.reasonWords), std::string::npos) << line;
        EXPECT_NE(line.find("moved it aside to " + file + ".broken-1"), std::string::npos) << line;
        EXPECT_TRUE(HoldsBytes(file + ".broken-1", original)) << "the moved file must be left as it was";

        SettingsStore reopened(file);
        EXPECT_FALSE(reopened.MovedAsideTo()) << "the fresh store must be ours";
        EXPECT_EQ(reopened.GetInt("Money"), 15);
        // Still one error, so reopening the replacement reported nothing new.
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

TEST(StoreRecoveryTest, EachDamagedFileGetsItsOwnName) {
    ScratchDir dir;
    std::string file = dir.File("settings.db");
    LogCapture log;
    for (int n = 1; n <= 3; ++n) {
        // From the second round on, this overwrites the valid store the previous round left. The
        // names already taken push the number up: round 2 must use ".broken-2".
        WriteBytes(file, "garbage " + std::to_string(n));
        SettingsStore store(file);
        EXPECT_EQ(store.MovedAsideTo(), file + ".broken-" + std::to_string(n));
    }
    // Checked after all rounds, so a later move that overwrote an earlier file would show.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(ReadBytes(file + ".broken-" + std::to_string(n)), "garbage " + std::to_string(n));
}

// A foreign database whose last writes are still in its log: the log must travel with
// it (so nothing of it is lost) and must not be replayed into the fresh store.
TEST(StoreRecoveryTest, ForeignDatabaseMovesAsideWithItsLog) {
    ScratchDir dir;
    std::string file = dir.File("settings.db");
    // A child process is used because it can exit without closing the database; a normal close
    // would fold the log into the main file and delete it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        int rc = sqlite3_exec(db,
                              "PRAGMA journal_mode=WAL; CREATE TABLE notes(text TEXT);"
                              "INSERT INTO notes VALUES('precious')",
                              nullptr, nullptr, nullptr);
        _exit(rc == SQLITE_OK ? 0 : 1);  // no close: the rows stay in the log only
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(file + "-wal"));
    std::string original = ReadBytes(file);
    std::string originalLog = ReadBytes(file + "-wal");

    LogCapture log;
    {
        SettingsStore store(file);
        ASSERT_EQ(store.MovedAsideTo(), file + ".broken-1");
        store.SetInt("Money", 1);
    }
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(HoldsBytes(file + ".broken-1", original));
    // SQLite looks for a log under the database's name plus "-wal", so the log has to be renamed
    // to match the moved file.
    EXPECT_TRUE(HoldsBytes(file + ".broken-1-wal", originalLog));
    {
        RawDb raw(file);
        // A leftover log replayed into the new store would bring the `notes` table with it.
        EXPECT_EQ(raw.Column("SELECT count(*) FROM sqlite_schema WHERE name = 'notes'"), std::vector<std::string>{"0"});
    }
    // Opened only after the byte comparisons, since a normal connection may fold the log in and
    // change both files.
    RawDb moved(file + ".broken-1");
    // The row was only in the log, so reading it shows that the moved pair still works together.
    EXPECT_EQ(moved.Column("SELECT text FROM notes"), std::vector<std::string>{"precious"});
}

}  // namespace
