// The music steps back under the big moments and comes back after them, in
// real time; a lost game has its sounds.

#include "game/audio/music_duck.h"
#include "engine/core/time.h"
#include "game/audio/game_sounds.h"
#include "game/world/stage.h"
#include "tests/game/audio/sound_fixture.h"

namespace game::testing {
namespace {

using MusicDuckTest = SoundFixture;

float MusicVolume() { return SoundEntity::BgAudioSource()->Volume(); }

TEST_F(MusicDuckTest, BigMomentsBringTheMusicDownForAMomentSmallOnesDoNot) {
    NewPlayer();
    StartGameMusic();
    ASSERT_TRUE(SoundEntity::BgAudioSource()->IsPlaying());
    ASSERT_FLOAT_EQ(MusicVolume(), 1);

    ASSERT_GE(PlayGameSound(GameSound::Coin), 0);
    Frames(5);
    EXPECT_FLOAT_EQ(MusicVolume(), 1) << "a coin leaves the music alone";

    ASSERT_GE(PlayGameSound(GameSound::Finish), 0);
    Frames(6);
    EXPECT_LT(MusicVolume(), 0.4f) << "down within a tenth of a second";
    // A paused game (time stopped) does not hold the music down.
    eng::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_LT(MusicVolume(), 1) << "still on its way back after half a second";
    Frames(45);
    EXPECT_FLOAT_EQ(MusicVolume(), 1) << "back after a second and a quarter";
    eng::Time::SetTimeScale(1);
}

TEST_F(MusicDuckTest, ALostGameBreaksAndItsPanelStings) {
    NewPlayer();
    auto* stage = eng::SceneObject::Create("Stage")->AddComponent<Stage>();
    stage->SetGameState(GameState::Fail);
    stage->SetGameState(GameState::Fail);
    int deaths = 0;
    for (const SoundPlayRecord& r : SoundEntity::s_playLog.Get()) deaths += r.clip == "death";
    EXPECT_EQ(deaths, 1) << "once, as the game is lost";
    for (GameSound s : {GameSound::FailSting, GameSound::ReliveTick, GameSound::LotteryTick})
        EXPECT_GE(PlayGameSound(s), 0) << GameSoundRowOf(s).clip;
}

}  // namespace
}  // namespace game::testing
