#pragma once
// The naive player: a full pull whenever the ball is pinned, a press at the top
// of every flight, and nothing else. A level that this player wins asks for no
// judgement of strength or timing.

#include <string>

#include "tools/autoplay/lib/game_driver.h"

namespace autoplay {

struct NaiveResult {
    bool started = false;
    std::string error;
    Outcome outcome = Outcome::Playing;  ///< Playing: neither won nor lost in the time given
    int pulls = 0;
    double seconds = 0;
    std::string script;  ///< what it played, as an input script
};

NaiveResult PlayNaive(const LevelRun& run, double maxSeconds);

/// The naive player's pull: far past a full pull, in pixels of drag.
constexpr float kFullPullPixels = 250;

}  // namespace autoplay
