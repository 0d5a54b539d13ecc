#pragma once
// EventTrigger: pointer-event entries configured on an element ("on click, run
// this"). Its entries run before every other handler of the same object, and a
// subclass that overrides a handler calls the base first, so the entries run
// before the subclass's own reaction.
//
// By default it takes every pointer event (and so stops them from reaching
// objects above it, such as a scroll view behind a list entry). A subclass
// that only wants some events overrides HandlesEvent; the others then travel up
// the hierarchy as if it were not there.

#include <deque>

#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "engine/ui/event_data.h"

namespace eng {

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IEventFilter {
    ENG_TYPE(EventTrigger)
public:
    EventTrigger() { wantsUpdates = false; }

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        ListenerList<PointerEventData&> callback;
    };
    /// Code-configured entries, run in order for their event.
    std::deque<Entry> triggers;  // stable addresses: entries may be added while one runs

    /// Adds an entry for `type` and returns its listener id.
    ListenerId AddEntry(EventTriggerType type, std::function<void(PointerEventData&)> fn);
    bool HasEntry(EventTriggerType type) const;

    bool HandlesEvent(EventTriggerType type) const override { return true; }

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Run(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Run(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Run(EventTriggerType::Scroll, e); }
    void OnSelect(PointerEventData* e) override;
    void OnDeselect(PointerEventData* e) override;

protected:
    /// Runs the entries of `type` (the engine's own event-trigger dispatch).
    void Run(EventTriggerType type, PointerEventData& e);
};

}  // namespace eng
