/*
 * Turns the argument list into an AppOptions in one left-to-right pass. Flags set a bool; the
 * other options take the following argument, check it, and store it only once it is accepted. The
 * first bad argument ends the pass with a message, so the caller gets either a complete set of
 * options or none. When an option is repeated, the last one wins.
 */
#include "engine/platform/app_options.h"

#include "engine/core/format.h"
#include "engine/json/number_text.h"

namespace eng {

// Nothing ties this text to the parser, so an option added to ParseAppOptions has to be described
// here by hand.
std::string AppUsage() {
    return "usage: corvelle [options]\n"
           "  --headless              no window, no audio device; runs --frames N frames at 1/60 s\n"
           "  --editor                start in the level editor\n"
           "  --play-doc FILE         play one level document (test-play)\n"
           "  --frames N              stop after N frames\n"
           "  --data-dir DIR          folder of the settings store and player files\n"
           "  --seed N                random seed\n"
           "  --level N               start at level number N (the player's progress is set to N)\n"
           "  --window WxH            window size in pixels (default 540x960)\n"
           "  --screenshot FILE.png   render the last frame to a PNG file\n"
           "  --dump FILE.json        write the scene tree at exit\n"
           "  --input FILE            timed pointer events (\"0.50 down 270 700\", \"3.0 tap GameUI/Top/StoreBtn\")\n"
           "  --trace                 print the ball and game state every fixed step\n"
           "  --ads always|never|random   advert availability (default always)\n"
           "  --ads-eu                the player is in the EU: the consent dialog shows until answered\n"
           "  --offline               no network: no interstitials\n"
           "  --log                   keep the program log on\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error, bool& help) {
    AppOptions o;
    help = false;
    // Returns an empty optional so that a caller can report and leave in one statement, "return
    // fail(...)".
    auto fail = [&](std::string message) -> std::optional<AppOptions> {
        error = std::move(message) + " (see --help)";
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value ("--input ''") would read as the option not given at all.
        auto value = [&](std::string& out) -> bool {
            // Stepping i here makes the loop skip the value: for "--frames 60" at i = 0, i becomes
            // 1 and the loop goes on at 2. On failure neither i nor out has changed.
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Help ends the parse at once with a non-empty result, so the caller must look at `help`
        // before using the options. Arguments after it are not checked, but a bad one before it
        // has already failed.
        if (a == "--help" || a == "-h") { help = true; return o; }
        else if (a == "--headless") o.headless = true;
        else if (a == "--editor") o.editor = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--log") o.log = true;
        else if (a == "--ads-eu") o.adsEu = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--play-doc") { if (!value(o.playDoc)) return fail("--play-doc needs a file"); }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return fail("--data-dir needs a folder"); }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return fail("--screenshot needs a file"); }
        else if (a == "--dump") { if (!value(o.dump)) return fail("--dump needs a file"); }
        else if (a == "--input") { if (!value(o.input)) return fail("--input needs a file"); }
        else if (a == "--frames") {
            if (!value(v)) return fail("--frames needs a number");
            auto n = ParseInt(v);
            // The range is checked on the parsed value before the cast to int, so the cast cannot
            // cut it short. Zero is accepted and means no frames at all.
            if (!n || *n < 0 || *n > 100000000) return fail("--frames: not a frame count: " + ShortForMessage(v));
            o.frames = static_cast<int>(*n);
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            auto n = ParseInt(v);
            // A negative number would wrap in the unsigned cast (-1 would become
            // 18446744073709551615), so it is refused.
            if (!n || *n < 0) return fail("--seed: not a seed: " + ShortForMessage(v));
            o.seed = static_cast<uint64_t>(*n);
        } else if (a == "--level") {
            if (!value(v)) return fail("--level needs a number");
            auto n = ParseInt(v);
            if (!n || *n < 1 || *n > 1000000) return fail("--level: not a level number: " + ShortForMessage(v));
            o.level = static_cast<int>(*n);
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs WxH");
            size_t x = v.find('x');
            // For "540x960" the x is at 3, giving "540" and "960". Without an x both halves stay
            // empty and the check below refuses the text; it also keeps x + 1 from being computed
            // on npos.
            auto w = x == std::string::npos ? std::nullopt : ParseInt(v.substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : ParseInt(v.substr(x + 1));
            // Both sides must lie in 64 to 8192. The empty optionals are tested first because the
            // comparisons dereference them.
            if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192) return fail("--window: not a size like 540x960: " + ShortForMessage(v));
            o.windowWidth = static_cast<int>(*w);
            o.windowHeight = static_cast<int>(*h);
        } else if (a == "--ads") {
            if (!value(v) || (v != "always" && v != "never" && v != "random")) return fail("--ads takes always, never or random");
            o.ads = v;
        } else {
            return fail("unknown option " + ShortForMessage(a));
        }
    }
    // Without a window there may be nobody to quit, so an unset count (-1) becomes one frame. An
    // explicit "--frames 0" is not negative and stays 0.
    if (o.headless && o.frames < 0) o.frames = 1;
    return o;
}

}  // namespace eng
