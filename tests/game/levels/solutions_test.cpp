// Every level row is proven winnable as the main scene plays it: its solution
// (found by corvelle-autoplay) replayed as `corvelle --headless --play-doc DOC
// --flow --level N --input ROW.txt` ends in Success, through the in-game window
// and its rising death line; the automatic player's own replay ends the same,
// on the same frame. And every document from the fourth on asks for judgement:
// the naive player (full pulls, a press at the top of each flight) does not win it.
// One test per row and per document, so that CTest runs them side by side.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/app_runner.h"
#include "engine/core/log.h"
#include "game/replay/input_script.h"
#include "game/shell/data/game_options.h"
#include "game/shell/game_app.h"
#include "game/world/stage.h"
#include "tests/game/levels/official_levels.h"
#include "tools/autoplay/lib/naive.h"
#include "tools/autoplay/lib/replay.h"

namespace game::testing {
namespace {

// Longer than any solution; a run stops as soon as the level is won or lost.
constexpr int kReplayFrames = 60 * 120;

class SolutionTest : public ::testing::TestWithParam<int> {};

TEST_P(SolutionTest, TheRowsSolutionWinsThroughTheInGameWindow) {
    const int row = GetParam();
    const LevelConfig* config = LevelConfig::Tem(row);
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(std::filesystem::exists(SolutionFile(row))) << "no solution for row " << row;

    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("corvelle-solution-test-" + std::to_string(::getpid()) + "-" + std::to_string(row));
    CommandLine options;
    options.app.headless = true;
    options.app.frames = kReplayFrames;
    options.app.dataDir = dataDir.string();
    options.app.seed = 1;  // what the solutions were found with (and what a plain run starts with)
    options.game.playDoc = OfficialDoc(config->jsonIndex);
    options.game.flow = true;
    options.game.level = row - 1000;
    options.game.input = SolutionFile(row);
    eng::AppHooks hooks = MakeAppHooks(options.game);
    std::string finalState;
    double endClock = 0;
    auto finish = hooks.finish;
    hooks.finish = [&](eng::World& world) {
        finalState = FinalStateLine();
        endClock = world.GetClock().time;
        if (finish) finish(world);
    };
    // Stop at the end of the game, won or lost.
    hooks.exitCode = [] {
        Stage* stage = Stage::CurWorldInst.Get();
        return stage && stage->gameState() != GameState::Starting ? 0 : -1;
    };
    EXPECT_EQ(eng::RunApp(options.app, hooks), 0);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    EXPECT_EQ(finalState, "state Success") << "row " << row << " plays " << config->jsonIndex;

    // What the search plays is what the game plays: the same end on the same frame.
    autoplay::LevelRun run{OfficialDoc(config->jsonIndex), std::to_string(row)};
    const autoplay::ReplayResult replay = autoplay::ReplayScript(run, ReadText(SolutionFile(row)), 120);
    EXPECT_EQ(replay.outcome, autoplay::Outcome::Success)
        << "row " << row << (replay.lostToRisingLine ? ": below the rising death line" : "");
    EXPECT_DOUBLE_EQ(replay.seconds, endClock) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Rows, SolutionTest, ::testing::Range(1001, 1101));

class NaiveTest : public ::testing::TestWithParam<std::string> {};

TEST_P(NaiveTest, FullPullsPressedAtTheTopDoNotWin) {
    const std::string key = GetParam();
    autoplay::LevelRun run{OfficialDoc(key), key};
    const autoplay::NaiveResult naive = autoplay::PlayNaive(run, 120);
    ASSERT_TRUE(naive.started) << naive.error;
    EXPECT_NE(naive.outcome, autoplay::Outcome::Success)
        << key << " is won by the naive player in " << naive.pulls << " pulls";
}

std::vector<std::string> FromTheFourthOn() {
    std::vector<std::string> keys = TableDocumentKeys();
    keys.erase(keys.begin(), keys.begin() + 3);
    return keys;
}

INSTANTIATE_TEST_SUITE_P(Documents, NaiveTest, ::testing::ValuesIn(FromTheFourthOn()));

}  // namespace
}  // namespace game::testing
