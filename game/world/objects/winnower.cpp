/*
 * Spins an object at a speed kept in its level record and plays a sound when the player hits it.
 * Deserialization and Serialize use the same "speed" key, so a saved value can be read back.
 */
#include "game/world/objects/winnower.h"

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collision.h"
#include "game/audio/game_sounds.h"
#include "game/world/level_document.h"
#include "game/world/stage.h"

namespace game {

void Winnower::Reflect(eng::Reflector& r) {
    BaseObj::Reflect(r);
    r.Field("speed", speed);
}

void Winnower::Deserialization(const eng::Json& json) {
    BaseObj::Deserialization(json);
    // A missing or unreadable value replaces the default of 5 with 0, and the fan stands still.
    speed = level_doc::ReadFloatLenient(json, "speed").value_or(0);
}

std::string Winnower::Serialize() {
    std::string out = BaseObj::Serialize();
    level_doc::AppendNumber(out, "speed", speed);
    return out;
}

void Winnower::FixedUpdate() {
    if (!Stage::CurWorldInst) return;
    // Scaled by the fixed step, so the rate does not depend on the step length: 50 degrees per
    // second over 0.02 s turns it by 1 degree. A negative speed turns it the other way.
    GetTransform()->RotateWorld(eng::Vec3(0, 0, 1), speed * eng::Time::FixedDeltaTime());
}

void Winnower::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.sceneObject || !collision.sceneObject->CompareTag("Player")) return;
    PlayGameSound(GameSound::Fan);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Winnower)
