#pragma once
// Blind players: a finger that never looks at the ball. It pulls at a fixed
// rhythm, always by the same length, from a fixed first moment, and may press
// once more a fixed time after each release (to pin the ball in flight, if it
// happens to be over something). A level any of them wins asks for no judgement.

#include <string>
#include <vector>

#include "tools/autoplay/lib/game_driver.h"
#include "tools/autoplay/lib/plan.h"

namespace autoplay {

struct BlindPlayer {
    float period = 1;      ///< seconds from one press of a pull to the next
    float pixels = 200;    ///< drag of every pull, window pixels
    float firstPress = 0;  ///< game seconds after the level is built
    float tapDelay = -1;   ///< a press this long after each release; negative: none
};

/// The drag of a full pull in the default window (the pull saturates here).
constexpr float kBlindFullPull = 200;

/// "every 1.25 s, 150 px, from 0.5 s, a press 0.3 s after each release"
std::string Describe(const BlindPlayer& player);

/// The player's pointer events for `frames` frames.
std::vector<TimedPointer> BlindEvents(const BlindPlayer& player, int frames);

struct BlindResult {
    bool started = false;
    std::string error;
    Outcome outcome = Outcome::Playing;
    double seconds = 0;
};

/// Plays the row with the player until it is won or lost, or `maxSeconds`.
BlindResult PlayBlind(const LevelRun& run, const BlindPlayer& player, double maxSeconds);

}  // namespace autoplay
