#pragma once
// Winnower: a fan that turns steadily about the world z axis.

#include "game/world/base_obj.h"

namespace game {

class Winnower : public BaseObj {
    ENG_TYPE(Winnower)
public:
    float speed = 5;  ///< degrees per second; the document's "speed"

    /// The base record, then "speed" (0 when unparsable).
    void Deserialization(const eng::Json& json) override;
    /// The base record body, then "speed".
    std::string Serialize() override;
    void FixedUpdate() override;
    /// The ball bumping into a blade sets the fan's ratchet going.
    void OnCollisionEnter(const eng::Collision& collision) override;

    void Reflect(eng::Reflector& r) override;
};

}  // namespace game
