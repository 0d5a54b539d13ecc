#pragma once
// A plan: the pointer events of one attempt, each tied to the frame it is
// queued after, and its text as an input script (`corvelle --input`).

#include <string>
#include <vector>

#include "engine/input/input.h"

namespace autoplay {

/// Where the finger works, in the default window's pixels: the middle of the lower half.
constexpr float kFingerX = 270;
constexpr float kFingerY = 600;

struct TimedPointer {
    int frame = 0;  ///< queued after this many frames (0: before the first)
    eng::PointerAction action = eng::PointerAction::Down;
    float x = kFingerX;
    float y = kFingerY;
};

/// Frames of the pull gesture: press, drag after kDragFrames, release after kReleaseFrames.
constexpr int kDragFrames = 6;
constexpr int kReleaseFrames = 12;

/// Appends a pull: a press at `frame`, a drag down by `pixels`, the release.
void AppendPull(std::vector<TimedPointer>& events, int frame, float pixels);
/// Appends a tap (press at `frame`, release a frame later): pins the ball in flight.
void AppendTap(std::vector<TimedPointer>& events, int frame);

/// The input script of `events`. `clocks[f]` is the game time after f frames, as the
/// run that found the plan saw it; each event is timed just before the clock of its
/// frame, so that the script player queues it after exactly that frame.
std::string ScriptText(const std::vector<TimedPointer>& events, const std::vector<double>& clocks,
                       const std::string& header);

}  // namespace autoplay
