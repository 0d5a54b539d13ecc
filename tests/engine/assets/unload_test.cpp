// Freeing cached assets that nothing uses any more: templates, the materials,
// meshes and textures they used, released render textures; and what keeps an
// asset: a Ref or an AssetPtr from anywhere but the template's own tree.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "tests/support/log_capture.h"

namespace unloadtest {

/// Holds a reference to another node, as many of the game's components do.
class UnloadProbe : public eng::Behaviour {
    ENG_TYPE(UnloadProbe)
public:
    eng::Ref<eng::SceneObject> target;
    void Reflect(eng::Reflector& r) override {
        Behaviour::Reflect(r);
        // Reflecting the field is what lets the prefab JSON below fill it, either with a node path
        // or with an asset path.
        r.Field("target", target);
    }
};

/// Destroys its object and asks for an unload in the same frame.
class DestroyAndUnload : public eng::Behaviour {
    ENG_TYPE(DestroyAndUnload)
public:
    void Update() override {
        // Both requests are made in the middle of Update. The unload must wait until the destroy
        // has been carried out, or the clone would still count as a user of its material.
        eng::Destroy(GetSceneObject());
        eng::World::Current()->UnloadUnusedAssets();
    }
};

}  // namespace unloadtest

// The JSON below names UnloadProbe by its type string, which needs the registration. The macro
// stands outside the namespace, so the names are qualified.
ENG_REGISTER_COMPONENT(unloadtest::UnloadProbe)
ENG_REGISTER_COMPONENT(unloadtest::DestroyAndUnload)

namespace {

// SetUp only installs overrides, so nothing of them is cached until a test loads it. The world is
// a member and therefore exists before SetUp asks for the resources.
class Unload : public ::testing::Test {
protected:
    void SetUp() override {
        Serve("Materials/UnloadPaint", R"({"assetType": "Material", "shader": "unlit", "color": [1, 0, 0, 1],
                                           "texture": "Textures/UnloadDots"})");
        eng::Bitmap dots(2, 2, eng::Color(1, 1, 1, 1));
        std::vector<uint8_t> png = eng::EncodePng(dots);
        // The key carries the .png extension, while the material and the IsCached checks name the
        // texture without it. Real PNG bytes make the texture go through decoding like a file.
        eng::Resources::Get().SetOverride("Textures/UnloadDots.png", png);
        Serve("Prefabs/Painted", R"({"name": "Painted", "components": [
            {"type": "MeshFilter", "mesh": "Builtin/Cube"},
            {"type": "MeshRenderer", "materials": ["Materials/UnloadPaint"]}]})");
        // These references name nodes by path rather than by asset, so they stay within the
        // template and must not keep it alive.
        Serve("Prefabs/SelfReferring", R"({"name": "SelfReferring",
            "components": [{"type": "UnloadProbe", "target": {"path": "Child"}}],
            "children": [{"name": "Child", "components": [{"type": "UnloadProbe", "target": {"path": ""}}]}]})");
        // Asset references resolve to files: this one points at a shipped template.
        Serve("Prefabs/Pointing", R"({"name": "Pointing",
            "components": [{"type": "UnloadProbe", "target": {"asset": "Prefabs/Render"}}]})");
    }
    void Serve(const std::string& path, const std::string& json) {
        eng::Resources::Get().SetOverride(path, eng::Bytes(json.begin(), json.end()));
    }
    eng::Resources& Res() { return eng::Resources::Get(); }

    eng::World world;
    testsupport::LogCapture logs;
};

TEST_F(Unload, AFreedTemplateTakesTheAssetsOnlyItUsedAlong) {
    eng::SceneObject* painted = Res().LoadPrefab("Prefabs/Painted");
    ASSERT_NE(painted, nullptr);
    // Loading the prefab alone has to pull in the whole chain: the template names the material and
    // the mesh, and the material names the texture. Without this check the later "not cached"
    // results could pass for assets that were never loaded.
    ASSERT_TRUE(Res().IsCached("Materials/UnloadPaint"));
    ASSERT_TRUE(Res().IsCached("Textures/UnloadDots"));
    ASSERT_TRUE(Res().IsCached("Builtin/Cube"));

    // A clone keeps the material and the mesh it draws with, not its template.
    eng::SceneObject* clone = eng::Instantiate(painted);
    world.UnloadUnusedAssets();
    EXPECT_FALSE(Res().IsCached("Prefabs/Painted"));
    EXPECT_TRUE(Res().IsCached("Materials/UnloadPaint"));
    EXPECT_TRUE(Res().IsCached("Textures/UnloadDots")) << "the material shows it";
    EXPECT_TRUE(Res().IsCached("Builtin/Cube"));
    // The template is counted separately from the assets. The clone still uses the material and
    // cube, and the material uses the texture, so the asset count is 0.
    EXPECT_EQ(world.LastUnload().templates, 1u);
    EXPECT_EQ(world.LastUnload().assets, 0u);

    // The clone goes: the material goes, and then the texture only it showed.
    eng::Destroy(clone);
    // Destroy only takes effect with a frame, so one must run before the unload can find the
    // clone's assets unused.
    world.Frame(1.0f / 60);
    world.UnloadUnusedAssets();
    EXPECT_FALSE(Res().IsCached("Materials/UnloadPaint"));
    EXPECT_FALSE(Res().IsCached("Textures/UnloadDots"));
    EXPECT_FALSE(Res().IsCached("Builtin/Cube"));
    // The three are the material, the texture and the cube. The texture becomes unused only once
    // the material is freed, so a single call has to keep going after its first finds.
    EXPECT_EQ(world.LastUnload().assets, 3u);

    // A freed path loads afresh.
    eng::SceneObject* again = Res().LoadPrefab("Prefabs/Painted");
    ASSERT_NE(again, nullptr);
    // The overrides are still installed, so the second load can rebuild the chain. Checking a
    // fresh clone down to its texture shows that no pointer to a freed asset was reused.
    auto* renderer = eng::Instantiate(again)->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_FALSE(renderer->materials.empty());
    ASSERT_TRUE(renderer->materials[0]);
    EXPECT_TRUE(renderer->materials[0]->mainTexture);
    EXPECT_EQ(logs.Lines(eng::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(Unload, HandlesFromOutsideATemplateKeepItAndItsOwnDoNot) {
    ASSERT_NE(Res().LoadPrefab("Prefabs/SelfReferring"), nullptr);
    // The Ref is the outside handle here. The pointer from the load above is only compared with
    // null, and a plain pointer would hold nothing anyway.
    eng::Ref<eng::SceneObject> held = Res().LoadPrefab("Prefabs/Pointing");
    ASSERT_TRUE(held);
    world.UnloadUnusedAssets();
    EXPECT_FALSE(Res().IsCached("Prefabs/SelfReferring")) << "references inside its own tree do not count";
    EXPECT_TRUE(Res().IsCached("Prefabs/Pointing")) << "a Ref holds it";
    EXPECT_TRUE(Res().IsCached("Prefabs/Render")) << "the held template points at it";

    // Dropping the Ref releases Prefabs/Pointing, and that in turn was the only thing holding
    // Prefabs/Render.
    held.Reset();
    world.UnloadUnusedAssets();
    EXPECT_FALSE(Res().IsCached("Prefabs/Pointing"));
    EXPECT_FALSE(Res().IsCached("Prefabs/Render")) << "freed in the same call, once its only user went";

    // An AssetPtr anywhere keeps an asset.
    eng::Object* found = Res().LoadAny("Materials/UnloadPaint",
                                       [](eng::Object* o) { return dynamic_cast<eng::Material*>(o) != nullptr; });
    // A borrowed pointer does not own the material, yet it must still count as a use. Create, by
    // contrast, hands back an owning pointer.
    auto kept = eng::AssetPtr<eng::Material>::Borrow(static_cast<eng::Material*>(found));
    EXPECT_FALSE(kept.Owns());
    EXPECT_TRUE(eng::Material::Create(eng::ShaderKind::Unlit, eng::Color(1, 1, 1, 1)).Owns());
    world.UnloadUnusedAssets();
    EXPECT_TRUE(Res().IsCached("Materials/UnloadPaint"));
    EXPECT_TRUE(Res().IsCached("Textures/UnloadDots"));
}

TEST_F(Unload, AskedForDuringAFrameItRunsAfterThatFramesDestroys) {
    eng::SceneObject* clone = eng::Instantiate(Res().LoadPrefab("Prefabs/Painted"));
    // The component goes on the clone, not on the template, so its Update runs in the frame below.
    // No reference to the template is kept either.
    clone->AddComponent<unloadtest::DestroyAndUnload>();
    eng::RenderTexture* target = eng::RenderTexture::GetTemporary(8, 8, 16);
    eng::RenderTexture::ReleaseTemporary(target);
    // Releasing returns the texture to the pool instead of freeing it, so the pool holds one entry
    // until the unload empties it.
    ASSERT_EQ(eng::RenderSystem::Current().TexturePool().Size(), 1u);

    world.Frame(1.0f / 60);
    EXPECT_FALSE(Res().IsCached("Materials/UnloadPaint")) << "the destroyed clone no longer holds it";
    EXPECT_EQ(eng::RenderSystem::Current().TexturePool().Size(), 0u) << "released render textures go at once";
}

}  // namespace
