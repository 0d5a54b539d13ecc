// Material assets by path, renderer material instances and their sharing.

#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace eng;

// Checks that JSON material assets load into Material objects, and that renderers share one
// material until a renderer asks for its own. Put stores text under a path in the World's
// resources and Load reads it back by the same path, so a test must Put before it Loads. The
// instancing test adds a prefab whose clones point at the loaded material, then follows one
// renderer's private copy into a further clone. The World is a member of the fixture, so each test
// starts with fresh resources.
class Materials : public ::testing::Test {
protected:
    void Put(const std::string& path, const std::string& text) {
        world.GetResources().SetOverride(path, Bytes(text.begin(), text.end()));
    }
    // The predicate accepts only Materials, which is what makes the static_cast valid. A failed
    // load gives null, and null passes through the cast unchanged.
    Material* Load(const std::string& path) {
        return static_cast<Material*>(
            world.GetResources().LoadAny(path, [](Object* o) { return dynamic_cast<Material*>(o) != nullptr; }));
    }
    World world;
};

TEST_F(Materials, LoadedFromJsonByPath) {
    // Four wide and two high, so the width check below would notice swapped sides. The override
    // path ends in .png while the material names the texture without the ending.
    std::vector<uint8_t> png = EncodePng(Bitmap(4, 2, Color(1, 1, 1, 1)));
    world.GetResources().SetOverride("Textures/Dash.png", png);
    Put("Materials/Dash", R"({"assetType": "Material", "shader": "unlit", "color": [1, 0.5, 0, 1],
        "texture": "Textures/Dash", "textureScale": [4, 1], "blend": "alpha", "cull": "off",
        "floats": {"_Angle": 0.5, "_Glow": 2}})");
    Put("Materials/UIGray", R"({"assetType": "Material", "shader": "gray"})");
    Material* m = Load("Materials/Dash");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, ShaderKind::Unlit);
    EXPECT_EQ(m->color, Color(1, 0.5f, 0, 1));
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture->Width(), 4);
    EXPECT_EQ(m->textureScale, Vec2(4, 1));
    EXPECT_EQ(m->blend, BlendMode::Alpha);
    EXPECT_FALSE(m->zWrite) << "transparent blending writes no depth";
    EXPECT_TRUE(m->IsTransparent());
    EXPECT_EQ(m->cull, CullMode::Off);
    EXPECT_FLOAT_EQ(m->Angle(), 0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 2);
    EXPECT_EQ(Load("Materials/Dash"), m) << "cached";
    EXPECT_EQ(Load("Materials/UIGray")->shader, ShaderKind::Gray);
    EXPECT_EQ(world.GetResources().PathOf(m), "Materials/Dash");
}

TEST_F(Materials, BadAssetsAreLoggedNotLoaded) {
    Put("Materials/BadShader", R"({"assetType": "Material", "shader": "holographic"})");
    Put("Materials/BadColor", R"({"assetType": "Material", "color": "green-ish"})");
    Put("Materials/NoTexture", R"({"assetType": "Material", "texture": "Textures/Nowhere"})");
    // Created before the bad loads, because the checks look for messages written during them.
    rendertest::LogCapture log;
    EXPECT_EQ(Load("Materials/BadShader"), nullptr);
    EXPECT_TRUE(log.Contains("holographic"));
    EXPECT_EQ(Load("Materials/BadColor"), nullptr);
    EXPECT_TRUE(log.Contains("Materials/BadColor"));
    Material* m = Load("Materials/NoTexture");
    ASSERT_NE(m, nullptr) << "a missing texture leaves the material untextured";
    EXPECT_FALSE(m->mainTexture);
    EXPECT_TRUE(log.Contains("Textures/Nowhere"));
    EXPECT_EQ(Load("Materials/Absent"), nullptr);
}

TEST_F(Materials, InstancesPerRendererOnDemand) {
    Put("Materials/Wood", R"({"assetType": "Material", "color": [0.6, 0.4, 0.2, 1]})");
    Put("Prefabs/Box", R"({"name": "Box", "components": [
        {"type": "MeshFilter", "mesh": "Builtin/Cube"},
        {"type": "MeshRenderer", "materials": [{"asset": "Materials/Wood"}]}]})");
    SceneObject* tmpl = world.GetResources().LoadPrefab("Prefabs/Box");
    ASSERT_NE(tmpl, nullptr);
    SceneObject* a = Instantiate(tmpl);
    SceneObject* b = Instantiate(tmpl);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    Material* wood = Load("Materials/Wood");
    EXPECT_EQ(ra->SharedMaterial(), wood);
    EXPECT_EQ(rb->SharedMaterial(), wood);

    // The first GetMaterial call replaces the shared material in this renderer's slot with a copy.
    // Edits to the copy must not reach wood or the other clone.
    Material* own = ra->GetMaterial();
    ASSERT_NE(own, wood);
    EXPECT_EQ(ra->GetMaterial(), own) << "one copy per renderer";
    own->textureOffset = Vec2(0.5f, 0);
    own->SetFloat("_Angle", 1);
    EXPECT_EQ(wood->textureOffset, Vec2(0));
    EXPECT_EQ(rb->SharedMaterial(), wood);
    EXPECT_EQ(own->color, wood->color);

    // A clone shares the copy (it outlives the original) until it asks for its own.
    SceneObject* c = Instantiate(a);
    auto* rc = c->GetComponent<MeshRenderer>();
    // Destroying the first owner shows that the copy stays alive through the clone's reference.
    // The clone's own GetMaterial call then has to make another copy.
    DestroyImmediate(a);
    ASSERT_EQ(rc->SharedMaterial(), own);
    EXPECT_EQ(rc->SharedMaterial()->textureOffset, Vec2(0.5f, 0));
    EXPECT_NE(rc->GetMaterial(), own);
    EXPECT_EQ(rb->GetMaterial(5), nullptr) << "no such slot";
}

}  // namespace
