/*
 * Keeps a list of callbacks and invokes them when the engine reports a collider entering this
 * object's trigger, handing each the collider.
 */
#include "game/world/objects/collider_trigger.h"

#include "engine/core/type_registry.h"

namespace game {

void ColliderTrigger::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("objData", objData);
}

uint64_t ColliderTrigger::Subscribe(Handler handler) { return triggerEnter_.AddListener(std::move(handler)); }

void ColliderTrigger::Unsubscribe(uint64_t token) { triggerEnter_.RemoveListener(token); }

// Dropping the earlier subscribers first leaves a single handler however often this is called.
void ColliderTrigger::Init(Handler triggerAction) {
    triggerEnter_.RemoveAllListeners();
    Subscribe(std::move(triggerAction));
}

void ColliderTrigger::OnTriggerEnter(eng::Collider* other) { triggerEnter_.Invoke(other); }

}  // namespace game

ENG_REGISTER_COMPONENT(game::ColliderTrigger)
