#include "game/audio/sound_config.h"

namespace game {
namespace {

// No sound of the game uses the mutex lists, a delay or a reduced volume yet.
SoundConfig Row(const char* key, const char* name, bool isLoop) {
    SoundConfig row;
    row.key = key;
    row.MutexSoundID = "";
    row.MutexAndStopSoundID = "";
    row.Name = name;
    row.Delay = 0.0f;
    row.IsLoop = isLoop;
    row.Volume = 1.0f;
    return row;
}

}  // namespace

std::vector<SoundConfig> SoundConfig::MakeRows() {
    return {
        Row("Common:button", "button", false), Row("BGM:bg", "bg", true),
        Row("SFX:boom", "boom", false),        Row("SFX:portal", "portal", false),
        Row("SFX:cheer", "cheer", false),      Row("SFX:pop", "pop", false),
        Row("SFX:star", "star", false),        Row("SFX:intowater", "intowater", false),
        Row("SFX:award", "award", false),      Row("SFX:plate", "plate", false),
        Row("SFX:sling", "sling", false),      Row("SFX:spring", "spring", false),
        Row("SFX:turning", "turning", false),
    };
}

}  // namespace game
