// corvelle: the game. Parses the command line and hands over to the engine's app
// runner with the game's start-up.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/app_options.h"
#include "engine/platform/app_runner.h"
#include "game/shell/game_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    bool help = false;
    auto options = eng::ParseAppOptions(args, error, help);
    if (help) {
        std::fputs(eng::AppUsage().c_str(), stdout);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "corvelle: %s\n", error.c_str());
        return 2;
    }
    return eng::RunApp(*options, game::MakeAppHooks());
}
