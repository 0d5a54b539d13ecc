// Memory of a long windowed run: the largest sample level played in a window
// on SDL's offscreen driver for 2000 frames through the app's windowed loop,
// as `corvelle --play-doc` does. The peak resident size is taken from frame 60
// on (after the window, the driver and the level are up), so "peak_growth_MiB"
// is what the frames themselves add; it stays near zero while the loop keeps
// its frames in flight bounded. "allocs/frame" counts C++ heap allocations.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/app/app_options.h"
#include "engine/app/windowed_loop.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "game/player/play_doc_player.h"
#include "game/world/play_doc.h"

namespace {

constexpr int kFrames = 2000;
constexpr int kSettledFrame = 60;

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in MiB.
double StatusMiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string name;
    while (in >> name) {
        double kib = 0;
        if (name == key && in >> kib) return kib / 1024;
        in.ignore(4096, '\n');
    }
    return 0;
}

// Makes the peak resident size start again from the current one.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out.flush());
}

void WindowedFramesMemory(benchmark::State& state) {
    namespace fs = std::filesystem;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const fs::path dir = fs::temp_directory_path() / ("corvelle-bench-memory-" + std::to_string(getpid()));
    fs::create_directories(dir);
    eng::ShutdownOffscreenContext();
    eng::Log::SetEnabled(false);
    double rssAtSettled = 0, peakGrowth = 0, framesRun = 0;
    std::optional<bench::AllocationMeter> meter;
    uint64_t allocations = 0;
    for (auto _ : state) {
        eng::AppOptions options;
        options.dataDir = dir.string();
        options.frames = kFrames;
        eng::Screen::Set(options.windowWidth, options.windowHeight, 1);
        eng::DataFolder::Set(options.dataDir);
        eng::SettingsStore store((dir / "settings.db").string());
        eng::SettingsStore::Install(&store);
        {
            eng::World world;
            game::PlayDocOptions play;
            play.file = std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/sample_long.json";
            std::string error;
            if (!game::StartPlayDoc(world, play, error) || !game::JoinPlayDoc(world, error)) {
                eng::SettingsStore::Install(nullptr);
                state.SkipWithError(error.c_str());
                break;
            }
            int frames = 0;
            eng::AppHooks hooks;
            hooks.afterFrame = [&](eng::World&) {
                if (++frames != kSettledFrame) return;
                rssAtSettled = StatusMiB("VmRSS:");
                if (!ResetPeak()) state.SkipWithError("the peak resident size cannot be reset here");
                meter.emplace();
            };
            if (eng::RunWindowed(world, options, hooks).exitCode != 0) state.SkipWithError("no offscreen window");
            peakGrowth = StatusMiB("VmHWM:") - rssAtSettled;
            framesRun = frames - kSettledFrame;
            if (meter) allocations = meter->Count();
        }
        eng::SettingsStore::Install(nullptr);
        eng::DataFolder::Set("");
    }
    eng::Log::SetEnabled(true);
    fs::remove_all(dir);
    state.counters["rss_at_frame_60_MiB"] = rssAtSettled;
    state.counters["peak_growth_MiB"] = peakGrowth;
    state.counters["allocs/frame"] = framesRun > 0 ? static_cast<double>(allocations) / framesRun : 0;
}
BENCHMARK(WindowedFramesMemory)->Name("Render/WindowedFrames2000Memory")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
