/*
 * Carries a level object between its JSON text and its scene transform, and decides what happens
 * when something is fixed to it at a point. Awake has to run before Deserialization, because it
 * caches the rigid body that gravity needs. Deserialization fills the original fields and
 * SetTransform applies them; Serialize first refreshes them from the transform, so what is saved
 * is the object's present placement.
 */
#include "game/world/base_obj.h"

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/json/number_text.h"
#include "game/world/level_document.h"
#include "game/world/stage.h"
#include "game/world/world_links.h"

namespace game {

void BaseObj::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("mTrans", mTrans);
    r.Field("mat", mat);
    r.Field("Json", Json);
    r.Field("rig", rig);
    r.Field("originalPos", originalPos);
    r.Field("originalScale", originalScale);
    r.Field("originalRotation", originalRotation);
    r.Field("canPrick", canPrick);
    r.Field("isGravity", isGravity);
    r.Field("isAssorted", isAssorted);
}

void BaseObj::Awake() {
    mTrans = GetTransform();
    rig = GetSceneObject()->GetComponent<eng::Rigidbody>();
}

void BaseObj::Deserialization(const eng::Json& json) {
    using level_doc::ReadFloat;
    originalPos = {ReadFloat(json, "px"), ReadFloat(json, "py"), ReadFloat(json, "pz")};
    originalScale = {ReadFloat(json, "sx"), ReadFloat(json, "sy"), ReadFloat(json, "sz")};
    originalRotation = {ReadFloat(json, "rx"), ReadFloat(json, "ry"), ReadFloat(json, "rz")};
    // Without this key, isGravity and the body stay as they were. A value other than 1 clears the
    // flag but does not touch the body.
    if (std::optional<std::string> gravity = eng::JsonTextAt(json, "isGravity")) {
        isGravity = eng::ParseInt(*gravity) == 1;
        if (isGravity) {
            eng::Rigidbody* body = rig.Get();
            if (!body) {
                // Thrown before SetTransform, so the object has not been moved to its level
                // placement when the error leaves here.
                throw LevelDocumentError("\"isGravity\":1 on " + Name() + ", whose template has no rigid body");
            }
            body->SetKinematic(false);
            body->SetUseGravity(true);
            body->SetConstraints(kFallConstraints);
        }
    }
    SetTransform();
}

void BaseObj::SetTransform() {
    eng::Transform* t = GetTransform();
    t->SetLocalPosition(originalPos);
    t->SetLocalEulerAngles(originalRotation);
    t->SetLocalScale(originalScale);
}

std::string BaseObj::Serialize() {
    // Local values are read because SetTransform writes local ones; world values would shift an
    // object whose parent is not at the origin.
    eng::Transform* t = GetTransform();
    originalPos = t->LocalPosition();
    originalRotation = t->LocalEulerAngles();
    originalScale = t->LocalScale();
    // The members are built without the outer braces, which GetJson adds, so further members can
    // be joined to this text.
    std::string out;
    out.reserve(160);
    level_doc::AppendNumber(out, "sx", originalScale.x, true);
    level_doc::AppendNumber(out, "sy", originalScale.y);
    level_doc::AppendNumber(out, "sz", originalScale.z);
    level_doc::AppendNumber(out, "rx", originalRotation.x);
    level_doc::AppendNumber(out, "ry", originalRotation.y);
    level_doc::AppendNumber(out, "rz", originalRotation.z);
    level_doc::AppendNumber(out, "px", originalPos.x);
    level_doc::AppendNumber(out, "py", originalPos.y);
    level_doc::AppendNumber(out, "pz", originalPos.z);
    out += isGravity ? ",\"isGravity\":1" : ",\"isGravity\":0";
    level_doc::AppendString(out, "type", level_doc::TypeNameOf(GetSceneObject()->Name()));
    return out;
}

std::string BaseObj::GetJson() { return "{" + Serialize() + "}"; }

void BaseObj::IsSleep() {
    // Returns no state despite its name: it makes the body kinematic, so forces and gravity stop
    // moving it. Without a body nothing happens.
    if (eng::Rigidbody* body = rig.Get()) body->SetKinematic(true);
}

bool BaseObj::OnFixed(const eng::Vec3& fixedPos) { return BaseOnFixed(fixedPos); }

bool BaseObj::BaseOnFixed(const eng::Vec3& fixedPos) {
    switch (canPrick) {
        case PrickType::CanPrick: return true;
        // The spark sits 0.1 lower in z than the point, which is nearer to a camera looking along
        // +z.
        case PrickType::NotPrick: SpawnEffect(kMetalSparkPath, fixedPos + eng::Vec3(0, 0, -0.1f)); return false;
        case PrickType::Death:
            // Without a current stage this case only returns false. The ball, if there is one,
            // dies before the state turns to Fail, and the world height of this object is stored
            // on the stage last.
            if (Stage* stage = Stage::CurWorldInst.Get()) {
                if (WorldBall* ball = WorldBall::Find()) ball->Death();
                stage->SetGameState(GameState::Fail);
                stage->RevievHight = GetTransform()->Position().y;
            }
            return false;
    }
    // Reached only when canPrick holds a value outside the cases above, as each of them returns.
    return false;
}

eng::SceneObject* BaseObj::SpawnEffect(const char* path, const eng::Vec3& worldPos) const {
    eng::SceneObject* tpl = eng::Resources::Get().LoadPrefab(path);
    if (!tpl) return nullptr;
    // Placed beside this object rather than under it, so the effect does not take on its scale or
    // vanish with it. The position is set after parenting, in world space.
    eng::SceneObject* fx = eng::Instantiate(tpl, GetTransform()->Parent());
    fx->GetTransform()->SetPosition(worldPos);
    return fx;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::BaseObj)
