#pragma once
// Reading a run's `--trace` output: the stage's states in the order they came.

#include <sstream>
#include <string>
#include <vector>

namespace game::testing {

/// The stage's states as the trace lines name them ("Starting", "Success", "Fail"...),
/// each run of frames in one state counted once.
inline std::vector<std::string> TraceStates(const std::string& trace) {
    std::vector<std::string> states;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" state ");
        if (line.rfind("trace", 0) != 0 || at == std::string::npos) continue;
        const std::string state = line.substr(at + 7, line.find(' ', at + 7) - at - 7);
        if (states.empty() || states.back() != state) states.push_back(state);
    }
    return states;
}

}  // namespace game::testing
