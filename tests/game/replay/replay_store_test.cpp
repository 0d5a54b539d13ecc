// Replays of winning runs: kept per level in the data folder, damaged files
// refused, and a replay that changes no progress and sends no analytics.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "game/progress/user_data.h"
#include "game/replay/replay_store.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/replay_data_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Checks how replays are stored and what playing one does to the rest of the game. The store tests
// write through ReplayStore::Save, or straight to the file to plant damage, and read back through
// Load. The session tests drive ReplaySession from Begin through Release and Feed to End, and
// watch the state it guards: progress in UserData and the hold on the device pointer in
// eng::Input. The fixture sets up the game first and the replay folder second.
class ReplayStoreTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        replays.emplace("replays");
    }
    void TearDown() override {
        // The folder must go before the game fixture it was set up on, the reverse of SetUp. The
        // optional allows this, since a plain member would outlive TearDown.
        replays.reset();
        GameFixture::TearDown();
    }
    std::optional<testing::ReplayDataFolder> replays;
};

TEST_F(ReplayStoreTest, KeepsTheLastWinOfEachLevelAndRefusesDamagedFiles) {
    EXPECT_FALSE(ReplayStore::Has(3));
    EXPECT_FALSE(ReplayStore::Load(3));
    std::string error;
    ASSERT_TRUE(ReplayStore::Save(3, "# window 1080 1920\n0.5 down 540 1200\n0.8 up 540 1700\n", error)) << error;
    ASSERT_TRUE(ReplayStore::Save(3, "# window 1080 1920\n0.25 down 540 1200\n0.5 up 540 1700\n", error)) << error;
    ASSERT_TRUE(ReplayStore::Has(3));
    auto replay = ReplayStore::Load(3);
    ASSERT_TRUE(replay);
    const std::vector<ScriptedPointer>& events = replay->events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].time, 0.25f) << "the newer win replaced the older";
    // Recorded at x 540 in a window 1080 wide, so on this screen it is 540 * 540 / 1080 = 270.
    EXPECT_FLOAT_EQ(events[0].x, 270) << "scaled to this 540 x 960 screen";
    EXPECT_FALSE(fs::exists(ReplayStore::PathFor(3) + ".part"));

    // Damaged: a bad line, a tap (a replay presses no buttons by name), a bad header.
    const char* damaged[] = {"0.5 sideways 1 2\n", "0.5 down 1 2\n0.6 up 1 2\n3.0 tap GameUI/Top/StoreBtn\n",
                             "# seed 12 nope\n0.5 down 1 2\n", "# steps 0.0166\n0.5 down 1 2\n"};
    for (const char* text : damaged) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before Load reads it. Opening it also drops the text of the previous case.
        std::ofstream(ReplayStore::PathFor(4)) << text;
        EXPECT_FALSE(ReplayStore::Load(4)) << text;
    }
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "is damaged"), 4);
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "line 3: a replay holds only pointer events"), 1);
}

TEST_F(ReplayStoreTest, ARunWithoutADataFolderKeepsNoReplays) {
    eng::DataFolder::Set("");
    const fs::path stray = fs::current_path() / "replays";
    // The working directory may already hold a folder of this name, so the test compares before
    // and after instead of demanding that there is none.
    const bool strayBefore = fs::exists(stray);
    std::string error;
    EXPECT_FALSE(ReplayStore::Save(5, "0.5 down 270 600\n0.6 up 270 700\n", error));
    EXPECT_NE(error.find("no data folder"), std::string::npos) << error;
    EXPECT_FALSE(ReplayStore::Has(5));
    EXPECT_FALSE(ReplayStore::Load(5));
    EXPECT_EQ(fs::exists(stray), strayBefore) << "nothing is written beside the run";
}

TEST_F(ReplayStoreTest, AReplayChangesNoProgress) {
    UserData& data = UserData::Inst();
    data.SetMoney(10);
    UserData::SetLatelyLevel(2);
    ReplaySession::Begin(2, Replay{}, 0);
    ASSERT_TRUE(ReplaySession::IsReplaying());
    data.AddMoney(5);
    data.SetBestScore(999999);
    UserData::SetLatelyLevel(3);
    EXPECT_EQ(data.Money(), 10);
    EXPECT_EQ(UserData::latelyLevel(), 2);
    // The test sets no best score beforehand, so it can only check that the huge one was not
    // taken.
    EXPECT_LT(data.BestScore(), 999999);
    ReplaySession::End();
    data.AddMoney(5);
    EXPECT_EQ(data.Money(), 15) << "play after the replay counts again";
}

TEST_F(ReplayStoreTest, TheDeviceIsHeldUntilTheRecordedTouchesHavePlayed) {
    std::vector<ScriptedPointer> events(2);
    events[0] = {0.5f, eng::PointerAction::Down, 270, 700, 1};
    events[1] = {0.8f, eng::PointerAction::Up, 270, 900, 2};
    ReplaySession::Begin(1, Replay{{}, events}, 10.0);
    EXPECT_TRUE(eng::Input::DevicePointerHeld()) << "the recorded touches play, not the player's";
    ReplaySession::Feed(10.9);
    EXPECT_TRUE(eng::Input::DevicePointerHeld()) << "nothing plays while the cover is on";
    ReplaySession::Release();
    // Event times count from the 10.0 given to Begin: 10.6 is 0.6 s in, past the down at 0.5 but
    // not the up at 0.8, so the hold stays. At 10.9 both have played.
    ReplaySession::Feed(10.6);
    EXPECT_TRUE(eng::Input::DevicePointerHeld());
    ReplaySession::Feed(10.9);
    EXPECT_FALSE(eng::Input::DevicePointerHeld()) << "the end panel must stay tappable";
    ReplaySession::Begin(1, Replay{{}, events}, 20.0);
    ReplaySession::End();
    EXPECT_FALSE(eng::Input::DevicePointerHeld()) << "leaving a replay gives the finger back";
}

}  // namespace
}  // namespace game
