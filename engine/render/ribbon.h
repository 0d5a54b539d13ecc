#pragma once
// Internal to engine/render: camera-facing strips for line and trail renderers.

#include <vector>

#include "engine/math/mesh_data.h"

namespace eng::render {

struct RibbonPoint {
    Vec3 position;
    float width;
    Color color;
    float u;  // texture coordinate along the strip
};

/// Rebuilds `out` as a strip through `points` that faces `cameraPosition`,
/// two vertices per point (v = 0 and v = 1 across the width). Reuses the
/// storage of `out`. Fewer than two points give an empty mesh.
void BuildRibbon(const std::vector<RibbonPoint>& points, const Vec3& cameraPosition, bool loop, MeshData& out);

}  // namespace eng::render
