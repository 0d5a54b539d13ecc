#pragma once
// Runs the engine with the options of the command line: makes the World, the
// data folder and the settings store, lets the game set up its first scene, runs
// the frame loop (windowed, or headless at a fixed 1/60 s), and writes the
// screenshot and the dump at exit.
//
// AppRun is that run in three steps, so that whoever owns the frame callback
// drives it: RunApp loops over Step() on the desktop; in a browser the page's
// frame callback calls Step() once per frame (see browser_main_loop.h).

#include <functional>
#include <memory>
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

/// One run of the app. Keeps its own copies of the options and hooks; what the
/// hooks refer to must outlive it.
class AppRun {
public:
    AppRun(AppOptions options, AppHooks hooks);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    /// Sets up everything up to the first frame (display check, data folder,
    /// store, the game's start, the window). False when the run cannot start;
    /// Finish() then gives the exit code.
    bool Begin();
    /// One frame; false once the run is over (and then runs nothing more).
    bool Step();
    /// The end: the game's finish, the screenshot, the dump, the store saved and
    /// uninstalled. Returns the exit code. Runs once; later calls repeat the code.
    int Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The whole run; returns the process exit code. On the desktop it returns when
/// the run is over. In a browser it returns once the run has begun: the page's
/// frame callback runs the frames and reports the exit code when they end.
int RunApp(const AppOptions& options, const AppHooks& hooks);

}  // namespace eng
