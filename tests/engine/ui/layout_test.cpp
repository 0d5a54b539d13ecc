// Rect layout: anchors, pivots, offsets, canvas scaling to the reference
// resolution, prefab rect fields and clones, moves through the Transform API.

#include "engine/assets/prefab.h"
#include "engine/render/camera.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/expect_vec.h"

namespace uitest {
namespace {

using testsupport::ExpectVec;

// Layout works in pixels: a hundredth of one is exact enough.
constexpr float kPixelTolerance = 0.01f;

class Layout : public UiFixture {};

TEST_F(Layout, AnchorsPlaceElementsOnTwoScreenSizes) {
    struct Case {
        int w, h;
        float scale;  // screen pixels per canvas unit (match width)
    };
    const Case cases[] = {{540, 960, 0.5f}, {1080, 2340, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        World w;
        Screen::Set(c.w, c.h);  // the new World's screen
        SceneObject* canvas = MakeCanvas();
        // Top-right corner badge, 100x50 units, 20 units in from the corner.
        SceneObject* badge = MakeRect("Badge", canvas, Vec2(1, 1), Vec2(-70, -45), Vec2(100, 50));
        // A bar stretched along the bottom with 10-unit margins, 80 units tall.
        SceneObject* bar = MakeStretched("Bar", canvas);
        Rect(bar)->SetAnchors(Vec2(0, 0), Vec2(1, 0));
        Rect(bar)->SetPivot(Vec2(0.5f, 0));
        Rect(bar)->SetOffsetMin(Vec2(10, 10));
        Rect(bar)->SetOffsetMax(Vec2(-10, 90));
        w.Frame(1.0f / 60);

        float canvasH = static_cast<float>(c.h) / c.scale;
        ExpectVec(Rect(canvas)->Size(), Vec2(1080, canvasH), kPixelTolerance);
        Vec3 corners[4];
        Rect(badge)->GetWorldCorners(corners);
        ExpectVec(Vec2(corners[2]), Vec2(c.w - 20 * c.scale, c.h - 20 * c.scale), kPixelTolerance);
        ExpectVec(Vec2(corners[0]), Vec2(c.w - 120 * c.scale, c.h - 70 * c.scale), kPixelTolerance);
        ExpectVec(Rect(bar)->Size(), Vec2(1060, 80), kPixelTolerance);
        Rect(bar)->GetWorldCorners(corners);
        ExpectVec(Vec2(corners[0]), Vec2(10 * c.scale, 10 * c.scale), kPixelTolerance);
        ExpectVec(Vec2(corners[2]), Vec2(c.w - 10 * c.scale, 90 * c.scale), kPixelTolerance);
    }
}

TEST_F(Layout, MatchingHeightOrBlendingScalesLogarithmically) {
    CanvasScaler s;
    s.referenceResolution = Vec2(1080, 1920);
    s.matchWidthOrHeight = 1;
    EXPECT_NEAR(s.ComputeScale(Vec2(540, 1920)), 1.0f, 1e-5f);
    s.matchWidthOrHeight = 0.5f;
    // Half as wide, twice as tall: the blend of 1/2 and 2 is 1.
    EXPECT_NEAR(s.ComputeScale(Vec2(540, 3840)), 1.0f, 1e-5f);
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 3;
    EXPECT_EQ(s.ComputeScale(Vec2(1, 1)), 3);
}

TEST_F(Layout, OffsetsSizeDeltaAndPivotAgree) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* panel = MakeRect("Panel", canvas, Vec2(0.5f), Vec2(0), Vec2(400, 200));
    RectTransform* rt = Rect(panel);
    rt->SetPivot(Vec2(0, 1));
    // The pivot moved to the top-left corner; the anchored position stayed.
    ExpectVec(rt->OffsetMin(), Vec2(0, -200), kPixelTolerance);
    ExpectVec(rt->OffsetMax(), Vec2(400, 0), kPixelTolerance);
    rt->SetOffsetMax(Vec2(500, 50));
    ExpectVec(rt->SizeDelta(), Vec2(500, 250), kPixelTolerance);
    ExpectVec(rt->OffsetMin(), Vec2(0, -200), kPixelTolerance);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
    EXPECT_NEAR(rt->Size().x, 120, 1e-4f);
    // A child stretched over it follows every change of its size.
    SceneObject* child = MakeStretched("Fill", panel, Vec2(5), Vec2(-5));
    ExpectVec(Rect(child)->Size(), Vec2(110, 240), kPixelTolerance);
    rt->SetSizeDelta(Vec2(300, 100));
    ExpectVec(Rect(child)->Size(), Vec2(290, 90), kPixelTolerance);
    ExpectVec(Vec2(Rect(child)->LocalPosition()), Vec2(150, -50), kPixelTolerance);
}

TEST_F(Layout, TransformMovesCarryTheAnchoredPosition) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* item = MakeRect("Item", canvas, Vec2(0.5f), Vec2(10, 20), Vec2(100, 100));
    RectTransform* rt = Rect(item);
    rt->SetLocalPosition(rt->LocalPosition() + Vec3(5, -5, 0));
    ExpectVec(rt->AnchoredPosition(), Vec2(15, 15), kPixelTolerance);
    // A parent resize then keeps the move.
    SceneObject* parent = MakeRect("Parent", canvas, Vec2(0.5f), Vec2(0), Vec2(200, 200));
    rt->SetParent(parent->GetTransform(), false);
    ExpectVec(rt->AnchoredPosition(), Vec2(15, 15), kPixelTolerance);
    Rect(parent)->SetPivot(Vec2(0, 0));
    ExpectVec(Vec2(rt->LocalPosition()), Vec2(115, 115), kPixelTolerance);
    // Reparenting with the world placement kept changes the anchored position instead.
    Vec3 before = rt->Position();
    rt->SetParent(canvas->GetTransform(), true);
    EXPECT_NEAR(rt->Position().x, before.x, 1e-3f);
    EXPECT_NEAR(rt->Position().y, before.y, 1e-3f);
    rt->ForceLayout();
    EXPECT_NEAR(rt->Position().x, before.x, 1e-3f);
}

TEST_F(Layout, PrefabRectFieldsAndClonesLayOutUnderTheirNewParent) {
    SceneObject* canvas = MakeCanvas();
    Json node = Json::parse(R"({
        "name": "Window",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [20, 30], "offsetMax": [-20, -30]},
        "components": [{"type": "Image", "color": [1, 0, 0, 1]}],
        "children": [
            {"name": "Close", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                       "anchoredPosition": [-10, -10], "sizeDelta": [80, 80]}}
        ]
    })");
    std::string error;
    SceneObject* tmpl = BuildTemplate(node, &error);
    ASSERT_TRUE(tmpl) << error;
    SceneObject* window = Instantiate(tmpl, canvas->GetTransform());
    ASSERT_TRUE(window);
    ExpectVec(Rect(window)->Size(), Vec2(1040, 1860), kPixelTolerance);
    Transform* close = window->GetTransform()->Find("Close");
    ASSERT_TRUE(close);
    auto* closeRect = dynamic_cast<RectTransform*>(close);
    ASSERT_TRUE(closeRect);
    Vec3 corners[4];
    closeRect->GetWorldCorners(corners);
    // Top-right of the window (20 and 30 units in), then 10 more: in pixels at scale 0.5.
    ExpectVec(Vec2(corners[2]), Vec2(540 - 30 * 0.5f, 960 - 40 * 0.5f), kPixelTolerance);
    // The clone of a live window under another parent lays out for that parent.
    SceneObject* small = MakeRect("Small", canvas, Vec2(0.5f), Vec2(0), Vec2(300, 200));
    SceneObject* copy = Instantiate(window, small->GetTransform());
    ExpectVec(Rect(copy)->Size(), Vec2(260, 140), kPixelTolerance);
    EXPECT_EQ(copy->Name(), "Window(Clone)(Clone)");
}

TEST_F(Layout, CameraCanvasStandsInFrontOfItsCameraAndFillsItsView) {
    SceneObject* camObject = SceneObject::Create("UICamera");
    camObject->GetTransform()->SetPosition(Vec3(100, 50, -20));
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 8;
    SceneObject* canvas = MakeCanvas();
    auto* c = canvas->GetComponent<Canvas>();
    c->renderMode = RenderMode::ScreenSpaceCamera;
    c->worldCamera.Reset(cam);
    c->planeDistance = 50;
    int clicks = 0;
    SceneObject* button = MakeImage("Button", canvas, Vec2(1, 0), Vec2(-150, 100), Vec2(200, 100));
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();

    EXPECT_NEAR(canvas->GetTransform()->Position().z, 30, 1e-3f);
    // The camera sees the element where an overlay canvas would show it.
    Vec3 seen = cam->WorldToScreenPoint(button->GetTransform()->Position());
    EXPECT_NEAR(seen.x, 540 - 75, 0.05f);
    EXPECT_NEAR(seen.y, 50, 0.05f);
    // The camera's screen-to-world conversion lands on the element's plane coordinates.
    Vec3 w = cam->ScreenToWorldPoint(Vec3(seen.x, seen.y, 0));
    Vec3 local = canvas->GetTransform()->InverseTransformPoint(w);
    EXPECT_NEAR(local.x, Rect(button)->LocalPosition().x, 0.05f);
    EXPECT_NEAR(local.y, Rect(button)->LocalPosition().y, 0.05f);
    Tap(Vec2(seen));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Current().PointerData().pointerPressRaycast.camera.Get(), cam);
}

}  // namespace
}  // namespace uitest
