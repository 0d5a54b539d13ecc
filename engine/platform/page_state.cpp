/*
 * Keeps the last pause state in one process-wide flag and, in the browser build, mirrors it into
 * the page's JavaScript.
 */
#include "engine/platform/page_state.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {
bool g_gamePaused = false;
}  // namespace

bool PageState::GamePaused() { return g_gamePaused; }

void PageState::SetGamePaused(bool paused) {
    g_gamePaused = paused;
#ifdef __EMSCRIPTEN__
    // The !! turns the 1 or 0 passed in into a JavaScript boolean.
    EM_ASM({ Module.corvelleGamePaused = !!$0; }, paused ? 1 : 0);
#else
    (void)paused;
#endif
}

}  // namespace eng
