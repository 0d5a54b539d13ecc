#pragma once
// EffectLife: removes a one-shot effect's object a fixed time after it appears,
// for the effects whose spawning code leaves them alone (sparks, flashes).

#include "engine/core/component.h"

namespace game {

class EffectLife : public eng::Behaviour {
    ENG_TYPE(EffectLife)
public:
    /// Seconds of scaled time from creation to removal; 0 or less keeps the object.
    float life = 1.5f;

    void Start() override;
    void Reflect(eng::Reflector& r) override;
};

}  // namespace game
