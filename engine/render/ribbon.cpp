/*
 * Builds the strip by widening each point sideways, at right angles to both the path and the
 * direction to the camera, and joining each pair of vertices to the previous pair with two
 * triangles. The result depends on the camera position, so it must be rebuilt when the camera
 * moves.
 */
#include "engine/render/ribbon.h"

namespace eng::render {

void BuildRibbon(const std::vector<RibbonPoint>& points, const Vec3& cameraPosition, bool loop, MeshData& out) {
    out.vertices.clear();
    out.normals.clear();
    out.uvs.clear();
    out.colors.clear();
    out.tangents.clear();
    out.indices.clear();
    const size_t n = points.size();
    if (n < 2) {
        out.bounds = {};
        return;
    }
    // A loop emits its first point again to close the strip: 4 points give 5 pairs, so 10 vertices
    // and 8 triangles.
    const size_t count = loop ? n + 1 : n;
    Vec3 lastSide(0, 1, 0);
    for (size_t k = 0; k < count; ++k) {
        const size_t i = k % n;
        const RibbonPoint& p = points[i];
        Vec3 prev, next;
        if (loop) {
            prev = points[(i + n - 1) % n].position;
            next = points[(i + 1) % n].position;
        } else {
            // An end point stands in for its missing neighbour, so its direction comes from its
            // single segment; inner points use the line between both neighbours.
            prev = points[i > 0 ? i - 1 : 0].position;
            next = points[i + 1 < n ? i + 1 : n - 1].position;
        }
        Vec3 tangent = next - prev;
        Vec3 toCamera = cameraPosition - p.position;
        // tangent x toCamera makes each triangle face the camera.
        Vec3 side = glm::cross(tangent, toCamera);
        float len = glm::length(side);
        // The cross product vanishes when the neighbours coincide or the path points straight at
        // the camera. The previous side is reused then, or +Y at the first point, which avoids a
        // division by zero.
        side = len > 1e-9f ? side / len : lastSide;
        lastSide = side;
        Vec3 half = side * (p.width * 0.5f);
        Vec3 normal = glm::length(toCamera) > 1e-9f ? glm::normalize(toCamera) : Vec3(0, 0, -1);
        float u = (loop && k == n) ? p.u + glm::length(points[0].position - points[n - 1].position) : p.u;
        out.vertices.push_back(p.position - half);
        out.vertices.push_back(p.position + half);
        out.normals.push_back(normal);
        out.normals.push_back(normal);
        out.uvs.emplace_back(u, 0.0f);
        out.uvs.emplace_back(u, 1.0f);
        out.colors.push_back(p.color);
        out.colors.push_back(p.color);
        if (k > 0) {
            // For k = 1 the vertices are 0 to 3 and the triangles 0, 1, 3 and 0, 3, 2.
            uint32_t a = static_cast<uint32_t>(2 * (k - 1)), b = a + 1, c = a + 2, d = a + 3;
            out.indices.insert(out.indices.end(), {a, b, d, a, d, c});
        }
    }
    out.RecalculateBounds();
}

}  // namespace eng::render
