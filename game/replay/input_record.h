#pragma once
// Recording the player's pointer input in the input-script format (`--record
// FILE`), and fitting a recorded script to another window.
//
// A recording is an input script (see input_script.h) whose first lines say
// what it is and the window it was made in:
//     # corvelle input recording
//     # window 540 960
//     0.508333 down 270 600
// The window line is a comment to every script reader; ReadScriptWindowSize
// finds it, and a replay in a window of another size scales the positions to
// it (x by the width ratio, y by the height ratio).
//
// Each event is stamped midway between the end of the frame before the one that
// applied it and the end of that frame, so that the script player (which
// injects an event after the first frame that ends at or after its time)
// applies it in the same frame again, whatever the rounding of the printed time.
// With the same seed and the same frame times (headless runs, 1/60 s each) a
// replay therefore repeats the run exactly.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/replay/input_script.h"

namespace game {

/// The "# window W H" line of a script; false when it has none (or a bad one).
bool ReadScriptWindowSize(std::string_view text, eng::Vec2& size);

/// Scales the events' positions from a window of `recorded` size to one of
/// `current` size; nothing when either size is not positive.
void ScaleScriptToWindow(std::vector<ScriptedPointer>& events, eng::Vec2 recorded, eng::Vec2 current);

/// The window size scripts are written in: the screen in window pixels.
eng::Vec2 CurrentWindowSize();

/// One event as a script line ("0.180000 down 270 600", no newline) at
/// `stamp` seconds, its position in window pixels.
std::string RecordedEventLine(double stamp, const eng::PointerEvent& event);

class InputRecorder {
public:
    /// Starts at game time `startTime` (the events of the first frame are
    /// stamped with it).
    explicit InputRecorder(double startTime = 0);

    /// After each frame: the pointer events the frame applied, stamped as above.
    /// `frameEndTime` is the game clock after the frame.
    void RecordFrame(const std::vector<eng::PointerEvent>& events, double frameEndTime);
    /// Drops what was recorded and starts again at `startTime`; later stamps are
    /// relative to it (an attempt's own recording starts at 0).
    void Restart(double startTime);

    /// The recording: the header lines, then one line per event.
    std::string Text() const;
    /// Writes Text() to `path` through a temporary file, so a run killed while
    /// writing leaves the previous recording whole. False with the reason.
    bool Write(const std::string& path, std::string& error) const;
    size_t EventCount() const { return lines_.size(); }

private:
    double origin_ = 0;       // game time that reads 0 in the recording
    double previousEnd_ = 0;  // end of the frame before the last one
    double lastEnd_ = 0;      // end of the last frame
    eng::Vec2 window_{0};
    std::vector<std::string> lines_;
};

}  // namespace game
