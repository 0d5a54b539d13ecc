#pragma once
// PlayPause: holds play still while a window over it (the pause overlay, the
// settings panel) is open. The first hold stops game time (time scale 0),
// pauses the background music and drops a pull the player still holds, so it
// never launches on resume; the last release brings the time scale back to what
// it was and the music with it (when the music switch is on). Holds nest: two
// windows open hold once. The pull is the ball's: it registers how to drop one
// (OnHold) when it is created. Each World holds its own play. Main thread only.

#include <functional>

namespace eng {
class Object;
}  // namespace eng

namespace game {

class PlayPause {
public:
    static void Hold();
    /// Ignored when nothing is held.
    static void Release();
    static bool IsHeld();
    /// Runs `drop` at every first hold, after game time stops, for as long as `owner`
    /// lives (the ball made last registers dropping its pull). Null unregisters.
    static void OnHold(eng::Object* owner, std::function<void()> drop);

    /// Forgets every hold without touching the clock or the music (tests, a new run).
    static void ResetClassState();
};

/// One view's hold on play: Take holds once however often it is called, Drop
/// releases what was taken (a view drops it when it is destroyed).
class PlayHold {
public:
    void Take() {
        if (held_) return;
        held_ = true;
        PlayPause::Hold();
    }
    void Drop() {
        if (!held_) return;
        held_ = false;
        PlayPause::Release();
    }

private:
    bool held_ = false;
};

}  // namespace game
