#include "engine/app/app_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/app/headless_loop.h"
#include "engine/app/screenshot.h"
#include "engine/app/windowed_loop.h"
#include "engine/assets/prefab.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/program_cache.h"
#include "engine/store/settings_store.h"

namespace eng {

int RunApp(const AppOptions& options, const AppHooks& hooks) {
    const char* program = hooks.info.program.c_str();
    Screen::Set(options.windowWidth, options.windowHeight, 1);
    if (!options.headless) {
        std::string why;
        if (!Window::DisplayReachable(why)) {
            std::fprintf(stderr, "%s: cannot open a window (%s); use --headless to run without one\n", program, why.c_str());
            return 1;
        }
    }
    if (options.seed) Random::Seed(*options.seed);
    // Windowed runs play through the sound device; headless ones simulate playback.
    AudioSystem::SetPreferredOutput(options.headless ? AudioOutput::Silent : AudioOutput::Device);
    DataFolder::Set(DataFolder::Resolve(options.dataDir, hooks.info.organisation, hooks.info.productName,
                                        hooks.info.program + "-data"));
    ProgramCache::SetFolder((std::filesystem::path(DataFolder::Path()) / "shader-cache").string());
    SettingsStore store((std::filesystem::path(DataFolder::Path()) / "settings.db").string());
    SettingsStore::Install(&store);
    int code = 0;
    {
        World world;
        if (hooks.start && !hooks.start(world, options)) {
            SettingsStore::Install(nullptr);
            DataFolder::Set("");
            ProgramCache::SetFolder("");
            return 1;
        }
        Bitmap finalFrame;
        if (options.headless) {
            code = RunHeadless(world, options, hooks);
        } else {
            WindowedRun run = RunWindowed(world, options, hooks);
            code = run.exitCode;
            finalFrame = std::move(run.finalFrame);
        }
        if (hooks.finish) hooks.finish(world);
        if (!options.screenshot.empty()) {
            std::string error;
            if (!WriteScreenshot(world, options, options.screenshot, std::move(finalFrame), error)) {
                std::fprintf(stderr, "%s: %s\n", program, error.c_str());
                std::fprintf(stderr, "%s: could not write screenshot %s\n", program, options.screenshot.c_str());
                code = code ? code : 1;
            }
        }
        if (!options.dump.empty()) {
            std::ofstream out(options.dump);
            if (!out) {
                std::fprintf(stderr, "%s: cannot write %s\n", program, options.dump.c_str());
                code = code ? code : 1;
            } else {
                out << DumpWorld().dump(1) << "\n";
            }
        }
        if (code == 0 && hooks.exitCode && hooks.exitCode() > 0) code = hooks.exitCode();
        store.Save();
    }
    SettingsStore::Install(nullptr);
    DataFolder::Set("");
    ProgramCache::SetFolder("");
    return code;
}

}  // namespace eng
