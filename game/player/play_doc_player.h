#pragma once
// The player's part of test-play (`corvelle --play-doc FILE`): once the stage
// stands, the ball joins it in the player's skin at its start, pinned, and the
// follow camera (the camera rig "Prefabs/MainCameraRig") takes over from any
// stand-in camera. Touches reach the ball through the window manager's relay
// when the UI root exists, otherwise straight from the input system
// (BallTouchFeed), so scripted input (--input) plays the level headless too.

#include <string>

namespace eng {
class World;
}

namespace game {

class PlayerBall;

/// Path of the main camera's rig (camera, follow controller, fly-away animation).
constexpr const char* kMainCameraRigPath = "Prefabs/MainCameraRig";

/// Creates (or resets) the ball on the live stage and points the follow camera at
/// it. False with a message in `error` when the ball or the camera rig cannot be made.
bool JoinPlayDoc(eng::World& world, std::string& error);

}  // namespace game
