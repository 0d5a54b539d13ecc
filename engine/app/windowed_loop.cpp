#include "engine/app/windowed_loop.h"

#include <SDL.h>

#include <cstdio>

#include "engine/app/frame_services.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/event_hooks.h"
#include "engine/platform/page_state.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/render_system.h"
#include "engine/store/settings_store.h"

namespace eng {
namespace {

// In a browser the page paces the frames and nothing may wait: a wait there
// spins the page's only thread.
#ifdef __EMSCRIPTEN__
constexpr bool kMayWait = false;
#else
constexpr bool kMayWait = true;
#endif

// How long one wait for events lasts while the picture stands still, ms (the
// loop wakes this often at most, with no event at all).
constexpr int kStillWaitMs = 500;

void SaveSettings() {
    if (SettingsStore* s = SettingsStore::Current()) s->Save();
}

}  // namespace

bool WindowedLoop::Open(std::string& error) {
    WindowOptions wo;
    wo.title = hooks_.info.productName;
    wo.width = options_.windowWidth;
    wo.height = options_.windowHeight;
    wo.msaaSamples = QualitySamples();
    if (!window_.Open(wo, error)) return false;
    SdlInputStarted();
    SdlUpdateScreenSize(window_.Handle());
    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    return true;
}

bool WindowedLoop::Step() {
    if (quit_ || !window_.IsOpen()) return false;
    if (options_.frames >= 0 && frames_ >= options_.frames) return false;
    SDL_Event e;
    bool sawEvent = false;
    while (SDL_PollEvent(&e)) {
        sawEvent = true;
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (!paused_) {
                        paused_ = true;
                        SaveSettings();
                        PlatformEvents::DispatchPause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (paused_) {
                        paused_ = false;
                        PlatformEvents::DispatchPause(false);
                        // The time away is no frame time.
                        last_ = SDL_GetPerformanceCounter();
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: SdlUpdateScreenSize(window_.Handle()); break;
                default: break;
            }
        }
        HandleSdlInputEvent(e);
        PlatformEvents::DispatchEvent(e);
    }
    if (quit_) return false;
    // A paused window or a game holding play: the frames after the pause draw
    // what it opened (the pause overlay), then the loop waits for events.
    const bool still = paused_ || PageState::GamePaused();
    if (!still_.ShouldDraw(static_cast<double>(SDL_GetPerformanceCounter()) / frequency_, still, sawEvent)) {
        if (kMayWait) SDL_WaitEventTimeout(nullptr, kStillWaitMs);
        // The time spent waiting is no frame time.
        last_ = SDL_GetPerformanceCounter();
        return true;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(static_cast<double>(now - last_) / frequency_);
    last_ = now;

    int dw = 0, dh = 0;
    window_.DrawableSize(dw, dh);
    if (dw <= 0 || dh <= 0) {
        if (kMayWait) SDL_Delay(10);
        return true;
    }
    SdlUpdateScreenSize(window_.Handle());
    RenderSystem::Of(world_).SetScreenTarget(0, dw, dh);
    DeliverPlatformCallbacks();
    const uint64_t scenesBefore = world_.SceneLoads();
    world_.Frame(dt);
    if (hooks_.afterFrame) hooks_.afterFrame(world_);
    window_.Swap();
    pacer_.FrameSubmitted();
    ++frames_;
    // The sound device and its libraries open once a picture of a scene that
    // stays is on screen: a boot scene's frame, replaced by the main scene at its
    // end, is followed by the main scene's first frame, and a worker loading the
    // mixer meanwhile would compete with that frame's build.
    if (RenderSystem::Of(world_).LastFrameStats().cameras > 0 && world_.SceneLoads() == scenesBefore)
        NotifyFirstFramePresented();
    if (hooks_.exitCode && hooks_.exitCode() >= 0) quit_ = true;
    // Without vsync (drivers that draw nowhere) do not spin faster than needed.
    if (kMayWait && !window_.HasVsync() && !window_.Offscreen()) SDL_Delay(1);
    return !quit_;
}

Bitmap WindowedLoop::Close(bool keepFinalFrame) {
    // Makes a second call harmless: the destructor calls Close again after RunWindowed has already
    // done so.
    if (!window_.IsOpen()) return {};
    SaveSettings();
    Bitmap finalFrame;
    if (keepFinalFrame) {
        int dw = 0, dh = 0;
        window_.DrawableSize(dw, dh);
        std::string why;
        finalFrame =
            RenderWorldOffscreen(world_, dw > 0 ? dw : options_.windowWidth, dh > 0 ? dh : options_.windowHeight, &why);
    }
    RenderSystem::Of(world_).ClearScreenTarget();
    pacer_.Reset();
    window_.Close();
    return finalFrame;
}

WindowedRun RunWindowed(World& world, const AppOptions& options, const AppHooks& hooks) {
    WindowedRun run;
    WindowedLoop loop(world, options, hooks);
    std::string error;
    if (!loop.Open(error)) {
        std::fprintf(stderr, "%s: cannot open a window (%s); use --headless to run without one\n",
                     hooks.info.program.c_str(), error.c_str());
        run.exitCode = 1;
        return run;
    }
    while (loop.Step()) {}
    run.finalFrame = loop.Close(!options.screenshot.empty());
    return run;
}

}  // namespace eng
