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

/// The rising death line of the in-game window, kept by the search when the
/// driver does not run it: the line follows the ball up in steps of two units and
/// then sits 5.55 below it; a ball below the line (with a little safety) is lost.
class RisingLineModel {
public:
    /// After each frame: raises the line as the window would; true when the ball is below it.
    bool Update(float ballY);
    float Line() const { return line_; }

private:
    int step_ = 1;
    float line_ = -1e9f;
};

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
    bool lostToRisingLine = false;  ///< lost by the search's own death line (not the game's)
    int frames = 0;                 ///< frames run
    BallView last;
    std::vector<Sample> samples;
    std::vector<double> clocks;  ///< game time after f frames, f = 0 … frames
    float lowestLineGap = 1e9f;  ///< least height of the ball over the rising line while flying
};

RolloutResult Rollout(const LevelRun& run, const RolloutRequest& request);

}  // namespace autoplay
