/*
 * Keeps a body's settings in plain reflected fields and mirrors them into the actor record that
 * the simulation attaches through `internal`. Setters store the field first and then push it with
 * Apply, so a value set while there is no actor simply waits in the field. Velocity, force and
 * sleep calls go through Ready, which asks the simulation for a current actor. Velocities then
 * live in one of three places: the pending members without an actor, Bullet's body when dynamic,
 * and the actor's kept values otherwise.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/internal/physics_internal.h"
#include "engine/physics/internal/physics_shapes.h"
#include "engine/physics/physics_world.h"

namespace eng {

using physics_detail::ActorKind;
using physics_detail::ActorRec;
using physics_detail::FromBt;
using physics_detail::Simulation;
using physics_detail::ToBt;

ENG_REGISTER_COMPONENT(Rigidbody)

namespace {

// PhysicsWorld::Of creates a world's physics on first use, so this lookup can bring the simulation
// into being. The result is null-checked because the object may have no world.
Simulation* SimOf(const Component* c) {
    World* w = c->GetSceneObject() ? c->GetSceneObject()->GetWorld() : nullptr;
    PhysicsWorld* p = PhysicsWorld::Of(w);
    return p ? &p->Sim() : nullptr;
}

/// The body's actor, built and current; null when it is not in a physics world.
ActorRec* Ready(const Rigidbody* rb) {
    // Without a handle there is nothing to bring up to date, so the lookup that could create the
    // physics is skipped.
    if (!rb->internal) return nullptr;
    Simulation* s = SimOf(rb);
    return s ? s->ReadyBody(rb) : nullptr;
}

// Accepts null, so the result of Ready can be passed straight in; true also means the pointer may
// be dereferenced.
bool IsDynamic(const ActorRec* a) { return a && a->kind == ActorKind::Dynamic; }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One NaN or infinite component rejects the whole vector, because inside the solver it would
// spread to the pose and to touching bodies. The component must already sit on an object, whose
// name goes in the message.
bool CheckFinite(const Rigidbody* rb, const Vec3& v, const char* what) {
    if (Finite(v)) return true;
    Log::Error(std::string(what) + " on '" + rb->GetSceneObject()->Name() + "' ignored: not a finite vector");
    return false;
}

}  // namespace

Rigidbody::Rigidbody() { wantsUpdates = false; }
Rigidbody::~Rigidbody() = default;

void Rigidbody::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("mass", mass);
    r.Field("drag", drag);
    r.Field("angularDrag", angularDrag);
    r.Field("useGravity", useGravity);
    r.Field("isKinematic", isKinematic);
    r.Field("constraints", constraints);
    r.Field("maxAngularVelocity", maxAngularVelocity);
    r.Field("centerOfMass", centerOfMass);
    r.Field("centerOfMassOverridden", centerOfMassOverridden);
}

void Rigidbody::Awake() {
    // Written as a negated test so that NaN is caught as well: NaN compares false with everything,
    // and `mass <= 0` would let it through.
    if (!(mass > 0)) {
        Log::Warning("Rigidbody on '" + GetSceneObject()->Name() + "': mass must be positive; 1 used");
        mass = 1;
    }
}

void Rigidbody::OnEnable() {
    if (Simulation* s = SimOf(this)) s->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (Simulation* s = SimOf(this)) s->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
    // A body that never got a handle is destroyed without touching the simulation.
    if (internal) OnDisable();
}

namespace {
// Takes no value of its own: the simulation gets the whole actor, so callers must have stored the
// new field before calling.
void Apply(Rigidbody* rb) {
    if (!rb->internal) return;
    if (Simulation* s = SimOf(rb)) s->ApplySettings(static_cast<ActorRec*>(rb->internal));
}
}  // namespace

void Rigidbody::SetMass(float m) {
    // The first test stops zero, negatives and NaN, the second infinity. The old mass stays,
    // whereas Awake substitutes 1.
    if (!(m > 0) || !std::isfinite(m)) {
        Log::Error("SetMass on '" + GetSceneObject()->Name() + "' ignored: mass must be positive");
        return;
    }
    mass = m;
    Apply(this);
}

void Rigidbody::SetDrag(float d) {
    // Bad input is stored as 0 rather than rejected: SetDrag(-2) and SetDrag(NaN) both turn drag
    // off.
    drag = std::isfinite(d) && d > 0 ? d : 0;
    Apply(this);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag = std::isfinite(d) && d > 0 ? d : 0;
    Apply(this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    Apply(this);
}

void Rigidbody::SetKinematic(bool on) {
    isKinematic = on;
    Apply(this);
}

void Rigidbody::SetConstraints(int bits) {
    // Drops bits that name no axis: 3 becomes 2 (freeze x) and 255 becomes 126.
    constraints = bits & kFreezeAll;
    Apply(this);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Infinity cannot be used to mean "no limit"; like NaN and negatives it is stored as 0.
    maxAngularVelocity = std::isfinite(radiansPerSecond) && radiansPerSecond > 0 ? radiansPerSecond : 0;
    Apply(this);
}

Vec3 Rigidbody::Velocity() const {
    ActorRec* a = Ready(this);
    // Frozen again on reading, because the constraints may have changed since the value was
    // stored: (3, 4, 0) reads as (3, 0, 0) once y is frozen.
    if (!a) return physics_detail::FreezeLinear(pendingVelocity_, constraints);
    if (IsDynamic(a)) return FromBt(a->main.body->getLinearVelocity());
    return a->keptLinear;
}

Vec3 Rigidbody::VelocityBeforeStep() const {
    ActorRec* a = Ready(this);
    // A kinematic body also takes this fallback and reports its kept velocity.
    if (!IsDynamic(a) || !a->stepped) return Velocity();
    return a->preLinear;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!CheckFinite(this, v, "SetVelocity")) return;
    // Done before the branches so that whichever place receives the velocity, it holds no motion
    // along a frozen axis.
    Vec3 frozen = physics_detail::FreezeLinear(v, constraints);
    ActorRec* a = Ready(this);
    if (!a) {
        pendingVelocity_ = frozen;
    } else if (IsDynamic(a)) {
        a->main.body->setLinearVelocity(ToBt(frozen));
        // Setting a velocity does not wake a Bullet body; a sleeping one would keep its place
        // despite the new value.
        a->main.body->activate(true);
    } else {
        a->keptLinear = frozen;
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    ActorRec* a = Ready(this);
    if (!a) return physics_detail::FreezeAngular(pendingAngularVelocity_, constraints);
    if (IsDynamic(a)) return FromBt(a->main.body->getAngularVelocity());
    return a->keptAngular;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!CheckFinite(this, w, "SetAngularVelocity")) return;
    Vec3 frozen = physics_detail::FreezeAngular(w, constraints);
    ActorRec* a = Ready(this);
    if (!a) {
        pendingAngularVelocity_ = frozen;
    } else if (IsDynamic(a)) {
        a->main.body->setAngularVelocity(ToBt(frozen));
        a->main.body->activate(true);
    } else {
        a->keptAngular = frozen;
    }
}

Vec3 Rigidbody::Position() const { return GetTransform()->Position(); }

void Rigidbody::MovePosition(const Vec3& p) {
    if (!CheckFinite(this, p, "MovePosition")) return;
    GetTransform()->SetPosition(p);
    // Marks the change as a move. Without the flag, a change made outside FixedUpdate would count
    // as a teleport.
    if (internal) static_cast<ActorRec*>(internal)->smoothNext = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    GetTransform()->SetRotation(q);
    if (internal) static_cast<ActorRec*>(internal)->smoothNext = true;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (!CheckFinite(this, f, "AddForce")) return;
    ActorRec* a = Ready(this);
    // Unlike SetVelocity, nothing is kept for later: a force on a body that is not dynamic is
    // dropped.
    if (!IsDynamic(a)) return;
    btRigidBody* body = a->main.body.get();
    body->activate(true);
    // Bullet takes only forces and impulses and divides them by the mass, so the two
    // mass-independent modes multiply by it first. With mass 4, a VelocityChange of 3 becomes an
    // impulse of 12 and adds 3 m/s.
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(ToBt(f)); break;
        case ForceMode::Acceleration: body->applyCentralForce(ToBt(f * a->mass)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(ToBt(f)); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(ToBt(f * a->mass)); break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
    if (!CheckFinite(this, f, "AddForceAtPosition") || !CheckFinite(this, worldPoint, "AddForceAtPosition")) return;
    ActorRec* a = Ready(this);
    if (!IsDynamic(a)) return;
    btRigidBody* body = a->main.body.get();
    body->activate(true);
    // Bullet wants the point relative to the centre of mass.
    btVector3 rel = ToBt(worldPoint) - body->getCenterOfMassPosition();
    // The mass factor cancels only in the linear part. The turning effect, rel x f, is scaled by
    // the mass too and still depends on the inertia.
    switch (mode) {
        case ForceMode::Force: body->applyForce(ToBt(f), rel); break;
        case ForceMode::Acceleration: body->applyForce(ToBt(f * a->mass), rel); break;
        case ForceMode::Impulse: body->applyImpulse(ToBt(f), rel); break;
        case ForceMode::VelocityChange: body->applyImpulse(ToBt(f * a->mass), rel); break;
    }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (!CheckFinite(this, t, "AddTorque")) return;
    ActorRec* a = Ready(this);
    if (!IsDynamic(a)) return;
    btRigidBody* body = a->main.body.get();
    body->activate(true);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(ToBt(t)); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(ToBt(t)); break;
        case ForceMode::Acceleration: {
            // I_world * alpha, from the inverse tensor Bullet keeps.
            btMatrix3x3 inertia = body->getInvInertiaTensorWorld().inverse();
            body->applyTorque(inertia * ToBt(t));
            break;
        }
        case ForceMode::VelocityChange: {
            // setAngularVelocity does not apply the angular factor as applyTorque does, so it is
            // multiplied in here; an axis with factor 0 gains no spin.
            btVector3 w = body->getAngularVelocity() + ToBt(t) * body->getAngularFactor();
            body->setAngularVelocity(w);
            break;
        }
    }
}

Vec3 Rigidbody::CenterOfMass() const {
    ActorRec* a = Ready(this);
    if (!a) return centerOfMass;
    Vec3 s = a->lossyScale;
    // The actor's centre includes the node's scale, so it is divided out: 1 at scale 2 reads as
    // 0.5. An axis scaled to 0 reads as 0 instead of dividing by zero.
    return Vec3(s.x != 0 ? a->com.x / s.x : 0, s.y != 0 ? a->com.y / s.y : 0, s.z != 0 ? a->com.z / s.z : 0);
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    if (!CheckFinite(this, local, "SetCenterOfMass")) return;
    centerOfMass = local;
    // The flag tells a deliberate centre of (0, 0, 0) from the automatic one.
    centerOfMassOverridden = true;
    Apply(this);
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassOverridden = false;
    Apply(this);
}

bool Rigidbody::IsSleeping() const {
    ActorRec* a = Ready(this);
    // False for kinematic bodies and for those without an actor.
    return IsDynamic(a) && a->main.body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    ActorRec* a = Ready(this);
    if (IsDynamic(a)) a->main.body->activate(true);
}

}  // namespace eng
