#pragma once
// What physics messages carry.

#include <vector>

#include "engine/math/math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;
class SceneObject;

struct ContactPoint {
    Vec3 point{0};         // world space, midway between the two surfaces
    Vec3 normal{0};        // from the other collider towards this one
    float separation = 0;  // negative when the shapes overlap (m)
};

/// Delivered with OnCollisionEnter / OnCollisionExit to the enabled components of the
/// object concerned (the collider's object and its body's object), after the fixed
/// step, in a stable order. Valid during the call only: the pointers may die with
/// the objects; keep Refs.
///
/// A pair touches while a contact point lies within 5 mm or the solver pushed it.
/// A collider that is disabled or destroyed ends its pairs: the exit goes out after
/// the next step to the side that still exists, if the other side exists too.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body, or null
    SceneObject* sceneObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;      // the other collider's node
    /// The impulse the contact applied to this side (N·s): on enter, that of the first
    /// step; on exit, the sum over every step the pair touched, so it is non-zero
    /// exactly when the contact pushed (a touch that never pushed reads zero).
    Vec3 impulse{0};
    /// This body's velocity minus the other's, before the step (on enter; zero on exit).
    Vec3 relativeVelocity{0};
    /// Touching points on enter (up to four); empty on exit.
    std::vector<ContactPoint> contacts;
};

}  // namespace eng
