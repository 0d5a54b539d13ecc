#pragma once
// The ground of the ball tests: an empty stage, hand-made level objects behind
// the ball's plane, the real ball template, a main camera with the follow
// controller at a known depth, and the class-default tuning (the shipped asset's
// values are for play, not for checking the rules).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/player/camera_controller.h"
#include "game/player/nail.h"
#include "game/player/player_ball.h"
#include "game/shell/data/player_base_setting.h"
#include "game/world/base_obj.h"
#include "game/world/stage.h"
#include "tests/game/support/game_fixture.h"

namespace game::testing {

using testsupport::kFrame;

class PlayerFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::Screen::Set(540, 960);
        setting = PlayerBaseSetting::inst();
        PlayerBaseSetting defaults;
        eng::CopyReflected(*setting, defaults);
        // A camera 16 units in front of the level plane maps drags at a known scale.
        setting->OffsetToPlayer = eng::Vec3(0, 0, -16);
        eng::Physics::SetGravity(eng::Vec3(0, -9.81f, 0));
        stage = Stage::Create("", "");
    }
    void TearDown() override {
        Stage::DestroyWorld();
        GameFixture::TearDown();
    }

    /// A kinematic level object (box) of kind `prick` centred at `pos`, under the stage.
    BaseObj* MakeObject(const eng::Vec3& pos, const eng::Vec3& scale, PrickType prick, const char* name = "Block") {
        auto* o = eng::SceneObject::Create(name, stage->GameObjParent.Get());
        o->GetTransform()->SetPosition(pos);
        o->GetTransform()->SetLocalScale(scale);
        o->AddComponent<eng::Rigidbody>()->SetKinematic(true);
        o->AddComponent<eng::BoxCollider>();
        auto* obj = o->AddComponent<BaseObj>();
        obj->canPrick = prick;
        return obj;
    }
    /// A static floor tagged "Plane" whose top is at `top`.
    eng::SceneObject* MakeFloor(float top) {
        auto* o = eng::SceneObject::Create("Floor", stage->GameObjParent.Get());
        o->SetTag("Plane");
        o->GetTransform()->SetPosition(eng::Vec3(0, top - 0.5f, -6));
        o->GetTransform()->SetLocalScale(eng::Vec3(40, 1, 40));
        o->AddComponent<eng::BoxCollider>();
        return o;
    }
    /// The follow camera (made on first use).
    CameraController* Camera() {
        if (!CameraController::inst) {
            auto* o = eng::SceneObject::Create("Main Camera");
            o->SetTag("MainCamera");
            o->GetTransform()->SetPosition(eng::Vec3(0, 2, -16));
            o->AddComponent<eng::Camera>()->fieldOfView = 60;
            o->AddComponent<CameraController>();
        }
        return CameraController::inst.Get();
    }
    /// The ball from its template, pinned at its start; the camera follows it.
    PlayerBall* MakeBall() {
        CameraController* camera = Camera();
        ball = PlayerBall::Create();
        EXPECT_NE(ball, nullptr);
        if (ball) camera->SetPlayer(ball);
        return ball;
    }
    /// Screen pixels of a vertical drag that maps to `pull` world units of pull.
    float PixelsFor(float pull) const {
        const float g = setting->ShakeThreshold();
        const float m = pull <= g ? pull : g + 1.5f * (pull - g);
        const float depth = -CameraController::inst->GetTransform()->Position().z;
        const float perPixel = 2 * depth * std::tan(30 * eng::kDeg2Rad) / eng::Screen::Height();
        return 1.3f * m / perPixel;
    }
    /// Press, drag down by `pull` and release, with a frame between the steps.
    void Pull(float pull, bool release = true) {
        const float y0 = 700;
        ball->OnPointerDown(eng::Vec2(270, y0));
        Frames(1);
        ball->OnDrag(eng::Vec2(270, y0 - PixelsFor(pull)));
        Frames(1);
        if (release) ball->OnPointerUp(eng::Vec2(270, y0 - PixelsFor(pull)));
    }
    /// Runs frames until `done` or `maxFrames`; returns whether `done` came true.
    template <class F>
    bool RunUntil(F&& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world->Frame(kFrame);
        }
        return done();
    }

    PlayerBaseSetting* setting = nullptr;
    Stage* stage = nullptr;
    PlayerBall* ball = nullptr;
};

}  // namespace game::testing
