// Widening a plan: pulls and presses moved to the middle of their windows keep
// the win, the script written plays it frame for frame, and a person who strays
// wins it more often than the plan as found.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/levels/official_levels.h"
#include "tools/autoplay/lib/replay.h"
#include "tools/autoplay/lib/widen.h"

namespace game::testing {
namespace {

TEST(WidenTest, APlanAtTheEdgeOfItsWindowsIsMovedToTheirMiddle) {
    // A pillar with a box under a finish out of reach, and the search's first win
    // on it, not widened: its pulls sit at the edge of their strength windows.
    const std::string fixtures = std::string(CORVELLE_FIXTURES_DIR) + "/autoplay/";
    const autoplay::LevelRun run{fixtures + "box_drop.json", "1001"};
    autoplay::HumanPlan plan;
    std::string error;
    ASSERT_TRUE(autoplay::ReadHumanPlan(run, ReadText(fixtures + "box_drop.txt"), plan, error)) << error;
    const autoplay::WidenResult widened = autoplay::Widen(run, plan, "# widened\n", 4);
    ASSERT_TRUE(widened.won);
    EXPECT_GT(widened.pullsMoved, 0);
    EXPECT_EQ(widened.script.rfind("# widened\n", 0), 0u);

    // The script is the widened plan, frame for frame.
    const autoplay::ReplayResult replay = autoplay::ReplayScript(run, widened.script, 60);
    EXPECT_EQ(replay.outcome, autoplay::Outcome::Success);
    autoplay::HumanPlan reread;
    ASSERT_TRUE(autoplay::ReadHumanPlan(run, widened.script, reread, error)) << error;
    ASSERT_EQ(reread.steps.size(), widened.plan.steps.size());
    for (size_t i = 0; i < reread.steps.size(); ++i) {
        EXPECT_FLOAT_EQ(reread.steps[i].pixels, widened.plan.steps[i].pixels) << "pull " << i + 1;
    }

    const autoplay::HumanNoise noise;
    const autoplay::NoiseRate before = autoplay::WinUnderNoise(run, plan, noise, 40, 4);
    const autoplay::NoiseRate after = autoplay::WinUnderNoise(run, reread, noise, 40, 4);
    EXPECT_GT(after.wins, before.wins) << before.wins << " -> " << after.wins;
}

}  // namespace
}  // namespace game::testing
