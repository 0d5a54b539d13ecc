// Damaged command lines: every one gives options inside their documented ranges
// or a one-line message that points at --help; none is taken half-read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/data/game_options.h"
#include "tests/support/mutator.h"

namespace {

// A valid line that mixes options with a value and two without, --headless and --trace. Losing or
// doubling one word therefore shifts the pairs behind it, so that a value can stand where an
// option is expected and the other way round.
const std::vector<std::string> kGood = {"--headless", "--frames", "120",     "--seed",     "7",          "--level",
                                        "16",         "--window", "540x960", "--play-doc", "level.json", "--input",
                                        "script.txt", "--ads",    "never",   "--dump",     "out.json",   "--trace"};

// One damaged copy of the good command line.
std::vector<std::string> Damaged(testsupport::Mutator& m) {
    std::vector<std::string> args = kGood;
    // One to three damages, each applied to the result of the one before, so the index is drawn
    // from the current length each time.
    for (size_t n = 1 + m.Below(3); n > 0; --n) {
        const size_t at = m.Below(args.size());
        switch (m.Below(6)) {
            case 0: args.erase(args.begin() + static_cast<long>(at)); break;             // a word lost
            // The inserted word is an element of the same vector, which the standard library
            // allows for a single-element insert.
            case 1: args.insert(args.begin() + static_cast<long>(at), args[at]); break;  // a word twice
            case 2:
                args[at] = testsupport::Mutator::OddNumbers()[m.Below(testsupport::Mutator::OddNumbers().size())];
                break;
            case 3: args[at] = ""; break;
            case 4: args[at] = m.MutateBytes(args[at]); break;
            // Keeps the words before the index. Cut at 4, the good line ends in --seed with its
            // value gone; cut at 0, nothing is left.
            default: args.resize(at); break;  // cut short
        }
        // An empty list has no index to draw for another round. The empty command line itself is
        // still a valid case to return.
        if (args.empty()) break;
    }
    return args;
}

// Each damaged line must end in one of two ways: no options and a message, or options whose values
// are all in range. Damage can leave a line valid, so neither outcome is demanded of a given case.
TEST(CommandLineRobustnessTest, DamagedCommandLinesParseInRangeOrSayWhy) {
    testsupport::Mutator mutator(6060);
    for (int i = 0; i < 400; ++i) {
        const std::vector<std::string> args = Damaged(mutator);
        SCOPED_TRACE("case " + std::to_string(i));
        std::string error;
        bool help = false;
        const auto options = game::ParseCommandLine(args, error, help);
        if (!options) {
            EXPECT_NE(error.find("(see --help)"), std::string::npos) << error;
            EXPECT_LT(error.size(), 200u) << "a long value is shown only in part";
            EXPECT_EQ(error.find('\n'), std::string::npos);
            continue;
        }
        // A typed count starts at 0, but -1 is let through for lines that have lost their
        // --frames.
        EXPECT_GE(options->app.frames, -1);
        EXPECT_LE(options->app.frames, 100000000);
        EXPECT_TRUE(options->app.windowWidth >= 64 && options->app.windowWidth <= 8192);
        EXPECT_TRUE(options->app.windowHeight >= 64 && options->app.windowHeight <= 8192);
        // The level is optional and is checked only when the line still sets one.
        EXPECT_TRUE(!options->game.level || (*options->game.level >= 1 && *options->game.level <= 1000000));
        EXPECT_TRUE(options->game.ads.empty() || options->game.ads == "always" || options->game.ads == "never" ||
                    options->game.ads == "random");
    }
}

TEST(CommandLineRobustnessTest, EmptyValuesAreRefusedNotTakenAsAbsent) {
    // The empty word is present, so it must not pass for a missing value or, with --frames, for 0.
    // The message has to name the option it belongs to.
    for (const char* option : {"--play-doc", "--input", "--data-dir", "--screenshot", "--dump", "--frames"}) {
        std::string error;
        bool help = false;
        EXPECT_FALSE(game::ParseCommandLine({option, ""}, error, help)) << option;
        EXPECT_NE(error.find(option), std::string::npos) << error;
    }
}

TEST(CommandLineRobustnessTest, RefusedValuesNameTheRangeAndSeedsTakeAllSixtyFourBits) {
    // Values just outside a limit, or far outside for the window. The first seed is 2 to the power
    // of 64, one more than the largest allowed, and must not wrap to 0; likewise -1 must not wrap
    // to the largest seed.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } refused[] = {
        {{"--window", "1x1"}, "each side from 64 to 8192"},
        {{"--frames", "-2"}, "from 0 to 100000000"},
        {{"--level", "0"}, "from 1 to 1000000"},
        {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "from 0 to 18446744073709551615"},
    };
    for (const auto& r : refused) {
        std::string error;
        bool help = false;
        EXPECT_FALSE(game::ParseCommandLine(r.args, error, help)) << r.args[0];
        EXPECT_NE(error.find(r.said), std::string::npos) << error;
    }
    std::string error;
    bool help = false;
    // The largest seed must come through exactly. Parsing it as a signed 64-bit number would
    // overflow, and going through a double would round it.
    const auto line = game::ParseCommandLine({"--seed", "18446744073709551615"}, error, help);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->app.seed, 18446744073709551615ull);
}

TEST(CommandLineRobustnessTest, ValuesWithLineBreaksAreShownOnOneLine) {
    std::string error;
    bool help = false;
    EXPECT_FALSE(game::ParseCommandLine({"--frames", "12\n\r3"}, error, help));
    EXPECT_NE(error.find("12??3"), std::string::npos) << error;
    // The escape ends after the n: the word is "--fr", a line feed and "ames". Option names are
    // echoed by the same rule as values.
    EXPECT_FALSE(game::ParseCommandLine({"--fr\names"}, error, help));
    EXPECT_NE(error.find("unknown option --fr?ames"), std::string::npos) << error;
}

}  // namespace
