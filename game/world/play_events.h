#pragma once
// What happened in the current game, by kind: the moments that show a level's
// idea (a pane shattered, a box burst, a ring passed, a ride on a mover...).
// Level objects and the ball note them as they happen; a new stage starts the
// record again. Tests and tools read it to see that a level plays as designed.

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/world_slot.h"

namespace game {

enum class PlayEvent {
    GlassShattered,  ///< a glass pane burst
    BoxBurst,        ///< a wooden box burst under the ball's tip
    RingPassed,      ///< the ball broke a ring by passing through it (or boosted into it)
    BullsEye,        ///< the pin landed in a target's innermost ring
    FeverLaunch,     ///< the ball launched with the fever boost
    MoverRidden,     ///< the ball stuck on a moving object
    FanHeld,         ///< the ball stuck on a fan
    PopupRisen,      ///< a pop-up block turned solid
    DeathLineCut,    ///< the rising death line cut the pillar or a block
    Splash,          ///< the ball fell into the water
    Count
};

class PlayEvents {
public:
    static void Note(PlayEvent e) { counts_.Get()[Index(e)] += 1; }
    static int Count(PlayEvent e) { return counts_.Get()[Index(e)]; }
    /// Forgets everything (a new stage).
    static void Clear() { counts_.Get().fill(0); }

    /// The one-word name of a kind ("glass", "box", "ring", "bullseye", "fever",
    /// "mover", "fan", "popup", "deathline", "splash"), as level notes write it.
    static std::string_view Name(PlayEvent e);
    /// The kind of a name; nothing for an unknown word.
    static std::optional<PlayEvent> FromName(std::string_view name);

private:
    static size_t Index(PlayEvent e) { return static_cast<size_t>(e); }
    // Per World: two games side by side count their own moments.
    static inline eng::WorldSlot<std::array<int, static_cast<size_t>(PlayEvent::Count)>> counts_;
};

}  // namespace game
