#include "game/audio/game_sounds.h"

#include <array>

#include "engine/core/log.h"
#include "game/audio/music_duck.h"
#include "game/audio/sound_config.h"
#include "game/audio/voice.h"

namespace game {
namespace {

// Levels are relative: the clips themselves are written with the mix's headroom
// (music and three loud effects stay below full scale), so 1 is the loudest.
// Every moment stands clearly above the music; coins and the softer moments sit
// a little lower than the pin, the bursts and the finish.
// The music's level under the bursts, and under the end of a game.
constexpr float kBurstDuck = 0.6f;
constexpr float kEndDuck = 0.35f;

constexpr std::array<GameSoundRow, static_cast<size_t>(GameSound::Count)> kRows = {{
    {GameSound::Launch, "SFX:sling", nullptr, 0.95f, "", ""},
    {GameSound::Pin, "SFX:plate", nullptr, 1.0f, "", ""},
    {GameSound::GlassBreak, "SFX:boom", "glass", 1.0f, "", "", kBurstDuck},
    {GameSound::BoxBreak, "SFX:boom", nullptr, 1.0f, "", "", kBurstDuck},
    {GameSound::Coin, "SFX:star", nullptr, 0.8f, "", ""},
    {GameSound::RingBreak, "SFX:pop", nullptr, 1.0f, "", ""},
    {GameSound::Popup, "SFX:pop", nullptr, 0.8f, "", ""},
    {GameSound::TargetRing, "SFX:portal", nullptr, 0.8f, "", ""},
    {GameSound::FeverBoost, "SFX:portal", nullptr, 1.0f, "", "", kBurstDuck},
    // A ball rattling against a fan blade would restart the ratchet on every touch.
    {GameSound::Fan, "SFX:turning", nullptr, 1.0f, "SFX:turning", ""},
    // The win is the one sound nothing may talk over: the fan and a pending fall stop.
    {GameSound::Finish, "SFX:cheer", nullptr, 1.0f, "", "SFX:turning,SFX:intowater", kEndDuck},
    {GameSound::Chest, "SFX:award", nullptr, 1.0f, "", "", kBurstDuck},
    {GameSound::Water, "SFX:intowater", nullptr, 1.0f, "SFX:intowater", ""},
    // Rims and panes throw the ball back several steps running: one boing is enough.
    {GameSound::Spring, "SFX:spring", nullptr, 0.8f, "SFX:spring", ""},
    {GameSound::Button, "Common:button", nullptr, 1.0f, "", ""},
    // A lost game: the break (the fan stops with it), and later the sting under
    // the key of the win, its opposite.
    {GameSound::Death, "SFX:boom", "death", 1.0f, "", "SFX:turning", kEndDuck},
    {GameSound::FailSting, "SFX:cheer", "fail", 1.0f, "", "SFX:turning,SFX:intowater", kEndDuck},
    // Ticks, under the key of the ratchet: a clock for the relive offer, a blip
    // for each hop of the lottery.
    {GameSound::ReliveTick, "SFX:turning", "tick", 0.9f, "", ""},
    {GameSound::LotteryTick, "SFX:turning", "hop", 0.8f, "", ""},
}};

// How long the music stays down under a big moment, seconds.
constexpr float kDuckHold = 0.35f;

}  // namespace

const GameSoundRow& GameSoundRowOf(GameSound sound) { return kRows[static_cast<size_t>(sound)]; }

int PlayGameSound(GameSound sound) {
    const GameSoundRow& row = GameSoundRowOf(sound);
    if (!Voice::GetVoice()) return -1;
    const SoundConfig* table = SoundConfig::Tem(row.key);
    if (!table) {
        eng::Log::Warning(std::string("not found SoundEffect key:") + row.key);
        return -1;
    }
    SoundConfig st = *table;
    if (row.clip) st.Name = row.clip;
    st.MutexSoundID = row.mutex;
    st.MutexAndStopSoundID = row.mutexStop;
    const int id = Voice::PlaySoundEffect(row.key, st.Delay, st.IsLoop, st.Volume * row.volume, false, &st);
    if (id >= 0 && row.duck < 1) MusicDuck::Duck(row.duck, kDuckHold);
    return id;
}

void StartGameMusic() { Voice::PlayBgMusic(); }

}  // namespace game
