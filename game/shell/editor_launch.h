#pragma once
// How the command line starts the level editor, for the editor to read: the
// game starts the editor scene by name and cannot reach the editor's own code.

#include <string>

#include "engine/core/world_slot.h"

namespace game {

struct EditorLaunch {
    /// The folder of the level documents (`--levels DIR`); empty: the editor's
    /// own folder under its base folder. Per World: one run's --levels is not the
    /// next World's; one set before any World is where every new World starts.
    static inline eng::WorldSlot<std::string> levelsFolder{eng::NewWorlds::CopyOutside};
};

}  // namespace game
