#pragma once
// The game's side of start-up: which scene opens first and what the command
// line's game options (--play-doc, --level, --input, --trace) do.

#include "engine/platform/app_runner.h"

namespace game {

eng::AppHooks MakeAppHooks();

}  // namespace game
