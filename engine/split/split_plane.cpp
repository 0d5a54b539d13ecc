/*
 * Normalises cutting planes in world space, then re-expresses them in a node's space.
 */
#include "engine/split/split_plane.h"

#include "engine/core/transform.h"

namespace eng {

SplitPlane SplitPlane::FromPointNormal(const Vec3& point, const Vec3& normal) {
    SplitPlane plane;
    plane.normal = glm::normalize(normal);
    // Solves dot(normal, point) + distance = 0: up through y = 3 gives -3.
    plane.distance = -glm::dot(plane.normal, point);
    return plane;
}

LocalPlane ToLocalPlane(const SplitPlane& worldPlane, const Transform& node) {
    LocalPlane local;
    local.point = node.InverseTransformPoint(worldPlane.PointOnPlane());
    // Multiply, not divide: dot(n, s * x) equals dot(n * s, x).
    local.normal = glm::normalize(node.InverseTransformDirection(worldPlane.normal) * node.LocalScale());
    return local;
}

}  // namespace eng
