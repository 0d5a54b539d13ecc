/*
 * Plays a level from its first frame with a fixed list of pointer events and records how it goes.
 * Each turn of the loop hands over the events that are due, runs one frame, then reads the ball
 * for the totals, the kept samples and the stops. The events must be sorted by frame, since one
 * index walks through them once.
 */
#include "tools/autoplay/lib/rollout.h"

#include <algorithm>

namespace autoplay {

RolloutResult Rollout(const LevelRun& run, const RolloutRequest& request) {
    RolloutResult result;
    std::unique_ptr<GameDriver> driver = MakeDriver();
    if (!driver->Begin(run, result.error)) return result;
    result.started = true;
    const std::vector<TimedPointer> none;
    const std::vector<TimedPointer>& events = request.events ? *request.events : none;
    size_t next = 0;
    result.clocks.push_back(driver->Clock());
    for (int frame = 0;; ++frame) {
        // An event for frame 12 is delivered after 12 frames have run, before the 13th. A sample's
        // probe is taken at that same point, so a press found there can be queued under the
        // sample's own frame number.
        while (next < events.size() && events[next].frame <= frame) {
            const TimedPointer& e = events[next++];
            driver->Pointer(e.action, e.x, e.y);
        }
        if (frame >= request.maxFrames) break;
        driver->Frame();
        result.frames = frame + 1;
        result.clocks.push_back(driver->Clock());
        const BallView ball = driver->Ball();
        if (ball.risingLine && !ball.pinned) result.lowestLineGap = std::min(result.lowestLineGap, LineGap(ball));
        result.lostToRisingLine = LostToRisingLine(ball);
        result.last = ball;
        if (result.frames >= request.recordFrom) {
            Sample s;
            s.frame = result.frames;
            s.ball = ball;
            if (request.probes) s.probe = driver->ProbePress();
            result.samples.push_back(s);
        }
        // Tested after the sample is kept, so the last sample can show a finished game.
        if (ball.outcome != Outcome::Playing) {
            result.outcome = ball.outcome;
            break;
        }
        // The stops look at the part of the run being studied, not at the replayed prefix.
        if (result.frames < request.recordFrom) continue;
        if (!ball.pinned && ball.vel.y < 0 && ball.pos.y < request.stopFallingBelow) break;
        if (request.stopPinnedAfter >= 0 && result.frames > request.stopPinnedAfter && ball.pinned) break;
    }
    return result;
}

}  // namespace autoplay
