/*
 * Takes one run from its options to its exit code in three phases. Begin builds the World, data
 * folder and settings store, lets the game make its first scene and creates either the headless or
 * the windowed loop; Step advances that loop by a frame; Finish closes it, writes the outputs and
 * tears everything down. Finish belongs after Begin even when Begin fails, because it gives the
 * exit code and frees what is left. RunApp drives these phases itself, or hands the run to the
 * page's frame callback in a browser.
 */
#include "engine/app/app_runner.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/app/browser_main_loop.h"
#include "engine/app/headless_loop.h"
#include "engine/app/screenshot.h"
#include "engine/app/windowed_loop.h"
#include "engine/assets/prefab.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files/user_files.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/program_cache.h"
#include "engine/render/render_system.h"
#include "engine/store/settings_store.h"

namespace eng {

// The loops keep references to options, hooks and world, so those stand before them here and must
// stay in place while a loop exists.
struct AppRun::State {
    AppOptions options;
    AppHooks hooks;
    std::optional<SettingsStore> store;
    std::optional<World> world;
    std::optional<HeadlessLoop> headless;
    std::optional<WindowedLoop> windowed;
    int code = 0;
    bool running = false;
    bool finished = false;
};

AppRun::AppRun(AppOptions options, AppHooks hooks) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
    state_->hooks = std::move(hooks);
}

// Covers a caller that drops the run early; after an explicit Finish this does nothing more.
AppRun::~AppRun() { Finish(); }

bool AppRun::Begin() {
    State& s = *state_;
    const AppOptions& options = s.options;
    const char* program = s.hooks.info.program.c_str();
    if (!options.headless) {
        std::string why;
        // Asked before anything is created, so a run without a display stops with no World or data
        // folder set up.
        if (!Window::DisplayReachable(why)) {
            std::fprintf(stderr, "%s: cannot open a window (%s); use --headless to run without one\n", program,
                         why.c_str());
            s.code = 1;
            s.finished = true;
            return false;
        }
    }
    // The run's World first: the screen, seed, sound output, data folder and store
    // below are its own, whatever other Worlds live beside it.
    s.world.emplace();
    // Screen size and seed are set before the start hook, so a first scene built there already
    // sees the --window size and draws repeatable random numbers under --seed.
    Screen::Set(options.windowWidth, options.windowHeight, 1);
    if (options.seed) Random::Seed(*options.seed);
    // Windowed runs play through the sound device; headless ones simulate playback.
    AudioSystem::SetPreferredOutput(options.headless ? AudioOutput::Silent : AudioOutput::Device);
    DataFolder::Set(DataFolder::Resolve(options.dataDir, s.hooks.info.organisation, s.hooks.info.productName,
                                        s.hooks.info.program + "-data"));
    // This path and the store's path both come from DataFolder::Path(), so the folder must be set
    // first.
    ProgramCache::SetFolder((std::filesystem::path(DataFolder::Path()) / "shader-cache").string());
    s.store.emplace((std::filesystem::path(DataFolder::Path()) / "settings.db").string());
    SettingsStore::Install(&*s.store);
    // A missing hook counts as success. On refusal `finished` is set, so a later Finish only
    // returns 1 and runs no finish hook, screenshot or dump.
    if (s.hooks.start && !s.hooks.start(*s.world, options)) {
        s.world.reset();
        ProgramCache::SetFolder("");
        s.code = 1;
        s.finished = true;
        return false;
    }
    if (options.headless) {
        s.headless.emplace(*s.world, s.options, s.hooks);
    } else {
        s.windowed.emplace(*s.world, s.options, s.hooks);
        std::string error;
        if (!s.windowed->Open(error)) {
            std::fprintf(stderr, "%s: cannot open a window (%s); use --headless to run without one\n", program,
                         error.c_str());
            // `finished` stays false here, so Finish still runs the finish hook and frees the
            // World, and the code stays 1.
            s.code = 1;
            return false;
        }
    }
    s.running = true;
    return true;
}

bool AppRun::Step() {
    State& s = *state_;
    if (!s.running) return false;
    // What the loop does around the frame (input polled, hooks) is this run's.
    s.world->MakeCurrent();
    s.running = s.headless ? s.headless->Step() : s.windowed->Step();
    return s.running;
}

int AppRun::Finish() {
    State& s = *state_;
    if (s.finished) return s.code;
    s.finished = true;
    s.running = false;
    const AppOptions& options = s.options;
    const char* program = s.hooks.info.program.c_str();
    if (s.world) {
        World& world = *s.world;
        world.MakeCurrent();
        Bitmap finalFrame;
        // The last picture is taken while the window is still open and before the finish hook.
        // Without a window it stays empty and WriteScreenshot draws the World itself.
        if (s.windowed) finalFrame = s.windowed->Close(!options.screenshot.empty());
        if (s.hooks.finish) s.hooks.finish(world);
        if (!options.screenshot.empty()) {
            std::string error;
            if (!WriteScreenshot(world, options, options.screenshot, std::move(finalFrame), error)) {
                std::fprintf(stderr, "%s: %s\n", program, error.c_str());
                std::fprintf(stderr, "%s: could not write screenshot %s\n", program, options.screenshot.c_str());
                s.code = s.code ? s.code : 1;
            }
        }
        // Comes after the finish hook and the screenshot, so the dump holds what the hook changed
        // and the stats of an offscreen drawing.
        if (!options.dump.empty()) {
            Json dump = DumpWorld();
            // The render budget of the last frame drawn (none in a headless run
            // without a screenshot).
            const RenderStats& stats = RenderSystem::Of(world).LastFrameStats();
            dump["render"] = {{"drawCalls", stats.drawCalls},
                              {"triangles", stats.triangles},
                              {"pixels", stats.pixels},
                              {"cameras", stats.cameras}};
            std::string error;
            if (!UserFiles::WriteAtomic(options.dump, dump.dump(1) + "\n", error)) {
                std::fprintf(stderr, "%s: %s\n", program, error.c_str());
                s.code = s.code ? s.code : 1;
            }
        }
        // Only a positive code from the game counts, and an earlier failure wins: with a failed
        // screenshot and a game code of 3 the run returns 1.
        if (s.code == 0 && s.hooks.exitCode && s.hooks.exitCode() > 0) s.code = s.hooks.exitCode();
        // Saved after the finish hook, so settings it changed are kept. The loops go before the
        // World they refer to.
        if (s.store) s.store->Save();
        s.headless.reset();
        s.windowed.reset();
        s.world.reset();
    }
    // The World took its store and data folder with it.
    s.store.reset();
    ProgramCache::SetFolder("");
    return s.code;
}

int RunApp(const AppOptions& options, const AppHooks& hooks) {
#ifdef __EMSCRIPTEN__
    return RunAppInBrowser(std::make_unique<AppRun>(options, hooks));
#else
    AppRun run(options, hooks);
    if (run.Begin()) {
        while (run.Step()) {}
    }
    return run.Finish();
#endif
}

}  // namespace eng
