#pragma once
// The sound tests' ground: a world with a memory-only settings store, the silent
// audio back end, clean class-level sound state and clips of known lengths.

#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "game/audio/sound_entity.h"
#include "game/audio/voice.h"
#include "tests/game/support/game_fixture.h"
#include "tests/support/audio_test_support.h"

namespace game::testing {

class SoundFixture : public GameFixture {
protected:
    void SetUp() override {
        SoundEntity::ResetClassState();
        Voice::ResetClassState();
        GameFixture::SetUp();
        // Clips of exact lengths, served as "Audio/<name>".
        AddClip("tone_short", 0.2);
        AddClip("tone_long", 2.0);
    }
    void TearDown() override {
        GameFixture::TearDown();
        SoundEntity::ResetClassState();
        Voice::ResetClassState();
    }

    void AddClip(const std::string& name, double seconds) {
        world->GetResources().SetOverride("Audio/" + name, audiotest::MakeWav(seconds));
    }
    /// The sound player as boot makes it: a SoundEntity on a fresh object.
    SoundEntity* NewPlayer() { return eng::SceneObject::Create("InitScene")->AddComponent<SoundEntity>(); }
    eng::AudioSource* SourceOf(int effectId) {
        PlayingEffectInfo* info = SoundEntity::FindEffect(effectId);
        return info ? info->Source.Get() : nullptr;
    }
    int CountSources(SoundEntity* player) {
        std::vector<eng::AudioSource*> sources;
        player->GetSceneObject()->GetComponents(sources);
        return static_cast<int>(sources.size());
    }
};

}  // namespace game::testing
