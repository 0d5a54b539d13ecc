// The level pack reader on arbitrary bytes: any input is read or refused with a
// message, never a crash, a hang or undefined behaviour.

#include <map>
#include <span>
#include <string>

#include "game/world/level_pack.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    std::map<std::string, std::string> levels;
    game::LevelPackReport report;
    game::ReadLevelPack(std::span<const uint8_t>(data, size), levels, &report);
    return 0;
}
