// Damaged command lines: every one gives options inside their documented ranges
// or a one-line message that points at --help; none is taken half-read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/app_options.h"
#include "tests/support/mutator.h"

namespace {

// Makes broken command lines out of one list of words and feeds them to ParseAppOptions, then
// checks either the ranges of the options that come back or the form of the error text. Damaged
// edits a copy, so this list stays whole for the next case. The two later tests skip the random
// edits and hand the parser fixed inputs: empty values and words with control characters inside.
const std::vector<std::string> kGood = {"--headless", "--frames", "120", "--seed", "7", "--level", "16",
                                        "--window", "540x960", "--play-doc", "level.json", "--input",
                                        "script.txt", "--ads", "never", "--dump", "out.json", "--trace"};

// One damaged copy of the good command line.
std::vector<std::string> Damaged(testsupport::Mutator& m) {
    std::vector<std::string> args = kGood;
    // One to three edits, since Below(3) gives 0 to 2. They add up: a later edit works on the list
    // the earlier ones left.
    for (size_t n = 1 + m.Below(3); n > 0; --n) {
        const size_t at = m.Below(args.size());
        switch (m.Below(6)) {
            case 0: args.erase(args.begin() + static_cast<long>(at)); break;               // a word lost
            case 1: args.insert(args.begin() + static_cast<long>(at), args[at]); break;    // a word twice
            case 2: args[at] = testsupport::Mutator::OddNumbers()[m.Below(testsupport::Mutator::OddNumbers().size())]; break;
            case 3: args[at] = ""; break;
            case 4: args[at] = m.MutateBytes(args[at]); break;
            default: args.resize(at); break;                                                // cut short
        }
        // Cutting at position 0, or erasing the last word left, empties the list. Another turn
        // would then pick a position from nothing and index an empty vector.
        if (args.empty()) break;
    }
    return args;
}

TEST(AppOptionsRobustnessTest, DamagedCommandLinesParseInRangeOrSayWhy) {
    testsupport::Mutator mutator(6060);
    for (int i = 0; i < 400; ++i) {
        const std::vector<std::string> args = Damaged(mutator);
        SCOPED_TRACE("case " + std::to_string(i));
        std::string error;
        bool help = false;
        const auto options = eng::ParseAppOptions(args, error, help);
        if (!options) {
            EXPECT_NE(error.find("(see --help)"), std::string::npos) << error;
            EXPECT_LT(error.size(), 200u) << "a long value is shown only in part";
            EXPECT_EQ(error.find('\n'), std::string::npos);
            // The optional is empty here, so the range checks below must not dereference it.
            continue;
        }
        EXPECT_GE(options->frames, -1);
        EXPECT_LE(options->frames, 100000000);
        EXPECT_TRUE(options->windowWidth >= 64 && options->windowWidth <= 8192);
        EXPECT_TRUE(options->windowHeight >= 64 && options->windowHeight <= 8192);
        // Losing the word --level leaves the level unset, which passes; a level that was taken
        // must be from 1 to 1000000.
        EXPECT_TRUE(!options->level || (*options->level >= 1 && *options->level <= 1000000));
        EXPECT_TRUE(options->ads.empty() || options->ads == "always" || options->ads == "never" || options->ads == "random");
    }
}

TEST(AppOptionsRobustnessTest, EmptyValuesAreRefusedNotTakenAsAbsent) {
    for (const char* option : {"--play-doc", "--input", "--data-dir", "--screenshot", "--dump", "--frames"}) {
        std::string error;
        bool help = false;
        EXPECT_FALSE(eng::ParseAppOptions({option, ""}, error, help)) << option;
        // The message has to name the option, so that the user can tell which value was empty.
        EXPECT_NE(error.find(option), std::string::npos) << error;
    }
}

TEST(AppOptionsRobustnessTest, ValuesWithLineBreaksAreShownOnOneLine) {
    std::string error;
    bool help = false;
    EXPECT_FALSE(eng::ParseAppOptions({"--frames", "12\n\r3"}, error, help));
    EXPECT_NE(error.find("12??3"), std::string::npos) << error;
    EXPECT_FALSE(eng::ParseAppOptions({"--fr\names"}, error, help));
    EXPECT_NE(error.find("unknown option --fr?ames"), std::string::npos) << error;
}

}  // namespace
