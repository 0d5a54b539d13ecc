// Damaged settings assets (GameSetting, ObjSetting, PlayerBaseSetting): each
// loads with whatever it could read or falls back to the defaults, never throws,
// and a level still builds from a damaged catalogue.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/player/player_base_setting.h"
#include "game/shell/game_setting.h"
#include "game/world/obj_setting.h"
#include "game/world/stage.h"
#include "support/log_capture.h"
#include "support/mutator.h"

namespace game {
namespace {

std::string ReadResource(const std::string& name) {
    std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/assets/Resources/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsAssetRobustnessTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SettingsStore::Install(&store); }
    void TearDown() override { eng::SettingsStore::Install(nullptr); }

    // A fresh world that serves `text` as the resource `name`.
    std::unique_ptr<eng::World> WorldServing(const std::string& name, const std::string& text) {
        auto world = std::make_unique<eng::World>();
        world->GetResources().SetOverride(name, eng::Bytes(text.begin(), text.end()));
        return world;
    }

    eng::SettingsStore store{""};
    testsupport::LogCapture log;
};

TEST_F(SettingsAssetRobustnessTest, DamagedGameAndPlayerSettingsLoadOrFallBack) {
    const std::string game = ReadResource("GameSetting.json");
    const std::string player = ReadResource("PlayerBaseSetting.json");
    ASSERT_FALSE(game.empty());
    ASSERT_FALSE(player.empty());
    testsupport::Mutator mutator(555);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const bool isGame = i % 2 == 0;
        const std::string& seed = isGame ? game : player;
        const std::string text = i % 4 < 2 ? mutator.MutateBytes(seed) : mutator.MutateJson(eng::Json::parse(seed)).dump();
        auto world = WorldServing(isGame ? "GameSetting" : "PlayerBaseSetting", text);
        if (isGame) {
            ASSERT_NE(GameSetting::inst(), nullptr);
        } else {
            const PlayerBaseSetting* setting = PlayerBaseSetting::inst();
            ASSERT_NE(setting, nullptr);
            setting->DisToFouce(1.0f, false);
            setting->ShapePull(2.0f);
        }
    }
}

TEST_F(SettingsAssetRobustnessTest, DamagedCatalogueStillBuildsOrRefusesLevels) {
    const std::string catalogue = ReadResource("ObjSetting.json");
    const std::string level = ReadSample("sample_first.json");
    ASSERT_FALSE(catalogue.empty());
    testsupport::Mutator mutator(808);
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::string text = i % 2 ? mutator.MutateBytes(catalogue) : mutator.MutateJson(eng::Json::parse(catalogue)).dump();
        auto world = WorldServing("ObjSetting", text);
        ASSERT_NE(ObjSetting::inst(), nullptr);
        Stage::Create(level, "1016");
        world->Frame(1.0f / 60);
        Stage::DestroyWorld();
    }
}

}  // namespace
}  // namespace game
