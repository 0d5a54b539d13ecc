/*
 * Starts a test-play from a document file: reads the text, loads the main scene, builds the stage
 * and fills in a light and a camera where none exist. The light must come before Stage::Create,
 * which turns the object tagged "Light" to suit the floor. The camera must come after it, because
 * its framing uses the finish and pillar found during the build.
 */
#include "game/world/play_doc.h"

#include "engine/platform/files/user_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/shell/data/game_setting.h"
#include "game/world/stage.h"

namespace game {

namespace {

void EnsureLight(eng::World& world) {
    if (world.FindWithTag("Light")) return;
    eng::SceneObject* light = eng::SceneObject::Create("Directional Light");
    light->SetTag("Light");
    light->AddComponent<eng::Light>();
    light->GetTransform()->SetEulerAngles(eng::Vec3(49.8f, -12.7f, -3.3f));
}

// Frames the level from the pillar's foot to the finish (or a default height),
// from in front of the ball's plane, the way the player looks at it.
void EnsureOverviewCamera(const Stage& stage) {
    if (eng::Camera::Main()) return;
    float top = 30;
    if (stage.terminusTrans) top = std::max(top, stage.terminusTrans->Position().y + 6);
    const float x = stage.mainPillar ? stage.mainPillar->Position().x : 0.0f;
    const float fov = 60;
    const float halfHeight = top * 0.5f + 2;
    // Distance at which halfHeight just fills half the view angle. For top 30, halfHeight is 17
    // and 17 / tan 30° is about 29.4, so the camera stands at z -35.4.
    const float distance = halfHeight / std::tan(fov * 0.5f * eng::kDeg2Rad);
    eng::SceneObject* cam = eng::SceneObject::Create("Overview Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->fieldOfView = fov;
    camera->farClipPlane = std::max(1000.0f, distance * 3);
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = eng::Color(0.55f, 0.75f, 0.95f, 1);
    cam->GetTransform()->SetPosition(eng::Vec3(x, top * 0.5f, -6 - distance));
}

}  // namespace

bool ReadLevelDocumentFile(const std::string& path, std::string& text, std::string& error) {
    if (!eng::UserFiles::Read(path, eng::UserFileKind::LevelDocument, text, error)) return false;
    // Stage::Create accepts an empty text and builds a stage without objects, so an empty file has
    // to be caught here.
    if (text.empty()) {
        error = "the level document " + path + " is empty";
        return false;
    }
    return true;
}

bool StartPlayDoc(eng::World& world, const PlayDocOptions& options, std::string& error) {
    std::string json;
    if (!ReadLevelDocumentFile(options.file, json, error)) return false;
    if (!world.LoadSceneNow("MainScene")) {
        error = "the scene MainScene is missing from the resources";
        return false;
    }
    EnsureLight(world);
    const std::string key = options.levelKey.empty() ? GameSetting::inst()->FristLevelId : options.levelKey;
    std::string buildError;
    Stage* stage = Stage::Create(json, key, &buildError);
    // Create returns a stage even after a failure; only the message tells the two apart.
    if (!buildError.empty()) {
        error = options.file + ": " + buildError;
        return false;
    }
    EnsureOverviewCamera(*stage);
    return true;
}

}  // namespace game
