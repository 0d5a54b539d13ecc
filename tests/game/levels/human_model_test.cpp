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

TEST(HumanModelTest, ThePlanIsReadOffTheScriptPullByPull) {
    autoplay::HumanPlan plan;
    std::string error;
    ASSERT_TRUE(autoplay::ReadHumanPlan(RowRun(1004), ReadText(SolutionFile(1004)), plan, error)) << error;
    EXPECT_TRUE(plan.won);
    EXPECT_FALSE(plan.timed);
    ASSERT_EQ(plan.steps.size(), 5u);
    // The solution's pulls: 174, 125, then full ones; the second breaks a box
    // and the ball is caught on its fall.
    EXPECT_FLOAT_EQ(plan.steps[0].pixels, 174);
    EXPECT_FLOAT_EQ(plan.steps[1].pixels, 125);
    EXPECT_EQ(plan.steps[0].releaseAfter, 12);
    ASSERT_FALSE(plan.steps[1].presses.empty());
    EXPECT_EQ(plan.steps[1].presses.front().kind, autoplay::PressKind::Box);
    bool box = false;
    for (const autoplay::PlanStep& s : plan.steps) {
        for (const autoplay::PlannedPress& p : s.presses) box = box || p.kind == autoplay::PressKind::Box;
    }
    EXPECT_TRUE(box);

    EXPECT_FALSE(autoplay::ReadHumanPlan(RowRun(1004), "0.5 down 270 600\n0.52 up 270 600\n", plan, error));
    EXPECT_FALSE(autoplay::ReadHumanPlan(RowRun(1004), "soon down\n", plan, error));
}

class HumanRowTest : public ::testing::TestWithParam<std::string> {};

TEST_P(HumanRowTest, WithoutStrayingTheHumanWinsWhatTheSolutionWins) {
    const int row = std::stoi(GetParam());
    autoplay::HumanPlan plan;
    std::string error;
    ASSERT_TRUE(autoplay::ReadHumanPlan(RowRun(row), ReadText(SolutionFile(row)), plan, error)) << error;
    ASSERT_TRUE(plan.won) << row;
    const autoplay::HumanRun run = autoplay::PlayHuman(RowRun(row), plan, autoplay::HumanNoise{0, 0}, 1, 120);
    EXPECT_EQ(run.outcome, autoplay::Outcome::Success) << row << " after " << run.frames << " frames, "
                                                      << run.replans << " replans";
}

INSTANTIATE_TEST_SUITE_P(Documents, HumanRowTest, ::testing::ValuesIn(TableDocumentKeys()));

TEST(HumanModelTest, TheCountUnderNoiseIsTheSameForAnyNumberOfProcesses) {
    const autoplay::LevelRun run = RowRun(1010);
    autoplay::HumanPlan plan;
    std::string error;
    ASSERT_TRUE(autoplay::ReadHumanPlan(run, ReadText(SolutionFile(1010)), plan, error)) << error;
    const autoplay::NoiseRate one = autoplay::WinUnderNoise(run, plan, autoplay::HumanNoise{}, 12, 1);
    const autoplay::NoiseRate four = autoplay::WinUnderNoise(run, plan, autoplay::HumanNoise{}, 12, 4);
    EXPECT_EQ(one.runs, 12);
    EXPECT_EQ(four.runs, 12);
    EXPECT_EQ(one.wins, four.wins);
    // Straying costs wins on this row (its presses are tight), but not all of them.
    EXPECT_GT(one.wins, 0);
}

}  // namespace
}  // namespace game::testing
