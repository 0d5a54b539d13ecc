#pragma once
// PhysicsRaycaster: on a camera, lets 3D objects with pointer handlers (an
// EventTrigger subclass, any I*Handler component) receive pointer events when
// no UI element is under the pointer. The ray goes from the camera through
// the pointer; the hit collider's object is the target, and handlers are
// looked up from there up through its ancestors (a collider on a child part
// reaches the handler on the level object).

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_data.h"

namespace eng {

class Camera;

class PhysicsRaycaster : public Behaviour {
    ENG_TYPE(PhysicsRaycaster)
public:
    PhysicsRaycaster() { wantsUpdates = false; }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Layers it can hit (and'ed with the camera's culling mask).
    int eventMask = kAllLayers;
    /// Trigger colliders count as hits (they do for pointer events by default).
    bool hitTriggers = true;

    /// The camera on its object, if enabled.
    Camera* EventCamera() const;
    /// Appends the hits under a screen point, nearest first.
    void Raycast(Vec2 screenPosition, std::vector<RaycastResult>& out) const;
};

}  // namespace eng
