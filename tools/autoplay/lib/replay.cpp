/*
 * Parses a script, then plays it on a fresh driver: each turn runs a frame, queues the events now
 * due for the next one and reads the ball, until the outcome changes or time is up.
 */
#include "tools/autoplay/lib/replay.h"

#include <vector>

#include "game/replay/input_script.h"
#include "tools/autoplay/lib/rollout.h"

namespace autoplay {

ReplayResult ReplayScript(const LevelRun& run, const std::string& script, double maxSeconds) {
    ReplayResult result;
    std::vector<game::ScriptedPointer> events;
    if (!game::ParseInputScript(script, events, result.error)) return result;
    std::unique_ptr<GameDriver> driver = MakeDriver();
    if (!driver->Begin(run, result.error)) return result;
    result.started = true;
    game::InputScriptPlayer player(std::move(events));
    // Events due at the starting clock have to be queued before the first frame runs.
    player.InjectDue(driver->Clock());
    while (driver->Clock() < maxSeconds) {
        driver->Frame();
        ++result.frames;
        player.InjectDue(driver->Clock());
        const BallView ball = driver->Ball();
        result.outcome = ball.outcome;
        result.lostToRisingLine = LostToRisingLine(ball);
        if (result.outcome != Outcome::Playing) break;
    }
    result.seconds = driver->Clock();
    return result;
}

}  // namespace autoplay
