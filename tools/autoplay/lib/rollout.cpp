#include "tools/autoplay/lib/rollout.h"

#include <algorithm>

namespace autoplay {

namespace {

// The in-game window's rising line: cut heights every 2 units, the ball 5 above
// the next cut before it is made, the line then 5.55 below the ball; the ball is
// lost 0.52 below it. The search keeps a little more, for the frame order of the
// window and the ball, which this model does not know.
constexpr float kCutStep = 2;
constexpr float kCutLead = 5;
constexpr float kLineBelowBall = 5.55f;
constexpr float kBallMargin = 0.52f;
constexpr float kSafety = 0.3f;

}  // namespace

bool RisingLineModel::Update(float ballY) {
    if (ballY - kCutLead > step_ * kCutStep) {
        line_ = ballY - kLineBelowBall;
        ++step_;
    }
    return ballY - kBallMargin < line_ + kSafety;
}

RolloutResult Rollout(const LevelRun& run, const RolloutRequest& request) {
    RolloutResult result;
    std::unique_ptr<GameDriver> driver = MakeDriver();
    if (!driver->Begin(run, result.error)) return result;
    result.started = true;
    const bool modelLine = driver->LevelHasRisingDeathLine() && !driver->RunsRisingDeathLine();
    RisingLineModel line;
    const std::vector<TimedPointer> none;
    const std::vector<TimedPointer>& events = request.events ? *request.events : none;
    size_t next = 0;
    result.clocks.push_back(driver->Clock());
    for (int frame = 0;; ++frame) {
        while (next < events.size() && events[next].frame <= frame) {
            const TimedPointer& e = events[next++];
            driver->Pointer(e.action, e.x, e.y);
        }
        if (frame >= request.maxFrames) break;
        driver->Frame();
        result.frames = frame + 1;
        result.clocks.push_back(driver->Clock());
        BallView ball = driver->Ball();
        if (modelLine && ball.outcome == Outcome::Playing) {
            const bool below = line.Update(ball.pos.y);
            if (!ball.pinned)
                result.lowestLineGap = std::min(result.lowestLineGap, ball.pos.y - kBallMargin - line.Line());
            if (below) {
                ball.outcome = Outcome::Fail;
                result.lostToRisingLine = true;
            }
        }
        result.last = ball;
        if (result.frames >= request.recordFrom) {
            Sample s;
            s.frame = result.frames;
            s.ball = ball;
            if (request.probes) s.probe = driver->ProbePress();
            result.samples.push_back(s);
        }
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
