#include "game/audio/sound_entity.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"

namespace game {

PlayingEffectInfo::PlayingEffectInfo(eng::AudioSource* source, float startTime, bool isInPool, int keyEffectId)
    : Source(source), StartTime(startTime), IsInPool(isInPool), KeyEffectId(keyEffectId) {}

void SoundEntity::Awake() {
    if (s_instance) return;
    s_instance = this;
}

void SoundEntity::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("m_lastEffectId", m_lastEffectId);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::SoundEntity)
