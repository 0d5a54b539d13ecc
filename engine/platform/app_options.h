#pragma once
// The corvelle command line: the contract that tools, tests and users rely on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
    bool headless = false;
    bool editor = false;
    std::string playDoc;          // --play-doc FILE
    int frames = -1;              // --frames N (-1: run until quit; headless default 1)
    std::string dataDir;          // --data-dir DIR (default: the platform's pref path)
    std::optional<uint64_t> seed; // --seed N
    std::optional<int> level;     // --level N
    int windowWidth = 540;        // --window WxH
    int windowHeight = 960;
    std::string screenshot;       // --screenshot FILE.png
    std::string dump;             // --dump FILE.json
    std::string input;            // --input FILE
    bool trace = false;           // --trace
    std::string ads;              // --ads always|never|random
    bool adsEu = false;           // --ads-eu (the player counts as being in the EU)
    bool offline = false;         // --offline (no network reachability)
    bool log = false;             // --log
};

/// Parses argv; on a bad or unknown option returns nothing and puts a one-line
/// message (with a hint at --help) in `error`. `--help` sets `help`.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error, bool& help);
std::string AppUsage();

}  // namespace eng
