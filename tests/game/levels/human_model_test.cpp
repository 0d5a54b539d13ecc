// The human model: a plan read off a winning script, played by a person who
// watches the ball. Without straying it wins what the script wins, on every
// row; with straying its count is the same however many processes play it.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/levels/official_levels.h"
#include "tools/autoplay/lib/human_model.h"

namespace game::testing {
namespace {

autoplay::LevelRun RowRun(int row) {
    const LevelConfig* config = LevelConfig::Tem(row);
    return {OfficialDoc(config ? config->jsonIndex : ""), std::to_string(row)};
}

// A pillar with one wooden box on it, and the finish out of reach until the box
// breaks. Its script pulls 153 px, breaks the box at the top of that flight and
// is caught on the fall, then pulls 174 and 200 px to the finish.
autoplay::LevelRun BoxDrop() { return {std::string(CORVELLE_FIXTURES_DIR) + "/autoplay/box_drop.json", "1001"}; }
std::string BoxDropScript() { return ReadText(std::string(CORVELLE_FIXTURES_DIR) + "/autoplay/box_drop.txt"); }

TEST(HumanModelTest, ThePlanIsReadOffTheScriptPullByPull) {
    const autoplay::LevelRun run = BoxDrop();
    autoplay::HumanPlan plan;
    std::string error;
    ASSERT_TRUE(autoplay::ReadHumanPlan(run, BoxDropScript(), plan, error)) << error;
    EXPECT_TRUE(plan.won);
    EXPECT_FALSE(plan.timed);
    ASSERT_EQ(plan.steps.size(), 3u);
    EXPECT_FLOAT_EQ(plan.steps[0].pixels, 153);
    EXPECT_FLOAT_EQ(plan.steps[1].pixels, 174);
    EXPECT_FLOAT_EQ(plan.steps[2].pixels, 200);
    EXPECT_EQ(plan.steps[0].releaseAfter, 12);
    // The first flight's presses: the box breaks, then the ball is pinned on its fall.
    ASSERT_EQ(plan.steps[0].presses.size(), 2u);
    EXPECT_EQ(plan.steps[0].presses[0].kind, autoplay::PressKind::Box);
    EXPECT_EQ(plan.steps[0].presses[1].kind, autoplay::PressKind::Pin);
    EXPECT_LT(plan.steps[0].presses[1].vy, 0) << "the ball is caught falling";
    EXPECT_TRUE(plan.steps[1].presses.size() >= 1 && plan.steps[1].presses.back().kind == autoplay::PressKind::Pin);

    // A script that does not win, and one that cannot be read.
    EXPECT_FALSE(autoplay::ReadHumanPlan(run, "0.5 down 270 600\n0.52 up 270 600\n", plan, error));
    EXPECT_FALSE(autoplay::ReadHumanPlan(run, "soon down\n", plan, error));
}

class HumanRowTest : public ::testing::TestWithParam<std::string> {};

TEST_P(HumanRowTest, WithoutStrayingTheHumanWinsWhatTheSolutionWins) {
    const int row = std::stoi(GetParam());
    autoplay::HumanPlan plan;
    std::string error;
    ASSERT_TRUE(autoplay::ReadHumanPlan(RowRun(row), ReadText(SolutionFile(row)), plan, error)) << error;
    ASSERT_TRUE(plan.won) << row;
    const autoplay::HumanRun run = autoplay::PlayHuman(RowRun(row), plan, autoplay::HumanNoise{0, 0}, 1, 120);
    EXPECT_EQ(run.outcome, autoplay::Outcome::Success)
        << row << " after " << run.frames << " frames, " << run.replans << " replans";
}

INSTANTIATE_TEST_SUITE_P(Documents, HumanRowTest, ::testing::ValuesIn(TableDocumentKeys()));

// The counted runs are played on copies of one game begun per process: they end
// as runs on games begun afresh do.
TEST(HumanModelTest, TheCountUnderNoiseIsThatOfFreshGamesForAnyNumberOfProcesses) {
    const autoplay::LevelRun run = RowRun(1010);
    autoplay::HumanPlan plan;
    std::string error;
    ASSERT_TRUE(autoplay::ReadHumanPlan(run, ReadText(SolutionFile(1010)), plan, error)) << error;
    const double maxSeconds = plan.winFrame * autoplay::kFrameSeconds * 2 + 20;
    int fresh = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        fresh += autoplay::PlayHuman(run, plan, autoplay::HumanNoise{}, seed, maxSeconds).outcome ==
                 autoplay::Outcome::Success;
    }
    const autoplay::NoiseRate one = autoplay::WinUnderNoise(run, plan, autoplay::HumanNoise{}, 12, 1);
    const autoplay::NoiseRate four = autoplay::WinUnderNoise(run, plan, autoplay::HumanNoise{}, 12, 4);
    EXPECT_EQ(one.runs, 12);
    EXPECT_EQ(four.runs, 12);
    EXPECT_EQ(one.wins, fresh);
    EXPECT_EQ(four.wins, fresh);
    // Straying costs wins on this row (its presses are tight), but not all of them.
    EXPECT_GT(one.wins, 0);
}

}  // namespace
}  // namespace game::testing
