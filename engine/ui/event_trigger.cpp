/*
 * Keeps listeners in entries keyed by event type and invokes the matching ones when an event
 * arrives.
 */
#include "engine/ui/event_trigger.h"

#include "engine/core/type_registry.h"

namespace eng {

ENG_REGISTER_COMPONENT(EventTrigger)

ListenerId EventTrigger::AddEntry(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    // Listeners of one type share the first entry with that type; a new entry is made only when
    // none exists.
    for (Entry& e : triggers) {
        if (e.eventID == type) return e.callback.AddListener(std::move(fn));
    }
    triggers.emplace_back();
    triggers.back().eventID = type;
    return triggers.back().callback.AddListener(std::move(fn));
}

bool EventTrigger::HasEntry(EventTriggerType type) const {
    // An entry whose callback has no listeners does not count.
    for (const Entry& e : triggers)
        if (e.eventID == type && !e.callback.Empty()) return true;
    return false;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
    // Index loop: an entry may add entries.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
    }
}

void EventTrigger::OnSelect(PointerEventData* e) {
    // Listeners take a reference, so a null event is replaced by default data.
    PointerEventData none;
    Run(EventTriggerType::Select, e ? *e : none);
}

void EventTrigger::OnDeselect(PointerEventData* e) {
    PointerEventData none;
    Run(EventTriggerType::Deselect, e ? *e : none);
}

}  // namespace eng
