/*
 * Finds the particle system once in Awake and steps it by unscaled time in Update, without
 * restarting it; without a system, Update does nothing.
 */
#include "game/effects/real_time_particle.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace game {

void RealTimeParticle::Awake() { _particle = GetSceneObject()->GetComponent<eng::ParticleSystem>(); }

void RealTimeParticle::Update() {
    if (eng::ParticleSystem* particle = _particle.Get()) {
        particle->Simulate(eng::Time::UnscaledDeltaTime(), true, false);
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::RealTimeParticle)
