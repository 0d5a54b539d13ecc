#pragma once
// Runs the engine with the options of the command line: makes the World, the
// data folder and the settings store, lets the game set up its first scene, runs
// the frame loop (windowed, or headless at a fixed 1/60 s), and writes the
// screenshot and the dump at exit.

#include <functional>
#include <string>

#include "engine/app/app_options.h"

namespace eng {

class World;

/// What the game gives the app: who it is and its steps in the run.
struct AppHooks {
    AppInfo info;
    /// After the World, the data folder and the store exist: load the first
    /// scene, build a level... Returns false (with a message on standard error)
    /// to stop with exit code 1.
    std::function<bool(World&, const AppOptions&)> start;
    /// Once per frame after the frame ran (test input, tracing).
    std::function<void(World&)> afterFrame;
    /// Before the dump and exit (the final trace line...).
    std::function<void(World&)> finish;
    /// An exit code requested by the game (e.g. a failed level build); -1 for none.
    std::function<int()> exitCode;
};

/// The whole run; returns the process exit code.
int RunApp(const AppOptions& options, const AppHooks& hooks);

}  // namespace eng
