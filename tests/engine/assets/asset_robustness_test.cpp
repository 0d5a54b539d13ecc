// Damaged asset files: every shipped prefab, scene, material and mesh, cut,
// flipped, padded and filled with values of the wrong type, either loads or is
// refused with a logged message. Nothing throws out of the loaders, and what
// does load can be cloned into the world and run a frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "tests/support/log_capture.h"
#include "tests/support/mutator.h"

namespace {

namespace fs = std::filesystem;
using eng::Bytes;

struct Seed {
    std::string path;  // resource path without extension
    std::string text;
};

// Every JSON file below the folders, as resource path and text.
std::vector<Seed> SeedsIn(std::initializer_list<const char*> folders) {
    const fs::path root = fs::path(CORVELLE_SOURCE_DIR) / "assets" / "Resources";
    std::vector<Seed> seeds;
    for (const char* folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const fs::path rel = fs::relative(entry.path(), root);
            seeds.push_back({(rel.parent_path() / rel.stem()).generic_string(), text.str()});
        }
    }
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.path < b.path; });
    return seeds;
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

class AssetRobustnessTest : public ::testing::Test {
protected:
    eng::World world;
    testsupport::LogCapture log;
    eng::Resources& resources = world.GetResources();

    // Serves `text` under a fresh path (nothing cached from an earlier case).
    std::string Serve(const std::string& text) {
        std::string path = "Damaged/case" + std::to_string(next_++);
        resources.SetOverride(path, ToBytes(text));
        return path;
    }

    void LoadPrefabAndRun(const std::string& text) {
        const std::string path = Serve(text);
        if (eng::SceneObject* tpl = resources.LoadPrefab(path)) {
            eng::SceneObject* live = eng::Instantiate(tpl);
            ASSERT_NE(live, nullptr);
            world.Frame(1.0f / 60);
            eng::DestroyImmediate(live);
        }
    }

    int next_ = 0;
};

TEST_F(AssetRobustnessTest, DamagedPrefabsLoadOrAreRefused) {
    const std::vector<Seed> seeds = SeedsIn({"Prefabs", "Particles", "UI"});
    ASSERT_FALSE(seeds.empty());
    testsupport::Mutator mutator(4242);
    for (int i = 0; i < 300; ++i) {
        const Seed& seed = seeds[static_cast<size_t>(i) % seeds.size()];
        SCOPED_TRACE(seed.path + " case " + std::to_string(i));
        const std::string text =
            i % 2 ? mutator.MutateBytes(seed.text) : mutator.MutateJson(eng::Json::parse(seed.text)).dump();
        EXPECT_NO_THROW(LoadPrefabAndRun(text));
    }
}

TEST_F(AssetRobustnessTest, DamagedScenesLoadOrAreRefused) {
    const std::vector<Seed> seeds = SeedsIn({"Scenes"});
    ASSERT_FALSE(seeds.empty());
    testsupport::Mutator mutator(99);
    for (int i = 0; i < 200; ++i) {
        const Seed& seed = seeds[static_cast<size_t>(i) % seeds.size()];
        SCOPED_TRACE(seed.path + " case " + std::to_string(i));
        const std::string text =
            i % 2 ? mutator.MutateBytes(seed.text) : mutator.MutateJson(eng::Json::parse(seed.text)).dump();
        const std::string name = "Damaged" + std::to_string(i);
        resources.SetOverride("Scenes/" + name, ToBytes(text));
        EXPECT_NO_THROW({
            world.LoadSceneNow(name);
            world.Frame(1.0f / 60);
        });
    }
}

TEST_F(AssetRobustnessTest, DamagedMaterialsMeshesAndClipsLoadOrAreRefused) {
    std::vector<Seed> seeds = SeedsIn({"Materials", "Meshes", "Anim"});
    // No shipped mesh is a generated shape; these take the shape parameters.
    seeds.push_back({"sphere", R"({"assetType":"Mesh","shape":"sphere","radius":0.5,"segments":24,"rings":16})"});
    seeds.push_back({"torus", R"({"assetType":"Mesh","shape":"torus","radius":0.5,"tube":0.1,"tubeSegments":12})"});
    seeds.push_back({"plane", R"({"assetType":"Mesh","shape":"plane","size":[4,4],"subdivisions":10})"});
    ASSERT_FALSE(seeds.empty());
    testsupport::Mutator mutator(31337);
    for (int i = 0; i < 300; ++i) {
        const Seed& seed = seeds[static_cast<size_t>(i) % seeds.size()];
        SCOPED_TRACE(seed.path + " case " + std::to_string(i));
        const std::string text =
            i % 2 ? mutator.MutateBytes(seed.text) : mutator.MutateJson(eng::Json::parse(seed.text)).dump();
        const std::string path = Serve(text);
        EXPECT_NO_THROW({
            resources.LoadAny(path, [](eng::Object* o) { return dynamic_cast<eng::Material*>(o) != nullptr; });
            resources.LoadAny(path, [](eng::Object* o) { return dynamic_cast<eng::Mesh*>(o) != nullptr; });
            resources.LoadAny(path, [](eng::Object* o) { return dynamic_cast<eng::AnimationClip*>(o) != nullptr; });
        });
    }
}

// Cases the mutations once found, kept by hand: each once threw out of the loader.
TEST_F(AssetRobustnessTest, ValuesOfTheWrongShapeRefuseTheTreeNamingTheNode) {
    struct Case {
        const char* json;
        const char* message;  // empty: the tree loads
    };
    const Case cases[] = {
        {R"({"name":"Lamp","components":[{"type":"Light","color":"green-ish"}]})", "Light of Lamp: the colour"},
        {R"({"name":"Lamp","components":[{"type":"Light","color":{"r":1}}]})", "Light of Lamp: a colour must be"},
        {R"({"name":5,"components":[{"type":"Light","override":"yes"}]})", ""},
        {R"({"name":"Ref","components":[{"type":"MeshFilter","mesh":{"asset":7}}]})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string path = Serve(c.json);
        eng::SceneObject* tpl = resources.LoadPrefab(path);
        if (*c.message) {
            EXPECT_EQ(tpl, nullptr);
            EXPECT_TRUE(log.Contains(c.message, eng::LogLevel::Error));
        } else {
            EXPECT_NE(tpl, nullptr);
        }
    }
}

// Particle systems with damaged timing: each case once hung the first frame
// (a loop that could not move the clock on, two billion burst cycles) or asked
// for particles by the billion.
TEST_F(AssetRobustnessTest, ParticleSystemsWithDamagedTimingRunAFrame) {
    const char* const systems[] = {
        R"({"type":"ParticleSystem","duration":1e-10,"looping":true})",
        R"({"type":"ParticleSystem","duration":1e-30,"looping":true,"rateOverTime":1e30})",
        R"({"type":"ParticleSystem","bursts":[{"time":0,"count":10,"cycles":2147483647,"interval":0}]})",
        R"({"type":"ParticleSystem","maxParticles":2147483647,"rateOverTime":1e9})",
        R"({"type":"ParticleSystem","maxParticles":2147483647,"bursts":[{"count":2147483647}]})",
    };
    for (const char* system : systems) {
        SCOPED_TRACE(system);
        LoadPrefabAndRun(std::string(R"({"name":"Fx","components":[)") + system + "]}");
    }
}

}  // namespace
