/*
 * Scales the background source's volume by a gain that falls to the requested level, stays there
 * until the hold runs out and climbs back to 1. Duck records the request; Update then moves the
 * gain and writes the volume through Apply.
 */
#include "game/audio/music_duck.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "game/audio/sound_entity.h"

namespace game {

void MusicDuck::Duck(float level, float hold) {
    SoundEntity* player = SoundEntity::s_instance.Get();
    eng::AudioSource* music = SoundEntity::BgAudioSource();
    if (!player || !music) return;
    auto* duck = player->GetSceneObject()->GetComponent<MusicDuck>();
    if (!duck) duck = player->GetSceneObject()->AddComponent<MusicDuck>();
    level = std::clamp(level, 0.0f, 1.0f);
    const bool idle = duck->gain_ >= 1 && duck->holdLeft_ <= 0;
    // Taken only when idle: during a duck the source's volume is already scaled, and a second duck
    // would multiply on top of it.
    if (idle) duck->baseVolume_ = music->Volume();
    duck->level_ = idle ? level : std::min(duck->level_, level);
    duck->holdLeft_ = std::max(duck->holdLeft_, hold);
}

void MusicDuck::Update() {
    if (gain_ >= 1 && holdLeft_ <= 0) return;
    const float dt = eng::Time::UnscaledDeltaTime();
    if (holdLeft_ > 0) {
        // For level 0.6 the gain falls by 10 per second, so from 1 it arrives in 0.04 s.
        gain_ = std::max(level_, gain_ - dt * (1 - level_) / kDownSeconds);
        holdLeft_ -= dt;
    } else {
        gain_ = std::min(1.0f, gain_ + dt * (1 - level_) / kUpSeconds);
        if (gain_ >= 1) level_ = 1;
    }
    Apply();
}

void MusicDuck::Apply() {
    if (eng::AudioSource* music = SoundEntity::BgAudioSource()) music->SetVolume(baseVolume_ * gain_);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::MusicDuck)
