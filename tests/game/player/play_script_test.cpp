// Whole test-play runs (`corvelle --headless --play-doc FILE --input SCRIPT
// --trace`, some with `--dump`) on small levels: the launch, the climb of a full
// pull with the shipped tuning, pinning again in flight, reaching the finish,
// dying on a spike, the glass bounce, the camera's first frame, the fever glow
// during a pull, the clouds and the quiet log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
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
    std::string errors;  // what the run wrote to standard error
    eng::Json dump;      // the scene tree at exit, with `dump` asked for
};

struct PlayExtras {
    bool dump = false;  // --dump at exit
    bool log = false;   // --log
};

PlayRun Play(const std::string& level, const std::string& script, int frames = 240, PlayExtras extras = {}) {
    // Plain names are fixtures of this suite; paths are from the source tree (the samples).
    auto resolve = [](const std::string& name) {
        return name.find('/') == std::string::npos ? std::string(CORVELLE_FIXTURES_DIR) + "/player/" + name
                                                   : std::string(CORVELLE_SOURCE_DIR) + "/" + name;
    };
    // One folder per process: CTest runs the cases of this suite in parallel.
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("corvelle-play-script-test-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    std::filesystem::create_directories(dataDir, ignored);
    game::CommandLine options;
    options.app.headless = true;
    options.app.frames = frames;
    options.game.playDoc = resolve(level);
    options.game.input = resolve(script);
    options.game.trace = true;
    options.app.log = extras.log;
    options.app.dataDir = dataDir.string();
    const std::string dumpPath = (dataDir / "dump.json").string();
    if (extras.dump) options.app.dump = dumpPath;

    const bool logWasOn = eng::Log::Enabled();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    PlayRun run;
    run.exitCode = eng::RunApp(options.app, MakeAppHooks(options.game));
    run.errors = ::testing::internal::GetCapturedStderr();
    eng::Log::SetEnabled(logWasOn);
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
    if (extras.dump) {
        std::ifstream in(dumpPath);
        run.dump = eng::Json::parse(in, nullptr, false);
    }
    std::filesystem::remove_all(dataDir, ignored);
    return run;
}

/// The first node of a dumped tree named `name` (depth first), or null.
const eng::Json* FindNode(const eng::Json& nodes, const std::string& name) {
    if (!nodes.is_array()) return nullptr;
    for (const eng::Json& node : nodes) {
        if (node.value("name", "") == name) return &node;
        if (node.contains("children")) {
            if (const eng::Json* found = FindNode(node["children"], name)) return found;
        }
    }
    return nullptr;
}

eng::Vec3 WorldPosition(const eng::Json* node) {
    if (!node) return eng::Vec3(NAN);
    const eng::Json& p = (*node)["position"];
    return eng::Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
}

/// The first line from `from` on whose ball is no longer pinned; -1 if none.
int FirstFlying(const PlayRun& run, size_t from = 0) {
    for (size_t i = from; i < run.lines.size(); ++i)
        if (!run.lines[i].fixed) return static_cast<int>(i);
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
    EXPECT_NEAR(shot.t, 0.88f, 0.03f);      // the release at 0.8 s, the return tween of 0.1 s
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

/// The first step after `from` that turned the rising ball round, with what the ball
/// rose at before it; -1 when it never came down.
int FirstTurnDown(const PlayRun& run, size_t from) {
    for (size_t i = from + 1; i < run.lines.size(); ++i) {
        if (run.lines[i].vel.y < 0 && run.lines[i - 1].vel.y > 0) return static_cast<int>(i);
    }
    return -1;
}

TEST(PlayScriptTest, GlassHitFromBelowThrowsTheBallDownAtFourFifthsOfItsSpeedAtContact) {
    const PlayRun run = Play("glass.json", "full_pull.txt", 120);
    ASSERT_EQ(run.exitCode, 0);
    const int launch = FirstFlying(run);
    ASSERT_GT(launch, 0);
    // The first step that turned the rising ball round is the glass: what it left
    // the ball with, against what the ball rose at before the step.
    const int hit = FirstTurnDown(run, launch);
    ASSERT_GT(hit, launch) << "the ball never came down";
    const float before = run.lines[hit - 1].vel.y;
    const float after = run.lines[hit].vel.y;
    ASSERT_GT(before, 5) << "the ball hit the glass still rising fast";
    EXPECT_GE(-after / before, 0.7f);
    EXPECT_LE(-after / before, 0.9f);
    EXPECT_NEAR(run.lines[hit].vel.x, 0, 1e-3f);
}

TEST(PlayScriptTest, TheFirstSampleClimbsThroughItsGlassToTheFinish) {
    // The script behind the screenshots of the README.
    const PlayRun run = Play("levels/samples/sample_first.json", "levels/samples/sample_first_climb.txt", 400);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.finalState, "Success");
    // The glass at y 41 turns the ball round at four fifths of its speed.
    bool glass = false;
    for (int i = FirstTurnDown(run, 0); i > 0; i = FirstTurnDown(run, i)) {
        const float before = run.lines[i - 1].vel.y;
        if (before > 5 && run.lines[i].pos.y > 38 && run.lines[i].pos.y < 41) {
            EXPECT_NEAR(-run.lines[i].vel.y / before, 0.8f, 0.1f);
            glass = true;
        }
    }
    EXPECT_TRUE(glass) << "the climb never struck the glass";
}

TEST(PlayScriptTest, TheCameraFramesTheFirstFrameOfALevelAsTheSecond) {
    const PlayRun first = Play("climb.json", "full_pull.txt", 1, {.dump = true});
    const PlayRun second = Play("climb.json", "full_pull.txt", 2, {.dump = true});
    const eng::Vec3 a = WorldPosition(FindNode(first.dump["objects"], "Main Camera"));
    const eng::Vec3 b = WorldPosition(FindNode(second.dump["objects"], "Main Camera"));
    ASSERT_FALSE(std::isnan(a.z) || std::isnan(b.z)) << "no camera in the dump";
    EXPECT_NEAR(a.z, b.z, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(PlayScriptTest, DuringAFeverPullTheGlowStaysOnThePulledModel) {
    // A bull's-eye behind the start arms the fever; the pull is held at the end.
    const PlayRun run = Play("fever.json", "hold_pull.txt", 50, {.dump = true});
    ASSERT_EQ(run.exitCode, 0);
    const eng::Json* glow = FindNode(run.dump["objects"], "FeverEffect");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE((*glow)["activeInHierarchy"].get<bool>());
    const eng::Vec3 model = WorldPosition(FindNode(run.dump["objects"], "mode"));
    const eng::Vec3 ball = WorldPosition(FindNode(run.dump["objects"], "Ball"));
    EXPECT_LT(model.y, ball.y - 1) << "the model is not pulled";
    EXPECT_NEAR(glm::distance(WorldPosition(glow), model), 0, 1e-3f);
}

TEST(PlayScriptTest, CloudsDriftInTheSkyOfTheMainScene) {
    const PlayRun early = Play("climb.json", "full_pull.txt", 2, {.dump = true});
    const PlayRun later = Play("climb.json", "full_pull.txt", 120, {.dump = true});
    const eng::Json* sky = FindNode(early.dump["objects"], "Sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_GE((*sky)["children"].size(), 8u);
    const eng::Vec3 a = WorldPosition(FindNode(early.dump["objects"], "Cloud00"));
    const eng::Vec3 b = WorldPosition(FindNode(later.dump["objects"], "Cloud00"));
    ASSERT_FALSE(std::isnan(a.x) || std::isnan(b.x));
    EXPECT_GT(std::abs(b.x - a.x), 0.5f) << "the cloud stands still";  // 2 s at 0.35 units/s at least
    EXPECT_NEAR(b.y, a.y, 1e-4f);
    EXPECT_GT(a.z, 50.0f);  // far behind the level
}

TEST(PlayScriptTest, TestPlayKeepsTheLogQuietUnlessAskedFor) {
    // Every pin and launch asks the platform to vibrate; the desktop bridge logs it.
    const PlayRun quiet = Play("climb.json", "full_pull.txt", 60);
    EXPECT_EQ(quiet.errors.find("native bridge"), std::string::npos) << quiet.errors;
    const PlayRun loud = Play("climb.json", "full_pull.txt", 60, {.log = true});
    EXPECT_NE(loud.errors.find("native bridge"), std::string::npos);
}

TEST(PlayScriptTest, BadScriptStopsTheRunWithAMessage) {
    const PlayRun run = Play("climb.json", "missing.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty());
}

}  // namespace
}  // namespace game
