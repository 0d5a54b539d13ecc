// corvelle-soak: a long run in one process, to show what hours of play would leak.
//
//   corvelle-soak [--levels DIR] [--solutions DIR] [--builds N]
//
// First every level row of the level table is played, level after level in one
// process, the way the automatic player plays a row (its GameDriver: the main
// scene's game, in-game window and flow included, one game after another), with
// its winning input script from the solutions folder (ROW.txt) when there is one
// (otherwise with a full pull repeated); then N stages (default 1000) are built
// from the rows' documents in one world and torn down again. Heap in use, resident
// memory, live engine objects, physics bodies and audio voices are sampled after a
// warm-up and at the end of each phase, and the slowest frame is reported. Exit code
// 1 when anything grew that should not have, or a solution did not win.
//
// Between two games no world is alive, so the first phase's samples count what a
// finished game left behind: any engine object still alive then, and the heap.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "game/replay/input_script.h"
#include "game/shell/data/level_config.h"
#include "game/world/stage.h"
#include "tools/autoplay/lib/game_driver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = autoplay::kFrameSeconds;
constexpr double kSecondsAfterScript = 4.0;
constexpr double kMaxSecondsPerLevel = 120.0;

struct Sample {
    size_t heap = 0;      // bytes in use by malloc
    size_t resident = 0;  // bytes of resident memory
    int64_t objects = 0;  // engine objects alive
    int bodies = 0;       // physics bodies in the world
    size_t voices = 0;    // audio voices tracked
};

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Cached assets that nothing uses are let go first: a template loaded for the first
// time by a later level is a cache filling up, not a leak. Without a world (between
// two games) there are no bodies or voices to count.
Sample Take(eng::World* world) {
    if (world) world->UnloadUnusedAssets();
    Sample s;
    s.heap = mallinfo2().uordblks;
    s.resident = ResidentBytes();
    s.objects = eng::Object::LiveCount();
    if (!world) return s;
    if (eng::PhysicsWorld* physics = eng::PhysicsWorld::Of(world)) s.bodies = physics->BodyCount();
    if (auto* audio = world->GetSystem<eng::AudioSystem>()) s.voices = audio->TrackedCount();
    return s;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A full pull from the ball's rest position, released, every two seconds.
std::string NaiveScript() {
    std::string script;
    char line[96];
    for (int i = 0; i < 40; ++i) {
        const double t = 0.3 + i * 2.0;
        std::snprintf(line, sizeof line, "%.2f down 270 700\n%.2f move 270 950\n%.2f up 270 950\n", t, t + 0.2,
                      t + 0.3);
        script += line;
    }
    return script;
}

struct LevelResult {
    autoplay::Outcome outcome = autoplay::Outcome::Playing;
    double slowestFrameMs = 0;
    int frames = 0;
};

// One game of `row` on a driver of its own, as the automatic player replays a
// script: events are queued as the game clock reaches their times; the game ends
// at a win or a loss (its finish or death effects then play out) or a while after
// the script's last event. Fails when the script does not parse or the game does
// not start.
eng::Result<LevelResult> PlayLevel(const fs::path& document, const std::string& row, const std::string& script) {
    LevelResult result;
    std::string error;
    std::vector<game::ScriptedPointer> events;
    if (!game::ParseInputScript(script, events, error)) return eng::Fail(std::move(error));
    const double scriptEnd = events.empty() ? 0.0 : events.back().time;
    std::unique_ptr<autoplay::GameDriver> driver = autoplay::MakeDriver();
    if (!driver->Begin(autoplay::LevelRun{document.string(), row}, error)) return eng::Fail(std::move(error));
    game::InputScriptPlayer player(std::move(events));
    player.InjectDue(driver->Clock());
    const double stopAt = std::min(scriptEnd + kSecondsAfterScript, kMaxSecondsPerLevel);
    while (driver->Clock() <= stopAt) {
        const auto before = Clock::now();
        driver->Frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
        result.slowestFrameMs = std::max(result.slowestFrameMs, ms);
        ++result.frames;
        player.InjectDue(driver->Clock());
        result.outcome = driver->Ball().outcome;
        if (result.outcome != autoplay::Outcome::Playing) {
            for (int i = 0; i < 30; ++i) driver->Frame();
            break;
        }
    }
    return result;
}

void Print(const char* what, const Sample& s) {
    std::printf("%-28s heap %8.2f MiB  resident %8.2f MiB  objects %7lld  bodies %4d  voices %3zu\n", what,
                s.heap / 1048576.0, s.resident / 1048576.0, static_cast<long long>(s.objects), s.bodies, s.voices);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path levels = fs::path(CORVELLE_SOURCE_DIR) / "levels" / "official";
    fs::path solutions;
    int builds = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--levels" || arg == "--solutions" || arg == "--builds") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--levels") levels = value;
            else if (arg == "--solutions") solutions = value;
            else builds = std::max(0, std::atoi(value.c_str()));
        } else {
            std::fprintf(stderr, "usage: corvelle-soak [--levels DIR] [--solutions DIR] [--builds N]\n");
            return 2;
        }
    }
    if (solutions.empty()) solutions = levels / "solutions";
    eng::Log::SetEnabled(false);

    bool ok = true;
    const std::vector<const game::LevelConfig*> rows = game::LevelConfig::Lis();

    // Phase 1: every row, level after level.
    Sample warm{}, afterLevels{};
    double slowest = 0;
    std::string slowestRow;
    int played = 0, won = 0, solved = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const game::LevelConfig& row = *rows[i];
        const fs::path document = levels / (row.jsonIndex + ".json");
        if (!fs::exists(document)) {
            std::printf("level %s: no document %s.json\n", row.key.c_str(), row.jsonIndex.c_str());
            continue;
        }
        const fs::path solution = solutions / (row.key + ".txt");
        const bool haveSolution = fs::exists(solution);
        const std::string script = haveSolution ? ReadText(solution) : NaiveScript();
        const eng::Result<LevelResult> game = PlayLevel(document, row.key, script);
        if (!game) std::fprintf(stderr, "corvelle-soak: level %s: %s\n", row.key.c_str(), game.Error().c_str());
        const LevelResult run = game.ValueOr({});
        ++played;
        solved += haveSolution;
        won += run.outcome == autoplay::Outcome::Success;
        if (haveSolution && run.outcome != autoplay::Outcome::Success) {
            std::printf("level %s: its solution did not win\n", row.key.c_str());
            ok = false;
        }
        if (run.slowestFrameMs > slowest) {
            slowest = run.slowestFrameMs;
            slowestRow = row.key;
        }
        if (played == 10) warm = Take(nullptr);
    }
    afterLevels = Take(nullptr);
    std::printf("played %d level rows (%d with a solution), %d won; slowest frame %.2f ms (level %s)\n", played, solved,
                won, slowest, slowestRow.c_str());
    if (played >= 10) {
        Print("after 10 levels", warm);
        Print("after every level", afterLevels);
    }

    // Phase 2: stages built and torn down, in one world of the soak's own.
    eng::Screen::Set(540, 960, 1);
    eng::SettingsStore store{std::string()};
    eng::SettingsStore::Install(&store);
    eng::World world;
    std::vector<std::string> documents;
    for (const game::LevelConfig* rowPtr : rows) {
        const game::LevelConfig& row = *rowPtr;
        const fs::path document = levels / (row.jsonIndex + ".json");
        if (fs::exists(document)) documents.push_back(ReadText(document));
    }
    Sample buildsWarm{}, buildsEnd{};
    double slowestBuildMs = 0;
    if (!documents.empty() && builds > 0) {
        for (int i = 0; i < builds; ++i) {
            const auto before = Clock::now();
            std::string error;
            game::Stage::Create(documents[static_cast<size_t>(i) % documents.size()],
                                rows[static_cast<size_t>(i) % rows.size()]->key, &error);
            for (int f = 0; f < 3; ++f) world.Frame(kFrame);
            game::Stage::DestroyWorld();
            world.Frame(kFrame);
            slowestBuildMs =
                std::max(slowestBuildMs, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            if (i == std::min(99, builds - 1)) buildsWarm = Take(&world);
        }
        buildsEnd = Take(&world);
        std::printf("built and tore down %d stages; slowest build with its frames %.2f ms\n", builds, slowestBuildMs);
        Print("after 100 builds", buildsWarm);
        Print("after every build", buildsEnd);
    }

    // Growth that is not a cache filling up: objects and bodies must come back to
    // where they were, heap may move by allocator slack only.
    auto grew = [&](const char* phase, const Sample& from, const Sample& to) {
        const double heapGrowth = (static_cast<double>(to.heap) - static_cast<double>(from.heap)) / 1048576.0;
        const double residentGrowth =
            (static_cast<double>(to.resident) - static_cast<double>(from.resident)) / 1048576.0;
        std::printf("%s: heap %+.2f MiB, resident %+.2f MiB, objects %+lld, bodies %+d, voices %+lld\n", phase,
                    heapGrowth, residentGrowth, static_cast<long long>(to.objects - from.objects),
                    to.bodies - from.bodies, static_cast<long long>(to.voices) - static_cast<long long>(from.voices));
        if (to.objects > from.objects || to.bodies > from.bodies || to.voices > from.voices || heapGrowth > 4.0) {
            std::printf("%s: something grew\n", phase);
            ok = false;
        }
    };
    if (played >= 10) grew("levels 10..end", warm, afterLevels);
    if (!documents.empty() && builds > 100) grew("builds 100..end", buildsWarm, buildsEnd);
    return ok ? 0 : 1;
}
