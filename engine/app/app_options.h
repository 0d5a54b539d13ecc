#pragma once
// The command line of a program built on the engine: the engine's own options
// (AppOptions), plus the options a game adds through CommandOption, all parsed
// in one pass and described in one usage text. The contract tools, tests and
// users rely on.
//
// A game adds an option with one CommandOption: its name, the value it takes
// (empty for a flag), a line of help and what to do with the value:
//
//   extra.push_back(eng::FlagOption("--trace", "print the ball every fixed step", game.trace));
//   extra.push_back(eng::TextOption("--input", "FILE", "timed pointer events", "--input needs a file", game.input));

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// Who the program is: the prefix of its messages, its window title and the
/// names of its per-user data folder. Given by the game.
struct AppInfo {
    std::string program = "app";       // the command's name: "usage: app", "app: cannot..."
    std::string productName = "App";   // window title; data folder name
    std::string organisation = "App";  // the data folder's parent
};

struct AppOptions {
    bool headless = false;
    int frames = -1;               // --frames N (-1: run until quit; headless default 1)
    std::string dataDir;           // --data-dir DIR (default: the platform's pref path)
    std::optional<uint64_t> seed;  // --seed N
    int windowWidth = 540;         // --window WxH
    int windowHeight = 960;
    std::string screenshot;  // --screenshot FILE.png
    std::string dump;        // --dump FILE.json
    bool log = false;        // --log
};

/// One option the engine does not know, added by the game.
struct CommandOption {
    std::string name;     // "--level"
    std::string value;    // what follows it in the usage ("N"); empty for a flag
    std::string help;     // the rest of its usage line
    std::string missing;  // the message when its value is missing or empty ("--level needs a number")
    /// Takes the value ("" for a flag); returns "" when taken, else the message
    /// ("--level: not a level number: x"). Values are quoted with ShortForMessage.
    std::function<std::string(const std::string& value)> take;
};

/// A flag that sets `target`.
CommandOption FlagOption(std::string name, std::string help, bool& target);
/// An option whose non-empty value is stored as it stands in `target`.
CommandOption TextOption(std::string name, std::string value, std::string help, std::string missing,
                         std::string& target);

/// Parses argv (without the program name). On a bad or unknown option returns
/// nothing and puts a one-line message (with a hint at --help) in `error`.
/// `--help` sets `help`. `extra` are the game's options, tried after the
/// engine's; the references they hold must outlive the call.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error, bool& help,
                                          const std::vector<CommandOption>& extra = {});
/// The usage text: the engine's options, then `extra` in their order.
std::string AppUsage(const AppInfo& info, const std::vector<CommandOption>& extra = {});

}  // namespace eng
