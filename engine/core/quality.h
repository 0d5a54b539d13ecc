#pragma once
// The render quality level: an index into the project's quality list. The game
// chooses it at boot; the renderer reads it when it sets up a frame and applies
// every setting of that level at once. The level is the World's (world_slot.h), so
// one game's boot never sets another World's; a World starts with the level set
// before it was made. Main thread only.

#include "engine/core/world_slot.h"

namespace eng {

struct Quality {
    /// The project's default level, used until SetLevel is called.
    static constexpr int kDefaultLevel = 3;

    static int Level() { return Current(); }
    static void SetLevel(int level) { Current() = level < 0 ? 0 : level; }

private:
    static int& Current() {
        static WorldSlot<int> level(NewWorlds::CopyOutside, kDefaultLevel);
        return level.Get();
    }
};

}  // namespace eng
