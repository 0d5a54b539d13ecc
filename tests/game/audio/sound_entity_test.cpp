// The sound player: effect ids, the source pool and its clean-up, background
// music, the mute switches and the listener, on the silent back end.

#include <gtest/gtest.h>

#include "tests/game/audio/sound_fixture.h"

namespace game {
namespace {

// Apart from the one that needs no player, the tests here build a sound player, drive it through
// the static SoundEntity calls and check what follows: the ids returned, the records in
// m_allEffectDict, the AudioSource components on the player's object, the settings store and the
// log. RunFor moves time on, and with it the end of clips, the minimum play time before a source
// is reused and the clean-up. Class-level state is reset around each test, so effect ids start at
// 1025 again. Cached mute switches must be stored before anything reads them.
class SoundEntityTest : public testing::SoundFixture {};

// Both switches go into the store before the player exists, because it applies them as it is
// created: the master mute shows as a listener volume of 0, the background mute as the Mute flag
// of the music source.
TEST_F(SoundEntityTest, FirstInstanceBecomesThePlayerWithListenerAndBackgroundSource) {
    store.SetInt("isSound2DMute", 1);
    store.SetInt("isSound2DMuteBackground", 1);
    SoundEntity* player = NewPlayer();
    EXPECT_EQ(SoundEntity::s_instance.Get(), player);
    ASSERT_TRUE(player->m_audioListener);
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.0f);
    eng::AudioSource* bg = SoundEntity::BgAudioSource();
    ASSERT_TRUE(bg);
    EXPECT_TRUE(bg->Loop());
    EXPECT_TRUE(bg->Mute());
    EXPECT_FALSE(bg->IsPlaying());

    SoundEntity* second = NewPlayer();  // stays inert
    EXPECT_EQ(SoundEntity::s_instance.Get(), player);
    // The second component adds no source, not even one for music, so its object must not be
    // mistaken for a working player.
    EXPECT_EQ(CountSources(second), 0);
    EXPECT_FALSE(second->m_audioListener);
}

// No NewPlayer here, so plays answer -1, lookups answer null and the other calls have to return
// quietly. 1025 is the first id a player would hand out; here it belongs to nothing.
TEST_F(SoundEntityTest, WithoutAPlayerEverythingIsANoOp) {
    EXPECT_EQ(SoundEntity::PlayEffect("tone_short"), -1);
    SoundEntity::PlayEffectOneShot("tone_short");
    SoundEntity::PlayBackgroundMusic("bg");
    EXPECT_TRUE(SoundEntity::s_lastPlayingBgMusicName.Get().empty());
    SoundEntity::StopEffect(1025);
    SoundEntity::StopAllEffect();
    SoundEntity::PauseEffect(1025);
    EXPECT_FALSE(SoundEntity::IsPlaying(1025));
    EXPECT_EQ(SoundEntity::FindEffect(1025), nullptr);
    EXPECT_EQ(SoundEntity::BgAudioSource(), nullptr);
}

// No time passes between the three calls and the clip lasts 2 s, so no source is free and each
// call needs a new one. IsInPool matters later: a stopped pool record is kept for reuse, one
// outside the pool goes away together with its source.
TEST_F(SoundEntityTest, OverlappingEffectsGetRisingIdsAndOnlyTheFirstTwoArePooled) {
    NewPlayer();
    int a = SoundEntity::PlayEffect("tone_long");
    int b = SoundEntity::PlayEffect("tone_long");
    int c = SoundEntity::PlayEffect("tone_long");
    EXPECT_EQ(a, 1025);
    EXPECT_EQ(b, 1026);
    EXPECT_EQ(c, 1027);
    EXPECT_TRUE(SoundEntity::FindEffect(a)->IsInPool);
    EXPECT_TRUE(SoundEntity::FindEffect(b)->IsInPool);
    EXPECT_FALSE(SoundEntity::FindEffect(c)->IsInPool);
    EXPECT_EQ(SoundEntity::FindEffect(c)->KeyEffectId, c);
    for (int id : {a, b, c}) EXPECT_TRUE(SoundEntity::IsPlaying(id));
}

TEST_F(SoundEntityTest, AStoppedSourceIsNotReusedWithinTheMinimumPlayTime) {
    NewPlayer();
    int first = SoundEntity::PlayEffect("tone_long");
    eng::AudioSource* firstSource = SourceOf(first);
    SoundEntity::StopEffect(first);
    // The first source is already stopped, but it was started at this very moment, so it is passed
    // over and a second one is made.
    int second = SoundEntity::PlayEffect("tone_long");
    EXPECT_NE(SourceOf(second), firstSource);
    ASSERT_TRUE(SoundEntity::FindEffect(first));  // a pool record stays registered, stopped

    RunFor(0.15);
    int third = SoundEntity::PlayEffect("tone_long");
    EXPECT_EQ(SourceOf(third), firstSource);  // free and old enough now
    // Reuse still spends a new id: the source that played 1025 now answers to 1027, while 1026
    // keeps playing its 2 s clip.
    EXPECT_EQ(third, 1027);
    EXPECT_TRUE(SoundEntity::FindEffect(third)->IsInPool);
}

TEST_F(SoundEntityTest, StoppedPoolEffectKeepsItsRecordUntilReused) {
    NewPlayer();
    int id = SoundEntity::PlayEffect("tone_long");
    SoundEntity::StopEffect(id);
    PlayingEffectInfo* info = SoundEntity::FindEffect(id);
    ASSERT_TRUE(info);
    EXPECT_FALSE(SoundEntity::IsPlaying(id));
    // Stopping takes the clip off the source but leaves the record, so finding a record does not
    // mean that a sound is on; ask IsPlaying for that.
    EXPECT_EQ(info->Source->Clip(), nullptr);
    // Waiting 0.2 s passes the minimum play time, so the next effect can take over the stopped
    // source and the old id drops out.
    RunFor(0.2);
    int next = SoundEntity::PlayEffect("tone_short");
    EXPECT_EQ(SoundEntity::FindEffect(id), nullptr);  // the old id stops answering
    EXPECT_FALSE(SoundEntity::IsPlaying(id));
    EXPECT_TRUE(SoundEntity::IsPlaying(next));
}

TEST_F(SoundEntityTest, StoppingANonPoolEffectDestroysItsSource) {
    SoundEntity* player = NewPlayer();
    SoundEntity::PlayEffect("tone_long");
    SoundEntity::PlayEffect("tone_long");
    int extra = SoundEntity::PlayEffect("tone_long");
    // Held as a Ref because it turns false once the source is destroyed; a raw pointer could not
    // be tested after that.
    eng::Ref<eng::AudioSource> extraSource = SourceOf(extra);
    SoundEntity::StopEffect(extra);
    EXPECT_EQ(SoundEntity::FindEffect(extra), nullptr);
    // The record is gone as soon as StopEffect returns, while the component gets one frame to be
    // destroyed before the Ref and the count are checked.
    RunFor(1.0 / 60);
    EXPECT_FALSE(extraSource);
    EXPECT_EQ(CountSources(player), 3);  // background + two pool sources
}

TEST_F(SoundEntityTest, FinishedExtraSourcesAreCleanedUpWithinASecond) {
    SoundEntity* player = NewPlayer();
    int a = SoundEntity::PlayEffect("tone_short");
    int b = SoundEntity::PlayEffect("tone_short");
    int c = SoundEntity::PlayEffect("tone_short");
    int d = SoundEntity::PlayEffect("tone_long");
    // Five sources: one for the music and one for each of the four overlapping effects. The first
    // two effects are in the pool, c and d are not.
    EXPECT_EQ(CountSources(player), 5);
    // After 1.3 s at least one clean-up has run and the 0.2 s clips are over, while d still has
    // 0.7 s of its 2 s left.
    RunFor(1.3);
    // The short non-pool one is gone; the pool ones and the still playing one stay.
    EXPECT_EQ(SoundEntity::FindEffect(c), nullptr);
    EXPECT_TRUE(SoundEntity::FindEffect(a) && SoundEntity::FindEffect(b) && SoundEntity::FindEffect(d));
    EXPECT_EQ(CountSources(player), 4);
    // This brings the total to 3.3 s, past the end of d and a further clean-up, which leaves the
    // music and the two pool sources.
    RunFor(2.0);
    EXPECT_EQ(SoundEntity::FindEffect(d), nullptr);
    EXPECT_EQ(CountSources(player), 3);
}

TEST_F(SoundEntityTest, CleanUpWaitsForAThirdRecord) {
    SoundEntity* player = NewPlayer();
    SoundEntity::PlayEffect("tone_long");
    // A finished non-pool record beside one pool record: two records in all. (Play
    // would reuse it, so the third record is added by hand as well.)
    eng::SceneObject* owner = player->GetSceneObject();
    // The added source is never started, so it counts as finished. Its id of 5000 stays clear of
    // those handed out by PlayEffect.
    player->m_allEffectDict[5000] = PlayingEffectInfo(owner->AddComponent<eng::AudioSource>(), 0.0f, false, 5000);
    RunFor(0.5);
    // Called by hand so that the outcome does not hang on the timer. With two records, 1025 and
    // 5000, it removes nothing; once 6000 makes three it removes 5000 and spares 6000, which is
    // just as idle but belongs to the pool.
    player->CheckEffectAudioSource();
    EXPECT_TRUE(SoundEntity::FindEffect(5000));
    player->m_allEffectDict[6000] = PlayingEffectInfo(owner->AddComponent<eng::AudioSource>(), 0.5f, true, 6000);
    player->CheckEffectAudioSource();
    EXPECT_EQ(SoundEntity::FindEffect(5000), nullptr);
    EXPECT_TRUE(SoundEntity::FindEffect(6000));
}

TEST_F(SoundEntityTest, TheCleanUpRunsOnceASecondWhateverTheSwitchingOfThePlayer) {
    SoundEntity* player = NewPlayer();
    RunFor(0.1);  // its first frame schedules the clean-up
    eng::Scheduler& scheduler = world->GetScheduler();
    // Counted only after the clean-up has been scheduled; taken earlier, the number would miss it
    // and the comparisons below would not hold.
    const size_t routines = scheduler.Count();
    player->SetEnabled(false);
    player->SetEnabled(true);
    player->SetEnabled(false);
    player->SetEnabled(true);
    EXPECT_EQ(scheduler.Count(), routines) << "a disabled component keeps its one clean-up";
    player->GetSceneObject()->SetActive(false);
    player->GetSceneObject()->SetActive(true);
    RunFor(1.0 / 60);  // the ended routine leaves the list
    EXPECT_EQ(scheduler.Count(), routines) << "deactivation ends it, activation starts it again";

    // And it still cleans up.
    for (int i = 0; i < 3; ++i) SoundEntity::PlayEffect("tone_short");
    RunFor(1.3);
    // The third effect is outside the pool, so the clean-up brings three finished records down to
    // two.
    EXPECT_EQ(player->m_allEffectDict.size(), 2u);
}

TEST_F(SoundEntityTest, PausedEffectIsNeverReusedNorCleanedUp) {
    NewPlayer();
    SoundEntity::PlayEffect("tone_short");
    SoundEntity::PlayEffect("tone_short");
    int paused = SoundEntity::PlayEffect("tone_short");
    eng::AudioSource* pausedSource = SourceOf(paused);
    SoundEntity::PauseEffect(paused);
    EXPECT_FALSE(SoundEntity::IsPlaying(paused));
    RunFor(3.0);  // three clean-ups, long after the clip would have ended
    ASSERT_TRUE(SoundEntity::FindEffect(paused));
    // The first two sources finished long ago and are free, so two of these calls can be served by
    // them. The third call is the one that would fall on the paused source if not playing were
    // enough to make a source free.
    for (int i = 0; i < 3; ++i) EXPECT_NE(SourceOf(SoundEntity::PlayEffect("tone_short")), pausedSource);
    SoundEntity::ResumeEffect(paused);
    EXPECT_TRUE(SoundEntity::IsPlaying(paused));
    EXPECT_FALSE(SoundEntity::FindEffect(paused)->IsPause);
    // The clip was paused right at its start, so almost all of its 0.2 s is still to come; 1.3 s
    // covers that and a clean-up.
    RunFor(1.3);  // finishes, then the clean-up takes it
    EXPECT_EQ(SoundEntity::FindEffect(paused), nullptr);
}

TEST_F(SoundEntityTest, DelayedEffectCountsAsPlayingFromTheRequest) {
    NewPlayer();
    // The arguments after the name are loop, volume and delay: played once, at full volume, 0.5 s
    // from now.
    int id = SoundEntity::PlayEffect("tone_short", false, 1.0f, 0.5f);
    RunFor(0.3);
    EXPECT_TRUE(SoundEntity::IsPlaying(id));
    // At 0.3 s the source is still silent and already older than the minimum play time, so only
    // its pending start keeps it from being reused. Taking it would lose the delayed sound.
    EXPECT_NE(SourceOf(SoundEntity::PlayEffect("tone_short")), SourceOf(id));
    RunFor(0.5);  // started at 0.5 s, ends at 0.7 s
    EXPECT_FALSE(SoundEntity::IsPlaying(id));
}

TEST_F(SoundEntityTest, StopAllSparesOnlyTheNamedEffect) {
    SoundEntity* player = NewPlayer();
    int a = SoundEntity::PlayEffect("tone_long", true);
    int b = SoundEntity::PlayEffect("tone_long", true);
    int c = SoundEntity::PlayEffect("tone_long", true);
    int d = SoundEntity::PlayEffect("tone_long", true);
    SoundEntity::StopAllEffectExcept(d);
    EXPECT_FALSE(SoundEntity::IsPlaying(a) || SoundEntity::IsPlaying(b));
    EXPECT_TRUE(SoundEntity::FindEffect(a) && SoundEntity::FindEffect(b));  // pool records stay
    EXPECT_EQ(SoundEntity::FindEffect(c), nullptr);
    EXPECT_TRUE(SoundEntity::IsPlaying(d));
    // The exception held for that one call only. Now d is stopped too, and being outside the pool
    // it loses its record, which leaves those of a and b.
    SoundEntity::StopAllEffect();
    EXPECT_FALSE(SoundEntity::IsPlaying(d));
    EXPECT_EQ(player->m_allEffectDict.size(), 2u);
}

TEST_F(SoundEntityTest, BackgroundMusicStartsOnceAndAMissingNameChangesNothing) {
    NewPlayer();
    SoundEntity::PlayBackgroundMusic("bg");
    eng::AudioSource* bg = SoundEntity::BgAudioSource();
    ASSERT_TRUE(bg->IsPlaying());
    EXPECT_EQ(bg->Clip()->Name(), "bg");
    // The voice id marks one run of the music. Comparing it later tells a run that went on from a
    // restart, which IsPlaying alone cannot do.
    eng::VoiceId voice = bg->MainVoice();
    RunFor(0.5);
    SoundEntity::PlayBackgroundMusic("bg");
    EXPECT_EQ(bg->MainVoice(), voice);  // not restarted
    EXPECT_EQ(CountLogs(eng::LogLevel::Info, "PlayBackgroundMusic Audio/bg"), 1);

    // A name that is not found must leave both the remembered name and the running music as they
    // were. It is logged as Info, whereas a missing effect clip is a Warning.
    SoundEntity::PlayBackgroundMusic("no_such_music");
    EXPECT_EQ(SoundEntity::s_lastPlayingBgMusicName.Get(), "bg");
    EXPECT_EQ(CountLogs(eng::LogLevel::Info, "SoundEntity: not found audio clip no_such_music"), 1);
    EXPECT_TRUE(bg->IsPlaying());

    SoundEntity::PauseBackgroundMusic();
    EXPECT_FALSE(bg->IsPlaying());
    SoundEntity::ResumeBackgroundMusic();
    EXPECT_EQ(bg->MainVoice(), voice);  // continued, not restarted
    EXPECT_TRUE(bg->IsPlaying());
}

TEST_F(SoundEntityTest, EffectMuteSilencesEffectsAndOneShotsButNotMusic) {
    // Stored before the first read of this switch, because its value is cached from then on and a
    // later write to the store would go unseen.
    store.SetInt("isSound2DMuteSoundEffect", 1);
    NewPlayer();
    EXPECT_EQ(SoundEntity::PlayEffect("tone_short"), -1);
    SoundEntity::PlayEffectOneShot("tone_short");
    // One-shots sound through the background source and get no record of their own, so its count
    // is the place to look for them.
    EXPECT_EQ(SoundEntity::BgAudioSource()->OneShotCount(), 0);
    SoundEntity::PlayBackgroundMusic("bg");
    EXPECT_TRUE(SoundEntity::BgAudioSource()->IsPlaying());

    // The setter changes the cached value as well as the store, so the very next calls sound. The
    // effect below still gets 1025, as neither the refused call nor the one-shots spent an id.
    SoundEntity::SetMuteSoundEffect(false);
    EXPECT_EQ(store.GetInt("isSound2DMuteSoundEffect"), 0);
    SoundEntity::PlayEffectOneShot("tone_short");
    EXPECT_EQ(SoundEntity::BgAudioSource()->OneShotCount(), 1);
    EXPECT_EQ(SoundEntity::PlayEffect("tone_short"), 1025);
}

TEST_F(SoundEntityTest, MissingEffectClipWarnsAndStartsNothing) {
    NewPlayer();
    EXPECT_EQ(SoundEntity::PlayEffect("no_such_clip"), -1);
    SoundEntity::PlayEffectOneShot("no_such_clip");
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "SoundEntity: not found audio clip no_such_clip"), 2);
    EXPECT_EQ(SoundEntity::PlayEffect("tone_short"), 1025);  // no id was spent
}

TEST_F(SoundEntityTest, NullClipsAreRefusedWithAWarning) {
    SoundEntity* player = NewPlayer();
    SoundEntity::PlayBackgroundMusic("bg");
    eng::AudioSource* bg = SoundEntity::BgAudioSource();
    // The cast picks the overload that takes a clip rather than the one that takes a name.
    EXPECT_EQ(SoundEntity::PlayEffect(static_cast<eng::AudioClip*>(nullptr)), -1);
    SoundEntity::PlayEffectOneShot(static_cast<eng::AudioClip*>(nullptr));
    SoundEntity::PlayBackgroundMusic(static_cast<eng::AudioClip*>(nullptr));
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "without a clip"), 3);
    EXPECT_TRUE(player->m_allEffectDict.empty());
    ASSERT_TRUE(bg->IsPlaying()) << "the music goes on";
    EXPECT_EQ(bg->Clip()->Name(), "bg");
    EXPECT_EQ(SoundEntity::PlayEffect("tone_short"), 1025) << "no id was spent";
}

TEST_F(SoundEntityTest, MasterMuteIsReadEveryTimeAndTellsSubscribers) {
    NewPlayer();
    std::vector<bool> told;
    SoundEntity::OnMuteCallback.Get().AddListener([&told](bool mute) { told.push_back(mute); });
    SoundEntity::SetMute(true);
    EXPECT_EQ(store.GetInt("isSound2DMute"), 1);
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.0f);
    store.SetInt("isSound2DMute", 0);  // written behind the player's back
    EXPECT_FALSE(SoundEntity::Mute());
    // The store already holds 0, yet the call still does its work: the listener goes back to full
    // volume and the subscribers are told, so the list ends as true, false.
    SoundEntity::SetMute(false);
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(SoundEntityTest, EffectAndBackgroundMutesAreCachedAfterTheFirstRead) {
    NewPlayer();  // reads the background switch
    EXPECT_FALSE(SoundEntity::MuteSoundEffect());
    // Both switches have been read by now, so these direct writes change no answer. A change
    // during the run has to go through the setters.
    store.SetInt("isSound2DMuteSoundEffect", 1);
    store.SetInt("isSound2DMuteBackground", 1);
    EXPECT_FALSE(SoundEntity::MuteSoundEffect());
    EXPECT_FALSE(SoundEntity::MuteBackground());

    SoundEntity::PlayBackgroundMusic("bg");
    SoundEntity::SetMuteBackground(true);
    EXPECT_TRUE(SoundEntity::BgAudioSource()->Mute());
    // Muting silences the source without stopping it, so the music runs on underneath.
    EXPECT_TRUE(SoundEntity::BgAudioSource()->IsPlaying());
    SoundEntity::SetMuteBackground(false);
    EXPECT_FALSE(SoundEntity::BgAudioSource()->Mute());
    EXPECT_EQ(store.GetInt("isSound2DMuteBackground", -1), 0);
}

TEST_F(SoundEntityTest, ListenerCanBeRemovedAndAddedAgain) {
    SoundEntity* player = NewPlayer();
    eng::Ref<eng::AudioListener> listener = player->m_audioListener;
    SoundEntity::CreateAudioListener();  // one is recorded: nothing added
    EXPECT_EQ(player->m_audioListener.Get(), listener.Get());
    SoundEntity::RemoveAudioListener();
    EXPECT_FALSE(player->m_audioListener);
    // The player forgets its listener at once, while the component itself is given a frame to be
    // destroyed. Only the Ref taken earlier can show that it really went.
    RunFor(1.0 / 60);
    EXPECT_FALSE(listener);
    SoundEntity::CreateAudioListener();
    EXPECT_TRUE(player->m_audioListener);
}

}  // namespace
}  // namespace game
