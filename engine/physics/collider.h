#pragma once
// Colliders: box, sphere, capsule, mesh; a trigger flag and a centre. A collider
// without a body (on this object or an ancestor) is static.
//
// Shapes follow the node's lossy scale: a box scales per axis, a sphere's radius by
// the largest axis, a capsule's height by its axis and its radius by the larger of
// the other two. Fields may be set directly before the collider is enabled (prefab
// loading); at run time the setters apply a change at once, and direct writes are
// picked up at the next frame's first physics sync or query (not by the sync of
// a fixed step, which compares nothing).

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/math/mesh_data.h"

namespace eng {

class Rigidbody;
class SceneObject;

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    ColliderShape ShapeType() const { return shapeType_; }
    bool IsTrigger() const { return isTrigger; }
    /// A trigger reports OnTriggerEnter/Exit and lets bodies pass. Switching ends the
    /// pair's current contact (an exit of the old kind) and starts one of the new kind.
    void SetTrigger(bool on);
    const Vec3& Center() const { return center; }
    void SetCenter(const Vec3& c);
    /// The body this collider belongs to: on its own object or the nearest ancestor
    /// (enabled bodies only); null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    /// World-space axis-aligned bounds of the shape (valid on inactive colliders too).
    Bounds GetBounds() const;
    /// Nearest point of the collider's volume to a world point: the point itself when
    /// it lies inside. A triangle mesh has no inside: a point gets the nearest point
    /// of its surface; a convex mesh (or one on a dynamic body) answers for its hull.
    Vec3 ClosestPoint(const Vec3& worldPoint) const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isTrigger = false;
    Vec3 center{0};  // in the node's local space (scaled with it)
    /// Internal: the physics world's record.
    void* internal = nullptr;

protected:
    /// Shape parameters changed: rebuild the shape.
    void ShapeChanged();
    ColliderShape shapeType_ = ColliderShape::Box;
};

class BoxCollider : public Collider {
    ENG_TYPE(BoxCollider)
public:
    BoxCollider() { shapeType_ = ColliderShape::Box; }
    void Reflect(Reflector& r) override;
    void SetSize(const Vec3& s) {
        size = s;
        ShapeChanged();
    }
    Vec3 size{1};
};

class SphereCollider : public Collider {
    ENG_TYPE(SphereCollider)
public:
    SphereCollider() { shapeType_ = ColliderShape::Sphere; }
    void Reflect(Reflector& r) override;
    void SetRadius(float r) {
        radius = r;
        ShapeChanged();
    }
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
    ENG_TYPE(CapsuleCollider)
public:
    CapsuleCollider() { shapeType_ = ColliderShape::Capsule; }
    void Reflect(Reflector& r) override;
    void SetRadius(float r) {
        radius = r;
        ShapeChanged();
    }
    void SetHeight(float h) {
        height = h;
        ShapeChanged();
    }
    void SetDirection(int axis) {
        direction = axis;
        ShapeChanged();
    }
    float radius = 0.5f;
    float height = 2;   // end to end, caps included
    int direction = 1;  // 0 = x, 1 = y, 2 = z
};

/// A triangle mesh (static or kinematic objects) or its convex hull (`convex`,
/// needed on dynamic bodies). The mesh comes from `meshData`, or when that is
/// empty from the mesh source: in a full engine build (engine/platform wires it)
/// the object's MeshFilter mesh.
class MeshCollider : public Collider {
    ENG_TYPE(MeshCollider)
public:
    MeshCollider() { shapeType_ = ColliderShape::Mesh; }
    void Reflect(Reflector& r) override;
    void SetMesh(const MeshData& mesh) {
        meshData = mesh;
        ShapeChanged();
    }
    void SetConvex(bool on) {
        convex = on;
        ShapeChanged();
    }
    bool convex = false;
    MeshData meshData;

    /// Where a mesh collider without its own data finds the object's mesh (the
    /// renderer's mesh filter). Set once at start-up by whoever owns meshes; the
    /// returned mesh must stay valid while the collider uses it.
    using MeshSource = const MeshData* (*)(const SceneObject* object);
    static void SetMeshSource(MeshSource source);
    static MeshSource GetMeshSource();
};

}  // namespace eng
