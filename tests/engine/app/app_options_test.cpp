// The app's command line with options added by a game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_options.h"

namespace {

// Stands in for a game's own options. The options made here write into fast and name, so the
// object has to outlive the parse that uses them.
struct Extra {
    bool fast = false;
    std::string name;
    std::vector<eng::CommandOption> Options() {
        std::vector<eng::CommandOption> options;
        options.push_back(eng::FlagOption("--fast", "skip the intro", fast));
        options.push_back(eng::TextOption("--name", "TEXT", "the player's name", "--name needs a text", name));
        eng::CommandOption odd;
        odd.name = "--odd";
        odd.value = "N";
        odd.help = "an odd number";
        odd.missing = "--odd needs a number";
        // An empty result accepts the value; any other text is the error to report.
        odd.take = [](const std::string& v) { return v == "3" ? std::string() : "--odd: not odd: " + v; };
        options.push_back(odd);
        return options;
    }
};

TEST(AppOptionsTest, AGameOptionIsParsedBesideTheEngineOnes) {
    Extra extra;
    std::string error;
    bool help = false;
    auto options =
        eng::ParseAppOptions({"--fast", "--frames", "5", "--name", "Ada", "--odd", "3"}, error, help, extra.Options());
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->frames, 5);
    EXPECT_TRUE(extra.fast);
    EXPECT_EQ(extra.name, "Ada");
}

TEST(AppOptionsTest, AGameOptionsMessagesPointAtHelp) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An empty text for --name counts as a missing one. The hint about --help is added by the
    // parser, since the option's own messages don't contain it.
    for (const Case& c : {Case{{"--name"}, "--name needs a text (see --help)"},
                          Case{{"--name", ""}, "--name needs a text (see --help)"},
                          Case{{"--odd", "4"}, "--odd: not odd: 4 (see --help)"},
                          Case{{"--slow"}, "unknown option --slow (see --help)"}}) {
        // New for each case, so nothing a failed parse has stored carries over.
        Extra extra;
        std::string error;
        bool help = false;
        EXPECT_FALSE(eng::ParseAppOptions(c.args, error, help, extra.Options())) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    bool help = false;
    // Options exist only when passed in for that call; earlier parses leave nothing registered.
    EXPECT_FALSE(eng::ParseAppOptions({"--fast"}, error, help)) << "without the game, its options are unknown";
}

TEST(AppOptionsTest, TheUsageNamesTheProgramAndListsTheGameOptionsLast) {
    Extra extra;
    eng::AppInfo info;
    info.program = "sample";
    const std::string usage = eng::AppUsage(info, extra.Options());
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // first line and not just its presence.
    EXPECT_EQ(usage.rfind("usage: sample [options]\n", 0), 0u) << usage;
    EXPECT_NE(usage.find("  --name TEXT             the player's name\n"), std::string::npos) << usage;
    EXPECT_LT(usage.find("--log"), usage.find("--fast"));
}

}  // namespace
