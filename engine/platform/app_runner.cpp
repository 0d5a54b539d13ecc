/*
 * Runs the program from parsed options to exit code. RunApp sets up the data folder, settings
 * store and world, lets the start hook fill the world, and then hands over to the headless or
 * windowed loop. After the loop come the finish hook, the screenshot, the scene dump and the
 * saving of settings, in that order and while the world is still alive.
 */
#include "engine/platform/app_runner.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/assets/prefab.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/platform/offscreen.h"
#include "engine/render/program_cache.h"
#include "engine/store/settings_store.h"

namespace eng {

// Empty until a renderer assigns it; RunApp tests it before the call and reports a failed run if a
// screenshot was asked for without it.
std::function<bool(World&, const AppOptions&, const std::string& file)> gScreenshotHook;

std::string ResolveDataDir(const AppOptions& options) {
    namespace fs = std::filesystem;
    std::string dir = options.dataDir;
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("Corvelle", "Corvelle")) {
            dir = pref;
            // SDL allocated this string, so it is copied into dir first and then released with
            // SDL's own free.
            SDL_free(pref);
        } else {
            dir = "corvelle-data";
        }
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

// Steps the world by a fixed 1/60 s without looking at a clock: 120 frames are two seconds of game
// time however long they take to compute.
int RunHeadless(World& world, const AppOptions& options, const AppHooks& hooks) {
    const float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < options.frames; ++i) {
        world.Frame(kFrame);
        if (hooks.afterFrame) hooks.afterFrame(world);
        // A negative exit code means keep going; zero or more stops the loop. It is asked after
        // afterFrame, so that hook can end the run in the same frame.
        if (hooks.exitCode && hooks.exitCode() >= 0) break;
    }
    // The hook's code is not returned here: RunApp asks for it again once the loop is over.
    return 0;
}

int RunApp(const AppOptions& options, const AppHooks& hooks) {
    InstallOffscreenRendering(options);
    if (!options.headless) {
        std::string why;
        // Checked before the data folder is created, so a run that cannot open a window leaves
        // none behind.
        if (!Window::DisplayReachable(why)) {
            std::fprintf(stderr, "corvelle: cannot open a window (%s); use --headless to run without one\n", why.c_str());
            return 1;
        }
    }
    // Seeded before the world exists, so random draws made while it is being filled already follow
    // the seed.
    if (options.seed) Random::Seed(*options.seed);
    // Windowed runs play through the sound device; headless ones simulate playback.
    AudioSystem::SetPreferredOutput(options.headless ? AudioOutput::Silent : AudioOutput::Device);
    std::string dataDir = ResolveDataDir(options);
    ProgramCache::SetFolder((std::filesystem::path(dataDir) / "shader-cache").string());
    SettingsStore store((std::filesystem::path(dataDir) / "settings.db").string());
    SettingsStore::Install(&store);
    int code = 0;
    {
        // The inner block ends the world's life before the store is uninstalled below, so its
        // destructors still find the store in place.
        World world;
        if (hooks.start && !hooks.start(world, options)) {
            SettingsStore::Install(nullptr);
            return 1;
        }
        code = options.headless ? RunHeadless(world, options, hooks) : RunWindowed(world, options, hooks);
        if (hooks.finish) hooks.finish(world);
        if (!options.screenshot.empty()) {
            if (!gScreenshotHook) {
                std::fprintf(stderr, "corvelle: screenshots need the renderer, which is not available\n");
                // Keeps an earlier failure code and uses 1 only when the run had succeeded so far.
                code = code ? code : 1;
            } else if (!gScreenshotHook(world, options, options.screenshot)) {
                std::fprintf(stderr, "corvelle: could not write screenshot %s\n", options.screenshot.c_str());
                code = code ? code : 1;
            }
        }
        if (!options.dump.empty()) {
            std::ofstream out(options.dump);
            if (!out) {
                std::fprintf(stderr, "corvelle: cannot write %s\n", options.dump.c_str());
                code = code ? code : 1;
            } else {
                out << DumpWorld().dump(1) << "\n";
            }
        }
        // A code from the hook counts only if nothing failed before it.
        if (code == 0 && hooks.exitCode && hooks.exitCode() > 0) code = hooks.exitCode();
        store.Save();
    }
    SettingsStore::Install(nullptr);
    return code;
}

}  // namespace eng
