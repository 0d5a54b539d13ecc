#pragma once
// Rigidbody: a body in the physics world (Bullet underneath; no Bullet type leaks).
// Every collider on the body's object and on descendants without a body of their
// own forms the body's compound shape.
//
// Units: metres, seconds, kilograms; angles in radians. Vectors are in world space.
// Motion model of one fixed step dt (what tuning values mean):
//   v <- v * max(0, 1 - drag * dt) + (gravity + F / m) * dt,  x <- x + v * dt
// and the same for the angular velocity with angularDrag, then |w| is capped at
// maxAngularVelocity. Frozen axes (constraints) keep their velocity component at 0.
// A kinematic body is moved by its Transform: a change made during FixedUpdate is a
// move over the next step (the body gets that velocity and pushes what it meets);
// a change made elsewhere is a teleport. MovePosition/MoveRotation are always moves.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

namespace physics_detail {
class Simulation;
}

/// Constraint bits: freeze position x/y/z = 2/4/8, rotation x/y/z = 16/32/64.
enum RigidbodyConstraints : int {
    kConstraintNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
    ENG_TYPE(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float m);
    /// Linear drag: velocity scaled by (1 - drag * dt) each step, clamped at 0.
    float Drag() const { return drag; }
    void SetDrag(float d);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float d);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool on);
    bool IsKinematic() const { return isKinematic; }
    /// Switching keeps velocities and joints: the velocity a dynamic body had is kept
    /// while it is kinematic (readable and settable) and restored when it turns back.
    /// A joint between two bodies that are both kinematic or static rests until one
    /// of them is dynamic again.
    void SetKinematic(bool on);
    int Constraints() const { return constraints; }
    void SetConstraints(int bits);
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    /// Linear velocity (m/s); frozen position axes read and stay 0.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    /// The linear velocity the last fixed step started from, before the solver
    /// answered contacts (what a body struck with); Velocity() until the body stepped.
    Vec3 VelocityBeforeStep() const;
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    Vec3 Position() const;  // the body's world position (centre of its node)
    /// Sets the node's world position; a kinematic body travels there over the next step.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    /// Force (N) and Acceleration act over the next step; Impulse (N·s) and
    /// VelocityChange (m/s) change the velocity now. No effect on kinematic bodies.
    void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    /// Force or impulse at a world point (torque from the offset to the centre of mass).
    void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// Torque (N·m); VelocityChange adds to the angular velocity directly (rad/s),
    /// whatever the mass and inertia.
    void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);

    /// Centre of mass in the node's local space (scaled with it). Automatic: the
    /// volume-weighted centre of the colliders; overriding replaces it.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();

    bool IsSleeping() const;
    void WakeUp();

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Reflected settings (prefab fields); change them through the setters at run time.
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = kConstraintNone;
    float maxAngularVelocity = 7;
    Vec3 centerOfMass{0};
    bool centerOfMassOverridden = false;

    /// Internal: the physics world's handle.
    void* internal = nullptr;

private:
    friend class physics_detail::Simulation;
    // Velocities set while the body is not in a physics world (inactive object).
    Vec3 pendingVelocity_{0};
    Vec3 pendingAngularVelocity_{0};
};

}  // namespace eng
