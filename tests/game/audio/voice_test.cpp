// The sound facade: switches, sound keys to clips, mutual exclusion, the latest
// id per key, music states and every failure's one log line.

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/split_text.h"
#include "game/audio/sound_config.h"
#include "tests/game/audio/sound_fixture.h"

namespace game {
namespace {

// The tests send sound keys through the static Voice calls and follow them down to the player: the
// id returned, the latest id kept per key in s_soundIds, the source and its clip, and the log.
// SetUp makes the player first, because without one a play gives -1. Keys come from the sound
// table or from rows built by Row and handed over by Play, so a test can choose clips and
// exclusions without touching the table. Voice's own switches in the store are separate from the
// mutes of SoundEntity.
class VoiceTest : public testing::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        player = NewPlayer();
    }
    // The lists are plain text: clip names are parted by ':' and mutex keys by ',', since a key
    // such as SFX:boom has a colon of its own. An empty text means none.
    static SoundConfig Row(std::string key, std::string names, std::string mutex = "", std::string mutexAndStop = "") {
        SoundConfig row;
        row.key = std::move(key);
        row.Name = std::move(names);
        row.MutexSoundID = std::move(mutex);
        row.MutexAndStopSoundID = std::move(mutexAndStop);
        return row;
    }
    // No delay, no loop, full volume, not a one-shot. The id is recorded under the row's key, so
    // the calls that take a key work for these rows too.
    int Play(const SoundConfig& row) { return Voice::PlaySoundEffect(row.key, 0, false, 1, false, &row); }

    SoundEntity* player = nullptr;
};

TEST_F(VoiceTest, SwitchesReadOnWhenNothingIsStored) {
    EXPECT_TRUE(Voice::GetVoice());
    EXPECT_TRUE(Voice::GetMusic());
    EXPECT_TRUE(Voice::GetVration());
    Voice::SetVoice(false);
    // The default of -1 tells a stored 0 from a switch that was never written.
    EXPECT_EQ(store.GetInt("GameSetting_voice", -1), 0);
    EXPECT_FALSE(Voice::GetVoice());
    store.SetInt("GameSetting_voice", 2);  // only 1 means on
    EXPECT_FALSE(Voice::GetVoice());
}

TEST_F(VoiceTest, EachPlayOfAKeyReplacesItsRecordedId) {
    int first = Voice::PlaySoundEffect("SFX:pop");
    EXPECT_EQ(first, 1025);
    EXPECT_EQ(Voice::s_soundIds.Get().at("SFX:pop"), first);
    EXPECT_EQ(SourceOf(first)->Clip()->Name(), "pop");
    int second = Voice::PlaySoundEffect("SFX:pop");
    EXPECT_EQ(second, 1026);
    EXPECT_EQ(Voice::s_soundIds.Get().at("SFX:pop"), second);
    EXPECT_EQ(Voice::s_soundIds.Get().size(), 1u);
    EXPECT_TRUE(Voice::IsPlaySoundEffect("SFX:pop"));
    // Calls by key reach 1026 only. The first pop plays on, and whoever wants to act on it must
    // have kept its id.
    Voice::PauseEffect("SFX:pop");
    EXPECT_FALSE(Voice::IsPlaySoundEffect(second));
    EXPECT_TRUE(Voice::IsPlaySoundEffect(first));  // only the latest id is acted on
    Voice::ResumeEffect("SFX:pop");
    Voice::StopSoundEffect("SFX:pop");
    EXPECT_FALSE(Voice::IsPlaySoundEffect("SFX:pop"));
    EXPECT_FALSE(Voice::IsPlaySoundEffect("SFX:never_played"));
    Voice::StopSoundEffect("SFX:never_played");  // ignored
}

TEST_F(VoiceTest, MutexKeyBlocksOnlyWhileItsLatestEffectPlays) {
    SoundConfig quiet = Row("Test:quiet", "tone_short", "Test:loud");
    SoundConfig loud = Row("Test:loud", "tone_long");
    int older = Play(loud);
    // This play replaces the recorded id of Test:loud, 1025 by 1026, and the exclusion looks only
    // at that record.
    int latest = Play(loud);
    EXPECT_EQ(Play(quiet), -1);
    EXPECT_EQ(CountLogs(eng::LogLevel::Info, "播放声音失败[被互斥掉了!]: Test:quiet"), 1);
    Voice::StopSoundEffect(latest);
    EXPECT_TRUE(Voice::IsPlaySoundEffect(older));  // an older instance does not block
    EXPECT_GT(Play(quiet), 0);
}

TEST_F(VoiceTest, MutexBlocksUntilTheOtherSoundHasFinished) {
    SoundConfig quiet = Row("Test:quiet", "tone_short", "SFX:plate");
    Voice::PlaySoundEffect("SFX:plate");
    EXPECT_EQ(Play(quiet), -1);
    // Nothing stops the plate; the block ends by itself because the recorded effect no longer
    // plays. The extra 0.3 s is a margin.
    RunFor(1.5);  // the plate clip is 1.2 s long
    EXPECT_GT(Play(quiet), 0);
}

TEST_F(VoiceTest, MutexAndStopStopsTheListedKeysFirst) {
    SoundConfig calm = Row("Test:calm", "tone_short", "", "SFX:cheer,SFX:boom");
    int cheer = Voice::PlaySoundEffect("SFX:cheer");
    int boom = Voice::PlaySoundEffect("SFX:boom");
    // A plain mutex refuses the new sound, but this list makes way for it: both listed sounds are
    // stopped and the new one plays.
    EXPECT_GT(Play(calm), 0);
    EXPECT_FALSE(Voice::IsPlaySoundEffect(cheer));
    EXPECT_FALSE(Voice::IsPlaySoundEffect(boom));
}

TEST_F(VoiceTest, OneShotRecordsNoId) {
    Voice::PlaySoundEffectOneShot("SFX:star");
    EXPECT_EQ(Voice::s_soundIds.Get().count("SFX:star"), 0u);
    EXPECT_FALSE(Voice::IsPlaySoundEffect("SFX:star"));
    EXPECT_EQ(SoundEntity::BgAudioSource()->OneShotCount(), 1);
    // The full form with bOneShot takes the same road. Its -1 is not a failure here, as the count
    // going from 1 to 2 shows; there is just no id to give.
    EXPECT_EQ(Voice::PlaySoundEffect("SFX:star", 0, false, 1, /*bOneShot=*/true), -1);
    EXPECT_EQ(SoundEntity::BgAudioSource()->OneShotCount(), 2);
}

TEST_F(VoiceTest, ExplicitArgumentsOfTheFullFormAreThePlayedOnes) {
    // The order is delay, loop, volume. No time passes before the checks, so the half second of
    // delay still shows as a scheduled start.
    int id = Voice::PlaySoundEffect("SFX:pop", 0.5f, true, 0.25f);
    eng::AudioSource* s = SourceOf(id);
    EXPECT_TRUE(s->IsScheduled());
    EXPECT_TRUE(s->Loop());
    EXPECT_FLOAT_EQ(s->Volume(), 0.25f);
}

TEST_F(VoiceTest, FailuresReturnMinusOneAfterOneLogLine) {
    SoundConfig empty = Row("Test:empty", "");
    SoundConfig missing = Row("Test:missing", "no_such_clip");
    EXPECT_EQ(Voice::PlaySoundEffect("SFX:nope"), -1);
    // The short and the full form each have to log the unknown key, hence the count of two below.
    EXPECT_EQ(Voice::PlaySoundEffect("SFX:nope", 0, false, 1), -1);
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "not found SoundEffect key:SFX:nope"), 2);
    EXPECT_EQ(Play(empty), -1);
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "没有指定的音效资源-播放失败:Test:empty"), 1);
    EXPECT_EQ(Play(missing), -1);
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "未找到  Audio Clip :no_such_clip 和 Audio/no_such_clip"), 1);
    Voice::PlaySoundEffectOneShot("SFX:nope");
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "not found SoundEffect key:SFX:nope"), 3);
    EXPECT_TRUE(Voice::s_soundIds.Get().empty());

    Voice::SetVoice(false);  // effects off: silently nothing
    EXPECT_EQ(Voice::PlaySoundEffect("SFX:pop"), -1);
    // The switch is looked at before the key, so even an unknown key logs nothing and the count
    // stays at 3.
    EXPECT_EQ(Voice::PlaySoundEffect("SFX:nope"), -1);
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "not found SoundEffect key:SFX:nope"), 3);
}

TEST_F(VoiceTest, NoPlayerOrEffectMuteGivesMinusOneAndNoRecord) {
    // This is the player's mute, not Voice's switch, so the refusal comes from the level below.
    // Its -1 must not be stored as the key's id.
    SoundEntity::SetMuteSoundEffect(true);
    EXPECT_EQ(Voice::PlaySoundEffect("SFX:pop"), -1);
    EXPECT_EQ(Voice::s_soundIds.Get().count("SFX:pop"), 0u);
    SoundEntity::SetMuteSoundEffect(false);
    // Destroyed at once and not at the end of a frame, so the next call already finds no player.
    eng::DestroyImmediate(player->GetSceneObject());
    EXPECT_EQ(Voice::PlaySoundEffect("SFX:pop"), -1);
    EXPECT_FALSE(Voice::IsPlaySoundEffect("SFX:pop"));
}

TEST_F(VoiceTest, LocalisedFolderIsTriedFirst) {
    AddClip("Loc/pop", 0.5);
    // The folder is put straight before the clip name, so it needs its closing slash: Audio/Loc/
    // and pop give the clip added above.
    Voice::s_localization_audio_path.Get() = "Audio/Loc/";
    int local = Voice::PlaySoundEffect("SFX:pop");
    // The length tells which clip was found, as 0.5 s is what the one in the Loc folder was made
    // with.
    EXPECT_NEAR(SourceOf(local)->Clip()->Length(), 0.5f, 1e-4);
    int fallback = Voice::PlaySoundEffect("SFX:boom");  // not localised: the default folder
    EXPECT_EQ(SourceOf(fallback)->Clip()->Name(), "boom");
}

TEST_F(VoiceTest, EachPlayPicksOneOfTheRowsClipsAtRandom) {
    // A fixed seed gives the same 40 picks on each run, so the lower bounds at the end cannot fail
    // by chance.
    eng::Random::Seed(7);
    AddClip("one", 1.0);
    AddClip("two", 2.0);
    SoundConfig row = Row("Test:either", "one:two");
    int ones = 0, twos = 0;
    for (int i = 0; i < 40; ++i) {
        // The clips last 1 s and 2 s, so a limit of 1.5 s tells them apart.
        float length = SourceOf(Play(row))->Clip()->Length();
        (length < 1.5f ? ones : twos)++;
        Voice::StopSoundEffect(row.key);
    }
    EXPECT_GT(ones, 5);
    EXPECT_GT(twos, 5);
}

TEST_F(VoiceTest, MusicSwitchOffKeepsTheMusicFromStartingUntilTurnedOn) {
    store.SetInt("GameSetting_music", 0);
    eng::AudioSource* bg = SoundEntity::BgAudioSource();
    Voice::PlayBgMusic();
    Voice::PlayBackground("BGM:bg");
    EXPECT_FALSE(bg->IsPlaying());
    EXPECT_FALSE(Voice::IsPlayingBackMusic.Get());
    // Turning the switch on is enough to start the music; no further play call is needed.
    Voice::SetMusic(true);
    EXPECT_TRUE(Voice::IsPlayingBackMusic.Get());
    EXPECT_TRUE(bg->IsPlaying());
    EXPECT_EQ(bg->Clip()->Name(), "bg");
}

TEST_F(VoiceTest, MusicMovesBetweenPlayingAndPaused) {
    eng::AudioSource* bg = SoundEntity::BgAudioSource();
    Voice::PlayBgMusic();
    eng::VoiceId voice = bg->MainVoice();
    Voice::PlayBgMusic();  // playing: nothing
    EXPECT_EQ(bg->MainVoice(), voice);

    // With false as the second argument only the stored switch changes and the running music is
    // left alone. It is set back the same way, so the next steps begin with the switch on and the
    // music playing.
    Voice::SetMusic(false, false);  // only the switch
    EXPECT_EQ(store.GetInt("GameSetting_music", -1), 0);
    EXPECT_TRUE(bg->IsPlaying());
    Voice::SetMusic(true, false);

    Voice::SetMusic(false);
    EXPECT_TRUE(Voice::IsPauseBackMusic.Get());
    EXPECT_FALSE(bg->IsPlaying());
    Voice::SetMusic(true);
    EXPECT_FALSE(Voice::IsPauseBackMusic.Get());
    EXPECT_TRUE(bg->IsPlaying());
    EXPECT_EQ(bg->MainVoice(), voice);  // resumed, not restarted
}

TEST_F(VoiceTest, NewMusicNeedsTheEffectsSwitch) {
    // The music switch stays on here, so the effects switch alone holds the new music back.
    Voice::SetVoice(false);
    Voice::PlayNewBgMusic("BGM:bg");
    EXPECT_FALSE(Voice::IsPlayingBackMusic.Get());
    EXPECT_FALSE(SoundEntity::BgAudioSource()->IsPlaying());
    Voice::SetVoice(true);
    // Pausing first checks that PlayNewBgMusic ends with the pause flag off even when a pause came
    // just before it.
    Voice::PauseBackMusic();
    Voice::PlayNewBgMusic("BGM:bg");
    EXPECT_TRUE(Voice::IsPlayingBackMusic.Get());
    EXPECT_FALSE(Voice::IsPauseBackMusic.Get());
    EXPECT_EQ(Voice::BgMusicName.Get(), "BGM:bg");
    EXPECT_TRUE(SoundEntity::BgAudioSource()->IsPlaying());
}

// Every clip the sound table names exists as an asset the player can load.
TEST_F(VoiceTest, EveryTableClipIsAGeneratedAsset) {
    // The fixed count makes an added or lost row show up here. Without it the loop below would
    // pass on an empty table.
    ASSERT_EQ(SoundConfig::Dic().size(), 13u);
    for (const SoundConfig& row : SoundConfig::Dic()) {
        // A row may list several clips and a play picks one at random, so each of them has to
        // exist.
        for (const std::string& name : eng::SplitText(row.Name, ':')) {
            eng::AudioClip* clip = eng::AudioClip::Load("Audio/" + name);
            ASSERT_TRUE(clip) << row.key << " names the missing clip " << name;
            // A loop runs a minute or more, so a level does not hear it come round every few
            // pulls, and stays under a minute and a half to keep the download small.
            EXPECT_GE(clip->Length(), row.IsLoop ? 60.0f : 0.03f) << name;
            // The lower bound is included and the upper one is not: a loop of exactly 60 s passes,
            // one of 90 s fails. Other sounds run from 0.03 s to just under 3 s.
            EXPECT_LT(clip->Length(), row.IsLoop ? 90.0f : 3.0f) << name;
        }
    }
}

}  // namespace
}  // namespace game
