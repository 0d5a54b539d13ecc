// Render-to-texture previews: rig placement and slots, the texture size, the
// teardown with the image, the camera placements, and (with offscreen GL) a
// preview that really shows its model; plus the snapshot and screen-point
// helpers that use cameras the same way.

#include <cmath>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/data/game_layers.h"
#include "game/ui/render_tex_manager.h"
#include "game/ui/render_weapon_view.h"
#include "game/ui/utils.h"
#include "tests/game/support/game_fixture.h"

namespace game::testing {
namespace {

// Shared helpers for getting from an image to its preview view and from a rig to its camera. The
// view sits on the image's own scene object, so destroying that object ends the view too, and the
// teardown tests start from there.
class Previews : public GameFixture {
protected:
    // The size matters because the preview texture is derived from it: the default 100x80 gives a
    // 200x160 texture.
    eng::RawImage* MakeImage(eng::Vec2 size = eng::Vec2(100, 80)) {
        auto* o = eng::SceneObject::Create("Icon", nullptr, std::make_unique<eng::RectTransform>());
        eng::GetRect(o->GetTransform())->SetSizeDelta(size);
        return o->AddComponent<eng::RawImage>();
    }
    static RenderWeaponView* ViewOf(eng::RawImage* image) {
        return image->GetSceneObject()->GetComponent<RenderWeaponView>();
    }
    static eng::Camera* CameraOf(eng::Transform* rig) {
        return rig->GetSceneObject()->GetComponentInChildren<eng::Camera>(true);
    }
};

// Two separate numberings are checked here. Place and name follow the number of rigs standing,
// while the slot comes from a counter that starts at 2 or from the slots given back. For i = 2
// that means x 150, name "render3" and slot 4.
TEST_F(Previews, RigsStandFiftyApartAndTakeSlotsFromTwo) {
    RenderTexManager* manager = RenderTexManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(RenderTexManager::GetInstance(), manager);
    EXPECT_EQ(manager->Name(), "RenderTexManager");
    // Rigs are placed relative to this point, so the first one stands at world (150, 100, 0). The
    // pixel test below relies on that position when it places its stray cube.
    EXPECT_EQ(manager->GetTransform()->Position(), eng::Vec3(100, 100, 0));
    ASSERT_TRUE(manager->renderPrefab) << "the shipped rig template";

    eng::RawImage* images[3];
    for (int i = 0; i < 3; ++i) {
        images[i] = MakeImage();
        eng::Transform* rig = manager->InitForView(images[i], 1.5f);
        EXPECT_EQ(rig->Parent(), manager->GetTransform());
        EXPECT_EQ(rig->LocalPosition(), eng::Vec3(50.0f * (i + 1), 0, 0));
        EXPECT_EQ(rig->Name(), "render" + std::to_string(i + 1));
        RenderWeaponView* view = ViewOf(images[i]);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->pos, i + 2);
        EXPECT_EQ(view->render.Get(), rig->GetSceneObject());
        eng::Camera* camera = CameraOf(rig);
        ASSERT_NE(camera, nullptr);
        EXPECT_FLOAT_EQ(camera->orthographicSize, 1.5f);
        EXPECT_EQ(camera->targetTexture.Get(), view->Texture());
        EXPECT_EQ(images[i]->GetTexture(), view->Texture());
    }

    // The images go (a shop closing): the rigs go with them and the slots come back.
    for (eng::RawImage* image : images) eng::Destroy(image->GetSceneObject());
    // Destroy is deferred, and the rigs go only as a consequence of the images going, so two
    // frames are run before anything is counted.
    Frames(2);
    EXPECT_EQ(manager->GetTransform()->ChildCount(), 0u);
    EXPECT_EQ(manager->nullPos.size(), 3u);
    eng::RawImage* again = MakeImage();
    eng::Transform* rig = manager->InitForView(again);
    EXPECT_EQ(ViewOf(again)->pos, 2) << "the oldest slot given back";
    EXPECT_EQ(rig->LocalPosition(), eng::Vec3(50, 0, 0)) << "placement follows the child count";
    EXPECT_EQ(rig->Name(), "render1");
    EXPECT_FLOAT_EQ(CameraOf(rig)->orthographicSize, 2) << "the default camera size";
}

// Uses the InitForView form that also takes a model: the model is parented to the rig at the given
// offset, so it shares the rig's lifetime and needs no separate cleanup by the caller.
TEST_F(Previews, TheShownObjectStandsUnderItsRigAndGoesWithTheImage) {
    RenderTexManager* manager = RenderTexManager::GetInstance();
    eng::RawImage* image = MakeImage(eng::Vec2(100.7f, 80));
    eng::SceneObject* model = eng::SceneObject::Create("Model");
    // The Ref turns false once the object is destroyed, so it can be tested after the teardown,
    // when the raw model pointer must no longer be used.
    eng::Ref<eng::SceneObject> modelRef(model);
    manager->InitForView(model, image, eng::Vec3(0, -0.5f, 0), 1);
    RenderWeaponView* view = ViewOf(image);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(model->GetTransform()->Parent()->GetSceneObject(), view->render.Get());
    EXPECT_EQ(model->GetTransform()->LocalPosition(), eng::Vec3(0, -0.5f, 0));
    ASSERT_NE(view->Texture(), nullptr);
    EXPECT_EQ(view->Texture()->Width(), 200);
    EXPECT_EQ(view->Texture()->Height(), 160);
    EXPECT_EQ(view->Texture()->DepthBits(), RenderWeaponView::kDepthBits);

    eng::RenderTexturePool& pool = eng::RenderSystem::Current().TexturePool();
    // Counted while the preview holds its texture and compared as a difference, so other textures
    // taken from the pool do not affect the result.
    const size_t inUse = pool.InUse();
    eng::Destroy(image->GetSceneObject());
    Frames(2);
    EXPECT_FALSE(modelRef);
    EXPECT_EQ(pool.InUse(), inUse - 1) << "the texture went back to the pool";
}

TEST_F(Previews, TheTextureIsTwiceTheWholeRectangle) {
    struct Case {
        eng::Vec2 size, texture;
    };
    const float nan = std::nanf("");
    // Each side is cut to a whole number, doubled and kept within 2 to 8192, independently of the
    // other side. So 100.7 becomes 100 and then 200, 0.5 becomes 0 and is raised to 2, and 1e12
    // stops at 8192. A negative or NaN side also ends at 2, so the texture size stays usable for
    // an odd rectangle.
    for (const Case& c : {Case{{100.7f, 80}, {200, 160}}, Case{{64, 48}, {128, 96}}, Case{{0.5f, 0}, {2, 2}},
                          Case{{-30, 1e12f}, {2, 8192}}, Case{{nan, 10}, {2, 20}}}) {
        EXPECT_EQ(RenderWeaponView::TextureSizeFor(c.size), c.texture) << c.size.x << "x" << c.size.y;
    }
}

TEST_F(Previews, SlotsComeBackOnlyToALiveManager) {
    RenderTexManager::AddNullPos(5);
    EXPECT_FALSE(RenderTexManager::_instance) << "no manager is made for it";
    RenderTexManager* manager = RenderTexManager::GetInstance();
    RenderTexManager::AddNullPos(0);  // a view set up without a slot
    // Covers both calls above: the 5 given back before the manager existed was dropped, not kept
    // for later, and 0 is not a slot.
    EXPECT_TRUE(manager->nullPos.empty());
    RenderTexManager::AddNullPos(7);
    ASSERT_EQ(manager->nullPos.size(), 1u);
    int n = 0;
    // CreateRender writes the slot it took into n. Slots given back are used up first, hence 7.
    // The next call finds the list empty and takes the counter's first value, 2, overwriting the
    // 7.
    manager->CreateRender(n);
    EXPECT_EQ(n, 7);
    manager->CreateRender(n);
    EXPECT_EQ(n, 2);
}

// Here the view is set up directly, without the manager. It finds the camera below the holder and
// changes only its target texture. Its pos stays 0, the value AddNullPos ignores, so no slot is
// involved.
TEST_F(Previews, AViewOnACameraOfItsOwnLeavesThatCameraAlone) {
    auto* holder = eng::SceneObject::Create("ShopPreview");
    auto* cameraObject = eng::SceneObject::Create("Camera", holder->GetTransform());
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->orthographicSize = 3;
    eng::RawImage* image = MakeImage();
    auto* view = image->GetSceneObject()->AddComponent<RenderWeaponView>();
    view->InitRenderWeapon(holder, image);
    EXPECT_EQ(view->pos, 0);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
    EXPECT_EQ(camera->targetTexture.Get(), view->Texture());
    EXPECT_FALSE(RenderTexManager::_instance);
}

TEST_F(Previews, ShopAndMainCameraPlacementsMoveTheRigCamera) {
    RenderTexManager* manager = RenderTexManager::GetInstance();
    // The shop camera stands at z 10 and is turned 180 degrees about y, so it looks back at the
    // rig's origin from the opposite side. The angle is compared with a tolerance because it is
    // computed back from a rotation.
    eng::Transform* shop = manager->InitForShowShop(eng::SceneObject::Create("Ball"), MakeImage(), eng::Vec3(0), 1.2f);
    eng::Camera* camera = CameraOf(shop);
    EXPECT_EQ(camera->GetTransform()->LocalPosition(), eng::Vec3(0, 0, 10));
    EXPECT_NEAR(camera->GetTransform()->LocalEulerAngles().y, 180, 1e-3f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1.2f);
    eng::Transform* main = manager->InitForViewForMainCamera(eng::SceneObject::Create("Level"), MakeImage());
    camera = CameraOf(main);
    EXPECT_EQ(camera->GetTransform()->LocalPosition(), eng::Vec3(0, 8.45f, -20));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9);
}

TEST_F(Previews, AMissingRigTemplateGivesAPlainCameraRig) {
    // The override must be set before GetInstance, because the manager loads the template while it
    // is being created; the error is already in the log when that call returns.
    eng::Resources::Get().SetOverride(RenderTexManager::kRigTemplatePath, std::nullopt);
    RenderTexManager* manager = RenderTexManager::GetInstance();
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, RenderTexManager::kRigTemplatePath), 1);
    eng::RawImage* image = MakeImage();
    eng::Transform* rig = manager->InitForView(image, 1);
    eng::Camera* camera = CameraOf(rig);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    // A mask with the preview layer's bit alone, so the fallback rig, too, draws nothing from
    // other layers.
    EXPECT_EQ(camera->cullingMask, 1 << kPreviewLayer);
    EXPECT_EQ(camera->targetTexture.Get(), ViewOf(image)->Texture());
}

TEST_F(Previews, ScreenPointsMapOntoTheWorldPlaneInAParentsSpace) {
    eng::Screen::Set(540, 960);
    auto* o = eng::SceneObject::Create("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform()->SetPosition(eng::Vec3(0, 0, -10));
    o->AddComponent<eng::Camera>()->fieldOfView = 60;
    auto* parent = eng::SceneObject::Create("Parent");
    parent->GetTransform()->SetPosition(eng::Vec3(5, 0, 0));
    parent->GetTransform()->SetLocalScale(eng::Vec3(2));
    auto near = [](eng::Vec3 a, eng::Vec3 b) { return glm::length(a - b) < 1e-3f; };
    // Pixel (270, 480) is the centre of the 540x960 screen, and the camera looks straight at the
    // origin. The z of 99 has no influence on the result.
    EXPECT_TRUE(near(Utils::ScreenToLocalPos(eng::Vec3(270, 480, 99), nullptr), eng::Vec3(0)));
    // The world point (0, 0, 0) seen from a parent at x 5 with scale 2 is (0 - 5) / 2 = -2.5.
    EXPECT_TRUE(near(Utils::ScreenToLocalPos(eng::Vec3(270, 480, 0), parent->GetTransform()), eng::Vec3(-2.5f, 0, 0)));
    // Half the view height at distance 10 is 10 * tan(30°), about 5.77; times the aspect 540/960
    // this gives about 3.25 at the right edge.
    const float edge = 10 * std::tan(30 * eng::kDeg2Rad) * 540.0f / 960.0f;
    EXPECT_TRUE(near(Utils::ScreenToLocalPos(eng::Vec3(540, 480, 0), nullptr), eng::Vec3(edge, 0, 0)));
    // Immediate, because no frame runs before the next call and a deferred Destroy would leave the
    // camera to be found. Without a main camera the result is the zero vector and one logged
    // error.
    eng::DestroyImmediate(o);
    EXPECT_EQ(Utils::ScreenToLocalPos(eng::Vec3(1, 2, 3), nullptr), eng::Vec3(0));
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "no main camera"), 1);
}

// ---- with offscreen GL ----

class PreviewPixels : public Previews {
protected:
    void SetUp() override {
        Previews::SetUp();
        std::string error;
        // Skipping in SetUp keeps the test body from running, so a machine without offscreen GL
        // reports a skip and not a failure.
        if (!eng::EnsureOffscreenContext(&error)) GTEST_SKIP() << "no offscreen GL: " << error;
    }
    eng::SceneObject* Cube(const eng::Color& color, int layer) {
        auto* o = eng::SceneObject::Create("Cube");
        o->SetLayer(layer);
        o->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::AssetPtr<eng::Mesh>::Borrow(eng::Mesh::Builtin("Cube")));
        // An unlit material makes the expected pixel equal to the given colour, with no light
        // needed in the scene.
        o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(eng::Material::Create(eng::ShaderKind::Unlit, color));
        return o;
    }
    // Allows 0.05 per channel, about 13 steps of 255. Alpha is compared as well, so a transparent
    // background is told apart from opaque black.
    static bool Near(const eng::Color& a, const eng::Color& b) {
        return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f &&
               std::abs(a.a - b.a) < 0.05f;
    }
};

TEST_F(PreviewPixels, APreviewTextureShowsItsModelOverAClearBackground) {
    RenderTexManager* manager = RenderTexManager::GetInstance();
    eng::RawImage* image = MakeImage(eng::Vec2(32, 32));
    manager->InitForView(Cube(eng::Color(1, 0, 0, 1), kPreviewLayer), image, eng::Vec3(0), 1);
    // A model on another layer in front of the rig stays out of the picture.
    eng::SceneObject* stray = Cube(eng::Color(0, 1, 0, 1), 0);
    // The rig's centre is at (150, 100, 0), so this cube would fill the view from 0.3 above the
    // centre to past the top edge if the rig camera drew its layer.
    stray->GetTransform()->SetPosition(eng::Vec3(150, 100.8f, -3));
    std::string error;
    // Rendering the world also makes the rig camera fill its target texture. The 64x64 picture
    // returned here is only checked for being there; the pixels that matter are read from the
    // view's texture.
    ASSERT_FALSE(eng::RenderWorldOffscreen(*world, 64, 64, &error).Empty()) << error;
    eng::Bitmap pixels = ViewOf(image)->Texture()->ReadPixels();
    ASSERT_EQ(pixels.width, 64);
    // Camera size 1 shows 2 units over 64 pixels, so the cube of side 1 covers pixels 16 to 48.
    // The centre is inside, while row 60 and the corner (2, 2) are outside.
    EXPECT_TRUE(Near(pixels.GetPixel(32, 32), eng::Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(pixels.GetPixel(32, 60), eng::Color(0, 0, 0, 0))) << "the cube spans half the view";
    EXPECT_TRUE(Near(pixels.GetPixel(2, 2), eng::Color(0, 0, 0, 0)));
}

TEST_F(PreviewPixels, SnapshootRendersACameraOnceIntoANewTexture) {
    auto* o = eng::SceneObject::Create("Thumb");
    o->GetTransform()->SetPosition(eng::Vec3(0, 0, -5));
    auto* camera = o->AddComponent<eng::Camera>();
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = eng::Color(0, 0, 1, 1);
    Cube(eng::Color(1, 1, 0, 1), 0);
    // The size of the result comes from the arguments, not from the screen. The cube at the origin
    // fills the centre pixel, and the corner shows the camera's own background colour.
    eng::AssetPtr<eng::Texture> shot = Utils::Snapshoot(camera, 40, 30);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 40);
    EXPECT_EQ(shot->Height(), 30);
    EXPECT_TRUE(Near(shot->GetPixel(20, 15), eng::Color(1, 1, 0, 1)));
    EXPECT_TRUE(Near(shot->GetPixel(0, 0), eng::Color(0, 0, 1, 1)));
    EXPECT_FALSE(camera->targetTexture) << "the camera's own target is back";
    // A null camera gives an empty result, so callers have to test what they get.
    EXPECT_FALSE(Utils::Snapshoot(nullptr, 4, 4));
}

}  // namespace
}  // namespace game::testing
