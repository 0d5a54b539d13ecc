#pragma once
// UiPointerEvent: a pointer-event relay that code subscribes to. Put it on a UI
// element (the screen-wide touch area, an editor handle) or on a 3D object seen
// through a physics raycaster; each pointer event first runs the element's own
// event-trigger entries, then calls the subscribers of the matching list in the
// order they subscribed.
//
// Subscribers receive the event data (screen position, whether a drag is in
// progress...) and the sending relay, so one handler can serve several
// elements. The lists are code only: a clone starts with no subscribers.
//
// Drags: the UI event system sends onDrag once the pointer has moved past its
// drag threshold from the press; onPointerUp comes from the press target.
// Main thread only.

#include "engine/core/listener_list.h"
#include "engine/ui/event_trigger.h"

namespace game {

class UiPointerEvent : public eng::EventTrigger {
    ENG_TYPE(UiPointerEvent)
public:
    using PointerCallback = eng::ListenerList<eng::PointerEventData&, UiPointerEvent*>;

    PointerCallback onPointerDown;
    PointerCallback onPointerUp;
    PointerCallback onPointerClick;
    PointerCallback onDrag;

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    void OnPointerClick(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
};

}  // namespace game
