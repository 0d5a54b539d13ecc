#pragma once
// Plain triangle-mesh data shared by the renderer, the physics mesh colliders and
// the mesh-splitting kit. Optional channels are empty or have one entry per vertex.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace eng {

struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    /// Triangles, counter-clockwise seen from outside (right-handed, +y up, camera looking along +z).
    std::vector<uint32_t> indices;
    Bounds bounds;

    void RecalculateBounds() {
        if (vertices.empty()) {
            bounds = {};
            return;
        }
        Vec3 mn = vertices[0], mx = vertices[0];
        for (const Vec3& v : vertices) {
            mn = glm::min(mn, v);
            mx = glm::max(mx, v);
        }
        bounds = Bounds::FromMinMax(mn, mx);
    }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
};

}  // namespace eng
