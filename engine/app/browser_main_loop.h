#pragma once
// In a browser the page owns the frame callback: a run cannot loop, it is
// called once per animation frame. RunAppInBrowser begins the run, hands its
// Step to emscripten_set_main_loop and returns; when the run is over it
// finishes it and tells the page the exit code.
//
// The data folder lives in the page's persistent storage (the shell page
// mounts it where SDL's pref path points, before main): after every frame in
// which the settings store wrote to its file, the page is asked to copy the
// folder there. Only built for the web.

#include <memory>

namespace eng {

class AppRun;

/// Takes the run for the rest of the page's life. Returns 0 once the frames are
/// scheduled, or the exit code when the run could not begin.
int RunAppInBrowser(std::unique_ptr<AppRun> run);

}  // namespace eng
