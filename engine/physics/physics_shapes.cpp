// Collider shapes for Bullet, their volumes and inertia, and the analytic bounds and
// closest points of colliders.

#include "engine/physics/internal/physics_shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace physics_detail {
namespace {

// Turns colliders into Bullet shapes and answers bounds and closest-point questions without
// Bullet. BuildColliderShape sanitises and scales the parameters, makes the shape with a volume
// and centre, and records what it was built from, so that ColliderParamsMatch can tell later
// whether the shape is out of date. RelativePose and UnitInertia then serve to place shapes on a
// body and spread its mass by volume. The analytic half reads the live collider and Transform
// instead, so it does not depend on a shape having been built.
constexpr float kMinExtent = 1e-3f;  // smaller shapes are widened to this (Bullet's margins need room)

// Keeps NaN and infinity out of the shapes, where they would spread into bounds and solver.
float Finite(float v, const Collider* c, const char* what) {
    if (std::isfinite(v)) return v;
    Log::Warning(std::string("collider on '") + c->GetSceneObject()->Name() + "': " + what +
                 " is not a finite number; 0 used");
    return 0;
}

Vec3 Finite(const Vec3& v, const Collider* c, const char* what) {
    return Vec3(Finite(v.x, c, what), Finite(v.y, c, what), Finite(v.z, c, what));
}

float MaxComponent(const Vec3& v) { return std::max({v.x, v.y, v.z}); }

/// Radius scale and height scale of a capsule along `axis`.
void CapsuleScales(const Vec3& s, int axis, float& radiusScale, float& heightScale) {
    heightScale = s[axis];
    radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
}

// A direction outside 0..2 falls back to 1, the Y axis.
int CapsuleAxis(const CapsuleCollider* c) { return c->direction < 0 || c->direction > 2 ? 1 : c->direction; }

// One source for the whole process, asked when a collider carries no vertices of its own.
MeshCollider::MeshSource gMeshSource = nullptr;

/// Vertex bounds of a mesh in its local space; false when it has no vertices.
bool MeshBounds(const MeshData& mesh, Vec3& mn, Vec3& mx) {
    if (mesh.vertices.empty()) return false;
    // Starting from a real vertex keeps the origin out of the bounds.
    mn = mx = mesh.vertices[0];
    for (const Vec3& v : mesh.vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    return true;
}

}  // namespace

// The collider's own vertices take precedence over the mesh source. The result may be null, and
// the data is borrowed, not owned.
const MeshData* ColliderMesh(const MeshCollider* m) {
    if (!m->meshData.vertices.empty()) return &m->meshData;
    if (gMeshSource) return gMeshSource(m->GetSceneObject());
    return nullptr;
}

// A snapshot of what the shape depends on, with the raw values, before any clamping.
ColliderParams ReadColliderParams(const Collider* c) {
    ColliderParams p;
    p.center = c->center;
    switch (c->ShapeType()) {
        case ColliderShape::Box: p.a = static_cast<const BoxCollider*>(c)->size; break;
        case ColliderShape::Sphere: p.a = Vec3(static_cast<const SphereCollider*>(c)->radius, 0, 0); break;
        case ColliderShape::Capsule: {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            p.a = Vec3(cap->radius, cap->height, static_cast<float>(cap->direction));
            break;
        }
        case ColliderShape::Mesh: {
            auto* m = static_cast<const MeshCollider*>(c);
            const MeshData* mesh = ColliderMesh(m);
            // The mesh is identified by the address of its vertices and its counts, not by
            // contents. 4 vertices and 6 indices give meshSize 4 * 7919 + 6 = 31682.
            p.meshKey = mesh ? mesh->vertices.data() : nullptr;
            p.meshSize = mesh ? mesh->vertices.size() * 7919 + mesh->indices.size() : 0;
            p.convex = m->convex;
            break;
        }
    }
    return p;
}

// Gives the answer of a full comparison without building a ColliderParams for the simple shapes.
// The fields a shape does not use are tested as well, so a new field must be added here too.
bool ColliderParamsMatch(const Collider* c, const ColliderParams& p) {
    if (!(c->center == p.center)) return false;
    switch (c->ShapeType()) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider*>(c)->size == p.a && !p.meshKey && p.meshSize == 0 && !p.convex;
        case ColliderShape::Sphere:
            return static_cast<const SphereCollider*>(c)->radius == p.a.x && p.a.y == 0 && p.a.z == 0 && !p.meshKey &&
                   p.meshSize == 0 && !p.convex;
        case ColliderShape::Capsule: {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            return cap->radius == p.a.x && cap->height == p.a.y && static_cast<float>(cap->direction) == p.a.z &&
                   !p.meshKey && p.meshSize == 0 && !p.convex;
        }
        case ColliderShape::Mesh: break;
    }
    return ReadColliderParams(c) == p;
}

// scale is expected without negative components: abs is applied to the collider's sizes, not to
// it. The previous shape is destroyed, so a body or compound holding it must be given the new one.
void BuildColliderShape(ColliderRec* cr, const Vec3& scale, bool forceConvex) {
    const Collider* c = cr->collider;
    // The shape goes before the triangles, because a triangle shape points into them.
    cr->shape.reset();
    cr->triangles.reset();
    cr->volume = 0;
    cr->offset.setIdentity();
    cr->offsetVolumeCenter = Vec3(0);
    const Vec3 center = Finite(c->center, c, "center") * scale;
    switch (c->ShapeType()) {
        case ColliderShape::Box: {
            Vec3 half = glm::abs(Finite(static_cast<const BoxCollider*>(c)->size, c, "size")) * 0.5f * scale;
            // Applied to half extents, so the thinnest box is twice kMinExtent thick.
            half = glm::max(half, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin follows the thinnest side: half extent 0.05 gives 0.01, while 0.5 would
            // give 0.1 and is capped at 0.04. A fixed margin would exceed a thin box.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            cr->shape = std::move(box);
            cr->volume = 8 * half.x * half.y * half.z;
            cr->offset.setOrigin(ToBt(center));
            cr->offsetVolumeCenter = center;
            break;
        }
        case ColliderShape::Sphere: {
            // A sphere cannot be stretched, so the largest scale component is used.
            float r =
                std::abs(Finite(static_cast<const SphereCollider*>(c)->radius, c, "radius")) * MaxComponent(scale);
            r = std::max(r, kMinExtent);
            cr->shape = std::make_unique<btSphereShape>(r);
            cr->volume = 4.0f / 3.0f * kPi * r * r * r;
            cr->offset.setOrigin(ToBt(center));
            cr->offsetVolumeCenter = center;
            break;
        }
        case ColliderShape::Capsule: {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            int axis = CapsuleAxis(cap);
            float rs, hs;
            CapsuleScales(scale, axis, rs, hs);
            float r = std::max(std::abs(Finite(cap->radius, c, "radius")) * rs, kMinExtent);
            float h = std::abs(Finite(cap->height, c, "height")) * hs;
            // Bullet wants the height without the caps. Radius 0.5 and height 2 leave 1; height
            // 0.8 would leave -0.2, becomes 0 and gives a ball.
            float cylinder = std::max(0.0f, h - 2 * r);
            if (axis == 0) cr->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2) cr->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else cr->shape = std::make_unique<btCapsuleShape>(r, cylinder);
            // Cylinder plus the two caps, which together make one full sphere.
            cr->volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
            cr->offset.setOrigin(ToBt(center));
            cr->offsetVolumeCenter = center;
            break;
        }
        case ColliderShape::Mesh: {
            auto* m = static_cast<const MeshCollider*>(c);
            const MeshData* mesh = ColliderMesh(m);
            Vec3 mn, mx;
            if (!mesh || !MeshBounds(*mesh, mn, mx)) {
                Log::Warning("mesh collider on '" + c->GetSceneObject()->Name() +
                             "' has no mesh; it collides with nothing");
                // The shape stays null and the volume 0. The parameters are still recorded below,
                // so the failed build counts as up to date.
                break;
            }
            // Once per run: pieces cloned from one block would repeat it by the dozen.
            static bool warnedConcave = false;
            if (forceConvex && !warnedConcave) {
                warnedConcave = true;
                Log::Warning(
                    "mesh collider on '" + c->GetSceneObject()->Name() +
                    "' is not convex but its body is dynamic; its convex hull is used (further cases not reported)");
            }
            if (m->convex || forceConvex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // The scale goes into the points themselves. false puts off the bounds update,
                // which is done once after the loop.
                for (const Vec3& v : mesh->vertices) hull->addPoint(ToBt(v * scale), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->setMargin(0.01f);
                cr->shape = std::move(hull);
            } else {
                auto tris = std::make_unique<btTriangleMesh>(true, false);
                const size_t n = mesh->vertices.size();
                size_t bad = 0;
                // An incomplete triangle at the end of the indices is left out.
                for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                    uint32_t i0 = mesh->indices[i], i1 = mesh->indices[i + 1], i2 = mesh->indices[i + 2];
                    if (i0 >= n || i1 >= n || i2 >= n) {
                        ++bad;
                        continue;
                    }
                    // false: vertices are added without a search for duplicates.
                    tris->addTriangle(ToBt(mesh->vertices[i0] * scale), ToBt(mesh->vertices[i1] * scale),
                                      ToBt(mesh->vertices[i2] * scale), false);
                }
                if (bad) {
                    Log::Warning("mesh collider on '" + c->GetSceneObject()->Name() + "': " + std::to_string(bad) +
                                 " triangles with indices out of range skipped");
                }
                if (tris->getNumTriangles() == 0) {
                    Log::Warning("mesh collider on '" + c->GetSceneObject()->Name() + "' has no triangles");
                    break;
                }
                cr->shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
                // Bullet's shape keeps a bare pointer to the triangle mesh, so the record has to
                // own it for as long as the shape lives. Moving the unique_ptr does not change the
                // address.
                cr->triangles = std::move(tris);
            }
            // The bounding box stands in for the true volume. The minimum keeps a flat mesh from
            // weighing nothing: a 10 by 10 plane counts as 10 * 0.001 * 10 = 0.1.
            Vec3 size = glm::max((mx - mn) * scale, Vec3(kMinExtent));
            cr->volume = size.x * size.y * size.z;
            cr->offsetVolumeCenter = (mn + mx) * 0.5f * scale;
            break;
        }
    }
    cr->params = ReadColliderParams(c);
    cr->builtScale = scale;
    cr->builtConvexFallback = forceConvex;
    cr->shapeDirty = false;
}

// Pose of node within the actor, without scale. The actor's own scale is not part of the walked
// chain and comes in through actorScale.
btTransform RelativePose(const Transform* actorNode, const Transform* node, const Vec3& actorScale) {
    if (node == actorNode) return btTransform::getIdentity();
    // Compose local placements from the actor node down to `node`.
    Mat4 m(1);
    Quat q(1, 0, 0, 0);
    for (const Transform* t = node; t && t != actorNode; t = t->Parent()) {
        Mat4 local = glm::translate(Mat4(1), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                     glm::scale(Mat4(1), t->LocalScale());
        // The walk goes upwards, so each parent multiplies from the left.
        m = local * m;
        // Rotation is gathered apart from the matrix, because scales along the chain would leave
        // the matrix part no pure rotation.
        q = t->LocalRotation() * q;
    }
    // A child at local (1,0,0) under an actor of scale 2 lands at (2,0,0).
    Vec3 origin = Vec3(m[3]) * actorScale;
    return btTransform(ToBt(glm::normalize(q)), ToBt(origin));
}

// Inertia about com for a body of mass 1, each shape weighing its share of the total volume.
// Colliders without a shape are skipped.
btVector3 UnitInertia(const std::vector<ColliderRec*>& colliders, const Vec3& com) {
    float total = 0;
    int count = 0;
    for (const ColliderRec* cr : colliders) {
        if (!cr->shape) continue;
        total += cr->volume;
        ++count;
    }
    if (count == 0) return btVector3(0.1f, 0.1f, 0.1f);  // a unit-diameter ball's
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const ColliderRec* cr : colliders) {
        if (!cr->shape) continue;
        // Shares add up to 1. If no shape has volume, they all weigh the same.
        float w = total > 0 ? cr->volume / total : 1.0f / count;
        btVector3 li;
        // Bullet's triangle mesh shape offers no inertia of its own, so other shapes are treated
        // as a solid box of their bounds.
        if (cr->shape->isConvex()) {
            cr->shape->calculateLocalInertia(w, li);
        } else {
            btVector3 mn, mx;
            cr->shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = mx - mn;
            li =
                btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(), e.x() * e.x() + e.y() * e.y()) *
                (w / 12.0f);
        }
        const btMatrix3x3& r = cr->local.getBasis();
        btMatrix3x3 diag(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
        // Turns the shape's inertia from its own axes to the body's.
        btMatrix3x3 rotated = r * diag * r.transpose();
        btVector3 d = ToBt(cr->volumeCenter - com);
        float dd = d.dot(d);
        // Parallel axis theorem. With d = (2,0,0) the term is diag(0,4,4); at w = 0.5 it adds 2
        // about y and z and nothing about x.
        btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                          -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
        for (int i = 0; i < 3; ++i) sum[i] += rotated[i] + shift[i] * w;
    }
    // Bullet takes principal moments; the off-diagonal terms of an asymmetric
    // compound are dropped.
    const float floor = 1e-6f;
    // Bullet reads an inertia of 0 as infinite, which would lock that axis; the floor prevents it.
    return btVector3(std::max(sum[0][0], floor), std::max(sum[1][1], floor), std::max(sum[2][2], floor));
}

// Each bit clears one component, and the others pass unchanged.
Vec3 FreezeLinear(Vec3 v, int c) {
    if (c & kFreezePositionX) v.x = 0;
    if (c & kFreezePositionY) v.y = 0;
    if (c & kFreezePositionZ) v.z = 0;
    return v;
}

Vec3 FreezeAngular(Vec3 w, int c) {
    if (c & kFreezeRotationX) w.x = 0;
    if (c & kFreezeRotationY) w.y = 0;
    if (c & kFreezeRotationZ) w.z = 0;
    return w;
}

// ---- analytic geometry ----------------------------------------------------------

namespace {

// All eight corners are transformed because under rotation any of them can be the outermost. A
// square of half width 0.5 turned by 45 degrees reaches about 0.707.
Bounds BoxBounds(const Transform* t, const Vec3& mn, const Vec3& mx) {
    const Mat4& m = t->LocalToWorld();
    Bounds b{};
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        Vec3 w = Vec3(m * Vec4(corner, 1));
        // The bounds start at the first corner; growing the default ones would pull in their own
        // centre.
        if (first) {
            b = Bounds{w, Vec3(0)};
            first = false;
        } else {
            b.Encapsulate(w);
        }
    }
    return b;
}

/// World segment and radius of a capsule.
void CapsuleWorld(const CapsuleCollider* c, Vec3& p0, Vec3& p1, float& radius) {
    const Transform* t = c->GetTransform();
    int axis = CapsuleAxis(c);
    Vec3 s = glm::abs(t->LossyScale());
    float rs, hs;
    CapsuleScales(s, axis, rs, hs);
    radius = std::abs(c->radius) * rs;
    // Half the height less one cap: radius 0.5 and height 2 give 0.5. A capsule shorter than its
    // diameter collapses to a point, so p0 equals p1.
    float halfSegment = std::max(0.0f, std::abs(c->height) * hs * 0.5f - radius);
    Vec3 centre = t->TransformPoint(c->center);
    Vec3 dir(0);
    dir[axis] = 1;
    // Just the rotation, so dir keeps unit length; the scale is already in halfSegment and radius.
    dir = t->Rotation() * dir;
    p0 = centre - dir * halfSegment;
    p1 = centre + dir * halfSegment;
}

Vec3 ClampToLocalBox(const Transform* t, const Vec3& mn, const Vec3& mx, const Vec3& p) {
    Vec3 local = t->InverseTransformPoint(p);
    Vec3 clamped = glm::clamp(local, mn, mx);
    // An inside point is returned as given, free of rounding from the trip to local space and
    // back.
    if (clamped == local) return p;
    return t->TransformPoint(clamped);
}

}  // namespace

// World bounds from the current Transform. A mesh without vertices gives an empty box at the
// object's position.
Bounds ColliderWorldBounds(const Collider* c) {
    const Transform* t = c->GetTransform();
    switch (c->ShapeType()) {
        case ColliderShape::Box: {
            Vec3 half = glm::abs(static_cast<const BoxCollider*>(c)->size) * 0.5f;
            return BoxBounds(t, c->center - half, c->center + half);
        }
        case ColliderShape::Sphere: {
            float r = std::abs(static_cast<const SphereCollider*>(c)->radius) * MaxComponent(glm::abs(t->LossyScale()));
            return Bounds{t->TransformPoint(c->center), Vec3(r)};
        }
        case ColliderShape::Capsule: {
            Vec3 p0, p1;
            float r;
            CapsuleWorld(static_cast<const CapsuleCollider*>(c), p0, p1, r);
            // The bounds of the two end points, widened by the radius, enclose the whole capsule.
            return Bounds::FromMinMax(glm::min(p0, p1) - Vec3(r), glm::max(p0, p1) + Vec3(r));
        }
        case ColliderShape::Mesh: {
            const MeshData* mesh = ColliderMesh(static_cast<const MeshCollider*>(c));
            Vec3 mn, mx;
            if (!mesh || !MeshBounds(*mesh, mn, mx)) return Bounds{t->Position(), Vec3(0)};
            return BoxBounds(t, mn, mx);
        }
    }
    return Bounds{};
}

// Returns p itself when it lies inside a box, sphere or capsule; otherwise a point on the surface.
Vec3 ColliderClosestPoint(const Collider* c, const Vec3& p) {
    const Transform* t = c->GetTransform();
    switch (c->ShapeType()) {
        case ColliderShape::Box: {
            Vec3 half = glm::abs(static_cast<const BoxCollider*>(c)->size) * 0.5f;
            return ClampToLocalBox(t, c->center - half, c->center + half, p);
        }
        case ColliderShape::Sphere: {
            float r = std::abs(static_cast<const SphereCollider*>(c)->radius) * MaxComponent(glm::abs(t->LossyScale()));
            Vec3 centre = t->TransformPoint(c->center);
            Vec3 d = p - centre;
            float len = glm::length(d);
            // Past this test len is greater than r and so not 0, which makes the division valid.
            // Radius 1 and a point 4 away scale d by 1/4.
            return len <= r ? p : centre + d * (r / len);
        }
        case ColliderShape::Capsule: {
            Vec3 p0, p1;
            float r;
            CapsuleWorld(static_cast<const CapsuleCollider*>(c), p0, p1, r);
            Vec3 seg = p1 - p0;
            float len2 = glm::dot(seg, seg);
            // Position of p along the segment, held to its ends. A capsule collapsed to a point
            // has len2 = 0 and must not divide by it.
            float s = len2 > 0 ? std::clamp(glm::dot(p - p0, seg) / len2, 0.0f, 1.0f) : 0.0f;
            Vec3 q = p0 + seg * s;
            Vec3 d = p - q;
            float len = glm::length(d);
            return len <= r ? p : q + d * (r / len);
        }
        case ColliderShape::Mesh: {
            auto* m = static_cast<const MeshCollider*>(c);
            const MeshData* mesh = ColliderMesh(m);
            Vec3 mn, mx;
            if (!mesh || !MeshBounds(*mesh, mn, mx)) return t->Position();
            // Solid as the physics world sees it: convex, or turned into its hull on a dynamic body.
            const Rigidbody* body = c->AttachedRigidbody();
            const bool solid = m->convex || (body && !body->IsKinematic());
            Vec3 closest;
            if (MeshClosestPoint(t, *mesh, solid, p, closest)) return closest;
            return ClampToLocalBox(t, mn, mx, p);  // vertices without triangles
        }
    }
    return p;
}

}  // namespace physics_detail

// Replaces the source for all mesh colliders; null removes it, and colliders without own vertices
// then have no mesh.
void MeshCollider::SetMeshSource(MeshSource source) { physics_detail::gMeshSource = source; }
MeshCollider::MeshSource MeshCollider::GetMeshSource() { return physics_detail::gMeshSource; }

}  // namespace eng
