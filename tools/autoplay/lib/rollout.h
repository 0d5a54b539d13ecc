#pragma once
// One attempt at a level: a fresh game driven by a plan's pointer events, frame
// by frame, until it is won or lost or a frame limit. This is the search's only
// way of learning anything about a level: every candidate is played for real
// from the first frame (the replay of its input prefix is its state).

#include <string>
#include <vector>

#include "tools/autoplay/lib/game_driver.h"
#include "tools/autoplay/lib/plan.h"

namespace autoplay {

struct Sample {
    int frame = 0;  ///< frames run when the sample was taken
    BallView ball;
    PressProbe probe;  ///< what a press queued now would do
};

struct RolloutRequest {
    const std::vector<TimedPointer>* events = nullptr;  ///< sorted by frame
    int maxFrames = 0;
    int recordFrom = 1 << 30;        ///< samples are kept, and the stops below looked at, from this frame on
    bool probes = false;             ///< also probe the press at every kept sample
    int stopPinnedAfter = -1;        ///< stop at the first pinned frame after this one (-1: never)
    float stopFallingBelow = -1e9f;  ///< stop once the ball, falling and not pinned, is below this height
};

struct RolloutResult {
    bool started = false;
    std::string error;
    Outcome outcome = Outcome::Playing;
    bool lostToRisingLine = false;  ///< lost to the level's rising death line
    int frames = 0;                 ///< frames run
    BallView last;
    std::vector<Sample> samples;
    std::vector<double> clocks;  ///< game time after f frames, f = 0 … frames
    float lowestLineGap = 1e9f;  ///< rising-line levels: least height of the ball over the line while flying
};

RolloutResult Rollout(const LevelRun& run, const RolloutRequest& request);

}  // namespace autoplay
