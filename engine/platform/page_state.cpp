#include "engine/platform/page_state.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

void PageState::SetGamePaused(bool paused) {
#ifdef __EMSCRIPTEN__
    EM_ASM({ Module.corvelleGamePaused = !!$0; }, paused ? 1 : 0);
#else
    (void)paused;
#endif
}

}  // namespace eng
