#include "tools/autoplay/lib/naive.h"

#include <vector>

#include "tools/autoplay/lib/plan.h"
#include "tools/autoplay/lib/rollout.h"

namespace autoplay {

namespace {

// As long after a pin as the search's first wait, so the two start alike.
constexpr int kWaitFrames = 9;
constexpr int kLaunchFrames = kReleaseFrames + 6;

}  // namespace

NaiveResult PlayNaive(const LevelRun& run, double maxSeconds) {
    NaiveResult result;
    std::unique_ptr<GameDriver> driver = MakeDriver();
    if (!driver->Begin(run, result.error)) return result;
    result.started = true;
    std::vector<TimedPointer> events;
    std::vector<double> clocks = {driver->Clock()};
    size_t next = 0;
    int pinnedSince = -1;  // frame the ball was last seen pinned, waiting for the pull
    int launchBy = -1;     // frame by which the pull has launched the ball
    bool pressedThisFlight = false;
    for (int frame = 0; driver->Clock() < maxSeconds; ++frame) {
        const BallView ball = driver->Ball();
        if (frame > 0) {
            if (ball.pinned && launchBy < 0) {
                if (pinnedSince < 0) pinnedSince = frame;
                if (frame - pinnedSince >= kWaitFrames) {
                    AppendPull(events, frame, kFullPullPixels);
                    ++result.pulls;
                    launchBy = frame + kLaunchFrames + 2;
                    pinnedSince = -1;
                    pressedThisFlight = false;
                }
            } else if (!ball.pinned) {
                pinnedSince = -1;
                if (launchBy >= 0 && frame > launchBy) launchBy = -1;
                if (launchBy < 0 && !pressedThisFlight && ball.vel.y <= 0) {
                    AppendTap(events, frame);
                    pressedThisFlight = true;
                }
            } else if (launchBy >= 0 && frame > launchBy) {
                launchBy = -1;  // the pull did not launch (the ball is still pinned): pull again
            }
        }
        while (next < events.size() && events[next].frame <= frame) {
            driver->Pointer(events[next].action, events[next].x, events[next].y);
            ++next;
        }
        driver->Frame();
        clocks.push_back(driver->Clock());
        result.outcome = driver->Ball().outcome;
        if (result.outcome != Outcome::Playing) break;
    }
    result.seconds = driver->Clock();
    result.script = ScriptText(events, clocks, "# the naive player: full pulls, a press at the top of each flight\n");
    return result;
}

}  // namespace autoplay
