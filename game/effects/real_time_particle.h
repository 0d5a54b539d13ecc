#pragma once
// RealTimeParticle: advances the particle system of its object (with its
// children) by real time every frame, so the effect keeps moving while the
// game's time scale is 0 (under the fade transition, for example). The system
// is driven here only: Simulate leaves it paused, so it does not also advance
// by scaled time on its own.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

namespace game {

class RealTimeParticle : public eng::Behaviour {
    ENG_TYPE(RealTimeParticle)
public:
    /// The particle system of this object; found on creation.
    eng::Ref<eng::ParticleSystem> _particle;

    void Awake() override;
    void Update() override;
};

}  // namespace game
