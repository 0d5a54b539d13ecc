/*
 * Slides an object back and forth along x in physics steps, and removes it when the player touches
 * it, paying out for a coin. Deserialization fills the path settings; Start derives the centre,
 * half-length, first direction and countdown from them, so the record has to be read before Start.
 * FixedUpdate then moves by those derived values.
 */
#include "game/world/objects/move_obj.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/json/number_text.h"
#include "engine/physics/collider.h"
#include "game/audio/game_sounds.h"
#include "game/world/level_document.h"
#include "game/world/stage.h"
#include "game/world/world_links.h"

namespace game {

void MoveObj::Reflect(eng::Reflector& r) {
    BaseObj::Reflect(r);
    r.Field("isMove", isMove);
    r.Field("delay", delay);
    r.Field("moveSpeed", moveSpeed);
    r.Field("start", start);
    r.Field("end", end);
}

void MoveObj::Deserialization(const eng::Json& json) {
    BaseObj::Deserialization(json);
    std::optional<std::string> moving = eng::JsonTextAt(json, "isMove");
    // Without "isMove" all five fields keep their present values. With it, a missing number
    // becomes 0, so moveSpeed does not fall back to 2.
    if (!moving) return;
    delay = level_doc::ReadFloatLenient(json, "delay").value_or(0);
    isMove = *moving == "1";
    moveSpeed = level_doc::ReadFloatLenient(json, "moveSpeed").value_or(0);
    start = level_doc::ReadFloatLenient(json, "start").value_or(0);
    end = level_doc::ReadFloatLenient(json, "end").value_or(0);
}

std::string MoveObj::Serialize() {
    std::string out = BaseObj::Serialize();
    out += isMove ? ",\"isMove\":1" : ",\"isMove\":0";
    level_doc::AppendNumber(out, "delay", delay);
    level_doc::AppendNumber(out, "moveSpeed", moveSpeed);
    level_doc::AppendNumber(out, "start", start);
    level_doc::AppendNumber(out, "end", end);
    return out;
}

void MoveObj::Start() {
    const eng::Vec3 p = GetTransform()->Position();
    // With start 1 and end 5 the centre x is 3 and maxDist 2; y and z are the object's own, so
    // they add nothing to the distance.
    centerPos = eng::Vec3((start + end) * 0.5f, p.y, p.z);
    tDetla = delay;
    const float towardsStart = start - p.x;
    dir = towardsStart == 0 ? eng::Vec3(0) : eng::Vec3(towardsStart > 0 ? 1.0f : -1.0f, 0, 0);
    maxDist = std::abs(end - start) * 0.5f;
}

void MoveObj::FixedUpdate() {
    if (!Stage::CurWorldInst || !isMove) return;
    const float t = eng::Time::FixedDeltaTime();
    tDetla -= t;
    if (tDetla > 0) return;
    eng::Transform* tr = GetTransform();
    const eng::Vec3 p = tr->Position();
    // Requiring an outward heading too lets an object that overshot the end travel back in without
    // flipping again on the next step.
    if (glm::distance(p, centerPos) > maxDist && glm::dot(centerPos - p, dir) < 0) dir = -dir;
    tr->SetPosition(p + dir * moveSpeed * t);
}

void MoveObj::OnTriggerEnter(eng::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    eng::SceneObject* self = GetSceneObject();
    // A second touch while the removal is pending must not pay the coin twice.
    if (self->IsDestroying()) return;
    eng::Destroy(self);
    if (self->Name() == kCoinName) {
        SpawnEffect(kCoinFlashPath, GetTransform()->Position());
        PlayGameSound(GameSound::Coin);
        // Paid by the ball that touched it: the Player-tagged collider is the ball's.
        if (WorldBall* ball = WorldBall::Find()) ball->PocketCoin();
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::MoveObj)
