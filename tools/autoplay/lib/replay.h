#pragma once
// Plays an input script the way `corvelle --play-doc DOC --flow --level N
// --input SCRIPT` does (events queued as the game clock reaches their times).

#include <string>

#include "tools/autoplay/lib/game_driver.h"

namespace autoplay {

struct ReplayResult {
    bool started = false;
    std::string error;
    Outcome outcome = Outcome::Playing;
    bool lostToRisingLine = false;
    double seconds = 0;  ///< game time when the run ended
    int frames = 0;
};

/// Runs until the level is won or lost, or `maxSeconds` of game time.
ReplayResult ReplayScript(const LevelRun& run, const std::string& script, double maxSeconds);

}  // namespace autoplay
