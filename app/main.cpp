// corvelle: the game. The game's shell parses the command line and hands over
// to the engine's app runner with the game's start-up.

#include <string>
#include <vector>

#include "game/shell/game_app.h"

int main(int argc, char** argv) { return game::RunGameCommandLine(std::vector<std::string>(argv + 1, argv + argc)); }
