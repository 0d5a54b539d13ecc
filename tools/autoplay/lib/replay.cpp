#include "tools/autoplay/lib/replay.h"

#include <vector>

#include "game/player/input_script.h"
#include "tools/autoplay/lib/rollout.h"

namespace autoplay {

ReplayResult ReplayScript(const LevelRun& run, const std::string& script, double maxSeconds) {
    ReplayResult result;
    std::vector<game::ScriptedPointer> events;
    if (!game::ParseInputScript(script, events, result.error)) return result;
    std::unique_ptr<GameDriver> driver = MakeDriver();
    if (!driver->Begin(run, result.error)) return result;
    result.started = true;
    const bool modelLine = driver->LevelHasRisingDeathLine() && !driver->RunsRisingDeathLine();
    RisingLineModel line;
    game::InputScriptPlayer player(std::move(events));
    player.InjectDue(driver->Clock());
    while (driver->Clock() < maxSeconds) {
        driver->Frame();
        ++result.frames;
        player.InjectDue(driver->Clock());
        const BallView ball = driver->Ball();
        result.outcome = ball.outcome;
        if (modelLine && ball.outcome == Outcome::Playing && line.Update(ball.pos.y)) {
            result.outcome = Outcome::Fail;
            result.lostToRisingLine = true;
        }
        if (result.outcome != Outcome::Playing) break;
    }
    result.seconds = driver->Clock();
    return result;
}

}  // namespace autoplay
