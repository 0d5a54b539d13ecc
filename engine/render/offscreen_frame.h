#pragma once
// Whole frames drawn without a window: every camera of a World, then the
// overlays, into an offscreen target, read back as a picture. Used for
// screenshots of headless runs and by render tests.

#include <string>

#include "engine/render/bitmap.h"

namespace eng {

class World;

/// Renders the World's current state once into an offscreen target of width x
/// height and returns the picture; an empty image (message in `error`) when
/// there is no GL. The Screen takes this size. `samples`: -1 follows the
/// quality level.
Bitmap RenderWorldOffscreen(World& world, int width, int height, std::string* error = nullptr, int samples = -1);

/// MSAA samples of the current quality level (4 above level 2, else none).
int QualitySamples();

}  // namespace eng
