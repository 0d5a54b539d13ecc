// Boot to the first rendered frame, beside the floor of any SDL2 + GL ES
// program: a bare window, a context and one cleared frame. Both on SDL's
// offscreen driver (EGL on Mesa), starting the video subsystem afresh each
// time, so the difference is what the engine and the game add at start-up
// (resources, scenes, shader compilation, the first draw).

#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app/app_runner.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/offscreen_target.h"
#include "engine/platform/screen.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/render_system.h"
#include "engine/store/settings_store.h"
#include "game/shell/game_app.h"

namespace {

using namespace eng;

void StartupBareSdlFirstFrame(benchmark::State& state) {
    // SDL counts the inits of a subsystem. If an earlier benchmark's context still held video, the
    // init in the loop would only raise that count and start nothing.
    ShutdownOffscreenContext();
    for (auto _ : state) {
        // The driver is chosen during the init, so the hint has to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        // SDL reads these attributes when it creates the window and its context; set later, they
        // would not apply to this pair.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Without a window the context stays null too, so the one check below catches both
        // failures, and only a window that exists is destroyed.
        SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
        if (!c) {
            state.SkipWithError(SDL_GetError());
            if (w) SDL_DestroyWindow(w);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return;
        }
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // GL may queue the clear and return at once. Reading a pixel back waits for it, so the
        // time includes the rendering.
        unsigned char px[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        SDL_GL_SwapWindow(w);
        benchmark::DoNotOptimize(px[0]);
        SDL_GL_DeleteContext(c);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
BENCHMARK(StartupBareSdlFirstFrame)->Name("Startup/BareSdlFirstFrame")->Unit(benchmark::kMillisecond)->Iterations(10);

void StartupFirstFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time from wiping each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("corvelle-bench-startup-" + std::to_string(getpid()));
    ShutdownOffscreenContext();
    int frames = 0;
    for (auto _ : state) {
        // Emptying the folder is not timed. Each iteration then opens its settings in a new
        // folder, as on a first launch.
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        state.ResumeTiming();
        {
            AppOptions options;
            options.dataDir = dir.string();
            Screen::Set(options.windowWidth, options.windowHeight, 1);
            DataFolder::Set(options.dataDir);
            SettingsStore store((dir / "settings.db").string());
            // The store is a local and only its address is installed, so every way out of this
            // block has to install null before the store is destroyed.
            SettingsStore::Install(&store);
            std::string error;
            if (!EnsureOffscreenContext(&error)) {
                SettingsStore::Install(nullptr);
                state.SkipWithError(error.c_str());
                return;
            }
            OffscreenTarget target;
            target.Create(options.windowWidth, options.windowHeight, QualitySamples());
            {
                // The inner scope destroys the world while the render target, the GL context and
                // the store still exist; they are taken down after it, in that order.
                World world;
                const game::GameOptions gameOptions;
                AppHooks hooks = game::MakeAppHooks(gameOptions);
                if (hooks.start && !hooks.start(world, options)) {
                    SettingsStore::Install(nullptr);
                    state.SkipWithError("the game did not start");
                    return;
                }
                RenderSystem& rs = RenderSystem::Of(world);
                rs.SetScreenTarget(target.Framebuffer(), target.Width(), target.Height());
                // The first frame in which a camera draws (the boot scene has
                // none; the main scene follows it).
                frames = 0;
                // Runs at least one frame, because the camera count describes the frame just made,
                // and gives up after ten so that a game that never draws cannot hang the
                // benchmark.
                do {
                    world.Frame(1.0f / 60);
                    ++frames;
                } while (rs.LastFrameStats().cameras == 0 && frames < 10);
                // The same read-back as in the bare benchmark, so both measurements include
                // waiting on a pixel.
                unsigned char px[4];
                glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
                benchmark::DoNotOptimize(px[0]);
                // The measurement ends here: detaching the target and destroying the world, target
                // and context are left out.
                state.PauseTiming();
                rs.ClearScreenTarget();
            }
            target.Destroy();
            // Ending the context makes the next iteration pay for creating one again.
            ShutdownOffscreenContext();
            SettingsStore::Install(nullptr);
        }
        // The timer must be running when the next iteration pauses it, and when the loop ends.
        state.ResumeTiming();
    }
    // The count is reset in each iteration, so this is the last iteration's value and not a sum.
    state.counters["frames_to_first_camera"] = frames;
    fs::remove_all(dir);
}
BENCHMARK(StartupFirstFrame)->Name("Startup/FirstFrame")->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
