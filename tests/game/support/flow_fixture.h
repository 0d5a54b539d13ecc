#pragma once
// The ground of the game-window tests: the main scene loaded into a World (camera
// rig, light and the in-game window under the window root) with a level pack built
// from fixture documents, a 540x960 screen, a memory-only store and a recording
// native bridge. No boot object: the ad manager is used through its class-level
// operations on a scripted network.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/screen.h"
#include "game/flow/game_ui.h"
#include "game/progress/user_data.h"
#include "game/services/ads_manager.h"
#include "game/services/screen_ad_network.h"
#include "game/ui/ui_manager.h"
#include "game/world/level_pack.h"
#include "tests/game/support/game_fixture.h"

namespace game::testing {

class RecordingBridge : public eng::NativeBridge {
public:
    int64_t GetTotalMemorySize() override { return 0; }
    void StartShock(int, int) override {}
    void GotoAppStore(std::string_view packageName) override { storePages.emplace_back(packageName); }
    std::vector<std::string> storePages;
};

class FlowFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::Screen::Set(540, 960);
        eng::NativeBridge::Install(&bridge);
        ADSManager::ResetClassState();
        ads.Initialise(0);
        ads.SetCallbacks(ADSManager::NetworkCallbacks());
        ads.settings.autoClose = true;
        eng::AdNetwork::Install(&ads);
        UserData& user = UserData::Inst();
        user.levelDataList.clear();
        user.bestScore = 0;
        user.money = 0;
    }
    void TearDown() override {
        eng::AdNetwork::Install(nullptr);
        ADSManager::ResetClassState();
        eng::NativeBridge::Install(nullptr);
        UserData::Inst().levelDataList.clear();
        GameFixture::TearDown();
    }

    /// The main scene on a pack of `document` (a fixture of tests/fixtures/flow) for
    /// every level up to `levels`; the window's first frame has run.
    GameUI* StartGame(const std::string& document = "climb.json", int levels = 12) {
        std::ifstream in(std::string(CORVELLE_FIXTURES_DIR) + "/flow/" + document, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<LevelPackEntry> entries;
        for (int i = 0; i < levels; ++i) entries.push_back({std::to_string(1001 + i), text.str()});
        eng::Resources::Get().SetOverride(UserData::LevelJsonPath,
                                          WriteLevelPack(static_cast<int32_t>(entries.size()), entries));
        EXPECT_TRUE(world->LoadSceneNow("MainScene"));
        world->Frame(1.0f / 60);
        return Window();
    }
    GameUI* Window() { return UIManager::Inst ? UIManager::Inst->FindWindow<GameUI>() : nullptr; }
    UIManager* Manager() { return UIManager::GetInst(); }

    /// Frames as the app's loop runs them: the ad network's queue, then the frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ads.DeliverPending();
            world->Frame(1.0f / 60);
        }
    }
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    RecordingBridge bridge;
    ScreenAdNetwork ads;
};

}  // namespace game::testing
