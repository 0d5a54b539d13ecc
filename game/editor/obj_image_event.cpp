#include "game/editor/obj_image_event.h"

#include "engine/core/type_registry.h"

namespace game {

void ObjImageEvent::OnPointerClick(eng::PointerEventData& e) {
    eng::Ref<ObjImageEvent> alive(this);
    EventTrigger::OnPointerClick(e);
    if (!alive) return;
    // A copy: a handler may rebuild the palette, and this entry with it.
    const GameObjData entry = data;
    onPointerClick.Invoke(e, entry);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ObjImageEvent)
