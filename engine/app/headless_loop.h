#pragma once
// The headless loop: options.frames frames of exactly 1/60 s, no window, no
// sound device. Step() advances one frame, so any driver (a plain loop, a
// test, a browser's frame callback) runs the same frames.

#include "engine/app/app_runner.h"

namespace eng {

class HeadlessLoop {
public:
    HeadlessLoop(World& world, const AppOptions& options, const AppHooks& hooks)
        : world_(world), options_(options), hooks_(hooks) {}

    /// Runs one frame; false once the run is over (options.frames done, or the
    /// game asked for an exit code), and then runs nothing more.
    bool Step();

private:
    World& world_;
    const AppOptions& options_;
    const AppHooks& hooks_;
    int frames_ = 0;
    bool over_ = false;
};

/// Drives a HeadlessLoop to its end; returns the exit code of the loop (0).
int RunHeadless(World& world, const AppOptions& options, const AppHooks& hooks);

}  // namespace eng
