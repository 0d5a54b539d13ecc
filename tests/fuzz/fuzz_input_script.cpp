// Input scripts (`--input FILE`): any text parses or is refused with the line at fault.

#include <string>
#include <vector>

#include "game/replay/input_script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    std::vector<game::ScriptedPointer> events;
    std::string error;
    game::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), events, error);
    return 0;
}
