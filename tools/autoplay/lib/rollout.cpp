#include "tools/autoplay/lib/rollout.h"

#include <algorithm>

namespace autoplay {

namespace {

// What the attempt does with the frame just run, once its bookkeeping is done:
// keeps its sample, and says whether the attempt ends here.
bool EndsAfterFrame(GameDriver& driver, const RolloutRequest& request, RolloutResult& result) {
    const BallView& ball = result.last;
    if (result.frames >= request.recordFrom) {
        Sample s;
        s.frame = result.frames;
        s.ball = ball;
        if (request.probes) s.probe = driver.ProbePress();
        result.samples.push_back(s);
    }
    if (ball.outcome != Outcome::Playing) {
        result.outcome = ball.outcome;
        return true;
    }
    // The stops look at the part of the run being studied, not at the replayed prefix.
    if (result.frames < request.recordFrom) return false;
    if (!ball.pinned && ball.vel.y < 0 && ball.pos.y < request.stopFallingBelow) return true;
    return request.stopPinnedAfter >= 0 && result.frames > request.stopPinnedAfter && ball.pinned;
}

}  // namespace

bool ResumesFrom(const RolloutRequest& request, const std::vector<TimedPointer>& prefix, int frames) {
    if (request.maxFrames < frames || request.recordFrom < frames) return false;
    const std::vector<TimedPointer> none;
    const std::vector<TimedPointer>& events = request.events ? *request.events : none;
    size_t i = 0;
    for (; i < events.size() && events[i].frame < frames; ++i) {
        if (i >= prefix.size()) return false;
        const TimedPointer& a = events[i];
        const TimedPointer& b = prefix[i];
        if (a.frame != b.frame || a.action != b.action || a.x != b.x || a.y != b.y) return false;
    }
    return i == prefix.size();
}

void ContinueRollout(GameDriver& driver, const RolloutRequest& request, RolloutResult& result, int keepAt,
                     const std::function<void(const RolloutResult&)>& keep) {
    const std::vector<TimedPointer> none;
    const std::vector<TimedPointer>& events = request.events ? *request.events : none;
    // Room for every frame at once: growing step by step would leave a trail of
    // freed buffers, each a page or more written (and, in a copy of a kept game,
    // copied) for nothing.
    if (request.maxFrames > result.frames) {
        result.clocks.reserve(static_cast<size_t>(request.maxFrames) + 1);
        const int firstSample = std::max(result.frames, request.recordFrom);
        if (request.maxFrames >= firstSample) {
            result.samples.reserve(result.samples.size() + static_cast<size_t>(request.maxFrames - firstSample) + 1);
        }
    }
    // Events before the frame the game stands at are in it already.
    size_t next = 0;
    while (next < events.size() && events[next].frame < result.frames) ++next;
    bool kept = keepAt < 0;
    auto keepHere = [&] {
        if (kept) return;
        kept = true;
        keep(result);
    };
    if (result.frames == keepAt) keepHere();
    if (result.frames > 0 && EndsAfterFrame(driver, request, result)) {
        keepHere();
        return;
    }
    for (int frame = result.frames;; ++frame) {
        // (Before the frame's events are queued: a game kept at the end holds none.)
        if (frame >= request.maxFrames) break;
        while (next < events.size() && events[next].frame <= frame) {
            const TimedPointer& e = events[next++];
            driver.Pointer(e.action, e.x, e.y);
        }
        driver.Frame();
        result.frames = frame + 1;
        result.clocks.push_back(driver.Clock());
        const BallView ball = driver.Ball();
        if (ball.risingLine && !ball.pinned) result.lowestLineGap = std::min(result.lowestLineGap, LineGap(ball));
        result.lostToRisingLine = LostToRisingLine(ball);
        result.last = ball;
        // The state is kept before the frame is looked at (an attempt from it looks
        // at it again in its own way), and where the game ends if it ends sooner.
        if (result.frames == keepAt || ball.outcome != Outcome::Playing) keepHere();
        if (EndsAfterFrame(driver, request, result)) break;
    }
    keepHere();
}

RolloutResult Rollout(const LevelRun& run, const RolloutRequest& request) {
    RolloutResult result;
    std::unique_ptr<GameDriver> driver = MakeDriver();
    if (!driver->Begin(run, result.error)) return result;
    result.started = true;
    result.clocks.push_back(driver->Clock());
    ContinueRollout(*driver, request, result);
    return result;
}

}  // namespace autoplay
