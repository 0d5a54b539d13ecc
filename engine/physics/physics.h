#pragma once
// Physics queries and world settings of the current World. Layer names and the
// collision matrix belong to the World (a fresh World starts from the defaults).

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};      // unit surface normal at the point, facing the ray's origin side
    float distance = 0;  // from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the hit collider's attached body, or null
    Transform* transform = nullptr;  // the body's node, else the collider's node
};

/// Layer bits: mask 1 = the default layer only; ~0 = all layers.
constexpr int kAllLayers = ~0;

/// The layer every object starts on ("Default"). A game's own layers are its to
/// number; their names come from a scene's "physics" settings or SetLayerName.
constexpr int kDefaultLayer = 0;

struct Physics {
    /// Gravity of the current world (default (0, -9.81, 0)).
    static Vec3 Gravity();
    static void SetGravity(const Vec3& g);

    /// Nearest hit along a ray; triggers are skipped unless `hitTriggers`. Transform
    /// changes made earlier in the frame are seen. `direction` need not be unit length
    /// (zero gives no hit). A collider counts when its own object's layer bit is in
    /// `layerMask` (the collision matrix plays no part). A ray that starts inside a
    /// shape does not hit that shape. The hit's pointers are valid until objects are
    /// destroyed; keep Refs across frames.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e30f,
                        int layerMask = kAllLayers, bool hitTriggers = false);
    /// Every hit along the ray, nearest first (equal distances in creation order of
    /// the colliders); one hit per collider.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = 1e30f,
                                              int layerMask = kAllLayers, bool hitTriggers = false);

    /// Whether objects on the two layers collide (default: all pairs do). Colliders
    /// of a body use the body's object's layer; a static collider its own object's.
    /// Layers outside 0..31 are reported and ignored.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Named layers: the built-in 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
    /// 4 "Water", 5 "UI", and those the scene or the game named; -1 when the name is
    /// unknown, "" for an unnamed layer.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);

    /// Pushes transform changes made by code to the physics world now.
    static void SyncTransforms();

    /// Rebuilds the underlying simulation from the live bodies in creation order,
    /// dropping its contact caches, so what is built afterwards runs bit for bit as
    /// it would in a new World (call it when a stage starts). Bodies keep their poses
    /// and velocities; joints are re-made.
    static void RebuildWorld();
};

}  // namespace eng
