/*
 * Ties a joint component to the physics simulation of its world: enabling adds the joint,
 * disabling or destroying removes it, and changing the connected body while registered makes the
 * simulation take the relative placement anew.
 */
#include "engine/physics/fixed_joint.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/internal/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

ENG_REGISTER_COMPONENT(FixedJoint)

namespace {
physics_detail::Simulation* SimOf(const Component* c) {
    World* w = c->GetSceneObject() ? c->GetSceneObject()->GetWorld() : nullptr;
    PhysicsWorld* p = PhysicsWorld::Of(w);
    return p ? &p->Sim() : nullptr;
}
}  // namespace

FixedJoint::FixedJoint() { wantsUpdates = false; }
FixedJoint::~FixedJoint() = default;

void FixedJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody = body;
    // The body is already stored above, so a joint with no record yet keeps it for when OnEnable
    // adds the joint.
    if (!internal) return;
    if (auto* s = SimOf(this)) s->ConnectJoint(this);
}

void FixedJoint::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("connectedBody", connectedBody);
}

void FixedJoint::OnEnable() {
    if (auto* s = SimOf(this)) s->AddJoint(this);
}

void FixedJoint::OnDisable() {
    if (!internal) return;
    if (auto* s = SimOf(this)) s->RemoveJoint(this);
}

void FixedJoint::OnDestroy() { OnDisable(); }

}  // namespace eng
