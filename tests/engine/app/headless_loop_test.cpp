// The headless loop one step at a time, as an outside driver runs it.

#include <gtest/gtest.h>

#include "engine/app/headless_loop.h"
#include "engine/core/world.h"

namespace {

// One loop is stepped to its frame limit and a second is stopped early through the exitCode hook,
// with each world's clock showing how many frames really ran. The step that runs the last frame
// already returns false, and further steps leave the clock alone.
TEST(HeadlessLoopTest, EachStepIsOneFrameUntilTheCountOrTheGameEndsIt) {
    eng::World world;
    eng::AppOptions options;
    options.frames = 3;
    int after = 0;
    // While the hook returns -1 the loop carries on; 0 is already a request to stop.
    int exitCode = -1;
    eng::AppHooks hooks;
    hooks.afterFrame = [&](eng::World&) { ++after; };
    hooks.exitCode = [&] { return exitCode; };

    eng::HeadlessLoop loop(world, options, hooks);
    EXPECT_TRUE(loop.Step());
    EXPECT_EQ(world.GetClock().frameCount, 1);
    EXPECT_TRUE(loop.Step());
    EXPECT_FALSE(loop.Step()) << "the third frame is the last";
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(world.GetClock().frameCount, 3);
    EXPECT_EQ(after, 3);

    eng::World other;
    options.frames = 10;
    eng::HeadlessLoop ended(other, options, hooks);
    EXPECT_TRUE(ended.Step());
    // The hook reads this variable by reference, so the next step sees the change. That step still
    // runs its frame, hence a count of 2 out of 10.
    exitCode = 0;
    EXPECT_FALSE(ended.Step()) << "the game asked to stop";
    EXPECT_FALSE(ended.Step());
    EXPECT_EQ(other.GetClock().frameCount, 2);
}

}  // namespace
