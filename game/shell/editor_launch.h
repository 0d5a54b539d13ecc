#pragma once
// How the command line starts the level editor, for the editor to read: the
// game starts the editor scene by name and cannot reach the editor's own code.

#include <string>

namespace game {

struct EditorLaunch {
    /// The folder of the level documents (`--levels DIR`); empty: the editor's
    /// own folder under its base folder.
    static inline std::string levelsFolder;
};

}  // namespace game
