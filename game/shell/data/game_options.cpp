/*
 * Describes the game's own options as a list of entries, each bound to a field of one GameOptions,
 * and hands that list to the engine's parser together with the arguments. The same list produces
 * the usage text, so parsing and help cannot drift apart. After a successful parse,
 * ParseCommandLine derives one more setting, the frame cap of a headless test-play, from the
 * options taken together.
 */
#include "game/shell/data/game_options.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/json/number_text.h"
#include "engine/platform/desktop_ad_network.h"

namespace game {

eng::AppInfo GameAppInfo() {
    eng::AppInfo info;
    info.program = "corvelle";
    info.productName = "Corvelle";
    info.organisation = "Corvelle";
    return info;
}

// The entries hold references to the fields of `into`, so it must outlive the returned list and
// must not move while the list is in use.
std::vector<eng::CommandOption> GameCommandOptions(GameOptions& into) {
    std::vector<eng::CommandOption> options;
    options.push_back(eng::FlagOption("--editor", "start in the level editor", into.editor));
    options.push_back(eng::TextOption("--levels", "DIR",
                                      "with --editor: load and save the level documents DIR/KEY.json "
                                      "(such as levels/official)",
                                      "--levels needs a folder", into.levels));
    options.push_back(eng::TextOption("--play-doc", "FILE",
                                      "play one level document (test-play; headless without --frames: until the "
                                      "level is won or lost, at most 10 minutes of game time)",
                                      "--play-doc needs a file", into.playDoc));
    eng::CommandOption level;
    level.name = "--level";
    level.value = "N";
    level.help = "start at level number N (the progress moves there; --play-doc: its level row)";
    level.missing = "--level needs a number";
    level.take = [&into](const std::string& v) {
        auto n = eng::ParseInt(v);
        // Text that does not parse as an integer and numbers out of range share one message: 0 and
        // 1000001 are refused, 1 and 1000000 are taken. The upper bound also keeps the cast to int
        // from overflowing.
        if (!n || *n < 1 || *n > 1000000)
            return "--level: not a level number from 1 to 1000000: " + eng::ShortForMessage(v);
        into.level = static_cast<int>(*n);
        return std::string();
    };
    options.push_back(std::move(level));
    options.push_back(eng::TextOption("--input", "FILE",
                                      "timed pointer events (\"0.50 down 270 700\", \"3.0 tap GameUI/Top/StoreBtn\")",
                                      "--input needs a file", into.input));
    options.push_back(eng::TextOption("--record", "FILE", "write the run's pointer input as a script for --input",
                                      "--record needs a file", into.record));
    options.push_back(eng::TextOption("--sound-log", "FILE", "write every sound the game plays, with its game time",
                                      "--sound-log needs a file", into.soundLog));
    options.push_back(eng::FlagOption("--fps", "show frames per second and the frame time in a corner", into.fps));
    options.push_back(eng::FlagOption("--trace", "print the ball and game state every fixed step", into.trace));
    options.push_back(eng::FlagOption("--flow",
                                      "with --play-doc: play the document through the game (in-game window, relive "
                                      "offer, rising death line, end panels)",
                                      into.flow));
    eng::CommandOption ads;
    ads.name = "--ads";
    ads.value = "always|never|random";
    ads.help = "advert availability (default always)";
    ads.missing = "--ads takes always, never or random";
    // The message is copied into the closure because `ads` is moved into the list below.
    ads.take = [&into, missing = ads.missing](const std::string& v) {
        eng::AdAvailability ignored;
        // The parse serves only as a check, so its result is dropped. The text itself is kept, and
        // StartServices parses it again into the ad settings.
        if (!eng::ParseAdAvailability(v, ignored)) return missing;
        into.ads = v;
        return std::string();
    };
    options.push_back(std::move(ads));
    options.push_back(
        eng::FlagOption("--ads-eu", "the player is in the EU: the consent dialog shows until answered", into.adsEu));
    options.push_back(eng::FlagOption("--offline", "no network: no interstitials", into.offline));
    return options;
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error, bool& help) {
    CommandLine line;
    // The option list is a temporary bound to line.game, gone by the end of this statement, so
    // returning `line` later leaves no entry pointing at an old object.
    auto app = eng::ParseAppOptions(args, error, help, GameCommandOptions(line.game));
    if (!app) return std::nullopt;
    line.app = *app;
    // A headless test-play is asked a question (does this input win?): without a
    // frame count it plays until the answer, not one frame.
    const bool framesGiven = std::find(args.begin(), args.end(), "--frames") != args.end();
    if (line.app.headless && !line.game.playDoc.empty() && !framesGiven) {
        line.game.playToEnd = true;
        // 600 seconds at 60 frames each give a cap of 36000 frames. An explicit --frames skips
        // this block and keeps its own count.
        line.app.frames = kPlayToEndCapSeconds * 60;
    }
    return line;
}

std::string CommandLineUsage() {
    // The entries need an object to bind to even though nothing is parsed here.
    GameOptions unused;
    return eng::AppUsage(GameAppInfo(), GameCommandOptions(unused));
}

}  // namespace game
