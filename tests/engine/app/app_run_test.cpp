// A whole run driven from outside, one Step per callback, as a browser's frame
// callback drives it: begin, the frames, then the end with its exit code.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

// Runs are driven by hand through Begin, repeated Step calls and Finish, once with a start hook
// that succeeds and once with one that refuses. The hooks write into locals captured by reference,
// so the order and number of callbacks can be checked afterwards. Both tests use a data directory
// named with the process id and removed beforehand, so settings left by an earlier run or a
// parallel process cannot leak in.
fs::path TempDataDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

TEST(AppRunTest, ADriverRunsTheFramesBetweenBeginAndFinish) {
    const fs::path dir = TempDataDir("corvelle_app_run");
    eng::AppOptions options;
    options.headless = true;
    options.frames = 3;
    options.dataDir = dir.string();
    std::vector<std::string> journal;
    eng::AppHooks hooks;
    hooks.start = [&](eng::World&, const eng::AppOptions&) {
        journal.push_back("start");
        eng::SettingsStore::Current()->SetInt("Money", 12);
        return true;
    };
    hooks.afterFrame = [&](eng::World& w) { journal.push_back("frame " + std::to_string(w.GetClock().frameCount)); };
    hooks.finish = [&](eng::World&) { journal.push_back("finish"); };

    eng::AppRun run(options, hooks);
    ASSERT_TRUE(run.Begin());
    EXPECT_GT(eng::SettingsStore::Current()->WriteCount(), 0u) << "a driver that copies the store's file sees it move";
    // Only steps that return true are counted. With three frames the calls return true, true,
    // false, so the counter stops at 2 although afterFrame ran three times.
    int steps = 0;
    while (run.Step()) ++steps;
    EXPECT_FALSE(run.Step()) << "nothing runs after the end";
    EXPECT_EQ(steps, 2) << "the third step is the last frame";
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_EQ(run.Finish(), 0) << "a second Finish repeats the code";
    const std::vector<std::string> expected = {"start", "frame 1", "frame 2", "frame 3", "finish"};
    EXPECT_EQ(journal, expected);

    // The store was saved and closed: the next run reads the value.
    eng::AppRun next(options, {});
    // The options carry the same data directory, and with empty hooks nothing here sets Money, so
    // the 12 must come from what the first run stored.
    ASSERT_TRUE(next.Begin());
    EXPECT_EQ(eng::SettingsStore::Current()->GetInt("Money", 0), 12);
    EXPECT_EQ(next.Finish(), 0);
    fs::remove_all(dir);
}

TEST(AppRunTest, AGameThatCannotStartEndsWithCodeOneAndNoFrames) {
    const fs::path dir = TempDataDir("corvelle_app_run_fail");
    eng::AppOptions options;
    options.headless = true;
    options.frames = 3;
    options.dataDir = dir.string();
    int frames = 0;
    eng::AppHooks hooks;
    hooks.start = [](eng::World&, const eng::AppOptions&) { return false; };
    hooks.afterFrame = [&](eng::World&) { ++frames; };
    eng::AppRun run(options, hooks);
    EXPECT_FALSE(run.Begin());
    EXPECT_FALSE(run.Step());
    // Finish still has to be called after a failed Begin, since it is what delivers the exit code.
    EXPECT_EQ(run.Finish(), 1);
    EXPECT_EQ(frames, 0);
    fs::remove_all(dir);
}

}  // namespace
