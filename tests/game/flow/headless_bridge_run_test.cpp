// A headless run of the game never reaches the device: the rating prompt's
// store button, the vibration of each launch and the memory query are recorded
// and logged, and no browser opens.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/native_bridge.h"
#include "tests/game/support/flow_run.h"

namespace game {
namespace {

class HeadlessBridgeRunTest : public testing::FlowRunFixture {};

TEST_F(HeadlessBridgeRunTest, NativeCallsAreRecordedAndLoggedNotMade) {
    // Level 7 won for the first time opens the rating prompt with the end panel.
    UsePack({{"1007", "climb.json"}});
    CommandLine options = Options(11, Script("0.50 down 270 600\n0.60 move 270 700\n0.70 move 270 850\n"
                                             "0.80 up 270 850\n1.60 down 270 600\n1.70 move 270 700\n"
                                             "1.80 move 270 850\n1.90 up 270 850\n"
                                             "10.00 tap EvaluateUI/Content/GotoBtn\n"));
    options.game.level = 7;
    options.app.log = true;
    ::testing::internal::CaptureStderr();
    // The bridge is the run's World's: its calls are read while the run plays.
    bool recording = true;
    std::vector<std::string> calls;
    const testing::FlowRun run = Run(options, [&](eng::World&) {
        auto* bridge = dynamic_cast<eng::HeadlessNativeBridge*>(eng::NativeBridge::Installed());
        recording = recording && bridge;
        if (bridge) calls = bridge->calls;
    });
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(run.exitCode, 0);

    ASSERT_TRUE(recording) << "a headless run installs the recording bridge";
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls.front(), "getTotalMemorySize") << "boot asks once";
    EXPECT_NE(std::find(calls.begin(), calls.end(), "StartShock 50 1"), calls.end());
    EXPECT_EQ(calls.back().rfind("GotoAppStore ", 0), 0u) << "the store button was pressed";
    EXPECT_NE(log.find("native bridge (headless): GotoAppStore"), std::string::npos) << log;
    EXPECT_NE(log.find("no page is opened"), std::string::npos);
    EXPECT_EQ(log.find("opening the store page"), std::string::npos) << "the desktop bridge was not used";
}

}  // namespace
}  // namespace game
