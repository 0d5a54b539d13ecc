#pragma once
// Scripted pointer input and the ball's trace, for tests and level designers
// (`--input FILE`, `--trace`).
//
// An input script is a text file of timed pointer events, one per line:
//     0.50 down 270 700
//     0.70 move 270 900
//     0.80 up 270 900
// a time in seconds of game time (>= 0), the action (down, move, up) and a
// position in window pixels (origin top-left), or a tap on a UI node:
//     12.00 tap GameUI/GameOver/Success
// a press at the screen centre of the node, released on the next frame. The
// path's first segment names an open view by its class (whatever its node is
// called), the rest is the path inside it. A missing or inactive node is reported
// on standard error when the tap is due, and nothing is pressed. Blank lines and lines starting
// with '#' are ignored. Events are applied in time order (lines with equal times
// in file order) at the start of the first frame that begins at or after their
// time, in headless and windowed runs alike.
//
// The trace prints one line per fixed step to standard output, as the step
// begins (after the components' FixedUpdate, before the physics step), so a
// launch shows with its launch speed:
//     trace 12 t 0.240 pos 0.000 2.000 -6.000 vel 0.000 0.000 0.000 state Starting fixed 1 buff 0
// (step number, game time, the ball's world position and velocity or "-" without
// a ball, the stage's game state, whether the ball is pinned, its fever state),
// and at the end of the run a last line "state Starting|Success|Fail".

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

struct GameOptions;

struct ScriptedPointer {
    float time = 0;  ///< seconds of game time
    eng::PointerAction action = eng::PointerAction::Move;
    float x = 0, y = 0;   ///< window pixels, origin top-left
    int line = 0;         ///< line of the script, from 1
    std::string tapPath;  ///< a tap line's PATH ("" for pointer lines)
};

/// Where a tap on `path` ("ViewClass/inside/path") presses: the screen centre of
/// the node, in screen pixels (bottom-left origin). False with the reason in
/// `error` when no open view has that class, or the node is missing or inactive.
bool ResolveTapTarget(std::string_view path, eng::Vec2& screen, std::string& error);

/// A pointer action's word in a script line ("down", "move", "up").
const char* ScriptActionName(eng::PointerAction action);

/// Parses a script into events sorted by time. False, with "line N: ..." in
/// `error`, on the first malformed line.
bool ParseInputScript(std::string_view text, std::vector<ScriptedPointer>& events, std::string& error);

/// Feeds a parsed script to the input system as game time passes.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptedPointer> events) : events_(std::move(events)) {}
    /// Injects every event due by `gameTime` (seconds) that was not injected yet.
    /// Returns how many were injected.
    int InjectDue(double gameTime);
    bool Done() const { return next_ >= events_.size(); }

private:
    void Tap(const ScriptedPointer& e);
    std::vector<ScriptedPointer> events_;
    size_t next_ = 0;
    bool releasePending_ = false;  // a tap's release, due on the next call
    eng::Vec2 releaseAt_{0};
};

/// The trace line of the current state (without a trailing newline).
std::string BallTraceLine(int64_t step, double time);
/// "state Starting" / "state Success" / "state Fail" for the live stage ("Starting" without one).
std::string FinalStateLine();

/// Prints BallTraceLine after every physics step.
class BallTracer : public eng::WorldSystem {
public:
    /// Before the physics step (order -100).
    int Order() const override { return -200; }
    void FixedStep(float dt) override;

private:
    int64_t step_ = 0;
};

/// The app's side of --input and --trace: reads the script (false with a message
/// in `error` when it cannot be read or parsed) and installs the tracer.
bool StartPlayTools(eng::World& world, const GameOptions& options, std::string& error);
/// Once per frame after the frame ran: injects the script's due events.
void PlayToolsAfterFrame(eng::World& world);
/// At the end of the run: the trace's last line.
void FinishPlayTools(eng::World& world);

}  // namespace game
