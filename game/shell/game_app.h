#pragma once
// The game's side of start-up: which scene opens first and what the command
// line's game options (--play-doc, --level, --editor, --input, --trace, --ads,
// --ads-eu, --offline) do.

#include <string>

#include "engine/app/app_runner.h"
#include "game/shell/data/game_options.h"

namespace game {

/// The game's hooks for the app runner; `options` must outlive the run.
eng::AppHooks MakeAppHooks(const GameOptions& options);

/// What a play-to-the-end test-play says last, after `gameSeconds` of game time:
/// whether the live level was won or lost, or that it was still going at the limit.
std::string PlayToEndLine(double gameSeconds);

/// The whole program from its arguments (without the program name): parses
/// them, prints --help or a message, runs the game; returns the exit code.
int RunGameCommandLine(const std::vector<std::string>& args);

}  // namespace game
