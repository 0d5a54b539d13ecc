// The store on a failing disk: writes, syncs and opens that fail now and then, and a
// disk that fills up. Nothing acknowledged may be lost, the file must stay readable,
// and a failure must never pass silently.

#include "engine/core/world.h"
#include "engine/store/settings_store.h"

#include "tests/engine/store/fault_vfs.h"
#include "tests/engine/store/store_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using eng::SettingsStore;
using store_test::FaultPlan;
using store_test::FaultVfs;
using store_test::LogCapture;
using store_test::RawDb;
using store_test::ScratchDir;

// What a run under faults acknowledged: for each key, the value that Save() confirmed.
using Acknowledged = std::map<std::string, int>;

constexpr int kSaves = 2000;
constexpr int kReopenEvery = 200;

// The scenario, run in a child process so that its standard error and its
// once-per-run report are its own. Writes the acknowledged values to `ackFile`.
[[noreturn]] void RunSavesUnderFaults(const std::string& file, const std::string& ackFile, int stderrFd) {
    dup2(stderrFd, STDERR_FILENO);
    eng::World run;               // the report is once per run, whatever this process reported before
    eng::Log::SetEnabled(false);  // as the shipped game runs: standard error is all that is left
    FaultVfs faults({.writeFailure = 0.01, .syncFailure = 0.01, .openFailure = 0.01, .seed = 77});
    Acknowledged acknowledged;
    std::map<std::string, int> setHere;  // keys this store instance holds
    auto store = std::make_unique<SettingsStore>(file);
    int failedSaves = 0;
    for (int i = 0; i < kSaves; ++i) {
        if (i > 0 && i % kReopenEvery == 0) {
            store = std::make_unique<SettingsStore>(file);
            setHere.clear();
        }
        std::string key = "n" + std::to_string(i);
        store->SetInt(key, i);
        store->SetInt("latest", i);  // one key rewritten every round
        setHere[key] = i;
        setHere["latest"] = i;
        if (store->Save()) {
            for (const auto& [name, value] : setHere) acknowledged[name] = value;
        } else {
            ++failedSaves;
        }
    }
    store.reset();
    std::ofstream out(ackFile);
    out << failedSaves << "\n";
    for (const auto& [name, value] : acknowledged) out << name << " " << value << "\n";
    out.close();
    _exit(out ? 0 : 5);
}

TEST(StoreFaultTest, TwoThousandSavesUnderOnePercentFaultsLoseNothingAcknowledged) {
    ScratchDir dir;
    std::string file = dir.File("settings.db");
    std::string ackFile = dir.File("acknowledged.txt");
    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(errPipe[0]);
        RunSavesUnderFaults(file, ackFile, errPipe[1]);
    }
    close(errPipe[1]);
    std::string errors;
    char buffer[4096];
    for (ssize_t got; (got = read(errPipe[0], buffer, sizeof buffer)) > 0;) errors.append(buffer, size_t(got));
    close(errPipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed: " << status << "\n" << errors;

    std::ifstream in(ackFile);
    int failedSaves = -1;
    in >> failedSaves;
    Acknowledged acknowledged;
    std::string name;
    int value = 0;
    while (in >> name >> value) acknowledged[name] = value;

    // The odds make failures certain at this length, and most saves must still pass.
    EXPECT_GT(failedSaves, 0);
    EXPECT_LT(failedSaves, kSaves / 4);
    EXPECT_GT(acknowledged.size(), size_t(kSaves / 2));
    // Reported on standard error, once for the whole run.
    std::istringstream lines(errors);
    int reportLines = 0;
    for (std::string line; std::getline(lines, line);) reportLines += line.find("Settings store") != std::string::npos;
    EXPECT_EQ(reportLines, 1) << errors;

    {
        RawDb raw(file);
        EXPECT_EQ(raw.Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    LogCapture log;
    SettingsStore store(file);
    ASSERT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.MovedAsideTo());
    EXPECT_TRUE(log.Errors().empty());
    for (const auto& [key, acked] : acknowledged) {
        if (key == "latest") {
            // A later write may have reached the file without its save being confirmed.
            EXPECT_GE(store.GetInt(key, -1), acked);
        } else {
            EXPECT_EQ(store.GetInt(key, -1), acked) << key;
        }
    }
}

TEST(StoreFaultTest, AFullDiskKeepsValuesInMemoryAndWritesThemWhenSpaceReturns) {
    ScratchDir dir;
    std::string file = dir.File("settings.db");
    LogCapture log;
    {
        FaultVfs faults({});
        SettingsStore store(file);
        ASSERT_TRUE(store.IsOpen());
        store.SetInt("Money", 10);
        store.SetString("UsedSkinKey", "101");
        ASSERT_TRUE(store.Save());

        faults.SetPlan({.writeFailure = 1.0, .diskFull = true});
        store.SetInt("Money", 25);
        store.DeleteKey("UsedSkinKey");
        store.SetFloat("volume", 0.5f);
        EXPECT_EQ(store.GetInt("Money"), 25) << "the game goes on with the new value";
        EXPECT_FALSE(store.HasKey("UsedSkinKey"));
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.UnsavedCount(), 3u);
        EXPECT_FALSE(log.Errors().empty());

        faults.SetPlan({});  // space again
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(store.UnsavedCount(), 0u);
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Money"), 25);
    EXPECT_FALSE(reopened.HasKey("UsedSkinKey"));
    EXPECT_EQ(reopened.GetFloat("volume"), 0.5f);
}

TEST(StoreFaultTest, AClearOutRefusedByTheDiskIsRepeatedBeforeLaterWrites) {
    ScratchDir dir;
    std::string file = dir.File("settings.db");
    LogCapture log;
    {
        SettingsStore seed(file);
        seed.SetInt("a", 1);
        seed.SetInt("b", 2);
    }
    {
        FaultVfs faults({.writeFailure = 1.0});
        SettingsStore store(file);
        ASSERT_TRUE(store.IsOpen());
        store.DeleteAll();
        store.SetInt("c", 3);
        faults.SetPlan({});
        store.SetInt("d", 4);  // the next write flushes what is queued, in order
        EXPECT_EQ(store.UnsavedCount(), 0u);
    }
    SettingsStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_FALSE(reopened.HasKey("b"));
    EXPECT_EQ(reopened.GetInt("c"), 3);
    EXPECT_EQ(reopened.GetInt("d"), 4);
}

TEST(StoreFaultTest, AStoreThatCannotOpenRunsFromMemoryAndSaysSoThroughSave) {
    ScratchDir dir;
    LogCapture log;
    FaultVfs faults({.openFailure = 1.0});
    SettingsStore store(dir.File("settings.db"));
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("Money", 7);
    EXPECT_EQ(store.GetInt("Money"), 7);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(log.Errors().empty());
}

}  // namespace
