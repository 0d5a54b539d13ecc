// UI drawn over the 3D frame, read back from the offscreen target: placement,
// masks, the grey material, raw images, text, radial fills and world-space
// canvases drawn inside the scene.

#include "engine/platform/offscreen_context.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/renderer.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

bool Near(const Color& got, const Color& want, float tolerance = 0.04f) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

class UiRender : public UiFixture {
protected:
    static constexpr int kW = 270, kH = 480;  // half the 540x960 window: 0.25 px per canvas unit

    void SetUp() override {
        UiFixture::SetUp();
        std::string error;
        if (!EnsureOffscreenContext(&error)) GTEST_SKIP() << "no offscreen GL on this machine: " << error;
    }
    Bitmap Render() {
        std::string error;
        Bitmap img = RenderWorldOffscreen(world, kW, kH, &error, 0);
        if (img.Empty()) ADD_FAILURE() << "offscreen rendering failed: " << error;
        return img;
    }
};

TEST_F(UiRender, ImagesShowWhereTheirRectsAreOverTheCameraPicture) {
    SceneObject* cam = SceneObject::Create("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 1, 1);
    SceneObject* canvas = MakeCanvas();
    // Red, 400x200 units, its bottom-left corner 100 units from the screen's.
    SceneObject* red = MakeImage("Red", canvas, Vec2(0, 0), Vec2(0), Vec2(400, 200), Color(1, 0, 0, 1));
    Rect(red)->SetPivot(Vec2(0, 0));
    Rect(red)->SetAnchoredPosition(Vec2(100, 100));
    // A grey-material image and a half-transparent one.
    SceneObject* gray = MakeImage("Gray", canvas, Vec2(1, 1), Vec2(-200, -200), Vec2(200, 200), Color(1, 0, 0, 1));
    auto grayMat = Material::Create(ShaderKind::Gray);
    gray->GetComponent<Image>()->material = grayMat;
    SceneObject* glass = MakeImage("Glass", canvas, Vec2(0, 1), Vec2(200, -200), Vec2(200, 200), Color(1, 1, 1, 0.5f));
    (void)glass;
    // A mask 200 units wide; its green child is three times as wide.
    SceneObject* mask = MakeImage("Mask", canvas, Vec2(0.5f), Vec2(0), Vec2(200, 200));
    mask->AddComponent<Mask>()->showMaskGraphic = false;
    MakeImage("Wide", mask, Vec2(0.5f), Vec2(0), Vec2(600, 100), Color(0, 1, 0, 1));

    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    // 0.25 px per unit: the red rect spans x 25..125, y 25..75.
    EXPECT_TRUE(Near(img.GetPixel(30, 30), Color(1, 0, 0)));
    EXPECT_TRUE(Near(img.GetPixel(120, 70), Color(1, 0, 0)));
    EXPECT_TRUE(Near(img.GetPixel(20, 30), Color(0, 0, 1))) << "left of the rect: the camera's picture";
    EXPECT_TRUE(Near(img.GetPixel(30, 80), Color(0, 0, 1)));
    // Grey: red's luminance.
    EXPECT_TRUE(Near(img.GetPixel(kW - 50, kH - 50), Color(0.299f, 0.299f, 0.299f), 0.05f));
    // Half white over blue.
    EXPECT_TRUE(Near(img.GetPixel(50, kH - 50), Color(0.5f, 0.5f, 1), 0.05f));
    // The masked child shows inside the mask (x 110..160) and nowhere beside it.
    EXPECT_TRUE(Near(img.GetPixel(135, 240), Color(0, 1, 0)));
    EXPECT_TRUE(Near(img.GetPixel(100, 240), Color(0, 0, 1)));
    EXPECT_TRUE(Near(img.GetPixel(170, 240), Color(0, 0, 1)));
}

TEST_F(UiRender, RadialFillsShowOnlyTheirSweepInEitherDirection) {
    SceneObject* canvas = MakeCanvas();
    auto radial = [&](const char* name, Vec2 position, FillMethod method, bool clockwise, float amount, Color color) {
        auto* image = MakeImage(name, canvas, Vec2(0.5f), position, Vec2(400, 400), color)->GetComponent<Image>();
        image->type = ImageType::Filled;
        image->fillMethod = method;
        image->fillOrigin = 0;
        image->fillClockwise = clockwise;
        image->SetFillAmount(amount);
    };
    // 100x100 pixels each. Half way clockwise around the bottom-left corner: the
    // upper-left triangle, from (85, 290).
    radial("Corner", Vec2(0, 400), FillMethod::Radial90, true, 0.5f, Color(1, 0, 0, 1));
    // A quarter counter-clockwise around the bottom edge's middle: the wedge from
    // the right edge up to the top-right corner, from (85, 90).
    radial("Gauge", Vec2(0, -400), FillMethod::Radial180, false, 0.25f, Color(0, 1, 0, 1));
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(img.GetPixel(95, 380), Color(1, 0, 0)));
    EXPECT_TRUE(Near(img.GetPixel(125, 300), Color(0, 0, 0)));
    EXPECT_TRUE(Near(img.GetPixel(175, 300), Color(0, 0, 0)));
    EXPECT_TRUE(Near(img.GetPixel(180, 175), Color(0, 1, 0)));
    EXPECT_TRUE(Near(img.GetPixel(145, 170), Color(0, 0, 0)));
    EXPECT_TRUE(Near(img.GetPixel(95, 140), Color(0, 0, 0)));
}

TEST_F(UiRender, WorldSpaceCanvasesDrawInTheSceneBehindNearerObjects) {
    SceneObject* cam = SceneObject::Create("Camera");
    cam->GetTransform()->SetPosition(Vec3(0, 0, -10));
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 1, 1);
    // 400x400 units at 0.01: a 4 x 4 square around the origin, 10 in front of the camera.
    SceneObject* board = SceneObject::Create("Board", nullptr, std::make_unique<RectTransform>());
    board->SetLayer(5);
    auto* canvas = board->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    Rect(board)->SetSizeDelta(Vec2(400, 400));
    board->GetTransform()->SetPosition(Vec3(0));
    board->GetTransform()->SetLocalScale(Vec3(0.01f));
    MakeStretched("Back", board)->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    // A mask two units wide; its green child is three times as wide.
    SceneObject* mask = MakeRect("Mask", board, Vec2(0.5f), Vec2(0), Vec2(200, 200));
    mask->AddComponent<Image>();
    mask->AddComponent<Mask>()->showMaskGraphic = false;
    MakeImage("Wide", mask, Vec2(0.5f), Vec2(0), Vec2(600, 100), Color(0, 1, 0, 1));
    // A white cube between the camera and the board's upper right.
    SceneObject* cube = SceneObject::Create("Cube");
    cube->GetTransform()->SetPosition(Vec3(1.2f, 1.2f, -1));
    cube->AddComponent<MeshFilter>()->SetSharedMesh(AssetPtr<Mesh>::Borrow(Mesh::Builtin("Cube")));
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Unlit, Color(1, 1, 1, 1)));

    // 60 degrees of view over 480 pixels: a unit 10 away is 41.6 pixels.
    auto pixel = [](float x, float y, float distance = 10) {
        float perUnit = kH * 0.5f / (distance * std::tan(30 * kDeg2Rad));
        return Vec2(kW * 0.5f + x * perUnit, kH * 0.5f + y * perUnit);
    };
    auto at = [](const Bitmap& img, Vec2 p) { return img.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(at(img, pixel(-1.5f, -1.5f)), Color(1, 0, 0))) << "the board";
    EXPECT_TRUE(Near(at(img, pixel(-2.5f, 0)), Color(0, 0, 1))) << "beside it: the background";
    EXPECT_TRUE(Near(at(img, pixel(1.2f, 1.2f, 9)), Color(1, 1, 1))) << "the nearer cube hides the board";
    EXPECT_TRUE(Near(at(img, pixel(0.5f, 0)), Color(0, 1, 0))) << "inside the mask";
    EXPECT_TRUE(Near(at(img, pixel(1.5f, 0)), Color(1, 0, 0))) << "the mask clips the wide child";

    // A camera that does not see the board's layer does not draw it.
    camera->cullingMask = ~(1 << 5);
    img = Render();
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(at(img, pixel(-1.5f, -1.5f)), Color(0, 0, 1)));
}

TEST_F(UiRender, AStretchedSpriteKeepsItsClearEdgeClear) {
    // A fade: opaque black in its first row, clear in all the others. Stretched
    // over a tall rect and sampled with wrapping, its clear edge would blend with
    // the opaque row into a dark line; drawn clamped, only the opaque edge is dark.
    SceneObject* cam = SceneObject::Create("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(1, 1, 1, 1);
    auto fade = Texture::Solid(Color(0, 0, 0, 0), 4, 64);
    for (int x = 0; x < 4; ++x) fade->SetPixel(x, 0, Color(0, 0, 0, 1));
    fade->Apply();
    SceneObject* canvas = MakeCanvas();
    MakeImage("Fade", canvas, Vec2(0.5f), Vec2(0), Vec2(400, 720))->GetComponent<Image>()->SetSprite(fade);
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    // 0.25 px per unit: the rect covers the pixel rows 150..329 (from the bottom).
    const float low = img.GetPixel(kW / 2, 151).r, high = img.GetPixel(kW / 2, 329).r;
    EXPECT_LT(std::min(low, high), 0.7f) << "the opaque row shows at one edge";
    EXPECT_GT(std::max(low, high), 0.97f) << "the clear edge shows a seam: " << low << " / " << high;
    EXPECT_TRUE(Near(img.GetPixel(kW / 2, 240), Color(1, 1, 1)));
}

TEST_F(UiRender, RawImagesAndTextDraw) {
    SceneObject* canvas = MakeCanvas();
    auto* raw = MakeRect("Raw", canvas, Vec2(0.5f), Vec2(0, 400), Vec2(200, 200))->AddComponent<RawImage>();
    raw->SetTexture(Texture::Solid(Color(1, 1, 0, 1), 2, 2));
    SceneObject* label = MakeRect("Label", canvas, Vec2(0.5f), Vec2(0, -400), Vec2(800, 300));
    auto* text = label->AddComponent<Text>();
    text->text = "MMMM";
    text->fontSize = 200;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(1, 1, 1, 1);
    Bitmap img = Render();
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(img.GetPixel(kW / 2, kH / 2 + 100), Color(1, 1, 0)));
    if (FontSettings::Resolve("").empty()) GTEST_SKIP() << "no font package: text is not drawn";
    // Some pixels of the label's area are white (the glyphs), the rest black.
    int white = 0, total = 0;
    for (int y = kH / 2 - 130; y < kH / 2 - 70; ++y) {
        for (int x = kW / 2 - 90; x < kW / 2 + 90; ++x) {
            ++total;
            if (Near(img.GetPixel(x, y), Color(1, 1, 1), 0.1f)) ++white;
        }
    }
    EXPECT_GT(white, total / 8);
    EXPECT_LT(white, total * 9 / 10);
}

}  // namespace
}  // namespace uitest
