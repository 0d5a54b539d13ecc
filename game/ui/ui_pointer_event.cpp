#include "game/ui/ui_pointer_event.h"

#include "engine/core/type_registry.h"

namespace game {

namespace {
/// The trigger entries run first; they may destroy the relay at once, and its
/// lists with it.
template <class Base>
void Relay(UiPointerEvent* self, Base base, UiPointerEvent::PointerCallback& list, eng::PointerEventData& e) {
    eng::Ref<UiPointerEvent> alive(self);
    base();
    if (alive && !list.Empty()) list.Invoke(e, self);
}
}  // namespace

void UiPointerEvent::OnPointerDown(eng::PointerEventData& e) {
    Relay(
        this, [&] { EventTrigger::OnPointerDown(e); }, onPointerDown, e);
}

void UiPointerEvent::OnPointerUp(eng::PointerEventData& e) {
    Relay(
        this, [&] { EventTrigger::OnPointerUp(e); }, onPointerUp, e);
}

void UiPointerEvent::OnPointerClick(eng::PointerEventData& e) {
    Relay(
        this, [&] { EventTrigger::OnPointerClick(e); }, onPointerClick, e);
}

void UiPointerEvent::OnDrag(eng::PointerEventData& e) {
    Relay(
        this, [&] { EventTrigger::OnDrag(e); }, onDrag, e);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::UiPointerEvent)
