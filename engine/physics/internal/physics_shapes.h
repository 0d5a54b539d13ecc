#pragma once
// Internal to engine/physics: the Bullet shape of a collider with its volume and
// mass properties, and the analytic bounds and closest point of a collider (which
// need no Bullet state, so they work on inactive colliders too).

#include <vector>

#include "engine/physics/internal/physics_internal.h"

namespace eng {

class Collider;
class MeshCollider;
class Transform;
struct MeshData;

namespace physics_detail {

ColliderParams ReadColliderParams(const Collider* c);
/// ReadColliderParams(c) == p, without building the record (checked at every sync).
bool ColliderParamsMatch(const Collider* c, const ColliderParams& p);
/// Builds `cr->shape` for the collider at `scale` (its node's lossy scale, positive).
/// `forceConvex`: a triangle mesh on a dynamic body becomes its convex hull.
void BuildColliderShape(ColliderRec* cr, const Vec3& scale, bool forceConvex);
/// The pose of `node` in the unscaled frame of `actorNode` (an ancestor), from local
/// values only; `actorScale` is the actor node's lossy scale.
btTransform RelativePose(const Transform* actorNode, const Transform* node, const Vec3& actorScale);
/// Inertia per unit mass about `com`, diagonal in the actor frame; mass shared by volume.
btVector3 UnitInertia(const std::vector<ColliderRec*>& colliders, const Vec3& com);

Vec3 FreezeLinear(Vec3 v, int constraints);
Vec3 FreezeAngular(Vec3 w, int constraints);

/// The mesh a mesh collider uses: its own data, else the mesh source's.
const MeshData* ColliderMesh(const MeshCollider* m);
Bounds ColliderWorldBounds(const Collider* c);
Vec3 ColliderClosestPoint(const Collider* c, const Vec3& worldPoint);
/// Nearest point of a mesh under node `t` to a world point: of its hull when
/// `solid` (the point itself inside), else of its triangles. False when the mesh
/// has neither a hull nor a valid triangle.
bool MeshClosestPoint(const Transform* t, const MeshData& mesh, bool solid, const Vec3& worldPoint, Vec3& out);

}  // namespace physics_detail
}  // namespace eng
