// Vibration: the switch gates the native bridge call, whose arguments never vary.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/platform/native_bridge.h"
#include "tests/game/audio/sound_fixture.h"

namespace game {
namespace {

// The recorder takes the place of the platform bridge and keeps the arguments of each shock, so
// the tests can compare what Voice::PlayVibration sends once it has read the vibration switch. The
// bridge is a member of the test class and is installed by pointer, so it goes in after the sound
// fixture is set up and is taken out before teardown.
class ShockRecorder : public eng::NativeBridge {
public:
    int64_t GetTotalMemorySize() override { return 0; }
    void StartShock(int milliseconds, int count) override { shocks.emplace_back(milliseconds, count); }
    void GotoAppStore(std::string_view) override {}
    std::vector<std::pair<int, int>> shocks;
};

class VibrationTest : public testing::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        eng::NativeBridge::Install(&bridge);
    }
    void TearDown() override {
        eng::NativeBridge::Install(nullptr);
        SoundFixture::TearDown();
    }
    ShockRecorder bridge;
};

TEST_F(VibrationTest, BridgeGetsTheSameShortShockWhateverTheStrength) {
    EXPECT_TRUE(Voice::GetVration());
    for (int strength : {1, 2, 10}) Voice::PlayVibration(strength);
    Voice::PlayVibration();
    using Shock = std::pair<int, int>;
    // Strengths 1, 2 and 10 and the default all arrive as one shock of 50 ms: the strength never
    // reaches the bridge.
    EXPECT_EQ(bridge.shocks, (std::vector<Shock>{{50, 1}, {50, 1}, {50, 1}, {50, 1}}));
}

TEST_F(VibrationTest, SwitchOffMeansNoBridgeCall) {
    store.SetInt("GameSetting_vibrate", 0);
    EXPECT_FALSE(Voice::GetVration());
    Voice::PlayVibration(2);
    EXPECT_TRUE(bridge.shocks.empty());
    store.SetInt("GameSetting_vibrate", 1);  // read on every call, no cache
    Voice::PlayVibration(2);
    EXPECT_EQ(bridge.shocks.size(), 1u);
}

}  // namespace
}  // namespace game
