#pragma once
// ColliderTrigger: passes the trigger entries of its object's collider to an
// owner (the ring's opening reports to its Torus).

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "engine/json/json.h"

namespace eng {
class Collider;
}

namespace game {

class ColliderTrigger : public eng::Behaviour {
    ENG_TYPE(ColliderTrigger)
public:
    using Handler = std::function<void(eng::Collider*)>;

    /// Values carried for the owner's use; not read by the game.
    std::vector<eng::Json> objData;

    /// Adds a subscriber to TriggerEnter; the token removes it. Changes made while
    /// the event runs follow the rule of eng::ListenerList.
    uint64_t Subscribe(Handler handler);
    void Unsubscribe(uint64_t token);
    /// Replaces every subscriber by `triggerAction`.
    void Init(Handler triggerAction);

    /// Raises TriggerEnter with the entering collider (nothing without subscribers).
    void OnTriggerEnter(eng::Collider* other) override;

    void Reflect(eng::Reflector& r) override;

private:
    eng::ListenerList<eng::Collider*> triggerEnter_;
};

}  // namespace game
