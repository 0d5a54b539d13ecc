// The follow camera: its settling point, the death-line clamp, the field of view,
// the finish, and the rig's fly-away on levels with an end floor.

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/physics/fixed_joint.h"
#include "engine/render/render_system.h"
#include "tests/game/support/player_fixture.h"

namespace game {
namespace {

// Holds the ball still or moves it by hand, steps the world, and compares the camera's position,
// rotation, field of view and fog with values worked out from the settings. This fixture tests the
// camera on its own, while CameraFlyAwayTest loads the shipped rig, where following moves the
// camera and the fly-away moves its parent. SetGameState ends the following and starts the finish
// moves, and SetPlayer brings everything back for the next game. Values that a finish changes are
// read before the state is set, so that they can serve as the reference.
class CameraControllerTest : public testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        setting->OffsetToPlayer = eng::Vec3(0, 2, -10);
        ASSERT_TRUE(MakeBall());
        camera = CameraController::inst.Get();
        // The ball resting at (1, 5, -6).
        if (ball->joint) eng::DestroyImmediate(ball->joint.Get());
        ball->isFixed = false;
        // A kinematic body is not moved by gravity or contacts, so the ball stays where the tests
        // put it and the camera has a fixed target.
        ball->Rig()->SetKinematic(true);
        ball->GetTransform()->SetPosition(eng::Vec3(1, 5, -6));
    }
    float Fov() const { return camera->camera->fieldOfView; }
    // Not owned: it points to the camera registered as the controller's instance and is set again
    // for each test.
    CameraController* camera = nullptr;
};

TEST_F(CameraControllerTest, SettlesAtTheBallPlusTheOffset) {
    // Two seconds of frames let the easing settle. The target is x = 1 and y = 5 + 2 = 7 from the
    // ball, but z = -10 from the offset alone, not -6 - 10.
    Frames(120);
    const eng::Vec3 p = camera->GetTransform()->Position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 7, 1e-3f);
    EXPECT_NEAR(p.z, -10, 1e-5f);
    EXPECT_EQ(camera->pos, p);
}

TEST_F(CameraControllerTest, NeverGoesBelowTheDeathLine) {
    Frames(120);
    stage->DeathHight = 20;
    ball->GetTransform()->SetPosition(eng::Vec3(1, 25, -6));  // still above the line
    // The camera stands near y = 7 and would ease towards 25 + 2 = 27, too far for one step of
    // 0.02 s. The lower limit of death line plus offset, 20 + 2, lifts it to 22 at once.
    world->Frame(0.02f);
    EXPECT_NEAR(camera->GetTransform()->Position().y, 22, 1e-4f);
}

TEST_F(CameraControllerTest, FieldOfViewEasesTowardsTheRequest) {
    const float start = camera->startFieldView;
    camera->SetFieldView(10);
    world->Frame(0.02f);
    // The first step covers the remaining difference times the frame time: 10 * 0.02 = 0.2
    // degrees.
    EXPECT_NEAR(Fov(), start + 10 * 0.02f, 1e-3f);
    // Easing only approaches its goal. After ten seconds less than a thousandth of a degree is
    // left, well inside the tolerance.
    Frames(600);
    EXPECT_NEAR(Fov(), start + 10, 0.01f);
    // The request is added to the starting field of view, so zero means back to the start.
    camera->SetFieldView(0);
    Frames(600);
    EXPECT_NEAR(Fov(), start, 0.01f);
}

TEST_F(CameraControllerTest, FollowingStopsWhenTheGameEnds) {
    Frames(60);
    stage->SetGameState(GameState::Fail);
    const eng::Vec3 held = camera->GetTransform()->Position();
    // The ball is moved far away after the failure, so any following still active would show as a
    // change of position.
    ball->GetTransform()->SetPosition(eng::Vec3(4, 30, -6));
    Frames(30);
    EXPECT_EQ(camera->GetTransform()->Position(), held);
}

TEST_F(CameraControllerTest, FinishSwingsAboutTheFinishAndNarrowsTheView) {
    auto* finish = eng::SceneObject::Create("Terminus", stage->GameObjParent.Get());
    finish->GetTransform()->SetPosition(eng::Vec3(3, 40, 0));
    stage->terminusTrans = finish->GetTransform();
    Frames(60);
    // Depth and angles are taken after the camera has settled and before the finish, because the
    // swing is measured relative to them.
    const float z = camera->GetTransform()->Position().z;
    const eng::Vec3 euler = camera->GetTransform()->LocalEulerAngles();
    stage->SetGameState(GameState::Success);
    // No frame has run since the state was set: the camera takes the finish's x immediately, and
    // only the later moves are animated.
    EXPECT_NEAR(camera->GetTransform()->Position().x, 3, 1e-5f);
    Frames(150);  // the drop, then the swing after 1 s for 1 s
    const eng::Vec3 p = camera->GetTransform()->Position();
    // The swing's end is the finish plus fixed amounts: x is 3 + 3, y is 40 plus the offset's 2
    // plus 2 more, and z is the earlier depth plus 7.
    EXPECT_NEAR(p.x, 3 + 3, 1e-3f);
    EXPECT_NEAR(p.y, 42 + 2, 1e-3f);
    EXPECT_NEAR(p.z, z + 7, 1e-3f);
    const eng::Vec3 turned = camera->GetTransform()->LocalEulerAngles();
    EXPECT_NEAR(turned.x, eng::WrapDegrees360(euler.x + 10), 1e-2f);
    // Angles are compared in the range from 0 to 360, so a start of 0 turned by -20 is expected as
    // 340.
    EXPECT_NEAR(turned.y, eng::WrapDegrees360(euler.y - 20), 1e-2f);
    EXPECT_NEAR(Fov(), camera->startFieldView + setting->SuccessFieldViewAdd, 1e-3f);
    EXPECT_FALSE(camera->FlyAwayHandle());  // no end floor: no fly-away
}

TEST_F(CameraControllerTest, LevelWithoutAFinishStillNarrowsTheView) {
    const float fog = eng::RenderSettings::Current().fogEndDistance;
    stage->SetGameState(GameState::Success);
    Frames(150);
    EXPECT_NEAR(Fov(), camera->startFieldView + setting->SuccessFieldViewAdd, 1e-3f);
    // Only the fly-away pushes the fog back, and without a finish there is none, so the distance
    // must be exactly what it was.
    EXPECT_EQ(eng::RenderSettings::Current().fogEndDistance, fog);
}

TEST_F(CameraControllerTest, SetPlayerPutsTheCameraBack) {
    camera->SetFieldView(10);
    Frames(60);
    camera->GetTransform()->SetLocalEulerAngles(eng::Vec3(30, 40, 0));
    camera->SetPlayer(ball);
    // Checked before any frame runs: SetPlayer sets the field of view, position and rotation
    // directly and does not ease them.
    EXPECT_EQ(Fov(), camera->startFieldView);
    // Where the follow steps keep it: the first frame of a game is framed as the next.
    EXPECT_EQ(camera->GetTransform()->Position(), eng::Vec3(1, 7, -10));
    Frames(1);
    EXPECT_NEAR(glm::distance(camera->GetTransform()->Position(), eng::Vec3(1, 7, -10)), 0, 1e-4f);
    const eng::Quat expected = eng::QuatFromEuler(setting->CameraRotate);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(camera->GetTransform()->LocalRotation(), expected)), 1, 1e-5f);
}

/// The shipped camera rig (its fly-away animation on the parent) on a level with
/// a finish and an end floor.
class CameraFlyAwayTest : public testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        eng::SceneObject* tpl = eng::Resources::Get().LoadPrefab("Prefabs/MainCameraRig");
        ASSERT_NE(tpl, nullptr);
        rig = eng::Instantiate(tpl)->GetTransform();
        // The instance is read after the rig is created, and the parent check below confirms that
        // it is this rig's camera.
        camera = CameraController::inst.Get();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->GetTransform()->Parent(), rig);
        animation = rig->GetSceneObject()->GetComponent<eng::Animation>();
        ASSERT_NE(animation, nullptr);

        MakeObject(eng::Vec3(0, 10, 0), eng::Vec3(3, 30, 1), PrickType::CanPrick, "Pillar");
        auto* finish = eng::SceneObject::Create("Terminus", stage->GameObjParent.Get());
        finish->GetTransform()->SetPosition(eng::Vec3(0, 40, 0));
        stage->terminusTrans = finish->GetTransform();
        auto* endFloor = eng::SceneObject::Create("EndFloor", stage->GetTransform());
        SetEndFloor(endFloor->GetTransform());
        ASSERT_TRUE(MakeBall());
    }
    /// A level row with an end object gives the stage its end floor; none of the
    /// shipped rows has one, so it is set here as the stage's build would.
    void SetEndFloor(eng::Transform* node) {
        eng::Reflector r;
        stage->Reflect(r);
        for (const auto& f : r.fields) {
            // The reflected pointer carries no type, so the cast must match the field's declared
            // type. The assertion after the loop fails if no field has this name.
            if (std::string_view(f.name) == "endFloor") *static_cast<eng::Ref<eng::Transform>*>(f.ptr) = node;
        }
        ASSERT_EQ(stage->EndFloor(), node);
    }
    float FogStart() const { return eng::RenderSettings::Current().fogStartDistance; }
    float FogEnd() const { return eng::RenderSettings::Current().fogEndDistance; }

    eng::Transform* rig = nullptr;
    CameraController* camera = nullptr;
    eng::Animation* animation = nullptr;
};

TEST_F(CameraFlyAwayTest, RigFliesAwayTwoSecondsAfterTheFinishAndTheNextGamePutsItBack) {
    Frames(30);
    stage->SetGameState(GameState::Success);
    // The handle is already set while the fly-away is only waiting; the animation and the fog
    // change when the two seconds are over.
    EXPECT_TRUE(camera->FlyAwayHandle());
    Frames(110);  // 1.83 s: not yet
    EXPECT_FALSE(animation->IsEnabled());
    EXPECT_EQ(FogStart(), camera->fogStart);
    EXPECT_EQ(FogEnd(), camera->fogend);

    // 110 + 15 frames are about 2.08 s, just past the delay.
    Frames(15);  // past 2 s
    EXPECT_TRUE(animation->IsEnabled());
    EXPECT_TRUE(animation->IsPlaying());
    // Both fog distances move by the same 2500, so the width of the fog band stays as it was.
    EXPECT_EQ(FogStart(), camera->fogStart + 2500);
    EXPECT_EQ(FogEnd(), camera->fogend + 2500);
    Frames(60);
    EXPECT_GT(glm::length(rig->Position()), 10);  // the rig is on its way

    // The next game: the rig comes home and the camera sits where following holds it.
    ball->Reset(false);
    // Both levels of the hierarchy need resetting: the rig returns to the origin, and the camera
    // is placed beneath it. A rig left displaced would shift the camera's world position.
    camera->SetPlayer(ball);
    EXPECT_FALSE(animation->IsEnabled());
    EXPECT_EQ(rig->Position(), eng::Vec3(0));
    EXPECT_NEAR(std::abs(glm::dot(rig->Rotation(), eng::QuatIdentity())), 1, 1e-6f);
    EXPECT_EQ(FogStart(), camera->fogStart);
    EXPECT_EQ(FogEnd(), camera->fogend);
    eng::Vec3 expected = ball->GetTransform()->Position() + setting->OffsetToPlayer;
    // Depth does not follow the ball, so the offset's z replaces the sum.
    expected.z = setting->OffsetToPlayer.z;
    const eng::Vec3 placed = camera->GetTransform()->Position();
    EXPECT_NEAR(glm::length(placed - expected), 0, 1e-3f);
    EXPECT_EQ(camera->pos, placed);
}

TEST_F(CameraFlyAwayTest, NewGameWithinTwoSecondsOfTheFinishCancelsTheFlyAway) {
    stage->SetGameState(GameState::Success);
    // One second in, the fly-away is still waiting. The 120 frames after SetPlayer reach 3 s from
    // the finish, a full second beyond the moment it would have started.
    Frames(60);
    camera->SetPlayer(ball);
    EXPECT_FALSE(camera->FlyAwayHandle());
    Frames(120);
    EXPECT_FALSE(animation->IsEnabled());
    EXPECT_EQ(rig->Position(), eng::Vec3(0));
    EXPECT_EQ(FogStart(), camera->fogStart);
    EXPECT_EQ(FogEnd(), camera->fogend);
}

}  // namespace
}  // namespace game
