#include "game/audio/game_sounds.h"

#include <array>

#include "engine/core/log.h"
#include "game/audio/sound_config.h"
#include "game/audio/voice.h"

namespace game {
namespace {

// Levels are relative: the clips themselves are written with the mix's headroom
// (music and three loud effects stay below full scale), so 1 is the loudest.
// The frequent sounds (pin, launch, coins) sit a little lower than the rare
// ones (a burst, the finish), which should stand out.
constexpr std::array<GameSoundRow, static_cast<size_t>(GameSound::Count)> kRows = {{
    {GameSound::Launch, "SFX:sling", nullptr, 0.85f, "", ""},
    {GameSound::Pin, "SFX:plate", nullptr, 0.9f, "", ""},
    {GameSound::GlassBreak, "SFX:boom", "glass", 1.0f, "", ""},
    {GameSound::BoxBreak, "SFX:boom", nullptr, 1.0f, "", ""},
    {GameSound::Coin, "SFX:star", nullptr, 0.8f, "", ""},
    {GameSound::RingBreak, "SFX:pop", nullptr, 1.0f, "", ""},
    {GameSound::Popup, "SFX:pop", nullptr, 0.8f, "", ""},
    {GameSound::TargetRing, "SFX:portal", nullptr, 0.8f, "", ""},
    {GameSound::FeverBoost, "SFX:portal", nullptr, 1.0f, "", ""},
    // A ball rattling against a fan blade would restart the ratchet on every touch.
    {GameSound::Fan, "SFX:turning", nullptr, 0.9f, "SFX:turning", ""},
    // The win is the one sound nothing may talk over: the fan and a pending fall stop.
    {GameSound::Finish, "SFX:cheer", nullptr, 1.0f, "", "SFX:turning,SFX:intowater"},
    {GameSound::Chest, "SFX:award", nullptr, 1.0f, "", ""},
    {GameSound::Water, "SFX:intowater", nullptr, 1.0f, "SFX:intowater", ""},
    // Rims and panes throw the ball back several steps running: one boing is enough.
    {GameSound::Spring, "SFX:spring", nullptr, 0.8f, "SFX:spring", ""},
    {GameSound::Button, "Common:button", nullptr, 1.0f, "", ""},
}};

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
    return Voice::PlaySoundEffect(row.key, st.Delay, st.IsLoop, st.Volume * row.volume, false, &st);
}

void StartGameMusic() { Voice::PlayBgMusic(); }

}  // namespace game
