#pragma once
// The search for a winning plan: a beam search over the moments the ball is
// pinned. A state is the input that leads to it; the game that input leaves is
// kept (attempt_pool.h), so attempts from a state resume there rather than replay
// it from the first frame. From a pinned state every pull of the strength grid
// after every wait of the wait grid is played, and each flight is read frame by
// frame for the presses that would pin the ball again (or break a wooden box);
// the best pinned states of each round, by height gained towards the finish, go
// on to the next round. The first round with a flight into the finish gives the
// plan with the fewest pulls; among those the one with the widest press windows.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/autoplay/lib/game_driver.h"
#include "tools/autoplay/lib/plan.h"

namespace autoplay {

struct SearchOptions {
    uint64_t seed = 1;   ///< the game's random source, and the order of equal choices
    int beamWidth = 10;  ///< pinned states kept per round
    int maxPulls = 40;
    int flightFrames = 300;  ///< how long a flight is followed after the release (5 s)
    bool log = false;        ///< one line per round on standard error
    int jobs = 0;            ///< attempts played at once (0: one per core); the result is the same
    bool resume = true;      ///< attempts resume from their state's kept game (false: from the first frame)
};

struct SearchResult {
    bool won = false;
    std::string error;                 ///< the level could not be played at all
    std::vector<TimedPointer> events;  ///< the winning plan
    std::string script;                ///< its input script
    int pulls = 0;
    double winSeconds = 0;  ///< game time at the win
    float closestCall = 0;  ///< least press window of the plan, seconds either side
    int closestPull = 0;    ///< the pull after which that press comes (1-based)
    float lineGap = 0;      ///< rising-line levels: least height above the line in flight
    int rollouts = 0;       ///< attempts played
    int rounds = 0;
};

SearchResult Search(const LevelRun& run, const SearchOptions& options);

/// The pull strengths tried, in pixels of drag.
const std::vector<float>& PullGrid();

}  // namespace autoplay
