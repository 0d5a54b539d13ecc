/*
 * Ties collider components to the physics simulation of their world. Enabling a collider registers
 * it and disabling or destroying it removes it. Setters store the new value before reporting the
 * change, so the simulation reads current fields. Bounds and closest-point queries bypass that
 * registration and go to analytic helpers, which work on inactive colliders too.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/internal/physics_internal.h"
#include "engine/physics/internal/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

ENG_REGISTER_COMPONENT(BoxCollider)
ENG_REGISTER_COMPONENT(SphereCollider)
ENG_REGISTER_COMPONENT(CapsuleCollider)
ENG_REGISTER_COMPONENT(MeshCollider)

namespace {
physics_detail::Simulation* SimOf(const Component* c) {
    World* w = c->GetSceneObject() ? c->GetSceneObject()->GetWorld() : nullptr;
    PhysicsWorld* p = PhysicsWorld::Of(w);
    return p ? &p->Sim() : nullptr;
}
}  // namespace

Collider::Collider() { wantsUpdates = false; }
Collider::~Collider() = default;

void Collider::SetTrigger(bool on) {
    isTrigger = on;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& c) {
    center = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a record there is no built shape to refresh; the stored fields wait until the
    // collider is enabled.
    if (!internal) return;
    if (auto* s = SimOf(this)) s->ColliderChanged(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The walk starts at the collider's own node, so the nearest enabled body wins. A disabled
    // body on the parent is passed over in favour of an enabled one on the grandparent.
    for (Transform* t = GetTransform(); t; t = t->Parent()) {
        auto* rb = t->GetSceneObject()->GetComponent<Rigidbody>();
        if (rb && rb->IsEnabled()) return rb;
    }
    return nullptr;
}

Bounds Collider::GetBounds() const { return physics_detail::ColliderWorldBounds(this); }

Vec3 Collider::ClosestPoint(const Vec3& worldPoint) const {
    return physics_detail::ColliderClosestPoint(this, worldPoint);
}

void Collider::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("isTrigger", isTrigger);
    r.Field("center", center);
}

void Collider::OnEnable() {
    if (auto* s = SimOf(this)) s->AddCollider(this);
}

void Collider::OnDisable() {
    // OnDestroy also comes through here, possibly after an earlier disable, so a missing record
    // means nothing to remove.
    if (!internal) return;
    if (auto* s = SimOf(this)) s->RemoveCollider(this);
}

void Collider::OnDestroy() { OnDisable(); }

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", size);
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius);
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius);
    r.Field("height", height);
    r.Field("direction", direction);
}

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    // Only the flag is reflected; mesh data comes from SetMesh or the mesh source.
    r.Field("convex", convex);
}

}  // namespace eng
