#pragma once
// SoundConfig: the sound table. Keys are a group and a name joined by ":"
// ("SFX:pop"), so Tem("SFX:pop") and Tem("SFX", "pop") find the same row and
// Lis("SFX") lists a whole group.

#include <string>
#include <vector>

#include "game/shell/data/config_table.h"

namespace game {

class SoundConfig : public ConfigTable<SoundConfig> {
public:
    std::string key;                  ///< sound key "Group:name"
    std::string MutexSoundID;         ///< sound keys joined by ","; while one plays, this sound does not start
    std::string MutexAndStopSoundID;  ///< sound keys joined by ","; starting this sound stops them first
    std::string Name;                 ///< clip names joined by ":"; each play picks one at random
    float Delay = 0;                  ///< seconds between the request and the start
    bool IsLoop = false;              ///< loops until stopped
    float Volume = 1;                 ///< playback volume, 0 ... 1

    static std::vector<SoundConfig> MakeRows();
};

}  // namespace game
