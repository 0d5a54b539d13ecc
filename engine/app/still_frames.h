#pragma once
// StillFrames: when a window loop may stop drawing. A paused window (focus lost,
// minimised, hidden) and a game that holds play (a pause or settings window
// over it) show a still picture: frames go on for a moment, so that what was
// just opened is drawn and its fade-in ends, then the loop waits for events
// instead of drawing the same picture again. Every event starts that moment
// again, so a click, a key or the pointer moving over the window is drawn.
// Plain logic on a clock given by the caller, so tests need no window.

namespace eng {

class StillFrames {
public:
    /// How long frames go on once the picture is to stand still, seconds
    /// (longer than the window manager's fade-in of a view).
    static constexpr double kSettleSeconds = 0.5;

    /// Whether to draw a frame now. `now`: a steady clock in seconds; `still`:
    /// the window is paused or the game holds play; `sawEvent`: an event came
    /// in since the last call.
    bool ShouldDraw(double now, bool still, bool sawEvent) {
        if (!still) {
            still_ = false;
            return true;
        }
        if (!still_ || sawEvent) {
            still_ = true;
            since_ = now;
        }
        return now - since_ < kSettleSeconds;
    }

private:
    bool still_ = false;
    double since_ = 0;
};

}  // namespace eng
