/*
 * Gets a follow camera and a ball into the given world and ties them together, reusing live ones
 * where they exist. The camera comes first because the ball is handed to it; a failure at either
 * step fills `error` and returns false, and a camera rig created by then stays in the world.
 */
#include "game/player/play_doc_player.h"

#include <vector>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/player/ball_touch_feed.h"
#include "game/player/camera_controller.h"
#include "game/player/player_ball.h"
#include "game/ui/touch_relay.h"

namespace game {

namespace {

/// The follow camera: the scene's, or a fresh rig replacing stand-in main cameras.
CameraController* EnsureFollowCamera(eng::World& world, std::string& error) {
    if (CameraController* existing = CameraController::inst.Get()) return existing;
    eng::SceneObject* rig = eng::Resources::Get().LoadPrefab(kMainCameraRigPath);
    if (!rig) {
        error = std::string("the camera rig ") + kMainCameraRigPath + " is missing";
        return nullptr;
    }
    // Collected first and destroyed after the walk, so the set of objects doesn't change while it
    // is being visited.
    std::vector<eng::SceneObject*> standIns;
    world.ForEachObject([&](eng::SceneObject* o) {
        if (o->CompareTag("MainCamera") && o->GetComponent<eng::Camera>() && !o->GetComponent<CameraController>()) {
            standIns.push_back(o);
        }
    });
    for (eng::SceneObject* o : standIns) eng::DestroyImmediate(o);
    eng::Instantiate(rig);
    // The controller registers itself in `inst` as it wakes, which is why the check can follow
    // directly.
    if (!CameraController::inst)
        error = std::string("the camera rig ") + kMainCameraRigPath + " has no CameraController";
    return CameraController::inst.Get();
}

}  // namespace

bool JoinPlayDoc(eng::World& world, std::string& error) {
    CameraController* camera = EnsureFollowCamera(world, error);
    if (!camera) return false;
    PlayerBall* ball = PlayerBall::inst.Get();
    if (ball) ball->Reset(false);
    else ball = PlayerBall::Create();
    if (!ball) {
        error = std::string("the ball could not be made from ") + PlayerBall::kTemplatePath;
        return false;
    }
    camera->SetPlayer(ball);
    // Without the window manager's relay the ball hears the input system directly.
    if (!TouchRelay::Get()) world.GetOrCreateSystem<BallTouchFeed>()->enabled = true;
    return true;
}

}  // namespace game
