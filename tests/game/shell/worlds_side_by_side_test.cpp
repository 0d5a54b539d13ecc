// Two games in one process, their frames interleaved on one thread, each play as
// if it ran alone in a process of its own: the same --trace, step for step, and the
// same scene at the end (--dump: the pane's shards fly as the seed draws them). Every
// piece of state a game keeps (its ball and stage, progress, store, seed, screen,
// input, replays) belongs to its World, so neither reaches into the other.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/core/world.h"
#include "game/replay/input_script.h"
#include "game/shell/data/game_options.h"
#include "game/shell/game_app.h"

namespace {

namespace fs = std::filesystem;

// The --trace lines of a run, kept in place of printed, so two runs can trace at once.
class KeptTrace : public eng::WorldSystem {
public:
    int Order() const override { return -200; }  // where the game's tracer steps
    void FixedStep(float) override {
        lines->push_back(game::BallTraceLine(++step_, eng::World::Current()->GetClock().fixedTime));
    }
    std::vector<std::string>* lines = nullptr;

private:
    int64_t step_ = 0;
};

struct Row {
    const char* doc;
    const char* level;
    const char* solution;
};

// Rows of two kinds: the first level's guided start, and a later row on another document.
constexpr Row kFirst{"1001", "1", "1001"};
constexpr Row kLater{"1003", "31", "1031"};

// The run's data folder also takes its dump.
std::vector<std::string> Args(const Row& row, const fs::path& dataDir) {
    const std::string source = CORVELLE_SOURCE_DIR;
    return {"--headless",
            "--data-dir",
            dataDir.string(),
            "--seed",
            "7",
            "--dump",
            (dataDir / "dump.json").string(),
            "--play-doc",
            source + "/levels/official/" + row.doc + ".json",
            "--flow",
            "--level",
            row.level,
            "--input",
            source + "/levels/official/solutions/" + row.solution + ".txt"};
}

std::string ReadDump(const fs::path& dataDir) {
    std::ifstream in(dataDir / "dump.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a run leaves to compare: its trace lines and its dump.
struct Played {
    std::vector<std::string> trace;
    std::string dump;
    bool operator==(const Played&) const = default;
};

// One run of the game's command line, played to the level's end, tracing into `lines`.
class TracedRun {
public:
    TracedRun(const Row& row, const std::string& name)
        : dataDir_(fs::temp_directory_path() / ("corvelle-side-by-side-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dataDir_);
        std::string error;
        bool help = false;
        auto parsed = game::ParseCommandLine(Args(row, dataDir_), error, help);
        EXPECT_TRUE(parsed) << error;
        if (!parsed) return;
        line_ = std::make_unique<game::CommandLine>(std::move(*parsed));  // the hooks refer to it
        eng::AppHooks hooks = game::MakeAppHooks(line_->game);
        hooks.start = [start = hooks.start, this](eng::World& world, const eng::AppOptions& options) {
            if (!start(world, options)) return false;
            world.GetOrCreateSystem<KeptTrace>()->lines = &lines;
            return true;
        };
        hooks.finish = [finish = hooks.finish, this](eng::World& world) {
            lines.push_back(game::FinalStateLine());
            ::testing::internal::CaptureStdout();  // the level's end line
            finish(world);
            ::testing::internal::GetCapturedStdout();
        };
        run_ = std::make_unique<eng::AppRun>(line_->app, std::move(hooks));
    }
    ~TracedRun() {
        run_.reset();
        std::error_code ignored;
        fs::remove_all(dataDir_, ignored);
    }

    bool Begin() { return run_ && run_->Begin(); }
    bool Step() { return run_->Step(); }
    Played Finish() {
        EXPECT_EQ(run_->Finish(), 0);
        return {lines, ReadDump(dataDir_)};
    }

    std::vector<std::string> lines;

private:
    fs::path dataDir_;
    std::unique_ptr<game::CommandLine> line_;
    std::unique_ptr<eng::AppRun> run_;
};

Played PlayAlone(const Row& row) {
    TracedRun run(row, "alone");
    EXPECT_TRUE(run.Begin());
    while (run.Step()) {}
    return run.Finish();
}

// What `corvelle ... --trace` prints, in a process of its own (the game stands beside this test).
Played PlayInAProcess(const Row& row) {
    std::error_code ec;
    const fs::path game = fs::read_symlink("/proc/self/exe", ec).parent_path() / "corvelle";
    const fs::path dataDir =
        fs::temp_directory_path() / ("corvelle-side-by-side-process-" + std::to_string(::getpid()));
    fs::remove_all(dataDir, ec);
    std::string command = "'" + game.string() + "'";
    for (const std::string& arg : Args(row, dataDir)) command += " '" + arg + "'";
    command += " --trace";
    Played played;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    EXPECT_TRUE(pipe) << command;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get())) {
        std::string text = buffer;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.starts_with("trace ") || text.starts_with("state ")) played.trace.push_back(text);
    }
    pipe.reset();
    played.dump = ReadDump(dataDir);
    fs::remove_all(dataDir, ec);
    return played;
}

TEST(WorldsSideBySideTest, TwoGamesInterleavedFrameByFrameTraceAsTwoProcessesDo) {
    const Played firstAlone = PlayInAProcess(kFirst);
    const Played laterAlone = PlayInAProcess(kLater);
    ASSERT_GT(firstAlone.trace.size(), 100u);
    ASSERT_EQ(firstAlone.trace.back(), "state Success");
    ASSERT_EQ(laterAlone.trace.back(), "state Success");
    ASSERT_NE(laterAlone.dump.find("(Clone)"), std::string::npos) << "the dump holds the scene";
    EXPECT_TRUE(PlayAlone(kFirst) == firstAlone) << "a run in this process plays as the game's own process";

    // Both begin before either plays a frame; then a frame of each in turn, the
    // later row's first, until both are over.
    TracedRun first(kFirst, "first");
    TracedRun later(kLater, "later");
    ASSERT_TRUE(first.Begin());
    ASSERT_TRUE(later.Begin());
    bool firstPlaying = true, laterPlaying = true;
    while (firstPlaying || laterPlaying) {
        if (laterPlaying) laterPlaying = later.Step();
        if (firstPlaying) firstPlaying = first.Step();
    }
    const Played firstPlayed = first.Finish();
    const Played laterPlayed = later.Finish();
    EXPECT_EQ(firstPlayed.trace, firstAlone.trace);
    EXPECT_EQ(laterPlayed.trace, laterAlone.trace);
    EXPECT_TRUE(firstPlayed.dump == firstAlone.dump) << "the first row's scene at its end differs";
    EXPECT_TRUE(laterPlayed.dump == laterAlone.dump) << "the later row's scene at its end differs";
}

}  // namespace
