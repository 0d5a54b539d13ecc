#pragma once
// The screen rectangle a draw covers, for the frame's render budget: the
// bounding rectangle of its points projected into the viewport, clipped to it,
// in target pixels. A point behind the camera makes the projection unbounded:
// the whole viewport counts. Allocation-free; pure.

#include <cstdint>

#include "engine/math/math.h"

namespace eng {

/// Pixels of the rectangle covered by `count` points under `toClip` (model to
/// GL clip space) in `viewport` (x, y, width, height in target pixels).
int64_t ProjectedRectPixels(const Vec3* points, int count, const Mat4& toClip, const int viewport[4]);

/// The same for the eight corners of local bounds.
int64_t ProjectedBoundsPixels(const Bounds& bounds, const Mat4& toClip, const int viewport[4]);

}  // namespace eng
