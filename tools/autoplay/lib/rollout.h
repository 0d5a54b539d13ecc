#pragma once
// One attempt at a level: a game driven by a plan's pointer events, frame by
// frame, until it is won or lost or a frame limit. This is the search's only way
// of learning anything about a level: every candidate is played for real. An
// attempt may start from a game that has already played the first frames of its
// plan (a kept state, see attempt_pool.h): it then ends exactly as the same
// attempt played from the first frame.

#include <functional>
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

/// Plays `request` on a fresh game from the first frame.
RolloutResult Rollout(const LevelRun& run, const RolloutRequest& request);

/// Plays `request` on `driver`, a game that has run `result.frames` frames of the
/// request's events (every event before that frame and no other), with `result`
/// holding what the attempt saw of them (no samples). With `keepAt` >= 0, `keep`
/// is called once with the attempt as it stands after frame `keepAt` is run, before
/// it is looked at (or after the frame the game ends on, or the last frame, if
/// sooner): a copy of the game taken there can resume other attempts.
void ContinueRollout(GameDriver& driver, const RolloutRequest& request, RolloutResult& result, int keepAt = -1,
                     const std::function<void(const RolloutResult&)>& keep = {});

/// Whether `request` can resume from a game that has run `frames` frames of the
/// events `prefix`: its own events before that frame are exactly those, it looks
/// at no frame before it and runs at least that far.
bool ResumesFrom(const RolloutRequest& request, const std::vector<TimedPointer>& prefix, int frames);

}  // namespace autoplay
