// Damaged level documents, built into stages from the shipped catalogue: every
// one either builds or is refused with a message, never crashes, and what is
// built runs a few frames without harm. The sample levels are the seeds.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <filesystem>

#include "engine/app/app_runner.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/shell/data/obj_setting.h"
#include "game/shell/game_app.h"
#include "game/world/base_stage.h"
#include "game/world/stage.h"
#include "tests/support/log_capture.h"
#include "tests/support/mutator.h"
#include "tests/support/sanitizer_report.h"

namespace game {
namespace {

std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::vector<std::string>& Samples() {
    static const std::vector<std::string> samples = [] {
        std::vector<std::string> texts;
        for (const char* name : {"sample_first.json", "sample_compact.json", "sample_rising.json"}) {
            texts.push_back(ReadSample(name));
        }
        return texts;
    }();
    return samples;
}

class LevelDocumentRobustnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SettingsStore::Install(&store);
        world = std::make_unique<eng::World>();
        for (const std::string& sample : Samples()) ASSERT_FALSE(sample.empty());
    }
    void TearDown() override {
        Stage::DestroyWorld();
        world.reset();
        eng::SettingsStore::Install(nullptr);
    }

    // Builds the document on level row 16 (floor, decorations and a rising death
    // line), runs a few frames and removes the stage again.
    void BuildAndRun(const std::string& document, const std::string& what) {
        SCOPED_TRACE(what);
        std::string error;
        Stage* stage = Stage::Create(document, "1016", &error);
        ASSERT_NE(stage, nullptr);
        for (int i = 0; i < 5; ++i) world->Frame(1.0f / 60);
        Stage::DestroyWorld();
        world->Frame(1.0f / 60);
    }

    eng::SettingsStore store{""};
    std::unique_ptr<eng::World> world;
    testsupport::LogCapture log;
};

TEST_F(LevelDocumentRobustnessTest, SeedsBuildWhole) {
    for (const std::string& sample : Samples()) {
        std::string error;
        Stage* stage = Stage::Create(sample, "1016", &error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(stage->loadedObj.size(), eng::Json::parse(sample)["root"].size());
        Stage::DestroyWorld();
    }
}

TEST_F(LevelDocumentRobustnessTest, DamagedBytesBuildOrAreRefused) {
    testsupport::Mutator mutator(20261);
    for (int i = 0; i < 150; ++i) {
        const std::string& seed = Samples()[static_cast<size_t>(i) % Samples().size()];
        BuildAndRun(mutator.MutateBytes(seed), "byte case " + std::to_string(i));
    }
}

TEST_F(LevelDocumentRobustnessTest, OddValuesBuildOrAreRefused) {
    testsupport::Mutator mutator(7717);
    for (int i = 0; i < 250; ++i) {
        const std::string& seed = Samples()[static_cast<size_t>(i) % Samples().size()];
        BuildAndRun(mutator.MutateJson(eng::Json::parse(seed)).dump(), "value case " + std::to_string(i));
    }
}

// The whole test-play with the ball launched into damaged levels: each run ends
// normally, or is refused at the start with the document's fault.
TEST(LevelDocumentPlayRobustnessTest, BallPlaysDamagedLevelsOrTheyAreRefused) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("corvelle-doc-robustness-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "launch.txt";
    std::ofstream(script) << "0.2 down 270 700\n0.4 move 270 950\n0.5 up 270 950\n1.2 down 270 700\n1.3 up 270 700\n";
    testsupport::Mutator mutator(4711);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::string& seed = Samples()[static_cast<size_t>(i) % Samples().size()];
        const fs::path level = dir / "level.json";
        std::ofstream(level, std::ios::binary) << mutator.MutateJson(eng::Json::parse(seed)).dump();
        game::CommandLine options;
        options.app.headless = true;
        options.app.frames = 100;
        options.game.playDoc = level.string();
        options.game.input = script.string();
        options.game.level = 16;
        options.app.dataDir = (dir / "data").string();
        ::testing::internal::CaptureStderr();
        const int code = eng::RunApp(options.app, MakeAppHooks(options.game));
        const std::string err = ::testing::internal::GetCapturedStderr();
        testsupport::ExpectNoSanitizerReport(err);
        if (code != 0) {
            EXPECT_NE(err.find(level.string()), std::string::npos) << code << ": " << err;
        }
    }
    fs::remove_all(dir);
}

// Cases the mutations once found, kept by hand.
TEST_F(LevelDocumentRobustnessTest, DeeplyNestedValueIsRefusedWithAMessage) {
    std::string document = Samples()[0];
    const size_t type = document.find("\"Pillar\"");
    ASSERT_NE(type, std::string::npos);
    // A value a million brackets deep parsed, then overflowed the stack when read as text.
    document.replace(type, 8, std::string(1000000, '[') + std::string(1000000, ']'));
    std::string error;
    Stage::Create(document, "1016", &error);
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("level 1016: level document is not valid JSON", eng::LogLevel::Error));
}

// Thousands of objects stacked on one another once ran the game out of memory.
TEST_F(LevelDocumentRobustnessTest, DocumentBeyondTheObjectLimitIsRefused) {
    eng::Json doc = eng::Json::parse(Samples()[0]);
    const eng::Json record = doc["root"][0];
    doc["root"] = eng::Json::array();
    for (size_t i = 0; i < BaseStage::kMaxObjects; ++i) doc["root"].push_back(record);
    BaseStage* full = eng::SceneObject::Create("Full")->AddComponent<BaseStage>();
    full->LoadJson(doc.dump());
    EXPECT_EQ(full->jsonList.size(), BaseStage::kMaxObjects);

    doc["root"].push_back(record);
    std::string error;
    Stage* stage = Stage::Create(doc.dump(), "1016", &error);
    EXPECT_NE(error.find("holds more than the 1000 objects"), std::string::npos) << error;
    EXPECT_TRUE(stage->loadedObj.empty());

    // A million empty records (3 MB of text, under the file cap) are counted in
    // the text, not built into a tree of a million objects first. Braces inside
    // strings are no records.
    std::string million = R"({"ObjWidth":"{{{{","root":[)";
    for (int i = 0; i < 1000002; ++i) million += i ? ",{}" : "{}";
    million += "]}";
    error.clear();
    stage = Stage::Create(million, "1016", &error);
    EXPECT_NE(error.find("holds more than the 1000 objects"), std::string::npos) << error;
    EXPECT_TRUE(stage->loadedObj.empty());
    error.clear();
    Stage::Create(R"({"ObjWidth":"{{{{{","root":[{"type":"[{\"{"}]})", "1016", &error);
    EXPECT_EQ(error.find("objects a level may hold"), std::string::npos) << error;
}

}  // namespace
}  // namespace game
