/*
 * Turns the command line into AppOptions and builds the matching help text. ParseAppOptions walks
 * the arguments once from left to right, handles the built-in options itself and looks up the
 * others among the caller's CommandOption entries, whose `take` callbacks write straight into the
 * caller's variables. FlagOption and TextOption make such entries. Parsing ends at the first bad
 * argument, and callbacks run before it are not undone. Built-in names are tested first, so an
 * extra option cannot replace one.
 */
#include "engine/app/app_options.h"

#include <charconv>

#include "engine/core/format.h"
#include "engine/json/number_text.h"

namespace eng {
namespace {

// "  --name VALUE" padded to the help column; longer ones keep a gap of three.
std::string UsageLine(const std::string& name, const std::string& value, const std::string& help) {
    constexpr size_t kHelpColumn = 26;
    std::string line = "  " + name + (value.empty() ? "" : " " + value);
    // "  --frames N" is 12 characters long and gets 14 spaces, so its help starts at column 26.
    line += line.size() < kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : std::string(3, ' ');
    return line + help + "\n";
}

}  // namespace

// The option keeps a reference to `target`, which must outlive it. `value` stays empty, which
// tells the parser not to consume a following argument.
CommandOption FlagOption(std::string name, std::string help, bool& target) {
    CommandOption o;
    o.name = std::move(name);
    o.help = std::move(help);
    o.take = [&target](const std::string&) {
        target = true;
        return std::string();
    };
    return o;
}

// `value` is the placeholder shown in the help, and its being non-empty is also what makes the
// parser take an argument. `missing` is the error text when that argument is absent. As above,
// `target` must outlive the option; if the option is repeated, the last one wins.
CommandOption TextOption(std::string name, std::string value, std::string help, std::string missing,
                         std::string& target) {
    CommandOption o;
    o.name = std::move(name);
    o.value = std::move(value);
    o.help = std::move(help);
    o.missing = std::move(missing);
    o.take = [&target](const std::string& v) {
        target = v;
        return std::string();
    };
    return o;
}

std::string AppUsage(const AppInfo& info, const std::vector<CommandOption>& extra) {
    std::string text = "usage: " + info.program + " [options]\n";
    // These lines are kept by hand beside the branches of ParseAppOptions; a new built-in option
    // needs both.
    text += UsageLine("--headless", "", "no window, no audio device; runs --frames N frames at 1/60 s");
    text += UsageLine("--frames", "N", "stop after N frames");
    text += UsageLine("--data-dir", "DIR", "folder of the settings store and player files");
    text += UsageLine("--seed", "N", "random seed");
    text += UsageLine("--window", "WxH", "window size in pixels (default 540x960)");
    text += UsageLine("--screenshot", "FILE.png", "render the last frame to a PNG file");
    text += UsageLine("--dump", "FILE.json", "write the scene tree at exit");
    text += UsageLine("--log", "", "keep the program log on");
    for (const CommandOption& o : extra) text += UsageLine(o.name, o.value, o.help);
    return text;
}

// `args` must not include the program name, which would be refused as an unknown option. `error`
// is written only when the result is empty.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error, bool& help,
                                          const std::vector<CommandOption>& extra) {
    AppOptions o;
    help = false;
    auto fail = [&](std::string message) -> std::optional<AppOptions> {
        error = std::move(message) + " (see --help)";
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value ("--input ''") would read as the option not given at all.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            // Advancing the outer index keeps the loop from reading the value as an option. The
            // value may look like one: "--dump --log" dumps to a file named "--log".
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Returns at once, so arguments after --help are not checked.
            help = true;
            return o;
        } else if (a == "--headless") o.headless = true;
        else if (a == "--log") o.log = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return fail("--screenshot needs a file");
        } else if (a == "--dump") {
            if (!value(o.dump)) return fail("--dump needs a file");
        } else if (a == "--frames") {
            if (!value(v)) return fail("--frames needs a number");
            auto n = ParseInt(v);
            // The range is checked before the cast, so the count fits an int.
            if (!n || *n < 0 || *n > 100000000)
                return fail("--frames: not a frame count from 0 to 100000000: " + ShortForMessage(v));
            o.frames = static_cast<int>(*n);
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            // The whole unsigned 64-bit range: the generator's seed is one.
            uint64_t seed = 0;
            std::string_view digits = v;
            // from_chars accepts no plus sign, so one is removed first; a lone "+" then fails as
            // empty. "12x" fails because reading stops before the end, and "-1" because the type
            // is unsigned.
            if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
                return fail("--seed: not a seed from 0 to 18446744073709551615: " + ShortForMessage(v));
            o.seed = seed;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs WxH");
            // Splits at the first lower-case x: "540x960" gives 540 and 960. Without an x both
            // sides stay empty and the check below refuses the text.
            size_t x = v.find('x');
            auto w = x == std::string::npos ? std::nullopt : ParseInt(v.substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : ParseInt(v.substr(x + 1));
            if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192)
                return fail("--window: not a size like 540x960, each side from 64 to 8192: " + ShortForMessage(v));
            o.windowWidth = static_cast<int>(*w);
            o.windowHeight = static_cast<int>(*h);
        } else {
            const CommandOption* option = nullptr;
            // The search runs to the end, so the last of several entries with the same name is
            // used.
            for (const CommandOption& e : extra) {
                if (e.name == a) option = &e;
            }
            if (!option) return fail("unknown option " + ShortForMessage(a));
            if (!option->value.empty() && !value(v)) return fail(option->missing);
            // Text returned by `take` is an error message and ends parsing. An entry without a
            // callback is accepted and does nothing.
            std::string why = option->take ? option->take(option->value.empty() ? std::string() : v) : std::string();
            if (!why.empty()) return fail(why);
        }
    }
    // Done after the loop so that the order of --headless and --frames does not matter. --frames
    // refuses negatives, so a count below 0 means it was not given; an explicit 0 is kept.
    if (o.headless && o.frames < 0) o.frames = 1;
    return o;
}

}  // namespace eng
