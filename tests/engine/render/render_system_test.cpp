// The renderer as a World system: headless frames, scene fog settings, the
// temporary render-texture pool, overlays and the screen target.

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/trail_renderer.h"
#include "tests/engine/render/render_test_support.h"

namespace rendertest {
namespace {

// Checks the renderer through what it leaves behind: frame stats, current settings, pool counts,
// log lines and pixels read back. The first three tests build their own World without a screen
// target and look at state alone. The Overlays tests inherit a world from RenderScene and draw
// with Render(), which calls the hooks of an overlay registered on that world's RenderSystem.
// CountingOverlay stores what those hooks receive, for comparison with the camera setup
// afterwards.
TEST(RenderHeadless, ComponentsRunWithoutDrawing) {
    // No screen target: frames run, logic works, nothing is drawn.
    World world;
    SceneObject* cam = SceneObject::Create("Camera");
    cam->AddComponent<Camera>();
    SceneObject* fx = SceneObject::Create("Fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    auto* trail = fx->AddComponent<TrailRenderer>();
    for (int i = 0; i < 30; ++i) {
        fx->GetTransform()->SetPosition({0, float(i), 0});
        world.Frame(1.0f / 30);
    }
    EXPECT_GT(ps->ParticleCount(), 0);
    EXPECT_GT(trail->PositionCount(), 10);
    EXPECT_EQ(RenderSystem::Of(world).LastFrameStats().drawCalls, 0);
    EXPECT_FALSE(RenderSystem::Of(world).HasScreenTarget());
}

TEST(RenderSettingsOfScenes, FogAndAmbientComeFromTheSceneAsset) {
    World world;
    auto put = [&](const char* path, const std::string& text) {
        world.GetResources().SetOverride(path, Bytes(text.begin(), text.end()));
    };
    put("Scenes/Foggy", R"({"settings": {"fog": {"enabled": true, "color": [0.2, 0.3, 0.4], "start": 12, "end": 80},
                            "ambient": [0.1, 0.2, 0.3]}, "objects": []})");
    put("Scenes/Clear", R"({"objects": []})");
    // The colour is a string where an array belongs: the load still has to succeed, with the
    // problem reported in the log.
    put("Scenes/Odd", R"({"settings": {"fog": {"enabled": true, "color": "nope"}}, "objects": []})");
    ASSERT_TRUE(world.LoadSceneNow("Foggy"));
    // A reference to the live settings, so the write through s below shows up in the next
    // Current() call.
    RenderSettings& s = RenderSettings::Current();
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogColor, Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_FLOAT_EQ(s.fogStartDistance, 12);
    EXPECT_FLOAT_EQ(s.fogEndDistance, 80);
    EXPECT_EQ(s.ambientLight, Color(0.1f, 0.2f, 0.3f, 1));
    s.fogEndDistance = 2580;
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogEndDistance, 2580) << "changed at run time";
    ASSERT_TRUE(world.LoadSceneNow("Clear"));
    EXPECT_FALSE(RenderSettings::Current().fog) << "a scene without settings has no fog";
    LogCapture log;
    ASSERT_TRUE(world.LoadSceneNow("Odd"));
    EXPECT_TRUE(log.Contains("render settings"));
}

TEST(RenderTexturePool, ReusesReleasedTargetsAndFreesIdleOnes) {
    World world;
    RenderTexture* a = RenderTexture::GetTemporary(200, 160, 16);
    RenderTexture* b = RenderTexture::GetTemporary(200, 160, 16);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Width(), 200);
    EXPECT_EQ(a->Height(), 160);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(200, 160, 16), a) << "same size and depth: reused";
    RenderTexture* c = RenderTexture::GetTemporary(200, 160, 24);
    EXPECT_NE(c, a);
    RenderTexturePool& pool = RenderSystem::Of(world).TexturePool();
    EXPECT_EQ(pool.InUse(), 3u);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(c);
    // Taken after the release, while the idle target still sits in the pool; it must turn false
    // once the pool frees the target.
    Ref<RenderTexture> held(a);
    // 200 frames of 1/60 s are about 3.3 s without a request, long enough for the pool to drop its
    // idle targets.
    for (int i = 0; i < 200; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(pool.Size(), 0u);
    EXPECT_FALSE(held) << "freed targets read as gone";
    LogCapture log;
    auto own = RenderTexture::Create(8, 8);
    RenderTexture::ReleaseTemporary(own.Get());
    EXPECT_TRUE(log.Contains("not from the pool"));
    EXPECT_EQ(RenderTexture::GetTemporary(0, -5, 16)->Width(), 1) << "nonsense sizes are clamped";
}

class CountingOverlay : public OverlayRenderer {
public:
    void AfterCamera(const RenderView& v) override { cameras.push_back(v.camera); }
    void AfterCameras(const RenderView& v) override {
        ++finals;
        screenWidth = v.targetWidth;
        // Adds two draws to the frame's stats; the test's scene holds no meshes and still expects
        // a draw call to be counted.
        RenderSystem::Current().CountDraw(2);
    }
    std::vector<Camera*> cameras;
    int finals = 0;
    int screenWidth = 0;
};

class Overlays : public RenderScene {};

TEST_F(Overlays, CalledPerCameraInOrderThenOnceOnTheScreen) {
    // Created first but given a higher depth than the next camera, so creation order cannot pass
    // for depth order.
    Camera* late = AddCamera({0, 0, -5});
    late->depth = 5;
    late->clearFlags = CameraClearFlags::Depth;
    Camera* early = AddCamera({0, 0, -5});
    early->depth = -1;
    SceneObject* rig = SceneObject::Create("Rig");
    auto* preview = rig->AddComponent<Camera>();
    // The highest depth of the three, yet it comes first: drawing into a texture outranks depth.
    preview->depth = 10;
    preview->targetTexture = RenderTexture::GetTemporary(16, 16, 16);
    CountingOverlay overlay;
    RenderSystem::Of(world).AddOverlay(&overlay);
    ASSERT_FALSE(Render().Empty());
    ASSERT_EQ(overlay.cameras.size(), 3u);
    EXPECT_EQ(overlay.cameras[0], preview) << "texture cameras first";
    EXPECT_EQ(overlay.cameras[1], early);
    EXPECT_EQ(overlay.cameras[2], late);
    EXPECT_EQ(overlay.finals, 1);
    EXPECT_EQ(overlay.screenWidth, kW);
    EXPECT_GE(RenderSystem::Of(world).LastFrameStats().drawCalls, 1);
    EXPECT_EQ(RenderSystem::Of(world).LastFrameStats().cameras, 3);
    // The overlay is a local and the world belongs to the fixture, so it is unregistered before it
    // goes out of scope; finals staying at 1 shows that the next frame no longer calls it.
    RenderSystem::Of(world).RemoveOverlay(&overlay);
    Render();
    EXPECT_EQ(overlay.finals, 1);
}

TEST_F(Overlays, ACameraWithADepthClearKeepsWhatWasDrawnBefore) {
    Camera* back = AddCamera({0, 0, -5}, Vec3(0), Color(0, 0, 1, 1));
    Camera* front = AddCamera({0, 0, -5});
    front->depth = 1;
    front->clearFlags = CameraClearFlags::Depth;
    // Only layer 5 passes this mask, so the cube must be moved to that layer for the second camera
    // to draw it.
    front->cullingMask = 1 << 5;
    MeshRenderer* cube = AddShape("Cube", {0, 0, 0}, Unlit(Color(1, 0, 0, 1)));
    cube->GetSceneObject()->SetLayer(5);
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    // Near the corner, outside the cube: blue survives only because the second camera clears depth
    // and leaves colour alone.
    EXPECT_TRUE(Near(img.GetPixel(2, 2), Color(0, 0, 1))) << "the first camera's clear colour";
    EXPECT_TRUE(Near(img.GetPixel(kW / 2, kH / 2), Color(1, 0, 0))) << "drawn by both (layer 5 is in both masks)";
    (void)back;
}

}  // namespace
}  // namespace rendertest
