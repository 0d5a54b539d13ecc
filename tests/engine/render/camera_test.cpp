// Screen, viewport and world conversions of perspective and orthographic
// cameras, and which camera is the main one.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "tests/support/expect_vec.h"

namespace {

using namespace eng;
using testsupport::ExpectVec;

// Screen and world points are a few hundred units: a coarser tolerance.
constexpr float kScreenTolerance = 1e-3f;

// Places cameras in a fixed 540 by 960 screen and compares their conversions between world, screen
// and viewport with values worked out by hand or with the reverse conversion. Make gives every
// camera the same lens, an orthographic size of 4 and a field of view of 60 degrees, so the
// numbers in the tests depend on position, rotation and projection. Screen points count from the
// bottom left, and their z is the distance along the camera's forward axis.
class CameraConversions : public ::testing::Test {
protected:
    CameraConversions() { Screen::Set(540, 960); }
    Camera* Make(const Vec3& pos, const Vec3& euler, bool ortho) {
        SceneObject* o = SceneObject::Create("Cam");
        o->GetTransform()->SetPosition(pos);
        o->GetTransform()->SetEulerAngles(euler);
        auto* c = o->AddComponent<Camera>();
        c->orthographic = ortho;
        c->orthographicSize = 4;
        c->fieldOfView = 60;
        return c;
    }
    World world;
};

TEST_F(CameraConversions, ScreenAndWorldRoundTrip) {
    struct Case {
        Vec3 pos, euler;
        bool ortho;
    };
    const Case cases[] = {
        {{0, 0, -10}, {0, 0, 0}, false},
        {{3, 7, -12}, {10, -20, 0}, false},
        {{1, 2, -5}, {0, 180, 15}, true},
    };
    // The third camera looks along -z from z = -5, so these points lie behind it, at depths -5, -8
    // and -6. An orthographic round trip must hold there too.
    const Vec3 points[] = {{0, 0, 0}, {2, -1.5f, 3}, {-4, 6, 1}};
    for (const Case& c : cases) {
        Camera* cam = Make(c.pos, c.euler, c.ortho);
        for (const Vec3& p : points) {
            Vec3 s = cam->WorldToScreenPoint(p);
            ExpectVec(cam->ScreenToWorldPoint(s), p, kScreenTolerance);
            Vec3 vp = cam->WorldToViewportPoint(p);
            ExpectVec(cam->ViewportToWorldPoint(vp), p, kScreenTolerance);
            // Viewport values run around 0 to 1, not hundreds of units, so the tolerance is
            // tighter.
            ExpectVec(cam->ScreenToViewportPoint(s), vp, 1e-5f);
        }
        DestroyImmediate(cam->GetSceneObject());
    }
}

TEST_F(CameraConversions, KnownPointsOfAPerspectiveCamera) {
    Camera* cam = Make({0, 0, -10}, {0, 0, 0}, false);
    // The screen centre is straight ahead; z is the distance along forward.
    ExpectVec(cam->WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, kScreenTolerance);
    // At distance 10 the view is 2 * 10 * tan(30 deg) high.
    const float half = 10 * std::tan(30 * kDeg2Rad);
    // Half the view is 10 * tan(30 deg), about 5.77, so this point sits on the top edge, y = 960.
    ExpectVec(cam->WorldToScreenPoint({0, half, 0}), {270, 960, 10}, kScreenTolerance);
    // The width follows from the aspect: 5.77 * 540 / 960 is about 3.25, which reaches the right
    // edge, x = 540.
    ExpectVec(cam->WorldToScreenPoint({half * 540.0f / 960.0f, 0, 0}), {540, 480, 10}, kScreenTolerance);
    // The level editor's screen-to-plane conversion: depth -camera.z lands on z = 0.
    Vec3 w = cam->ScreenToWorldPoint({100, 300, 10});
    EXPECT_NEAR(w.z, 0, 1e-4f);
    ExpectVec(cam->WorldToScreenPoint(w), {100, 300, 10}, kScreenTolerance);
}

TEST_F(CameraConversions, OrthographicSizeIsHalfTheHeight) {
    Camera* cam = Make({5, 5, -3}, {0, 0, 0}, true);
    // The point is 4 above the camera, exactly the orthographic size, so it meets the top edge.
    // Its depth is 0 - (-3) = 3.
    ExpectVec(cam->WorldToScreenPoint({5, 9, 0}), {270, 960, 3}, kScreenTolerance);
    // Half the width is 4 * 0.5625 = 2.25, so x = 7.25 lands on the right edge. The larger depth,
    // 7 + 3 = 10, does not move it on the screen.
    ExpectVec(cam->WorldToScreenPoint({5 + 4 * 540.0f / 960.0f, 5, 7}), {540, 480, 10}, kScreenTolerance);
}

TEST_F(CameraConversions, RaysThroughScreenPoints) {
    Camera* persp = Make({0, 0, -10}, {0, 0, 0}, false);
    Ray r = persp->ScreenPointToRay({270, 480});
    ExpectVec(r.direction, {0, 0, 1}, kScreenTolerance);
    // Rays start on the near plane, not at the camera's own position.
    ExpectVec(r.origin, {0, 0, -10 + persp->nearClipPlane}, kScreenTolerance);
    // A ray through a point reaches what is drawn there.
    Vec3 target(1.5f, -2, 4);
    Vec3 s = persp->WorldToScreenPoint(target);
    Ray toTarget = persp->ScreenPointToRay({s.x, s.y});
    // Going the measured length along the ray arrives at the target only if the direction has unit
    // length.
    ExpectVec(toTarget.GetPoint(glm::length(target - toTarget.origin)), target, 2e-3f);

    Camera* ortho = Make({0, 0, -10}, {0, 90, 0}, true);
    Ray o = ortho->ScreenPointToRay({0, 0});
    // A yaw of 90 degrees faces +x. Even the corner pixel gives that direction, since orthographic
    // rays are parallel.
    ExpectVec(o.direction, {1, 0, 0}, kScreenTolerance);
}

TEST_F(CameraConversions, ViewportRectAndTargetTextureSetThePixels) {
    Camera* cam = Make({0, 0, -10}, {0, 0, 0}, false);
    cam->rect = {0.5f, 0, 0.5f, 0.5f};
    EXPECT_EQ(cam->PixelWidth(), 270);
    EXPECT_EQ(cam->PixelHeight(), 480);
    // The rect covers x from 270 to 540 and y from 0 to 480, so its centre is 405, 240 in
    // whole-screen pixels.
    ExpectVec(cam->WorldToScreenPoint({0, 0, 0}), {405, 240, 10}, kScreenTolerance);
    auto rt = RenderTexture::Create(200, 100, 16);
    cam->rect = {0, 0, 1, 1};
    // The texture's 200 by 100 pixels now replace the screen size: the aspect becomes 2 and the
    // centre 100, 50.
    cam->targetTexture = rt.Get();
    EXPECT_EQ(cam->PixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    ExpectVec(cam->WorldToScreenPoint({0, 0, 0}), {100, 50, 10}, kScreenTolerance);
}

TEST_F(CameraConversions, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = Make({0, 0, 0}, {0, 0, 0}, false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* a = Make({0, 0, 0}, {0, 0, 0}, false);
    a->GetSceneObject()->SetTag("MainCamera");
    Camera* b = Make({0, 0, 0}, {0, 0, 0}, false);
    b->GetSceneObject()->SetTag("MainCamera");
    // Both tagged cameras qualify, and the one created first wins.
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    // The camera component itself stays enabled; an inactive object is enough to rule it out.
    b->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), a);
    (void)untagged;
}

}  // namespace
