#pragma once
// ObjImageEvent: the click of one palette entry of the level editor. It holds
// the catalogue entry the palette entry shows and raises onPointerClick with it.
// It takes clicks only, so a drag that starts on an entry scrolls the palette.

#include "engine/core/listener_list.h"
#include "engine/ui/event_trigger.h"
#include "game/shell/data/obj_setting.h"

namespace game {

class ObjImageEvent : public eng::EventTrigger {
    ENG_TYPE(ObjImageEvent)
public:
    /// The catalogue entry of this palette entry.
    GameObjData data;
    eng::ListenerList<eng::PointerEventData&, const GameObjData&> onPointerClick;

    bool HandlesEvent(eng::EventTriggerType type) const override { return type == eng::EventTriggerType::PointerClick; }
    /// The event-trigger entries first, then onPointerClick with `data`.
    void OnPointerClick(eng::PointerEventData& e) override;
};

}  // namespace game
