/*
 * Turns the pointer events of each frame into script lines, and fits a recorded script to a window
 * of another size. RecordFrame has to run after every frame, even one without events, because it
 * moves on the two frame ends that the stamps are taken from. Text() puts the window size noted at
 * Restart into the header, where ReadScriptWindowSize finds it again for ScaleScriptToWindow.
 */
#include "game/replay/input_record.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/platform/files/user_files.h"
#include "engine/platform/screen.h"

namespace game {

bool ReadScriptWindowSize(std::string_view text, eng::Vec2& size) {
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string hash, key;
        float w = 0, h = 0;
        // The hash and the word must stand apart: "# window 540 960" matches, "#window 540 960" is
        // passed over.
        if (!(words >> hash >> key) || hash != "#" || key != "window") continue;
        // The first window line decides. A bad one ends the search with false, and size is left
        // untouched.
        if (!(words >> w >> h) || !(w > 0) || !(h > 0) || w > 100000 || h > 100000) return false;
        size = eng::Vec2(w, h);
        return true;
    }
    return false;
}

void ScaleScriptToWindow(std::vector<ScriptedPointer>& events, eng::Vec2 recorded, eng::Vec2 current) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes,
    // before the divisions below.
    if (!(recorded.x > 0) || !(recorded.y > 0) || !(current.x > 0) || !(current.y > 0)) return;
    if (recorded == current) return;
    // From 540 x 960 to 1080 x 1920 both factors are 2, so a press at 270 600 moves to 540 1200.
    const float sx = current.x / recorded.x;
    const float sy = current.y / recorded.y;
    for (ScriptedPointer& e : events) {
        e.x *= sx;
        e.y *= sy;
    }
}

eng::Vec2 CurrentWindowSize() {
    const float scale = eng::Screen::PixelScale() > 0 ? eng::Screen::PixelScale() : 1.0f;
    return eng::Vec2(static_cast<float>(eng::Screen::Width()) / scale,
                     static_cast<float>(eng::Screen::Height()) / scale);
}

std::string RecordedEventLine(double stamp, const eng::PointerEvent& e) {
    const float scale = eng::Screen::PixelScale() > 0 ? eng::Screen::PixelScale() : 1.0f;
    const float height = static_cast<float>(eng::Screen::Height());
    const float x = e.position.x / scale;
    // Event positions count y from the bottom, script lines from the top. With height 1920, scale
    // 2 and y 720 this gives (1920 - 720) / 2 = 600.
    const float y = (height - e.position.y) / scale;
    char buffer[128];
    // Negative stamps become 0 because the script parser refuses times below 0. Nine significant
    // digits are enough for a float to read back unchanged.
    std::snprintf(buffer, sizeof buffer, "%.6f %s %.9g %.9g", stamp < 0 ? 0.0 : stamp, ScriptActionName(e.action), x,
                  y);
    return buffer;
}

InputRecorder::InputRecorder(double startTime) { Restart(startTime); }

void InputRecorder::Restart(double startTime) {
    origin_ = startTime;
    // Both ends start equal, so the events of the first frame get the stamp 0.
    previousEnd_ = lastEnd_ = startTime;
    window_ = CurrentWindowSize();
    lines_.clear();
}

void InputRecorder::RecordFrame(const std::vector<eng::PointerEvent>& events, double frameEndTime) {
    // The frame that just ran began at lastEnd_; the player injects an event after
    // the first frame ending at or after its stamp, so any stamp in
    // (previousEnd_, lastEnd_] lands in this frame again: take the middle.
    const double stamp = (previousEnd_ + lastEnd_) * 0.5 - origin_;
    for (const eng::PointerEvent& e : events) lines_.push_back(RecordedEventLine(stamp, e));
    // Moved on only after stamping. With ends at 0.500000 and 0.516667 the events above got
    // 0.508333.
    previousEnd_ = lastEnd_;
    lastEnd_ = frameEndTime;
}

std::string InputRecorder::Text() const {
    std::string out = "# corvelle input recording\n";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "# window %.9g %.9g\n", window_.x, window_.y);
    out += buffer;
    for (const std::string& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

bool InputRecorder::Write(const std::string& path, std::string& error) const {
    if (eng::UserFiles::WriteAtomic(path, Text(), error)) return true;
    error = "cannot write the recording " + path + " (" + error + ")";
    return false;
}

}  // namespace game
