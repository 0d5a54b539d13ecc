/*
 * Builds the two gestures, pull and tap, as pointer events counted in frames, and turns an event
 * list into script text timed in seconds, using the clocks recorded during a run.
 */
#include "tools/autoplay/lib/plan.h"

#include <cmath>
#include <cstdio>

#include "game/replay/input_script.h"

namespace autoplay {

// A pull at frame 100 drags at 106 and lets go at 112; the release repeats the dragged position,
// so it keeps the full length.
void AppendPull(std::vector<TimedPointer>& events, int frame, float pixels) {
    events.push_back({frame, eng::PointerAction::Down, kFingerX, kFingerY});
    events.push_back({frame + kDragFrames, eng::PointerAction::Move, kFingerX, kFingerY + pixels});
    events.push_back({frame + kReleaseFrames, eng::PointerAction::Up, kFingerX, kFingerY + pixels});
}

void AppendTap(std::vector<TimedPointer>& events, int frame) {
    events.push_back({frame, eng::PointerAction::Down, kFingerX, kFingerY});
    events.push_back({frame + 1, eng::PointerAction::Up, kFingerX, kFingerY});
}

std::string ScriptText(const std::vector<TimedPointer>& events, const std::vector<double>& clocks,
                       const std::string& header) {
    std::string out = header;
    char line[96];
    for (const TimedPointer& e : events) {
        double t = 0;
        // With a clock of 0.1667 the event is written at 0.165; frame 0 has no earlier clock to
        // stay behind and keeps 0.
        if (e.frame > 0 && e.frame < static_cast<int>(clocks.size())) {
            // A millisecond before the frame's clock, rounded down: after the previous
            // frame's clock (16 ms earlier) and not after this one, however it rounds.
            t = std::floor((clocks[e.frame] - 0.001) * 1000) / 1000;
        }
        std::snprintf(line, sizeof line, "%.3f %s %g %g\n", t, game::ScriptActionName(e.action), e.x, e.y);
        out += line;
    }
    return out;
}

}  // namespace autoplay
