#pragma once
// --screenshot: the picture of the run's last frame as a PNG file.

#include <string>

#include "engine/app/app_options.h"
#include "engine/render/bitmap.h"

namespace eng {

class World;

/// Writes `file` from `finalFrame` (the windowed loop's last frame) or, when
/// that is empty, from the World drawn offscreen at the --window size. False
/// with the reason in `error` when there is no GL or the file cannot be written.
bool WriteScreenshot(World& world, const AppOptions& options, const std::string& file, Bitmap finalFrame,
                     std::string& error);

}  // namespace eng
