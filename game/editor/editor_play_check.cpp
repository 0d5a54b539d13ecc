/*
 * Decides whether the level just built can be played, and if not, which message explains it. The
 * ball's own pinned state settles the first question; a ray cast along +z only picks the wording
 * when the pin failed. The search for a finish comes last, so a level with both faults reports the
 * ball first.
 */
#include "game/editor/editor_play_check.h"

#include "engine/core/scene_object.h"
#include "engine/json/number_text.h"
#include "engine/physics/physics.h"
#include "game/editor/editor_language.h"
#include "game/player/player_ball.h"
#include "game/world/base_obj.h"
#include "game/world/objects/terminus.h"
#include "game/world/stage.h"

namespace game {

namespace {

// The ball pins onto what stands in front of it along +z, within the pin's reach.
constexpr float kPinReach = 10;
constexpr int kLevelObjectsMask = 1;

/// What the player calls the object: its palette name, else its type.
std::string ObjectName(const BaseObj& obj) {
    const std::string key = EditorObjectNameKey(obj.Name());
    return key.empty() ? obj.Name() : StaticUtils::Language(key);
}

bool HasFinish(const Stage& stage) {
    if (!stage.GameObjParent) return false;
    std::vector<Terminus*> finishes;
    // Inactive finishes count too.
    stage.GameObjParent->GetSceneObject()->GetComponentsInChildren<Terminus>(finishes, true);
    return !finishes.empty();
}

}  // namespace

std::optional<PlayTestProblem> FindPlayTestProblem() {
    Stage* stage = Stage::CurWorldInst.Get();
    PlayerBall* ball = PlayerBall::inst.Get();
    // The caller cannot tell this result from a playable level, so the world must be built before
    // asking.
    if (!stage || !ball) return std::nullopt;
    if (!ball->isFixed) {
        const eng::Vec3 at = ball->GetTransform()->Position();
        eng::RaycastHit hit;
        BaseObj* behind = nullptr;
        // A hit without a rigidbody, or whose body has no BaseObj, counts as nothing behind the
        // ball, and the message then gives the ball's height.
        if (eng::Physics::Raycast(at, eng::Vec3(0, 0, 1), hit, kPinReach, kLevelObjectsMask) && hit.rigidbody)
            behind = hit.rigidbody->GetSceneObject()->GetComponent<BaseObj>();
        if (behind) return PlayTestProblem{"EditorRefusedHold", ObjectName(*behind)};
        return PlayTestProblem{"EditorNoHold", eng::ToText(at.y)};
    }
    if (!HasFinish(*stage)) return PlayTestProblem{"EditorNoFinish", ""};
    return std::nullopt;
}

}  // namespace game
