#pragma once
// Widening a winning plan: each pull moved to the middle of the strengths that
// still win it, each press in flight to the middle of the moments that still
// win it, one after the other from the first, as a person watching the ball
// plays the plan (human_model.h, without straying). A plan found at the edge
// of a window (the first strength of the grid that reached, the last frame a
// press held) becomes one a person can repeat. A window's middle is not always
// the safer place for what comes after it: each step's move is kept only when
// a sample of straying runs of the plan its script reads back as wins at least
// as often as before it.

#include <string>

#include "tools/autoplay/lib/human_model.h"

namespace autoplay {

struct WidenResult {
    bool won = false;  ///< the widened plan wins (else `plan` is the one given)
    HumanPlan plan;
    std::string script;  ///< the widened plan's input script, frame for frame
    int pullsMoved = 0;
    int pressesMoved = 0;
    int plays = 0;  ///< runs of the game it took
};

/// `header` starts the script (a comment line, with its newline).
/// `jobs`: straying runs played at once.
WidenResult Widen(const LevelRun& run, const HumanPlan& plan, const std::string& header, int jobs = 1);

/// Straying runs that judge each step's move.
constexpr int kWidenSampleRuns = 24;

/// Strengths are tried this far apart, up to kWidenPullReach either side.
constexpr float kWidenPullStep = 6;
constexpr float kWidenPullReach = 60;
/// Presses are tried a frame apart, up to this many frames either side.
constexpr int kWidenPressReach = 10;

}  // namespace autoplay
