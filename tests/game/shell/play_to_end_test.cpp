// A headless test-play without a frame count plays until the level ends and
// says how it ended; a frame count, or a windowed run, keeps its own length.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "game/shell/data/game_options.h"
#include "game/shell/game_app.h"

namespace {

TEST(PlayToEndTest, OnlyAHeadlessTestPlayWithoutFramesPlaysToTheEnd) {
    struct Case {
        std::vector<std::string> args;
        bool toEnd;
        int frames;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--play-doc", "a.json"}, true, game::kPlayToEndCapSeconds * 60},
        {{"--headless", "--play-doc", "a.json", "--flow", "--level", "3"}, true, game::kPlayToEndCapSeconds * 60},
        {{"--headless", "--play-doc", "a.json", "--frames", "5"}, false, 5},
        {{"--headless"}, false, 1},
        {{"--play-doc", "a.json"}, false, -1},
    };
    for (const Case& c : cases) {
        std::string error;
        bool help = false;
        const auto line = game::ParseCommandLine(c.args, error, help);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->game.playToEnd, c.toEnd) << c.args.size();
        EXPECT_EQ(line->app.frames, c.frames) << c.args.size();
    }
    // Without a level being played (none built, or still going at the limit) it says so.
    EXPECT_EQ(game::PlayToEndLine(600).rfind("the level did not end: still playing after 600.00 s", 0), 0u);
}

TEST(PlayToEndTest, TheFirstLevelsSolutionPlaysToItsWinAndSaysSo) {
    const std::string source = CORVELLE_SOURCE_DIR;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("corvelle-play-to-end-" + std::to_string(::getpid()));
    std::string error;
    bool help = false;
    auto line = game::ParseCommandLine(
        {"--headless", "--data-dir", dataDir.string(), "--play-doc", source + "/levels/official/1001.json", "--flow",
         "--level", "1", "--input", source + "/levels/official/solutions/1001.txt"},
        error, help);
    ASSERT_TRUE(line) << error;
    ::testing::internal::CaptureStdout();
    const int code = eng::RunApp(line->app, game::MakeAppHooks(line->game));
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("the level ended: won after "), std::string::npos) << out;
}

}  // namespace
