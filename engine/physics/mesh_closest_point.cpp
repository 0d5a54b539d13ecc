// Closest points of mesh colliders. A triangle mesh is a surface (as in the
// physics world, where nothing inside a static mesh is pushed out), so a point
// gets the nearest point of its triangles. A convex mesh, or any mesh on a
// dynamic body (which collides as its hull), is a solid: a point inside the
// hull is its own closest point, one outside gets the nearest point of the hull.

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "engine/math/mesh_data.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_shapes.h"

namespace eng {
namespace physics_detail {
namespace {

/// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = va + vb + vc;
    if (denom == 0) return a;  // degenerate: all three corners in one point
    return a + ab * (vb / denom) + ac * (vc / denom);
}

/// Nearest point of the mesh's triangles in world space; false without a valid triangle.
bool ClosestOnSurface(const Transform* t, const MeshData& mesh, const Vec3& p, Vec3& out) {
    const Mat4& m = t->LocalToWorld();
    const size_t n = mesh.vertices.size();
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t i0 = mesh.indices[i], i1 = mesh.indices[i + 1], i2 = mesh.indices[i + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        Vec3 a(m * Vec4(mesh.vertices[i0], 1)), b(m * Vec4(mesh.vertices[i1], 1)), c(m * Vec4(mesh.vertices[i2], 1));
        Vec3 q = ClosestOnTriangle(p, a, b, c);
        Vec3 d = q - p;
        float d2 = glm::dot(d, d);
        if (d2 < best) {
            best = d2;
            out = q;
        }
    }
    return std::isfinite(best);
}

/// Closest point of the mesh's convex hull, built as the physics world builds it
/// (vertices scaled by the node's lossy scale, placed by its position and rotation).
bool ClosestOnHull(const Transform* t, const MeshData& mesh, const Vec3& p, Vec3& out) {
    const Vec3 scale = glm::abs(t->LossyScale());
    btConvexHullShape hull;
    for (const Vec3& v : mesh.vertices) hull.addPoint(ToBt(v * scale), false);
    hull.recalcLocalAabb();
    hull.setMargin(0);
    const btTransform pose(ToBt(t->Rotation()), ToBt(t->Position()));
    btGjkEpaSolver2::sResults result;
    const btScalar distance = btGjkEpaSolver2::SignedDistance(ToBt(p), 0, &hull, pose, result);
    if (!std::isfinite(distance) || distance >= SIMD_INFINITY) return false;  // flat or degenerate hull
    out = distance <= 0 ? p : FromBt(result.witnesses[0]);
    return true;
}

}  // namespace

bool MeshClosestPoint(const Transform* t, const MeshData& mesh, bool solid, const Vec3& p, Vec3& out) {
    if (solid && ClosestOnHull(t, mesh, p, out)) return true;
    return ClosestOnSurface(t, mesh, p, out);
}

}  // namespace physics_detail
}  // namespace eng
