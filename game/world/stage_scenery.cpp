// The stage's changes during play: the crumbling of scenery below the rising
// death line and the lowering of the finish.

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/shell/data/game_layers.h"
#include "game/shell/data/obj_setting.h"
#include "game/ui/static_utils.h"
#include "game/world/stage.h"

namespace game {

namespace {
// Seconds before a piece moved to the debris layer is gone.
constexpr float kDebrisLife = 3;
}  // namespace

void Stage::SubHightEvent(float subHight) {
    if (!SubHightObj) return;
    std::vector<eng::Renderer*> renderers;
    for (eng::Ref<eng::SceneObject>& entry : *SubHightObj) {
        eng::SceneObject* so = entry.Get();
        if (!so || so->IsDestroying()) continue;
        if (!(so->GetTransform()->Position().y < subHight)) continue;
        BaseObj* obj = so->GetComponent<BaseObj>();
        if (obj && obj->isAssorted) {
            StaticUtils::SetLayerIncludeChild(so, kDebrisLayer);
            renderers.clear();
            so->GetComponentsInChildren(renderers, false);
            for (eng::Renderer* renderer : renderers) {
                if (!renderer->IsActiveAndEnabled()) continue;
                eng::SceneObject* piece = renderer->GetSceneObject();
                eng::Rigidbody* body = piece->GetComponent<eng::Rigidbody>();
                if (!body) body = piece->AddComponent<eng::Rigidbody>();
                eng::Transform* pt = piece->GetTransform();
                pt->SetParent(GameObjParent.Get(), true);
                body->AddForceAtPosition(-pt->Forward(), pt->LocalScale() * 0.5f, eng::ForceMode::Impulse);
                eng::Destroy(piece, kDebrisLife);
            }
        } else {
            eng::Rigidbody* body = so->GetComponent<eng::Rigidbody>();
            if (!body) body = so->AddComponent<eng::Rigidbody>();
            body->SetKinematic(false);
            body->SetUseGravity(true);
        }
        eng::Destroy(so, kDebrisLife);
        entry.Reset();
    }
}

void Stage::MoveTerminus(float y) {
    eng::Transform* finish = terminusTrans.Get();
    if (!finish) return;
    finish->SetPosition(finish->Position() - eng::Vec3(0, y, 0));
    eng::Transform* list = decorationListTrans.Get();
    if (!list) return;
    // Children 0 ... 2n stay. Counted in floats so that a finish far off in either
    // direction (or an interval of 0) clamps instead of overflowing.
    const float interval = ObjSetting::inst()->decorationInterval;
    const float n = interval > 0 ? std::trunc(finish->Position().y / interval) : 0;
    const float keepCount = 2 * n + 1;
    const size_t children = list->ChildCount();
    size_t keep = 0;
    if (keepCount >= static_cast<float>(children)) keep = children;
    else if (keepCount > 0) keep = static_cast<size_t>(keepCount);
    // Destroyed children stay in the list until the end of the frame.
    for (size_t i = keep; i < list->ChildCount(); ++i) eng::Destroy(list->GetChild(i)->GetSceneObject());
}

}  // namespace game
