#pragma once
// EventSystem: turns the one pointer into UI and 3D pointer events, in the
// frame's PreFrame phase (after the input system, before any Start or Update).
//
// For every pointer event of the frame, in order:
//   raycast: the topmost raycast-target UI element under the pointer (canvases
//   by sorting order, then draw order; canvas groups that do not block
//   raycasts and masks that clip the point are skipped); when no UI element is
//   hit, 3D objects through the PhysicsRaycaster components on cameras.
//   down: enter/exit, the selected object changes, pointer-down to the first
//   handler at or above the hit object (that object, or else the click
//   handler, becomes the press target), the drag handler gets
//   initialize-potential-drag.
//   move: begin-drag once the pointer has moved `dragThreshold` pixels from
//   the press (the press target gets pointer-up and loses its click when it is
//   not the drag target), then drag.
//   up: pointer-up to the press target, click when the pointer is released over
//   the press target (a drag in progress keeps `dragging` true inside the
//   click), drop, end-drag.
// Handler lookup and dispatch: ExecuteEvents below.
//
// Main thread only. Handlers may open and destroy UI freely: every event raycasts
// again and targets are held by Ref.

#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/event_data.h"

namespace eng {

class Graphic;
class PhysicsRaycaster;

class EventSystem : public WorldSystem {
public:
    /// After the input system (-1000) and the canvas update (-950).
    static constexpr int kOrder = -900;
    int Order() const override { return kOrder; }

    /// Makes the World's UI system too, so both exist before any frame phase
    /// looks for them.
    EventSystem();

    /// The current World's event system, made on first use.
    static EventSystem& Current();

    void PreFrame() override;
    /// Sends one pointer event now, as PreFrame sends each of the frame's events
    /// (for input applied mid-frame with InputSystem::ApplyNow).
    void Dispatch(const PointerEvent& e);
    void OnObjectDestroying(SceneObject* object) override;

    /// Pixels the pointer must move from its press before a drag begins.
    float dragThreshold = 10;
    /// Seconds between two presses that count as a double click.
    float doubleClickTime = 0.3f;
    /// When false no pointer events are sent (the input state still updates).
    bool sendEvents = true;

    /// The pointer is over an object that receives pointer events: a UI element
    /// hit by a raycast or a 3D object hit through a physics raycaster.
    bool IsPointerOverGameObject() const;
    /// The pointer is over a raycast-target UI element.
    bool IsPointerOverUi() const;
    /// A drag of the current press is in progress.
    bool IsDragging() const { return data_.dragging; }
    /// The pointer's event data as of the last event (position, targets...).
    const PointerEventData& PointerData() const { return data_; }

    /// The selected object (a focused text field, the last pressed button).
    SceneObject* CurrentSelected() const { return selected_.Get(); }
    /// Deselects the current object (OnDeselect) and selects `object` (OnSelect).
    void SetSelectedGameObject(SceneObject* object, PointerEventData* data = nullptr);

    /// Every hit under a screen point, topmost first: the UI hits, then the
    /// physics hits when no UI element was hit.
    void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& out);
    /// The topmost hit; false when nothing is there.
    bool Raycast(Vec2 screenPosition, RaycastResult& out);

    // Registration by the components.
    void Add(PhysicsRaycaster* r) { physicsRaycasters_.push_back(r); }
    void Remove(PhysicsRaycaster* r);

private:
    void ProcessPress(const Vec2& position, int pointerId);
    void ProcessMove(const Vec2& position);
    void ProcessRelease(const Vec2& position);
    void UpdateHover(const Vec2& position);
    void HandleEnterExit(SceneObject* newEnter);
    void Deselect(SceneObject* pressedTarget);

    PointerEventData data_;
    bool pressed_ = false;
    Ref<SceneObject> selected_;
    std::vector<Ref<SceneObject>> hovered_;  // enter-handler chain under the pointer
    std::vector<PhysicsRaycaster*> physicsRaycasters_;
    std::vector<PhysicsRaycaster*> raycasterOrder_;
    std::vector<RaycastResult> hits_;
    std::vector<SceneObject*> chain_;
};

/// Dispatch helpers (usable by components that forward events, like a scroll
/// view inside another one).
namespace ExecuteEvents {

/// Whether `c` takes events of `type` (enabled, active, not declined).
bool Accepts(Component* c, EventTriggerType type);

/// Calls `fn` on every accepting component of `object` implementing H
/// (EventTrigger components first). Returns true if any was called.
template <class H, class F>
bool Execute(SceneObject* object, EventTriggerType type, F&& fn);

/// The first object at or above `object` with an accepting H component.
template <class H>
SceneObject* GetEventHandler(SceneObject* object, EventTriggerType type);

/// Execute on the first handler at or above `object`; returns that object.
template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* object, EventTriggerType type, F&& fn);

bool IsEventTrigger(const Component* c);

// ---- implementation ----

template <class H, class F>
bool Execute(SceneObject* object, EventTriggerType type, F&& fn) {
    if (!object || object->IsDestroying()) return false;
    Ref<SceneObject> alive(object);
    bool any = false;
    // Component pointers can go stale when a handler adds or destroys
    // components at once, so collect Refs first.
    std::vector<Ref<Component>> targets;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : object->Components()) {
            if ((pass == 0) != IsEventTrigger(c.get())) continue;
            if (dynamic_cast<H*>(c.get()) && Accepts(c.get(), type)) targets.emplace_back(c.get());
        }
    }
    for (auto& ref : targets) {
        if (!alive) break;
        Component* c = ref.Get();
        if (!c || !Accepts(c, type)) continue;
        fn(*dynamic_cast<H*>(c));
        any = true;
    }
    return any;
}

template <class H>
SceneObject* GetEventHandler(SceneObject* object, EventTriggerType type) {
    for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject* o = t->GetSceneObject();
        for (const auto& c : o->Components()) {
            if (dynamic_cast<H*>(c.get()) && Accepts(c.get(), type)) return o;
        }
    }
    return nullptr;
}

template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* object, EventTriggerType type, F&& fn) {
    SceneObject* target = GetEventHandler<H>(object, type);
    if (target) Execute<H>(target, type, std::forward<F>(fn));
    return target;
}

}  // namespace ExecuteEvents

}  // namespace eng
