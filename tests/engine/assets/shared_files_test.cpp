// Resource files shared by every World of a process: each file is read once
// (a change on disk after that is not seen), each World still builds templates
// of its own from it (what one World changes in its template no other sees),
// overrides come first; with sharing off each World reads the files afresh.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;

class SharedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        roots_ = eng::Resources::SearchRoots();
        dir_ = fs::temp_directory_path() / ("corvelle-shared-files-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Prefabs");
        WriteBox("Box");
        eng::Resources::SetSearchRoots({dir_.string()});
    }
    void TearDown() override {
        eng::Resources::ShareFilesAcrossWorlds(false);
        eng::Resources::SetSearchRoots(roots_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    void WriteBox(const std::string& name) const {
        std::ofstream(dir_ / "Prefabs" / "Box.json") << R"({"name": ")" << name << R"(", "components": []})";
    }
    static std::string TemplateName(eng::World& world) {
        eng::SceneObject* box = world.GetResources().LoadPrefab("Prefabs/Box");
        return box ? box->Name() : "(none)";
    }

    std::vector<std::string> roots_;
    fs::path dir_;
};

TEST_F(SharedFilesTest, WorldsReadEachFileOnceAndKeepTheirOwnTemplates) {
    eng::Resources::ShareFilesAcrossWorlds(true);
    const eng::Json* firstJson = nullptr;
    {
        eng::World first;
        firstJson = first.GetResources().LoadJson("Prefabs/Box");
        ASSERT_NE(firstJson, nullptr);
        eng::SceneObject* box = first.GetResources().LoadPrefab("Prefabs/Box");
        ASSERT_NE(box, nullptr);
        box->SetName("ChangedByTheFirstWorld");
    }
    WriteBox("RewrittenOnDisk");
    {
        eng::World second;
        EXPECT_EQ(second.GetResources().LoadJson("Prefabs/Box"), firstJson);  // the same parsed file
        EXPECT_EQ(TemplateName(second), "Box");
        const std::string text = R"({"name": "Served", "components": []})";
        second.GetResources().SetOverride("Prefabs/Box", eng::Bytes(text.begin(), text.end()));
        EXPECT_NE(second.GetResources().LoadJson("Prefabs/Box"), firstJson);
    }
    eng::Resources::ShareFilesAcrossWorlds(false);
    eng::World third;
    EXPECT_EQ(TemplateName(third), "RewrittenOnDisk");
}

TEST_F(SharedFilesTest, AFileMissingWhenLookedUpIsLookedUpAgainWhenSharingIsOff) {
    eng::Resources::ShareFilesAcrossWorlds(true);
    {
        eng::World first;
        EXPECT_EQ(first.GetResources().LoadJson("Prefabs/Later"), nullptr);
    }
    std::ofstream(dir_ / "Prefabs" / "Later.json") << R"({"name": "Later", "components": []})";
    {
        eng::World second;
        EXPECT_EQ(second.GetResources().LoadJson("Prefabs/Later"), nullptr);  // looked up once
    }
    eng::Resources::ShareFilesAcrossWorlds(false);
    eng::World third;
    EXPECT_NE(third.GetResources().LoadJson("Prefabs/Later"), nullptr);
}

}  // namespace
