/*
 * Turns a screen point into a physics ray and reports the colliders it meets as event results. The
 * component is known to the EventSystem only between OnEnable and OnDisable. Raycast appends to
 * the caller's list, and adds nothing without an enabled camera on the same object.
 */
#include "engine/ui/physics_raycaster.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace eng {

ENG_REGISTER_COMPONENT(PhysicsRaycaster)

void PhysicsRaycaster::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("eventMask", eventMask);
    r.Field("hitTriggers", hitTriggers);
}

void PhysicsRaycaster::OnEnable() { EventSystem::Current().Add(this); }

void PhysicsRaycaster::OnDisable() {
    // The world or its event system may be absent by now, so each is checked before use.
    if (World* w = World::Current()) {
        if (auto* es = w->GetSystem<EventSystem>()) es->Remove(this);
    }
}

Camera* PhysicsRaycaster::EventCamera() const {
    Camera* cam = GetSceneObject()->GetComponent<Camera>();
    return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

void PhysicsRaycaster::Raycast(Vec2 pos, std::vector<RaycastResult>& out) const {
    Camera* cam = EventCamera();
    if (!cam || !IsActiveAndEnabled()) return;
    // Only points inside the camera's own viewport.
    Vec3 vp = cam->ScreenToViewportPoint(Vec3(pos, 0));
    if (vp.x < 0 || vp.y < 0 || vp.x > 1 || vp.y > 1) return;
    Ray ray = cam->ScreenPointToRay(pos);
    // The ray spans the depth between the clip planes: near 1 and far 101 give 100.
    float distance = cam->farClipPlane - cam->nearClipPlane;
    // A layer must be in both masks: 0110 and 0011 leave 0010.
    int mask = eventMask & cam->cullingMask;
    for (const RaycastHit& hit : Physics::RaycastAll(ray.origin, ray.direction, distance, mask, hitTriggers)) {
        if (!hit.collider) continue;
        RaycastResult r;
        r.gameObject.Reset(hit.collider->GetSceneObject());
        r.isUi = false;
        r.camera.Reset(cam);
        r.worldPosition = hit.point;
        r.worldNormal = hit.normal;
        r.distance = hit.distance;
        r.screenPosition = pos;
        out.push_back(r);
    }
}

}  // namespace eng
