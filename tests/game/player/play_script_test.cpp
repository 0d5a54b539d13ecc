// Whole test-play runs (`corvelle --headless --play-doc FILE --input SCRIPT
// --trace`) on small levels: the launch, the climb of a full pull with the
// shipped tuning, pinning again in flight, reaching the finish, dying on a spike.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/math/math.h"
#include "game/shell/game_app.h"

namespace game {
namespace {

struct TraceLine {
    int step = 0;
    float t = 0;
    eng::Vec3 pos{0}, vel{0};
    std::string state;
    int fixed = 0;
};

struct PlayRun {
    int exitCode = 0;
    std::vector<TraceLine> lines;
    std::string finalState;
};

PlayRun Play(const std::string& level, const std::string& script, int frames = 240) {
    const std::string fixtures = std::string(CORVELLE_FIXTURES_DIR) + "/player/";
    // One folder per process: CTest runs the cases of this suite in parallel.
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("corvelle-play-script-test-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    game::CommandLine options;
    options.app.headless = true;
    options.app.frames = frames;
    options.game.playDoc = fixtures + level;
    options.game.input = fixtures + script;
    options.game.trace = true;
    options.app.dataDir = dataDir.string();

    ::testing::internal::CaptureStdout();
    PlayRun run;
    run.exitCode = eng::RunApp(options.app, MakeAppHooks(options.game));
    std::filesystem::remove_all(dataDir, ignored);
    std::istringstream out(::testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(out, line);) {
        std::istringstream words(line);
        std::string head, key;
        words >> head;
        if (head == "state") {
            words >> run.finalState;
        } else if (head == "trace") {
            TraceLine l;
            words >> l.step >> key >> l.t >> key >> l.pos.x >> l.pos.y >> l.pos.z >> key >> l.vel.x >> l.vel.y >>
                l.vel.z >> key >> l.state >> key >> l.fixed;
            run.lines.push_back(l);
        }
    }
    std::filesystem::remove_all(dataDir);
    return run;
}

/// The first line from `from` on whose ball is no longer pinned; -1 if none.
int FirstFlying(const PlayRun& run, size_t from = 0) {
    for (size_t i = from; i < run.lines.size(); ++i) if (!run.lines[i].fixed) return static_cast<int>(i);
    return -1;
}

TEST(PlayScriptTest, FullPullClimbsToTheTunedHeightAndAPressPinsAgain) {
    const PlayRun run = Play("climb.json", "pull_and_pin.txt");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GT(run.lines.size(), 150u);
    const TraceLine& start = run.lines.front();
    EXPECT_EQ(start.fixed, 1);
    EXPECT_NEAR(start.pos.y, 2, 1e-3f);

    const int launch = FirstFlying(run);
    ASSERT_GT(launch, 0);
    const TraceLine& shot = run.lines[launch];
    EXPECT_NEAR(shot.t, 0.88f, 0.03f);  // the release at 0.8 s, the return tween of 0.1 s
    EXPECT_NEAR(shot.vel.y, 35.5f, 1e-3f);  // MaxFouce of the shipped tuning

    // The apex of the flight: how high and how soon.
    size_t apex = launch;
    for (size_t i = launch; i < run.lines.size() && !run.lines[i].fixed; ++i) {
        if (run.lines[i].pos.y > run.lines[apex].pos.y) apex = i;
    }
    const float climb = run.lines[apex].pos.y - start.pos.y;
    EXPECT_GE(climb, 9.0f);
    EXPECT_LE(climb, 12.0f);
    const float rise = run.lines[apex].t - shot.t;
    EXPECT_GE(rise, 0.6f);
    EXPECT_LE(rise, 0.9f);

    // Pinned again by the press at 1.6 s, and held there to the end.
    const TraceLine& last = run.lines.back();
    EXPECT_EQ(last.fixed, 1);
    EXPECT_GT(last.pos.y, start.pos.y + 9);
    EXPECT_EQ(last.vel, eng::Vec3(0));
    EXPECT_EQ(run.finalState, "Starting");
}

TEST(PlayScriptTest, SecondFlightReachesTheFinish) {
    const PlayRun run = Play("climb.json", "climb_to_finish.txt");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.finalState, "Success");
    // The finish flight leaves the ball's plane.
    EXPECT_GT(run.lines.back().pos.z, 0);
}

TEST(PlayScriptTest, PressInFrontOfASpikeLosesTheGame) {
    const PlayRun run = Play("spike.json", "pin_on_spike.txt");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.finalState, "Fail");
    // Broken, the ball is not pinned: it falls.
    EXPECT_EQ(run.lines.back().fixed, 0);
}

TEST(PlayScriptTest, BadScriptStopsTheRunWithAMessage) {
    const PlayRun run = Play("climb.json", "missing.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty());
}

}  // namespace
}  // namespace game
