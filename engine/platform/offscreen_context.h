#pragma once
// A graphics context without a display: SDL's offscreen video driver (EGL on
// Mesa) gives a GL ES 3 context whose own surface is a tiny pbuffer; pictures
// are drawn into framebuffer objects of the wanted size (OffscreenTarget).
// Used by `--headless --screenshot`, by render tests and by camera snapshots
// in headless runs.

#include <string>

namespace eng {

/// Makes the offscreen context current, creating it on first use (the video
/// subsystem is started with the offscreen driver if it is not running). True
/// at once when a window's context is current. False with a message when the
/// machine has no offscreen GL; that answer is kept for the rest of the run.
bool EnsureOffscreenContext(std::string* error = nullptr);
/// Destroys the offscreen context and its window (and stops the video
/// subsystem if it was started for them); the next Ensure starts afresh.
void ShutdownOffscreenContext();

}  // namespace eng
