/*
 * Holds one scene object reference per World; registering again replaces the earlier one, and
 * switching goes through that reference, so with nothing registered it has no effect.
 */
#include "game/ui/touch_relay.h"

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_slot.h"

namespace game {

namespace {
// Each World's relay is its own.
eng::Ref<eng::SceneObject>& Relay() {
    static eng::WorldSlot<eng::Ref<eng::SceneObject>> relay;
    return relay.Get();
}
}  // namespace

void TouchRelay::Register(eng::SceneObject* relay) { Relay().Reset(relay); }

void TouchRelay::SetActive(bool active) {
    if (eng::SceneObject* relay = Relay().Get()) relay->SetActive(active);
}

eng::SceneObject* TouchRelay::Get() { return Relay().Get(); }

}  // namespace game
