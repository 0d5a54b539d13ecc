// Boot: the start-up steps in their order, the memory threshold of the quality
// step, the --log switch, and the lazy GameSetting asset.

#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/resources.h"
#include "engine/core/input_settings.h"
#include "engine/core/quality.h"
#include "engine/core/scene_object.h"
#include "engine/platform/desktop_analytics.h"
#include "engine/platform/native_bridge.h"
#include "game/audio/sound_entity.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics.h"
#include "game/shell/data/common_string.h"
#include "game/shell/data/game_setting.h"
#include "game/shell/editor_launch.h"
#include "game/shell/init_scene.h"
#include "game/shell/main_scene.h"
#include "game/world/play_events.h"
#include "tests/game/support/game_fixture.h"

namespace game {
namespace {

/// Answers a fixed memory size and records what it was asked.
class FakeBridge : public eng::NativeBridge {
public:
    // The hook runs before the answer is returned, so a test can look at the state in the middle
    // of the boot step that asks.
    int64_t GetTotalMemorySize() override {
        ++memoryCalls;
        if (onMemory) onMemory();
        return memory;
    }
    void StartShock(int, int) override { ++shocks; }
    void GotoAppStore(std::string_view packageName) override { storeCalls.emplace_back(packageName); }

    // 8388608, well above the 3145728 at which the low quality level still applies, so a boot with
    // the default answer keeps the default level.
    int64_t memory = 8 * 1024 * 1024;
    int memoryCalls = 0;
    int shocks = 0;
    std::vector<std::string> storeCalls;
    std::function<void()> onMemory;
};

class BootTest : public testing::GameFixture {
protected:
    void SetUp() override {
        // Installed before the fixture's World, so each World the test makes has them.
        eng::NativeBridge::Install(&bridge);
        // The writer looks up onAnalytics at each line, so a test can set it after SetUp; the line
        // is stored before the hook runs.
        analytics.SetLineWriter([this](std::string_view line) {
            analyticsLines.emplace_back(line);
            if (onAnalytics) onAnalytics();
        });
        eng::AnalyticsBackend::Install(&analytics);
        GameFixture::SetUp();
    }
    void TearDown() override {
        // The fixture goes first, while the bridge and the backend are still installed. Both are
        // then uninstalled before the members they point to are destroyed.
        GameFixture::TearDown();
        eng::AnalyticsBackend::Install(nullptr);
        eng::NativeBridge::Install(nullptr);
    }

    // The boot steps run within AddComponent, so callers can check their effects right away
    // without playing a frame.
    InitScene* BootOnNewObject() { return eng::SceneObject::Create("InitScene")->AddComponent<InitScene>(); }

    FakeBridge bridge;
    std::vector<std::string> analyticsLines;
    std::function<void()> onAnalytics;
    // Declared after the list and the hook its writer uses, so it is destroyed before them.
    eng::DesktopAnalytics analytics;
};

TEST_F(BootTest, StepsRunInOrderAndTheMainSceneFollows) {
    // What each step had done when the quality step (3) and analytics (7) ran.
    struct Seen {
        bool inst, logOn, surviving, sound, ads, multiTouch;
    };
    std::optional<Seen> atQuality, atAnalytics;
    // The boot object is looked up anew at each call, and the null checks let a snapshot taken too
    // early read as false instead of crashing.
    auto snapshot = [] {
        eng::SceneObject* boot = InitScene::inst ? InitScene::inst->GetSceneObject() : nullptr;
        return Seen{InitScene::inst.Get() != nullptr,         eng::Log::Enabled(),
                    boot && boot->IsDontDestroyOnLoad(),      boot && boot->GetComponent<SoundEntity>(),
                    boot && boot->GetComponent<ADSManager>(), eng::InputSettings::multiTouchEnabled.Get()};
    };
    // Both hooks must be in place before the load below, because the whole boot happens inside
    // LoadSceneNow.
    bridge.onMemory = [&] { atQuality = snapshot(); };
    onAnalytics = [&] { atAnalytics = snapshot(); };

    ASSERT_TRUE(world->LoadSceneNow("Boot"));

    // An empty optional means the step never ran; stopping here keeps the checks below from
    // reading one.
    ASSERT_TRUE(atQuality && atAnalytics);
    EXPECT_TRUE(atQuality->inst);
    EXPECT_FALSE(atQuality->logOn);
    // The log is already off at this point, but the object is not yet kept across scene loads and
    // has no sound player. Both have changed by the analytics step, which fixes those two between
    // the steps.
    EXPECT_FALSE(atQuality->surviving);
    EXPECT_FALSE(atQuality->sound);
    EXPECT_TRUE(atAnalytics->surviving);
    EXPECT_TRUE(atAnalytics->sound);
    // The ads manager is missing here and present after the load, so it is added after analytics
    // has started.
    EXPECT_FALSE(atAnalytics->ads);
    EXPECT_TRUE(atAnalytics->multiTouch);
    EXPECT_EQ(bridge.memoryCalls, 1);
    ASSERT_EQ(analyticsLines.size(), 1u);
    EXPECT_NE(analyticsLines[0].find("\"app\":\"" + CommonString::PACKAGE_NAME + "\""), std::string::npos);
    // Multi-touch was still on at the analytics step, so it is switched off later in the boot.
    EXPECT_FALSE(eng::InputSettings::multiTouchEnabled.Get());

    InitScene* boot = InitScene::inst;
    ASSERT_NE(boot, nullptr);
    EXPECT_NE(boot->GetSceneObject()->GetComponent<ADSManager>(), nullptr);
    EXPECT_EQ(world->SceneName(), "Boot");  // the main scene loads after this frame

    // The boot just asks for the main scene; one frame is needed to carry out the change.
    world->Frame(1.0f / 60);
    EXPECT_EQ(world->SceneName(), "MainScene");
    ASSERT_TRUE(MainScene::inst);
    ASSERT_TRUE(InitScene::inst);  // the boot object survived the load, with its services
    EXPECT_EQ(SoundEntity::s_instance->GetSceneObject(), InitScene::inst->GetSceneObject());
    EXPECT_EQ(ADSManager::inst->GetSceneObject(), InitScene::inst->GetSceneObject());
    EXPECT_TRUE(logs.lines.empty());  // the log was off
}

TEST_F(BootTest, LowMemoryDevicesGetQualityTwo) {
    constexpr int kDefault = eng::Quality::kDefaultLevel;
    struct Case {
        int64_t memory;
        int level;
    };
    // The limit is inclusive: 3145728 gets level 2 and one more gets the default. An answer of 0
    // lies below the limit but also keeps the default, while 1 counts as low.
    for (Case c : {Case{3145728, 2}, {1, 2}, {3145729, kDefault}, {16LL * 1024 * 1024, kDefault}, {0, kDefault}}) {
        bridge.memory = c.memory;
        // Each case needs a World of its own, or a level 2 set by one case could carry over and
        // hide a boot that leaves the level alone.
        NewWorld();  // the last boot's level went with its World
        BootOnNewObject();
        EXPECT_EQ(eng::Quality::Level(), c.level) << c.memory;
    }
}

TEST_F(BootTest, KeepLogLeavesTheLogOnAndTheBootsChoiceStaysInItsWorld) {
    // Has to be set before the boot, which reads it while the component is being added.
    InitScene::keepLog.Get() = true;
    BootOnNewObject();
    EXPECT_TRUE(eng::Log::Enabled());
    NewWorld();  // keepLog was the last World's: this one's boot switches the log off
    BootOnNewObject();
    EXPECT_FALSE(eng::Log::Enabled());
    {
        // A World beside the booted one, and the process once the booted World is gone,
        // keep the log as it was before any boot.
        eng::World beside;
        // Making a World also makes it the current one, so the log is asked about the new World
        // here, and MakeCurrent is needed to get back to the booted one.
        EXPECT_TRUE(eng::Log::Enabled());
        world->MakeCurrent();
        EXPECT_FALSE(eng::Log::Enabled());
    }
    // With no World left, the log falls back to the setting of the process, which the boot did not
    // touch.
    world.reset();
    EXPECT_TRUE(eng::Log::Enabled());
}

TEST_F(BootTest, AWorldBesideABootedOneStartsWithNoneOfItsRunState) {
    ASSERT_TRUE(world->LoadSceneNow("Boot"));
    // The folder and the Splash count are set by hand, so the comparison covers state written
    // after the boot as well as what the boot itself sets.
    EditorLaunch::levelsFolder.Get() = "levels";
    PlayEvents::Note(PlayEvent::Splash);
    // Run once before the second World exists and once after switching back, to show that making
    // it changed nothing in the booted one.
    auto expectBooted = [] {
        EXPECT_FALSE(eng::Log::Enabled());
        EXPECT_EQ(AnalyticsEventHelper::AppId(), CommonString::PACKAGE_NAME);
        EXPECT_EQ(EditorLaunch::levelsFolder.Get(), "levels");
        EXPECT_EQ(PlayEvents::Count(PlayEvent::Splash), 1);
        EXPECT_FALSE(eng::InputSettings::multiTouchEnabled.Get());
    };
    expectBooted();
    {
        eng::World beside;
        EXPECT_TRUE(eng::Log::Enabled());
        EXPECT_EQ(AnalyticsEventHelper::AppId(), "");
        EXPECT_EQ(EditorLaunch::levelsFolder.Get(), "");
        EXPECT_EQ(PlayEvents::Count(PlayEvent::Splash), 0);
        EXPECT_TRUE(eng::InputSettings::multiTouchEnabled.Get());
        // The new World is still alive here, so the values are checked with both Worlds side by
        // side.
        world->MakeCurrent();
        expectBooted();
    }
}

TEST_F(BootTest, OnlyTheFirstSoundPlayerIsTheInstance) {
    BootOnNewObject();
    SoundEntity* first = SoundEntity::s_instance;
    // The boot object already has a sound player, so this one comes second and must leave
    // s_instance as it is.
    auto* second = eng::SceneObject::Create("Other")->AddComponent<SoundEntity>();
    EXPECT_EQ(SoundEntity::s_instance.Get(), first);
    EXPECT_FALSE(second->IsActiveInstance());
    NewWorld();  // the old world's player is gone with it
    EXPECT_FALSE(SoundEntity::s_instance);
}

class GameSettingTest : public testing::GameFixture {};

TEST_F(GameSettingTest, AMissingAssetGivesTheDefaultsOnce) {
    // An override without bytes makes the asset count as missing, whatever the build ships.
    eng::Resources::Get().SetOverride("GameSetting", std::nullopt);
    GameSetting* setting = GameSetting::inst();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->FristLevelId, "1001");
    EXPECT_EQ(setting->BuySkinMoney, 200);
    EXPECT_EQ(setting->WatchVideoGetMoney, 50);
    EXPECT_EQ(setting->Height, 2048);
    EXPECT_EQ(setting->Width, 1536);
    EXPECT_EQ(setting->CameraAdjust, 20.0f);
    // The same pointer comes back, so the defaults are made once and then kept. The empty log
    // below shows that a missing asset is no error.
    EXPECT_EQ(GameSetting::inst(), setting);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(GameSettingTest, TheAssetsValuesWinAndANewWorldReloads) {
    // The bytes must be served before the first inst() call in a World, since the setting is kept
    // from then on.
    auto serve = [](std::string_view json) {
        eng::Resources::Get().SetOverride("GameSetting", eng::Bytes(json.begin(), json.end()));
    };
    serve(R"({"assetType": "GameSetting", "BuySkinMoney": 300, "FristLevelId": "1005"})");
    GameSetting* setting = GameSetting::inst();
    EXPECT_EQ(setting->BuySkinMoney, 300);
    EXPECT_EQ(setting->FristLevelId, "1005");
    EXPECT_EQ(setting->WatchVideoGetMoney, 50);  // absent fields keep the defaults

    // Without a new World, inst() would hand back the setting already loaded with 300, and the
    // broken text would never be read.
    NewWorld();
    serve("{ not json");
    GameSetting* reloaded = GameSetting::inst();
    // Broken text gives the default 200, not the 300 of the World before. Unlike a missing asset,
    // it is logged as an error, once.
    EXPECT_EQ(reloaded->BuySkinMoney, 200);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "GameSetting"), 1);
}

TEST_F(GameSettingTest, TheShippedAssetLoads) {
    GameSetting* setting = GameSetting::inst();
    // The default for FristLevelId is also "1001", so the value below could not tell a loaded
    // asset from the defaults; the path ties the setting to the asset.
    EXPECT_EQ(eng::Resources::Get().PathOf(setting), "GameSetting");
    EXPECT_EQ(setting->FristLevelId, "1001");
}

}  // namespace
}  // namespace game
