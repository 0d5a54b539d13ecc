#pragma once
// A picture of what a camera sees, taken off-screen: the camera renders once
// into a temporary target of width x height (24-bit depth) and the pixels are
// copied into a new texture that the caller owns. The camera's own target is
// restored. Works headless too: a graphics context is made on demand; without
// any, the texture holds the camera's background colour.

#include "engine/render/texture.h"

namespace eng {

class Camera;

AssetPtr<Texture> SnapshotCamera(Camera& camera, int width, int height);

}  // namespace eng
