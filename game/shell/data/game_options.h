#pragma once
// The game's command line: the engine's options (eng::AppOptions) and the
// game's own, below. Adding an option: a field in GameOptions and one entry in
// GameCommandOptions (game_options.cpp); its usage line follows from the entry.

#include <optional>
#include <string>
#include <vector>

#include "engine/app/app_options.h"

namespace game {

struct GameOptions {
    bool editor = false;       // --editor
    std::string levels;        // --levels DIR: the editor's level documents are DIR/KEY.json
    std::string playDoc;       // --play-doc FILE
    std::optional<int> level;  // --level N
    std::string input;         // --input FILE
    std::string record;        // --record FILE
    std::string soundLog;      // --sound-log FILE
    bool fps = false;          // --fps
    bool trace = false;        // --trace
    bool flow = false;         // --flow: --play-doc through the game's own flow
    std::string ads;           // --ads always|never|random ("": the default, always)
    bool adsEu = false;        // --ads-eu: the player is in the EU (the consent dialog asks)
    bool offline = false;      // --offline: no network reachability
    /// Headless --play-doc without --frames: play until the level is won or lost,
    /// at most kPlayToEndCapSeconds of game time, and say how it ended.
    bool playToEnd = false;
};

/// The longest a headless --play-doc without --frames plays: 10 minutes of game time.
constexpr int kPlayToEndCapSeconds = 600;

struct CommandLine {
    eng::AppOptions app;
    GameOptions game;
};

/// The program's name, its product name and organisation.
eng::AppInfo GameAppInfo();

/// The game's options as the app's parser takes them, writing into `into`.
std::vector<eng::CommandOption> GameCommandOptions(GameOptions& into);

/// Parses the whole command line; on a bad or unknown option returns nothing
/// with a one-line message in `error`. `--help` sets `help`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error, bool& help);
/// The text --help prints.
std::string CommandLineUsage();

}  // namespace game
