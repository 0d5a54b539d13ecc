#pragma once
// Pointer event data and the handler interfaces of the UI event system.
//
// A component receives pointer events by implementing one of the I*Handler
// interfaces below (next to its component base). The event system sends each
// event to the first object, from the hit object up through its ancestors,
// that has an enabled component implementing the interface, and there to every
// such component (EventTrigger components first).

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace eng {

class Camera;

/// One hit of a raycast: a UI element (by a canvas) or a 3D object (by a
/// physics raycaster on a camera).
struct RaycastResult {
    Ref<SceneObject> gameObject;
    bool isUi = false;
    Ref<Camera> camera;  // the event camera; null for overlay canvases
    Vec3 worldPosition{0};
    Vec3 worldNormal{0};
    float distance = 0;
    Vec2 screenPosition{0};
    int sortingOrder = 0;
    int depth = 0;  // draw order among the UI elements hit

    bool IsValid() const { return static_cast<bool>(gameObject); }
    void Clear() { *this = RaycastResult(); }
};

struct PointerEventData {
    int pointerId = 0;
    /// Screen pixels, bottom-left origin.
    Vec2 position{0};
    /// Movement since the previous event of this pointer.
    Vec2 delta{0};
    Vec2 pressPosition{0};
    Vec2 scrollDelta{0};
    /// A drag began (the pointer moved past the drag threshold while pressed
    /// on an element that handles drags). Still true inside the click and the
    /// end-drag of that press.
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;  // unscaled seconds of the last click

    Ref<SceneObject> pointerEnter;     // the object under the pointer with an enter handler
    Ref<SceneObject> pointerPress;     // receives up and click
    Ref<SceneObject> rawPointerPress;  // the object hit at the press
    Ref<SceneObject> lastPress;
    Ref<SceneObject> pointerDrag;  // receives the drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    /// Marks the event as taken; the event system itself does not read it.
    bool used = false;
    void Use() { used = true; }

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    Camera* EnterEventCamera() const;
    Camera* PressEventCamera() const;
};

/// The events of EventTrigger entries (numbering as the UI assets use it).
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(PointerEventData* e) = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(PointerEventData* e) = 0;
};

/// Optional: a handler component that takes only some events (an EventTrigger
/// subclass that wants clicks but lets drags pass to a scroll view behind it).
/// The event system skips the component for the events it declines and keeps
/// looking further up the hierarchy.
struct IEventFilter {
    virtual ~IEventFilter() = default;
    virtual bool HandlesEvent(EventTriggerType type) const = 0;
};

}  // namespace eng
