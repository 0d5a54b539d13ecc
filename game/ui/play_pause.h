#pragma once
// PlayPause: holds play still while a window over it (the pause overlay, the
// settings panel) is open. The first hold stops game time (time scale 0),
// pauses the background music and drops a pull the player still holds, so it
// never launches on resume; the last release brings the time scale back to what
// it was and the music with it (when the music switch is on). Holds nest: two
// windows open hold once. Main thread only.

namespace game {

class PlayPause {
public:
    static void Hold();
    /// Ignored when nothing is held.
    static void Release();
    static bool IsHeld() { return holds_ > 0; }

    /// Forgets every hold without touching the clock or the music (tests, a new run).
    static void ResetClassState();

private:
    static inline int holds_ = 0;
    static inline float resumeScale_ = 1;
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
