#include "engine/platform/app_runner.h"

#include <cstdio>

namespace eng {

// Replaced by the SDL window loop.
int RunWindowed(World&, const AppOptions&, const AppHooks&) {
    std::fprintf(stderr, "corvelle: no window back end in this build; use --headless\n");
    return 1;
}

}  // namespace eng
