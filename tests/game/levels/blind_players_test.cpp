// Blind players: a grid of fingers that never look at the ball (a fixed rhythm,
// a fixed pull, a fixed first moment, with or without a press a fixed time after
// each release). None of them may win a document from 1008 on, and together they
// may win at most two of 1004 to 1007: a level must ask the player to watch.
// Some three hundred rounds of play per document: the long label runs them
// (ctest -L long sets CORVELLE_BLIND_PLAYERS); the everyday suite skips them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/levels/official_levels.h"
#include "tools/autoplay/lib/blind.h"

namespace game::testing {
namespace {

// Longer than any blind win takes; most runs end far sooner, in a fall.
constexpr double kBlindSeconds = 60;

std::vector<autoplay::BlindPlayer> BlindGrid() {
    std::vector<autoplay::BlindPlayer> grid;
    const float full = autoplay::kBlindFullPull;
    for (float period : {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f}) {
        for (float pull : {0.5f, 0.625f, 0.75f, 0.875f, 1.0f}) {
            for (float first : {0.1f, 0.5f, 1.0f}) {
                for (float tap : {-1.0f, 0.25f}) grid.push_back({period, pull * full, first, tap});
            }
        }
    }
    return grid;
}

bool LongRun() { return std::getenv("CORVELLE_BLIND_PLAYERS") != nullptr; }

// The players of the grid that win the document on its own row.
std::vector<std::string> Winners(const std::string& key) {
    std::vector<std::string> winners;
    const autoplay::LevelRun run{OfficialDoc(key), key};
    for (const autoplay::BlindPlayer& player : BlindGrid()) {
        const autoplay::BlindResult result = autoplay::PlayBlind(run, player, kBlindSeconds);
        EXPECT_TRUE(result.started) << result.error;
        if (result.outcome == autoplay::Outcome::Success) winners.push_back(autoplay::Describe(player));
    }
    return winners;
}

std::string Listed(const std::vector<std::string>& winners) {
    std::string out;
    for (const std::string& w : winners) out += "\n  " + w;
    return out;
}

TEST(BlindPlayersTest, TheGridHoldsEnoughPlayers) { EXPECT_GE(BlindGrid().size(), 100u); }

TEST(BlindPlayersTest, TheGridWinsAtMostTwoOfTheDocumentsFourToSeven) {
    if (!LongRun()) GTEST_SKIP() << "a long run: ctest -L long";
    int won = 0;
    std::string detail;
    for (const char* key : {"1004", "1005", "1006", "1007"}) {
        const std::vector<std::string> winners = Winners(key);
        std::printf("blind grid: %s won by %zu of %zu players\n", key, winners.size(), BlindGrid().size());
        if (winners.empty()) continue;
        ++won;
        detail += std::string("\n") + key + ":" + Listed(winners);
    }
    EXPECT_LE(won, 2) << detail;
}

class BlindDocumentTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BlindDocumentTest, NoBlindPlayerWins) {
    if (!LongRun()) GTEST_SKIP() << "a long run: ctest -L long";
    const std::vector<std::string> winners = Winners(GetParam());
    std::printf("blind grid: %s won by %zu of %zu players\n", GetParam().c_str(), winners.size(), BlindGrid().size());
    EXPECT_TRUE(winners.empty()) << GetParam() << " is won by " << winners.size()
                                 << " blind players:" << Listed(winners);
}

std::vector<std::string> FromTheEighthOn() {
    std::vector<std::string> keys = TableDocumentKeys();
    keys.erase(keys.begin(), std::find(keys.begin(), keys.end(), "1008"));
    return keys;
}

INSTANTIATE_TEST_SUITE_P(Documents, BlindDocumentTest, ::testing::ValuesIn(FromTheEighthOn()));

}  // namespace
}  // namespace game::testing
