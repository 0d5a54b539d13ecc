#pragma once
// The windowed loop: one SDL window with a GL ES 3 context, driving the World
// frame by frame until the window closes, --frames runs out or the game asks
// for an exit code.
//
// Each Step: poll events (to the input layer, then to PlatformEvents
// listeners), measure the real frame time, set the screen target to the
// window's drawable, run the World's frame (which draws), swap, and keep at
// most two frames queued in the driver (FramePacer). On focus loss,
// minimising or hiding the loop pauses: the settings store is saved and
// listeners hear it. A paused window, and a game holding play (PageState),
// draw for a moment more (what the pause opened is shown), then wait for
// events instead of drawing the same still picture (StillFrames). One Step is
// one pass, so a browser's frame callback can drive the same loop.

#include <cstdint>
#include <string>

#include "engine/app/app_runner.h"
#include "engine/app/still_frames.h"
#include "engine/platform/window.h"
#include "engine/render/bitmap.h"
#include "engine/render/frame_pacer.h"

namespace eng {

class WindowedLoop {
public:
    WindowedLoop(World& world, const AppOptions& options, const AppHooks& hooks)
        : world_(world), options_(options), hooks_(hooks) {}
    ~WindowedLoop() { Close(false); }
    WindowedLoop(const WindowedLoop&) = delete;
    WindowedLoop& operator=(const WindowedLoop&) = delete;

    /// Opens the window; false with the reason when there is no display.
    bool Open(std::string& error);
    /// One pass: events, then one frame unless paused. False once the run is over.
    bool Step();
    /// Saves the settings and closes the window. With `keepFinalFrame` the World
    /// is drawn once more offscreen at the drawable's size, before the window
    /// (and its GPU objects) go, and that picture is returned; else an empty one.
    Bitmap Close(bool keepFinalFrame);

private:
    World& world_;
    const AppOptions& options_;
    const AppHooks& hooks_;
    Window window_;
    FramePacer pacer_;
    uint64_t last_ = 0;
    double frequency_ = 1;
    int frames_ = 0;
    bool quit_ = false;
    bool paused_ = false;
    StillFrames still_;
};

struct WindowedRun {
    int exitCode = 0;
    /// The last frame, drawn before the window closed; only when --screenshot asks for it.
    Bitmap finalFrame;
};

/// Opens the window and drives a WindowedLoop to its end.
WindowedRun RunWindowed(World& world, const AppOptions& options, const AppHooks& hooks);

}  // namespace eng
