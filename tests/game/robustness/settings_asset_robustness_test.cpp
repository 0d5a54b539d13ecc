// Damaged settings assets (GameSetting, ObjSetting, PlayerBaseSetting): each
// loads with whatever it could read or falls back to the defaults, never throws,
// a level still builds from a damaged catalogue and plays with damaged tuning.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/app_runner.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/shell/data/game_setting.h"
#include "game/shell/data/obj_setting.h"
#include "game/shell/data/player_base_setting.h"
#include "game/shell/game_app.h"
#include "game/world/stage.h"
#include "tests/game/robustness/resource_copy.h"
#include "tests/support/log_capture.h"
#include "tests/support/mutator.h"
#include "tests/support/sanitizer_report.h"

namespace game {
namespace {

// Reads from the source tree, not from a ResourceCopy, so the play test gets the shipped text even
// after it has written damage into its copy. A file that cannot be opened gives an empty string,
// not an error, which is why the override tests assert that their seeds are not empty before they
// damage them.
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

// Each case gets a world of its own whose override stands in for one asset, so nothing on disk is
// changed. The store is installed around the whole test because the code under test reaches it
// through a global, and it is taken out before the member is destroyed.
class SettingsAssetRobustnessTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SettingsStore::Install(&store); }
    void TearDown() override { eng::SettingsStore::Install(nullptr); }

    // A fresh world that serves `text` as the resource `name`.
    std::unique_ptr<eng::World> WorldServing(const std::string& name, const std::string& text) {
        auto world = std::make_unique<eng::World>();
        // The key is the resource name without its extension: "GameSetting" here,
        // "GameSetting.json" when the seed is read from disk.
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
        // Bits of i choose both asset and damage: i % 4 of 0 is GameSetting by bytes, 1
        // PlayerBaseSetting by bytes, 2 GameSetting by JSON, 3 PlayerBaseSetting by JSON, 50 cases
        // of each. Byte damage can break the syntax; the JSON kind is parsed, changed and dumped
        // again, so it gets past the parser and tests how single values are read.
        const std::string text =
            i % 4 < 2 ? mutator.MutateBytes(seed) : mutator.MutateJson(eng::Json::parse(seed)).dump();
        // The world has to stay in scope while inst() is called, although the variable is not used
        // again.
        auto world = WorldServing(isGame ? "GameSetting" : "PlayerBaseSetting", text);
        if (isGame) {
            ASSERT_NE(GameSetting::inst(), nullptr);
        } else {
            const PlayerBaseSetting* setting = PlayerBaseSetting::inst();
            ASSERT_NE(setting, nullptr);
            // The results are ignored on purpose: with damaged numbers no particular value can be
            // expected, only that the calculations return.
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
        // Odd cases damage the bytes and even ones the parsed JSON, 60 of each.
        const std::string text =
            i % 2 ? mutator.MutateBytes(catalogue) : mutator.MutateJson(eng::Json::parse(catalogue)).dump();
        auto world = WorldServing("ObjSetting", text);
        ASSERT_NE(ObjSetting::inst(), nullptr);
        // The level itself is intact and only the catalogue is damaged. The result is not checked
        // because a refusal is as acceptable as a build; the frame and the DestroyWorld run either
        // way, so no stage is carried into the next case.
        Stage::Create(level, "1016");
        world->Frame(1.0f / 60);
        Stage::DestroyWorld();
    }
}

// The ball launched in a level while one settings asset is damaged: the run ends
// normally whatever the tuning says.
TEST(SettingsAssetPlayRobustnessTest, LevelsPlayWithDamagedTuning) {
    // Whole runs load from files, so the damage goes into a private copy, which is the only search
    // root until this object is destroyed.
    testing::ResourceCopy resources("corvelle-settings-assets");
    const std::filesystem::path script = resources.Dir() / "launch.txt";
    // Each line is a time, an action and a position. The pointer drags from y 700 to 950 and lets
    // go at 0.5, then taps at 1.2.
    std::ofstream(script) << "0.2 down 270 700\n0.4 move 270 950\n0.5 up 270 950\n1.2 down 270 700\n1.3 up 270 700\n";
    const char* const names[] = {"GameSetting.json", "PlayerBaseSetting.json", "ObjSetting.json"};
    testsupport::Mutator mutator(9001);
    for (int i = 0; i < 36; ++i) {
        const char* name = names[i % 3];
        SCOPED_TRACE(std::string(name) + " case " + std::to_string(i));
        const std::string seed = ReadResource(name);
        // The asset goes by i % 3 and the damage by i % 4, so the pairs repeat every 12 cases:
        // over 36 cases each asset gets 3 byte damages and 9 JSON ones.
        const std::string text =
            i % 4 == 3 ? mutator.MutateBytes(seed) : mutator.MutateJson(eng::Json::parse(seed)).dump();
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // before RunApp reads it.
        std::ofstream(resources.Root() / name, std::ios::binary | std::ios::trunc) << text;
        game::CommandLine options;
        options.app.headless = true;
        options.app.frames = 100;
        options.game.playDoc = std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/sample_first.json";
        options.game.input = script.string();
        options.app.dataDir = (resources.Dir() / "data").string();
        ::testing::internal::CaptureStderr();
        const int code = eng::RunApp(options.app, MakeAppHooks(options.game));
        const std::string err = ::testing::internal::GetCapturedStderr();
        testsupport::ExpectNoSanitizerReport(err);
        // Stricter than for a missing file, where a stop with a message is accepted: a damaged
        // asset must still give exit code 0.
        EXPECT_EQ(code, 0) << err;
        // Puts the shipped text back so that the next case, which damages another asset, runs with
        // one damaged file and not two.
        std::ofstream(resources.Root() / name, std::ios::binary | std::ios::trunc) << seed;
    }
}

}  // namespace
}  // namespace game
