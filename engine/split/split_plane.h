#pragma once
// Cutting planes: world planes as the game makes them, and the local form
// (a point and a normal in a hull's own space) that hulls are split by.

#include "engine/math/math.h"

namespace eng {

class Transform;

/// A world-space plane: the points p with dot(normal, p) + distance = 0.
struct SplitPlane {
    Vec3 normal{0, 1, 0};  // unit
    float distance = 0;

    /// Plane through `point` facing `normal` (any length but zero; normalised).
    static SplitPlane FromPointNormal(const Vec3& point, const Vec3& normal);
    /// The plane's point nearest the origin, normal * -distance.
    Vec3 PointOnPlane() const { return normal * -distance; }
    /// Positive on the side the normal points to.
    float SignedDistance(const Vec3& p) const { return glm::dot(normal, p) + distance; }
};

/// A plane in a hull's local space. The positive piece of a split lies on the
/// side `normal` points to.
struct LocalPlane {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
};

/// Converts a world plane into the local space of `node`: the point
/// PointOnPlane() goes through the inverse placement as a point; the normal is
/// turned back by the world rotation, multiplied by the node's local scale
/// component-wise and normalised. This is exact for objects whose only scale is
/// their own (the case of level objects, which stand without a scaled parent).
LocalPlane ToLocalPlane(const SplitPlane& worldPlane, const Transform& node);

}  // namespace eng
