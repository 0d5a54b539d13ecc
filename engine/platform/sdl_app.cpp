// The windowed loop: one SDL window with a GL ES 3 context, driving the World
// frame by frame until the window closes, --frames runs out or the game asks
// for an exit code.
//
// Each frame: poll events (to the input layer, then to PlatformEvents
// listeners), measure the real frame time, set the screen target to the
// window's drawable, run the World's frame (which draws), swap. On focus loss
// or minimising the loop pauses: the settings store is saved, listeners hear
// it, and no frames run until the window comes back.

#include <SDL.h>

#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/app_runner.h"
#include "engine/platform/event_hooks.h"
#include "engine/platform/offscreen.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/render_system.h"
#include "engine/store/settings_store.h"

namespace eng {
namespace {

void SaveSettings() {
    if (SettingsStore* s = SettingsStore::Current()) s->Save();
}

}  // namespace

int RunWindowed(World& world, const AppOptions& options, const AppHooks& hooks) {
    Window window;
    WindowOptions wo;
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    wo.msaaSamples = QualitySamples();
    std::string error;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "corvelle: cannot open a window (%s); use --headless to run without one\n", error.c_str());
        return 1;
    }
    SdlInputStarted();
    SdlUpdateScreenSize(window.Handle());
    RenderSystem& renderer = RenderSystem::Of(world);
    FramePacer pacer;

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool quit = false, paused = false;
    int frames = 0;
    while (!quit) {
        if (options.frames >= 0 && frames >= options.frames) break;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!paused) {
                            paused = true;
                            SaveSettings();
                            PlatformEvents::DispatchPause(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        if (paused) {
                            paused = false;
                            PlatformEvents::DispatchPause(false);
                            // The time away is no frame time.
                            last = SDL_GetPerformanceCounter();
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SdlUpdateScreenSize(window.Handle());
                        break;
                    default: break;
                }
            }
            HandleSdlInputEvent(e);
            PlatformEvents::DispatchEvent(e);
        }
        if (quit) break;
        if (paused) {
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;

        int dw = 0, dh = 0;
        window.DrawableSize(dw, dh);
        if (dw <= 0 || dh <= 0) {
            SDL_Delay(10);
            continue;
        }
        SdlUpdateScreenSize(window.Handle());
        renderer.SetScreenTarget(0, dw, dh);
        world.Frame(dt);
        if (hooks.afterFrame) hooks.afterFrame(world);
        window.Swap();
        pacer.FrameSubmitted();
        ++frames;
        if (hooks.exitCode && hooks.exitCode() >= 0) quit = true;
        // Without vsync (drivers that draw nowhere) do not spin faster than needed.
        if (!window.HasVsync() && !window.Offscreen()) SDL_Delay(1);
    }
    SaveSettings();
    if (!options.screenshot.empty()) {
        int dw = 0, dh = 0;
        window.DrawableSize(dw, dh);
        std::string why;
        Bitmap last = RenderWorldOffscreen(world, dw > 0 ? dw : options.windowWidth, dh > 0 ? dh : options.windowHeight, &why);
        if (!last.Empty()) KeepFinalFrame(std::move(last));
    }
    renderer.ClearScreenTarget();
    window.Close();
    return 0;
}

}  // namespace eng
