/*
 * Keeps a list of handlers under increasing tokens and calls them in subscription order.
 */
#include "game/world/objects/collider_trigger.h"

#include "engine/core/type_registry.h"

namespace game {

void ColliderTrigger::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("objData", objData);
}

uint64_t ColliderTrigger::Subscribe(Handler handler) {
    const uint64_t token = next_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

void ColliderTrigger::Unsubscribe(uint64_t token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void ColliderTrigger::Init(Handler triggerAction) {
    // next_ is not reset, so a token from before cannot remove the new handler.
    handlers_.clear();
    Subscribe(std::move(triggerAction));
}

void ColliderTrigger::OnTriggerEnter(eng::Collider* other) {
    if (handlers_.empty()) return;
    // Iterating a copy lets handlers subscribe or unsubscribe during the call; such changes count
    // from the next entry.
    auto handlers = handlers_;
    for (auto& [token, handler] : handlers) {
        if (handler) handler(other);
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ColliderTrigger)
