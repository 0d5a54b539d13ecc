// The frame's render budget (draw calls, triangles, filled pixels) and cameras
// that draw only when asked.

#include <gtest/gtest.h>

#include "engine/render/render_texture.h"
#include "engine/render/screen_area.h"
#include "tests/engine/render/render_test_support.h"

namespace rendertest {
namespace {

// Checks how the cost of a frame is counted, first for the screen area of a projected rectangle
// and then for whole rendered frames. The area test passes points straight through an identity
// matrix, so coordinates from -1 to 1 span the 100 x 50 viewport; the rectangle from 0 to 3 is cut
// at 1 and leaves 50 x 25 = 1250 pixels. The frame tests build a small scene, render it and read
// the statistics of the last frame, so each read must follow the render it describes.
TEST(ScreenArea, RectanglesAreClippedToTheViewport) {
    const int viewport[4] = {0, 0, 100, 50};
    const Mat4 identity(1);
    struct Case {
        const char* what;
        Vec3 a, b;
        int64_t pixels;
    } cases[] = {
        {"left half", {-1, -1, 0}, {0, 1, 0}, 2500},
        {"whole", {-1, -1, 0}, {1, 1, 0}, 5000},
        {"half of it outside", {0, 0, 0}, {3, 3, 0}, 1250},
        {"all outside", {2, 2, 0}, {3, 3, 0}, 0},
        {"a line", {-1, 0, 0}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const Vec3 points[2] = {c.a, c.b};
        EXPECT_EQ(ProjectedRectPixels(points, 2, identity, viewport), c.pixels) << c.what;
    }
    // A point behind the eye: the projection is unbounded and the viewport counts.
    Mat4 perspective = glm::perspective(1.0f, 2.0f, 0.1f, 100.0f);
    // With this projection the eye looks along -z, so the first point is in front of it and the
    // second behind.
    const Vec3 behind[2] = {{0, 0, -5}, {0, 0, 5}};
    EXPECT_EQ(ProjectedRectPixels(behind, 2, perspective, viewport), 5000);
}

class RenderBudget : public RenderScene {};

TEST_F(RenderBudget, PixelsAreTheClearsAndEachObjectsScreenRectangle) {
    Camera* camera = AddCamera({0, 0, -5});
    camera->orthographic = true;
    camera->orthographicSize = 1;  // the view is 2 units high: a unit quad is 60 x 60 pixels
    AddShape("Quad", {0, 0, 0}, Unlit(Color(1, 0, 0, 1)));
    // Half as high and shifted by half a unit, this quad overlaps the first. The shared pixels
    // count for both, as the budget measures filling and not coverage.
    AddShape("Quad", {0.5f, 0, 0}, Unlit(Color(0, 1, 0, 1)), Vec3(1, 0.5f, 1));
    ASSERT_FALSE(Render().Empty());
    const RenderStats& stats = RenderSystem::Of(world).LastFrameStats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 4);
    // The screen's clear and the camera's, then 60 x 60 and 60 x 30.
    EXPECT_EQ(stats.pixels, 2 * kW * kH + 3600 + 1800);
}

TEST_F(RenderBudget, ACameraDrawingOnRequestDrawsOnceAndWhenAskedOrRetargeted) {
    AddCamera({0, 0, -5});
    SceneObject* rig = SceneObject::Create("Icon");
    auto* icon = rig->AddComponent<Camera>();
    icon->targetTexture = RenderTexture::GetTemporary(32, 32, 16);
    icon->drawOnRequest = true;
    // Each call renders one more frame, so the order and number of calls below are part of the
    // test. The count includes the main camera, which draws every time.
    auto camerasDrawn = [&] {
        EXPECT_FALSE(Render().Empty());
        return RenderSystem::Of(world).LastFrameStats().cameras;
    };
    EXPECT_EQ(camerasDrawn(), 2) << "drawn the first time";
    EXPECT_EQ(camerasDrawn(), 1) << "then left as it is";
    // One request is good for one frame: the count goes back to 1 on the frame after.
    icon->RequestDraw();
    EXPECT_EQ(camerasDrawn(), 2);
    EXPECT_EQ(camerasDrawn(), 1);
    // The old texture is released only after the camera has its new one, so the camera never
    // points at a released target and the new one cannot be the same texture handed out again.
    RenderTexture* old = icon->targetTexture.Get();
    icon->targetTexture = RenderTexture::GetTemporary(16, 16, 16);
    RenderTexture::ReleaseTemporary(old);
    EXPECT_EQ(camerasDrawn(), 2) << "a new target is drawn without asking";
    // Without the flag the camera draws every frame; the second count shows it does not stop after
    // one.
    icon->drawOnRequest = false;
    EXPECT_EQ(camerasDrawn(), 2);
    EXPECT_EQ(camerasDrawn(), 2);
}

}  // namespace
}  // namespace rendertest
