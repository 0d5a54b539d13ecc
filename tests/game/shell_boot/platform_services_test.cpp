// The desktop back ends boot relies on: the native bridge's memory report and store
// URL, and analytics lines in the data folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/json/json.h"
#include "engine/platform/desktop_analytics.h"
#include "engine/platform/native_bridge.h"
#include "game/services/analytics.h"
#include "tests/game/support/game_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes running at the same time apart. Leftovers are
// deleted first, so a second call with the same name in one process empties the earlier folder.
fs::path FreshDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(NativeBridgeDesktop, MemTotalIsReadInKibibytes) {
    struct Case {
        const char* text;
        int64_t kib;
    };
    // The entry may stand on any line, be separated by spaces or a tab and lack a final newline. A
    // missing entry, a value that is not a number or a unit other than kB gives 0.
    const Case cases[] = {
        {"MemTotal:        3145728 kB\nMemFree:  100 kB\n", 3145728},
        {"MemFree:  100 kB\nMemTotal:\t16316412 kB", 16316412},
        {"MemFree:  100 kB\n", 0},
        {"MemTotal: lots kB\n", 0},
        {"MemTotal: 4096 MB\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::ParseMemTotalKiB(c.text), c.kib) << c.text;
}

TEST(NativeBridgeDesktop, ReadsTheMeminfoFileItIsGiven) {
    eng::DesktopNativeBridge bridge;
    EXPECT_GT(bridge.GetTotalMemorySize(), 0);  // this machine's /proc/meminfo

    fs::path dir = FreshDir("corvelle-meminfo");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the bridge reads it.
    std::ofstream(dir / "meminfo") << "MemTotal:        2097152 kB\n";
    bridge.meminfoPath = (dir / "meminfo").string();
    EXPECT_EQ(bridge.GetTotalMemorySize(), 2097152);
    // The path is used afresh on each call, so the size read a moment ago is not remembered: an
    // absent file gives 0.
    bridge.meminfoPath = (dir / "absent").string();
    EXPECT_EQ(bridge.GetTotalMemorySize(), 0);
    fs::remove_all(dir);
}

TEST(NativeBridgeDesktop, StoreUrlFromItsTemplate) {
    eng::DesktopNativeBridge bridge;
    bridge.storeUrlTemplate = "https://store.example/app/{0}?ref=rate";
    // Only {0} is replaced by the package name; the query after it stays as written.
    EXPECT_EQ(bridge.StoreUrl("com.corvelle.game"), "https://store.example/app/com.corvelle.game?ref=rate");
}

TEST(NativeBridgeDesktop, InstallReplacesAndRestoresTheDefault) {
    eng::NativeBridge& desktop = eng::NativeBridge::Current();
    eng::DesktopNativeBridge other;
    // Install returns the bridge installed before, or null while the built-in default is in use.
    // Passing null brings that default back, as the last line checks by address.
    EXPECT_EQ(eng::NativeBridge::Install(&other), nullptr);
    EXPECT_EQ(&eng::NativeBridge::Current(), &other);
    EXPECT_EQ(eng::NativeBridge::Install(nullptr), &other);
    EXPECT_EQ(&eng::NativeBridge::Current(), &desktop);
}

class AnalyticsFileTest : public testing::GameFixture {};

TEST_F(AnalyticsFileTest, EventsAreAppendedAsJsonLines) {
    fs::path dir = FreshDir("corvelle-analytics");
    eng::DesktopAnalytics file;
    file.SetFolder(dir.string());
    eng::AnalyticsBackend::Install(&file);
    AnalyticsEventHelper::Init("", "com.corvelle.test");
    AnalyticsEventHelper::TrackEvent("click_start_level12");
    AnalyticsEventHelper::TrackEvent("click_skin", {{"from", "hud"}});
    // The back end is a local object, so it has to be uninstalled before it goes out of scope.
    eng::AnalyticsBackend::Install(nullptr);

    std::ifstream in(dir / "analytics.jsonl");
    std::vector<eng::Json> lines;
    for (std::string line; std::getline(in, line);) {
        auto parsed = eng::ParseJson(line);
        ASSERT_TRUE(parsed) << line;
        lines.push_back(*parsed);
    }
    // One line for Init and one for each event; the test must stop here on fewer, since the lines
    // are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "init");
    EXPECT_EQ(lines[0]["app"], "com.corvelle.test");
    EXPECT_EQ(lines[1]["name"], "click_start_level12");
    EXPECT_TRUE(lines[1]["params"].empty());
    EXPECT_EQ(lines[2]["params"]["from"], "hud");
    EXPECT_TRUE(lines[2]["time"].is_number());
    // The back end is already uninstalled, so the id is held by the helper itself.
    EXPECT_EQ(AnalyticsEventHelper::AppId(), "com.corvelle.test");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
