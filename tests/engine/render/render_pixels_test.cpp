// Pixels read back from offscreen frames: lighting, textures, lines, fog,
// render-texture previews, transparency order, outlines, batching, culling.

#include <cmath>
#include <functional>

#include "engine/render/line_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/render_texture.h"
#include "engine/render/snapshot.h"
#include "tests/engine/render/render_test_support.h"

namespace rendertest {
namespace {

// Renders small scenes offscreen and compares single pixels with colours worked out by hand.
// PixelAt projects a world point through the camera and reads the pixel there, so the tests name
// places in the scene instead of screen coordinates. A test adds a camera and shapes, calls
// Render, and then samples the returned Bitmap. Two tests also read the frame statistics, which
// describe the latest render and so must be read before the next one.
Color PixelAt(const Bitmap& img, const Camera& cam, const Vec3& world) {
    Vec3 s = cam.WorldToScreenPoint(world);
    return img.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
}

class RenderPixels : public RenderScene {};

TEST_F(RenderPixels, LitCubeFollowsTheLightAngle) {
    struct Case {
        float lightYaw;  // degrees about y; 0 shines along +z onto the face the camera sees
        float expected;  // red channel: ambient 0.2 + 0.8 * cos(angle), at least the ambient
    };
    // At 60 degrees the cosine is 0.5, so red is 0.2 + 0.8 * 0.5 = 0.6. At 180 degrees the cosine
    // is negative and must count as zero, leaving the ambient 0.2.
    const Case cases[] = {{0, 1.0f}, {60, 0.6f}, {90, 0.2f}, {180, 0.2f}};
    Camera* cam = AddCamera({0, 0, -5});
    Light* light = AddLight({0, 0, 0});
    light->intensity = 0.8f;
    RenderSettings::Current().ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
    AddShape("Cube", {0, 0, 0}, Material::Create(ShaderKind::Lit, Color(1, 0, 0, 1)));
    for (const Case& c : cases) {
        light->GetTransform()->SetEulerAngles({0, c.lightYaw, 0});
        Bitmap img = Render();
        ASSERT_FALSE(img.Empty());
        // The sampled point is the middle of the cube's near face, whose normal looks back at the
        // camera.
        EXPECT_TRUE(Near(PixelAt(img, *cam, {0, 0, -0.5f}), Color(c.expected, 0, 0))) << "light yaw " << c.lightYaw;
        EXPECT_TRUE(Near(img.GetPixel(2, 2), Color(0, 0, 0))) << "background";
    }
}

TEST_F(RenderPixels, ObjectsAppearWhereTheCameraProjectsThem) {
    // +x to the right and +y up for a camera looking along +z.
    Camera* cam = AddCamera({0, 0, -6});
    AddShape("Cube", {1.5f, 0, 0}, Unlit(Color(1, 0, 0, 1)), Vec3(0.8f));
    AddShape("Cube", {0, 1.5f, 0}, Unlit(Color(0, 1, 0, 1)), Vec3(0.8f));
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    Vec3 right = cam->WorldToScreenPoint({1.5f, 0, 0});
    Vec3 up = cam->WorldToScreenPoint({0, 1.5f, 0});
    // The margin of ten pixels makes sure that each cube is clearly off centre. Otherwise the
    // mirrored pixels checked below could fall on the same cube.
    EXPECT_GT(right.x, kW * 0.5f + 10);
    EXPECT_GT(up.y, kH * 0.5f + 10);
    EXPECT_TRUE(Near(img.GetPixel(static_cast<int>(right.x), static_cast<int>(right.y)), Color(1, 0, 0)));
    EXPECT_TRUE(Near(img.GetPixel(static_cast<int>(up.x), static_cast<int>(up.y)), Color(0, 1, 0)));
    // The mirrored places stay empty.
    EXPECT_TRUE(Near(img.GetPixel(kW - 1 - static_cast<int>(right.x), static_cast<int>(right.y)), Color(0, 0, 0)));
    EXPECT_TRUE(Near(img.GetPixel(static_cast<int>(up.x), kH - 1 - static_cast<int>(up.y)), Color(0, 0, 0)));
}

TEST_F(RenderPixels, TexturedQuadWithOffsetAndAngle) {
    // Texture pixels from the bottom-left: red, green / blue, white.
    auto tex = AssetPtr<Texture>::Make(2, 2);
    tex->SetPixel(0, 0, Color(1, 0, 0, 1));
    tex->SetPixel(1, 0, Color(0, 1, 0, 1));
    tex->SetPixel(0, 1, Color(0, 0, 1, 1));
    tex->SetPixel(1, 1, Color(1, 1, 1, 1));
    // Point filtering keeps each texel a flat colour. Blending between neighbours would spoil the
    // comparison with pure colours.
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    Camera* cam = AddCamera({0, 0, -5});
    auto mat = Unlit(Color(1, 1, 1, 1));
    mat->mainTexture = tex;
    // Scaled to 4 units, the quad gives each texel a 2 by 2 square, so the points at plus and
    // minus 1 are texel centres.
    AddShape("Quad", {0, 0, 0}, mat, Vec3(4, 4, 1));
    const Color R(1, 0, 0), G(0, 1, 0), B(0, 0, 1), W(1, 1, 1);
    struct Case {
        Vec2 offset;
        float angle;
        Color bottomLeft, bottomRight, topLeft, topRight;
    };
    const Case cases[] = {
        {{0, 0}, 0, R, G, B, W},
        {{0.5f, 0}, 0, G, R, W, B},  // shifted half a texture: the columns swap
        {{0, 0}, kPi, W, B, G, R},   // turned half a turn about its centre
    };
    for (const Case& c : cases) {
        // The renderer holds this same material, so a change here shows in the next frame without
        // assigning it again.
        mat->textureOffset = c.offset;
        mat->SetFloat("_Angle", c.angle);
        Bitmap img = Render();
        ASSERT_FALSE(img.Empty());
        EXPECT_TRUE(Near(PixelAt(img, *cam, {-1, -1, 0}), c.bottomLeft))
            << "offset " << c.offset.x << " angle " << c.angle;
        EXPECT_TRUE(Near(PixelAt(img, *cam, {1, -1, 0}), c.bottomRight));
        EXPECT_TRUE(Near(PixelAt(img, *cam, {-1, 1, 0}), c.topLeft));
        EXPECT_TRUE(Near(PixelAt(img, *cam, {1, 1, 0}), c.topRight));
    }
}

TEST_F(RenderPixels, LineInWorldAndLocalSpace) {
    Camera* cam = AddCamera({0, 0, -5});
    SceneObject* o = SceneObject::Create("Line");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetSharedMaterial(Unlit(Color(0, 1, 0, 1)));
    line->positions = {{-2, 0, 0}, {2, 0, 0}};
    // A width of 0.4 reaches 0.2 to each side. So y = 0.1 is on the line and y = 0.5 is off it,
    // while x = 2.5 lies past the end at 2.
    line->startWidth = line->endWidth = 0.4f;
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(PixelAt(img, *cam, {0, 0, 0}), Color(0, 1, 0)));
    EXPECT_TRUE(Near(PixelAt(img, *cam, {1.5f, 0.1f, 0}), Color(0, 1, 0)));
    EXPECT_TRUE(Near(PixelAt(img, *cam, {0, 0.5f, 0}), Color(0, 0, 0)));
    EXPECT_TRUE(Near(PixelAt(img, *cam, {2.5f, 0, 0}), Color(0, 0, 0)));

    // Local points follow the object.
    line->useWorldSpace = false;
    o->GetTransform()->SetPosition({0, 1, 0});
    img = Render();
    EXPECT_TRUE(Near(PixelAt(img, *cam, {0, 1, 0}), Color(0, 1, 0)));
    EXPECT_TRUE(Near(PixelAt(img, *cam, {0, 0, 0}), Color(0, 0, 0)));
}

TEST_F(RenderPixels, LinearFogByViewDepth) {
    Camera* cam = AddCamera({0, 0, 0});
    RenderSettings& fog = RenderSettings::Current();
    fog.fog = true;
    fog.fogColor = Color(0, 0, 1, 1);
    // Fog grows linearly between the two distances. At depth 10 it is (10 - 5) / (15 - 5) = 0.5,
    // which mixes white and blue to (0.5, 0.5, 1).
    fog.fogStartDistance = 5;
    fog.fogEndDistance = 15;
    // Front faces at depth 3 (before the fog), 10 (half way) and 20 (past its end).
    AddShape("Cube", {-1, 0, 3.5f}, Unlit(Color(1, 1, 1, 1)));
    AddShape("Cube", {1, 0, 10.5f}, Unlit(Color(1, 1, 1, 1)));
    AddShape("Cube", {5, 0, 20.5f}, Unlit(Color(1, 1, 1, 1)));
    auto clear = Unlit(Color(1, 1, 1, 1));
    clear->fog = false;
    MeshRenderer* unfogged = AddShape("Cube", {-5, 0, 20.5f}, clear);
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(PixelAt(img, *cam, {-1, 0, 3}), Color(1, 1, 1)));
    EXPECT_TRUE(Near(PixelAt(img, *cam, {1, 0, 10}), Color(0.5f, 0.5f, 1)));
    EXPECT_TRUE(Near(PixelAt(img, *cam, {5, 0, 20}), Color(0, 0, 1)));
    EXPECT_TRUE(Near(PixelAt(img, *cam, {-5, 0, 20}), Color(1, 1, 1))) << "a material without fog";
    (void)unfogged;

    // Changed at run time, as the finish camera pushes the fog away.
    fog.fogStartDistance += 2500;
    fog.fogEndDistance += 2500;
    img = Render();
    EXPECT_TRUE(Near(PixelAt(img, *cam, {5, 0, 20}), Color(1, 1, 1)));
}

TEST_F(RenderPixels, RenderTexturePreviewOnLayer11) {
    const int kPreviewLayer = 11;
    Camera* cam = AddCamera({0, 0, -5});
    // The two masks are complements: this camera sees all layers except 11, and the preview camera
    // sees only 11.
    cam->cullingMask = ~(1 << kPreviewLayer);

    // A preview rig far away: an orthographic camera seeing only layer 11.
    SceneObject* rig = SceneObject::Create("render1");
    rig->GetTransform()->SetPosition({100, 0, -5});
    auto* preview = rig->AddComponent<Camera>();
    preview->orthographic = true;
    // Half the view height is 1, so the picture covers 2 by 2 units. The unit cube fills its
    // middle half, pixels 16 to 48 of 64.
    preview->orthographicSize = 1;
    preview->cullingMask = 1 << kPreviewLayer;
    preview->clearFlags = CameraClearFlags::SolidColor;
    preview->backgroundColor = Color(0, 0, 0, 1);
    RenderTexture* rt = RenderTexture::GetTemporary(64, 64, 16);
    preview->targetTexture = rt;
    AddShape("Cube", {100, 0, 0}, Unlit(Color(0, 1, 0, 1)))->GetSceneObject()->SetLayer(kPreviewLayer);
    // A layer-11 object in front of the main camera is not drawn by it.
    AddShape("Cube", {0, 1.5f, 0}, Unlit(Color(1, 0, 0, 1)), Vec3(0.5f))->GetSceneObject()->SetLayer(kPreviewLayer);

    // The picture shown on a quad, as a raw image would.
    auto screenMat = Unlit(Color(1, 1, 1, 1));
    // Borrow does not take ownership. The target goes back through ReleaseTemporary at the end,
    // after the last render that samples it.
    screenMat->mainTexture = AssetPtr<Texture>::Borrow(rt);
    AddShape("Quad", {0, -0.5f, 0}, screenMat, Vec3(2, 2, 1));

    // One call draws both cameras, and the preview must be drawn first for its picture to appear
    // on the quad in this same frame.
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(PixelAt(img, *cam, {0, -0.5f, 0}), Color(0, 1, 0))) << "the preview's centre";
    // The quad spans x from -1 to 1 and y from -1.5 to 0.5, so this point is near its lower left
    // corner, outside the cube's picture.
    EXPECT_TRUE(Near(PixelAt(img, *cam, {-0.9f, -1.4f, 0}), Color(0, 0, 0))) << "the preview's background";
    EXPECT_TRUE(Near(PixelAt(img, *cam, {0, 1.5f, 0}), Color(0, 0, 0))) << "layer 11 hidden from the main camera";
    Bitmap direct = rt->ReadPixels();
    ASSERT_EQ(direct.width, 64);
    EXPECT_TRUE(Near(direct.GetPixel(32, 32), Color(0, 1, 0)));
    RenderTexture::ReleaseTemporary(rt);
}

TEST_F(RenderPixels, TransparentDrawsBackToFront) {
    Camera* cam = AddCamera({0, 0, -5});
    auto near = Unlit(Color(0, 1, 0, 0.5f));
    near->blend = BlendMode::Alpha;
    auto far = Unlit(Color(1, 0, 0, 0.5f));
    far->blend = BlendMode::Alpha;
    // Made nearest first: the order of creation must not decide.
    AddShape("Quad", {0, 0, -1}, near, Vec3(2));
    AddShape("Quad", {0, 0, 1}, far, Vec3(2));
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    // Red over black gives (0.5, 0, 0), and green over that gives (0.25, 0.5, 0). The wrong order
    // would give (0.5, 0.25, 0).
    EXPECT_TRUE(Near(PixelAt(img, *cam, {0, 0, 0}), Color(0.25f, 0.5f, 0)));
}

TEST_F(RenderPixels, OutlineRimsTheSelectedMesh) {
    Camera* cam = AddCamera({0, 0, -5});
    MeshRenderer* cube = AddShape("Cube", {0, 0, 0}, Unlit(Color(0.5f, 0.5f, 0.5f, 1)));
    // Taken before the outline exists, to show that the pixel beside the edge is black without it.
    Bitmap before = Render();
    auto* outline = cube->GetSceneObject()->AddComponent<Outline>();
    outline->color = Color(1, 1, 0, 1);
    outline->width = 6;
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    // The right edge of the near face, where the cube's silhouette ends on screen. With a width of
    // 6, a pixel 3 further out is inside the rim and one 20 further out is beyond it.
    Vec3 edge = cam->WorldToScreenPoint({0.5f, 0, -0.5f});
    const int y = static_cast<int>(edge.y);
    EXPECT_TRUE(Near(before.GetPixel(static_cast<int>(edge.x) + 3, y), Color(0, 0, 0)));
    EXPECT_TRUE(Near(img.GetPixel(static_cast<int>(edge.x) + 3, y), Color(1, 1, 0))) << "just outside the edge";
    EXPECT_TRUE(Near(img.GetPixel(static_cast<int>(edge.x) + 20, y), Color(0, 0, 0))) << "well outside";
    EXPECT_TRUE(Near(PixelAt(img, *cam, {0, 0, -0.5f}), Color(0.5f, 0.5f, 0.5f))) << "the mesh itself";

    // Removing the component alone must remove the rim from the next frame, with the mesh left in
    // place.
    DestroyImmediate(outline);
    img = Render();
    EXPECT_TRUE(Near(img.GetPixel(static_cast<int>(edge.x) + 3, y), Color(0, 0, 0))) << "deselected";
}

TEST_F(RenderPixels, OpaqueDrawsOfOneMaterialAndMeshAreBatched) {
    AddCamera({0, 0, -20});
    auto a = Material::Create(ShaderKind::Lit, Color(1, 0, 0, 1));
    auto b = Material::Create(ShaderKind::Lit, Color(0, 0, 1, 1));
    std::vector<MeshRenderer*> cubes;
    // Five columns and four rows, 2 units apart, so the unit cubes do not touch. The integer
    // division i / 5 picks the row.
    for (int i = 0; i < 20; ++i) cubes.push_back(AddShape("Cube", {float(i % 5) * 2 - 4, float(i / 5) * 2 - 3, 0}, a));
    ASSERT_FALSE(Render().Empty());
    RenderStats s = RenderSystem::Of(world).LastFrameStats();
    EXPECT_EQ(s.objects, 20);
    EXPECT_EQ(s.drawCalls, 1);
    // Recolours cubes 0, 3, 6, 9 and 12, which lie between cubes of the other material. Two draw
    // calls are possible only if the draws are grouped by material and not taken in order of
    // creation.
    for (int i = 0; i < 5; ++i) cubes[i * 3]->SetSharedMaterial(b);
    Render();
    s = RenderSystem::Of(world).LastFrameStats();
    EXPECT_EQ(s.objects, 20);
    EXPECT_EQ(s.drawCalls, 2);
    // A cube has 12 triangles, so batching must still account for all 240.
    EXPECT_EQ(s.triangles, 20 * 12);
}

TEST_F(RenderPixels, HiddenObjectsAreNotDrawn) {
    Camera* cam = AddCamera({0, 0, -5});
    MeshRenderer* r = AddShape("Cube", {0, 0, 0}, Unlit(Color(1, 0, 0, 1)));
    SceneObject* o = r->GetSceneObject();
    struct Case {
        const char* what;
        std::function<void()> hide, show;
    };
    // Each entry pairs a way of hiding the cube with the step that undoes it. The undo must
    // restore everything, because the next case starts from the same visible cube.
    const Case cases[] = {
        {"renderer disabled", [&] { r->SetEnabled(false); }, [&] { r->SetEnabled(true); }},
        {"object inactive", [&] { o->SetActive(false); }, [&] { o->SetActive(true); }},
        {"layer outside the culling mask",
         [&] {
             o->SetLayer(9);
             // The object's layer and the camera's mask change together, since neither alone hides
             // the cube. The undo sets the mask to -1, which has all bits set.
             cam->cullingMask = ~(1 << 9);
         },
         [&] {
             o->SetLayer(0);
             cam->cullingMask = -1;
         }},
        {"behind the camera",
         [&] {
             // The camera stands at z = -5 and looks along +z, so z = -10 is behind it.
             o->GetTransform()->SetPosition({0, 0, -10});
         },
         [&] {
             o->GetTransform()->SetPosition({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        c.hide();
        Bitmap img = Render();
        ASSERT_FALSE(img.Empty());
        EXPECT_TRUE(Near(img.GetPixel(kW / 2, kH / 2), Color(0, 0, 0))) << c.what;
        // A black pixel alone could also come from an object drawn in black or out of view. The
        // count shows that it was left out of the frame.
        EXPECT_EQ(RenderSystem::Of(world).LastFrameStats().objects, 0) << c.what;
        c.show();
        EXPECT_TRUE(Near(Render().GetPixel(kW / 2, kH / 2), Color(1, 0, 0))) << c.what << " undone";
    }
}

TEST_F(RenderPixels, CameraRendersOnceIntoATemporaryTarget) {
    // The editor's thumbnail: point a camera at a temporary target, render it
    // once, read the pixels, put the target back.
    Camera* cam = AddCamera({0, 0, -5}, Vec3(0), Color(0, 0, 0.5f, 1));
    AddShape("Cube", {0, 0, 0}, Unlit(Color(1, 1, 0, 1)));
    RenderTexture* rt = RenderTexture::GetTemporary(32, 32, 24);
    // The old target is kept so that it can be put back. It is empty here, which the check after
    // the release relies on.
    Ref<RenderTexture> saved = cam->targetTexture;
    cam->targetTexture = rt;
    // Renders this camera alone and reports success. The target can be detached straight
    // afterwards, because the picture stays in rt until it is released.
    ASSERT_TRUE(cam->Render());
    cam->targetTexture = saved;
    // The pixels are copied into a Bitmap before the target is given back, so the checks below do
    // not depend on rt.
    Bitmap img = rt->ReadPixels();
    RenderTexture::ReleaseTemporary(rt);
    ASSERT_EQ(img.width, 32);
    EXPECT_TRUE(Near(img.GetPixel(16, 16), Color(1, 1, 0)));
    EXPECT_TRUE(Near(img.GetPixel(1, 1), Color(0, 0, 0.5f)));
    EXPECT_FALSE(cam->targetTexture);

    // The same in one call, as the editor's thumbnails take it.
    AssetPtr<Texture> shot = SnapshotCamera(*cam, 48, 24);
    ASSERT_EQ(shot->Width(), 48);
    EXPECT_TRUE(Near(shot->GetPixel(24, 12), Color(1, 1, 0)));
    EXPECT_TRUE(Near(shot->GetPixel(0, 0), Color(0, 0, 0.5f)));
    EXPECT_FALSE(cam->targetTexture);
    EXPECT_FALSE(EncodePng(shot->GetImage()).empty());
}

}  // namespace
}  // namespace rendertest
