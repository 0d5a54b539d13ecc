// AudioSource on the silent back end: the playing state the game relies on,
// simulated on the audio clock from clip lengths.

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/prefab.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "tests/support/audio_test_support.h"
#include "tests/support/frames.h"

namespace {

using testsupport::RunSeconds;

// Gives each test its own world, with helpers that make clips and sources. Members are destroyed
// in reverse order of declaration, so the world and its sources go before the clips they point to.
class AudioSourceTest : public ::testing::Test {
protected:
    // Makes a WAV of the given length in memory and keeps the clip in the fixture, so the returned
    // pointer stays valid for the whole test. Growing the vector moves only the owning pointers,
    // never the clips. A clip that can't be built fails the test but still returns null.
    eng::AudioClip* Clip(double seconds) {
        std::string error;
        clips_.push_back(eng::AudioClip::FromBytes("tone", audiotest::MakeWav(seconds), error));
        EXPECT_TRUE(clips_.back()) << error;
        return clips_.back().get();
    }
    // Puts each source on a new object of its own and gives it a clip without starting it.
    eng::AudioSource* Source(eng::AudioClip* clip, bool loop = false) {
        auto* s = eng::SceneObject::Create("Speaker")->AddComponent<eng::AudioSource>();
        s->SetClip(clip);
        s->SetLoop(loop);
        return s;
    }
    eng::AudioBackend& Backend() { return audio->Backend(); }

    std::vector<std::unique_ptr<eng::AudioClip>> clips_;  // outlive the world's sources
    eng::World world;
    // Must stay below the world, since its initialiser calls into it.
    eng::AudioSystem* audio = world.GetOrCreateSystem<eng::AudioSystem>();
};

TEST_F(AudioSourceTest, SilentBackendIsUsedUnlessTheDeviceIsAskedFor) {
    EXPECT_EQ(eng::AudioSystem::PreferredOutput(), eng::AudioOutput::Silent);
    EXPECT_TRUE(Backend().IsSilent());
}

TEST_F(AudioSourceTest, PlayLastsForTheClipLength) {
    eng::AudioSource* s = Source(Clip(0.5));
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    RunSeconds(world, 0.4);
    EXPECT_TRUE(s->IsPlaying());
    RunSeconds(world, 0.2);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    eng::AudioSource* s = Source(Clip(0.2), /*loop=*/true);
    s->Play();
    // Five times the clip's length, so a source that ignored the loop flag would have ended by
    // now.
    RunSeconds(world, 1.0);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    eng::AudioSource* s = Source(Clip(0.5));
    s->Play();
    // Kept because the second Play gives the source another main voice, and the old id must then
    // read as inactive.
    eng::VoiceId first = s->MainVoice();
    RunSeconds(world, 0.3);
    s->Play();
    EXPECT_FALSE(Backend().IsActive(first));
    RunSeconds(world, 0.35);  // 0.65 s after the first start, 0.35 s after the second
    EXPECT_TRUE(s->IsPlaying());
    RunSeconds(world, 0.2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PausedCountsAsNotPlayingAndKeepsTheRestOfTheClip) {
    eng::AudioSource* s = Source(Clip(1.0));
    s->Play();
    RunSeconds(world, 0.5);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    RunSeconds(world, 2.0);  // far past the clip's end: paused time does not count
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    // 0.5 s before the pause plus 0.4 s is 0.9 s of the 1.0 s clip; the next 0.2 s brings it to
    // 1.1 s.
    RunSeconds(world, 0.4);
    EXPECT_TRUE(s->IsPlaying());
    RunSeconds(world, 0.2);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->IsPaused());
}

TEST_F(AudioSourceTest, DelayedPlayStartsOnTheAudioClock) {
    eng::AudioSource* s = Source(Clip(0.25));
    s->Play(0.5);
    // Waiting for its delay counts as playing, as the sound player's reuse rule needs.
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(s->IsScheduled());
    RunSeconds(world, 0.4);
    EXPECT_TRUE(s->IsScheduled());
    // A waiting source takes no voice from the back end until its delay is over.
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
    RunSeconds(world, 0.2);  // 0.6 s
    EXPECT_FALSE(s->IsScheduled());
    EXPECT_TRUE(Backend().IsActive(s->MainVoice()));
    RunSeconds(world, 0.1);  // 0.7 s: 0.2 s into the clip
    EXPECT_TRUE(s->IsPlaying());
    RunSeconds(world, 0.1);  // 0.8 s: the clip ended at 0.75 s
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DelayIsRealTimeAndPauseHoldsIt) {
    eng::AudioSource* slowed = Source(Clip(1.0));
    eng::AudioSource* held = Source(Clip(1.0));
    eng::Time::SetTimeScale(0);  // sound is not slowed by the game's time scale
    slowed->Play(0.3);
    held->Play(0.5);
    RunSeconds(world, 0.2);
    held->Pause();  // 0.3 s of its delay still to wait
    // 0.4 s in all: the 0.3 s delay of the first source is over although game time stands still.
    RunSeconds(world, 0.2);
    EXPECT_TRUE(Backend().IsActive(slowed->MainVoice()));
    RunSeconds(world, 1.0);
    EXPECT_TRUE(held->IsScheduled());
    EXPECT_FALSE(held->IsPlaying());
    held->UnPause();
    // 0.2 s before the pause plus 0.25 s is 0.45 s of the 0.5 s delay; the further 0.1 s passes
    // it.
    RunSeconds(world, 0.25);
    EXPECT_TRUE(held->IsScheduled());
    RunSeconds(world, 0.1);
    EXPECT_FALSE(held->IsScheduled());
    EXPECT_TRUE(Backend().IsActive(held->MainVoice()));
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
    eng::AudioSource* s = Source(Clip(0.2), /*loop=*/true);
    eng::AudioClip* shot = Clip(0.3);
    s->PlayOneShot(shot);
    EXPECT_FALSE(s->IsPlaying());  // one-shots are not "the clip"
    s->Play();
    s->PlayOneShot(shot);
    s->Play();  // a new play of the clip leaves the one-shots alone
    EXPECT_EQ(s->OneShotCount(), 2);
    // Two one-shots and one voice for the clip: the second Play replaced the first one's voice
    // instead of adding a fourth.
    EXPECT_EQ(Backend().ActiveVoiceCount(), 3);
    RunSeconds(world, 0.4);
    EXPECT_EQ(s->OneShotCount(), 0);
    EXPECT_TRUE(s->IsPlaying());
    s->PlayOneShot(shot);
    s->Stop();  // Stop ends one-shots too
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
}

// A voice's gain is the source volume times the listener volume, or 0 while muted: 0.5 * 0.5 gives
// 0.25, and later 1.0 * 0.5 gives 0.5 and 0.2 * 0.5 gives 0.1.
TEST_F(AudioSourceTest, VolumeMuteAndListenerVolumeReachEveryVoice) {
    eng::AudioSource* s = Source(Clip(1.0));
    eng::AudioClip* shot = Clip(1.0);
    s->SetVolume(0.5f);
    s->Play();
    s->PlayOneShot(shot, 0.5f);
    eng::VoiceId main = s->MainVoice();
    EXPECT_FLOAT_EQ(Backend().Gain(main), 0.5f);
    eng::AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(Backend().Gain(main), 0.25f);
    s->SetMute(true);
    EXPECT_FLOAT_EQ(Backend().Gain(main), 0.0f);
    EXPECT_TRUE(s->IsPlaying());  // muted is still playing
    s->SetMute(false);
    s->SetVolume(3.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Backend().Gain(main), 0.5f);
    // A field written through reflection (a prefab, the editor) applies on the next frame.
    eng::ReadReflected(*s, eng::Json{{"volume", 0.2}}, nullptr);
    RunSeconds(world, 1.0 / 60);
    EXPECT_FLOAT_EQ(Backend().Gain(main), 0.1f);
    EXPECT_EQ(s->OneShotCount(), 1);
}

TEST_F(AudioSourceTest, InactiveOrDestroyedSourcesFallSilent) {
    eng::AudioSource* s = Source(Clip(1.0));
    s->Play();
    // No frame runs between this call and the checks, so the voice has to end within SetActive
    // itself.
    s->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
    {
        audiotest::LogCapture log;
        s->Play();
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_TRUE(log.Contains("disabled audio source", eng::LogLevel::Warning));
    }
    // Set while the object is still inactive, because becoming active is what starts the sound
    // here; Play is not called again.
    s->SetPlayOnAwake(true);
    s->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    eng::DestroyImmediate(s->GetSceneObject());
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, MoreVoicesThanChannelsAreDropped) {
    eng::AudioSource* s = Source(Clip(1.0));
    eng::AudioClip* shot = Clip(1.0);
    // Eight requests more than there are voices; the surplus is dropped and not counted as
    // one-shots.
    for (int i = 0; i < eng::AudioBackend::kMaxVoices + 8; ++i) s->PlayOneShot(shot);
    EXPECT_EQ(s->OneShotCount(), eng::AudioBackend::kMaxVoices);
    s->Play();  // no free voice: nothing starts, nothing breaks
    EXPECT_FALSE(s->IsPlaying());
    // Outlasts the 1.0 s shots, so their voices are free for the next Play.
    RunSeconds(world, 1.1);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PrefabSourceFindsItsClipByPathAndPlaysOnAwake) {
    eng::Json node = eng::Json::parse(R"({"name": "Jukebox", "components": [
        {"type": "AudioSource", "clip": {"asset": "Audio/pop"}, "loop": true, "volume": 0.5, "playOnAwake": true}]})");
    std::string error;
    eng::SceneObject* o = eng::BuildLive(node, nullptr, &error);
    ASSERT_TRUE(o) << error;
    auto* s = o->GetComponent<eng::AudioSource>();
    ASSERT_TRUE(s && s->Clip());
    // The clip is named by the last part of its asset path, without the folder.
    EXPECT_EQ(s->Clip()->Name(), "pop");
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(Backend().Gain(s->MainVoice()), 0.5f);
    RunSeconds(world, 2.0);
    EXPECT_TRUE(s->IsPlaying());  // looping
}

}  // namespace
