#pragma once
// Process-wide input switches that the input layer honours. Main thread only.

namespace eng {

struct InputSettings {
    /// When false only one touch is ever reported: while a finger (or the mouse
    /// button) is down, further fingers produce no input events.
    static inline bool multiTouchEnabled = true;
};

}  // namespace eng
