/*
 * Each behaviour starts its tweens when its object is enabled and kills them when it is disabled,
 * so an object can be shown repeatedly without old motions running on into the new ones. PopupRise
 * runs scale, height and alpha side by side from the same moment, while LoopMove repeats one move
 * from a stored home position.
 */
#include "game/flow/popup_motion.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"

namespace game {

namespace {
constexpr float kPopSeconds = 0.25f;
constexpr float kPopFrom = 0.4f;
}  // namespace

void PopupRise::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("rise", rise);
    r.Field("life", life);
    r.Field("fade", fade);
}

void PopupRise::OnEnable() {
    eng::Transform* t = GetTransform();
    eng::CanvasGroup* group = GetSceneObject()->GetComponent<eng::CanvasGroup>();
    if (!group) group = GetSceneObject()->AddComponent<eng::CanvasGroup>();
    group->alpha = 1;
    group->blocksRaycasts = false;
    group->interactable = false;
    t->SetLocalScale(eng::Vec3(kPopFrom));
    eng::Tween::LocalScale(t, 1.0f, kPopSeconds).SetEase(eng::Ease::OutBack);
    // The rise counts from where the node stands now, so it has to be placed before it is enabled.
    eng::Tween::LocalMoveY(t, t->LocalPosition().y + rise, life).SetEase(eng::Ease::OutQuad);
    eng::Ref<eng::CanvasGroup> g(group);
    // Started on the transform, the object OnDisable passes to KillAll. With life 1.6 and fade 0.5
    // it waits 1.1 seconds; a fade longer than the life starts at once.
    eng::Tween::To(
        t, [g] { return g ? g->alpha : 0.0f; },
        [g](float a) {
            if (g) g->alpha = a;
        },
        0.0f, fade)
        .SetDelay(std::max(0.0f, life - fade));
}

void PopupRise::OnDisable() { eng::Tween::KillAll(GetTransform()); }

void LoopMove::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("offset", offset);
    r.Field("period", period);
}

void LoopMove::OnEnable() {
    eng::Transform* t = GetTransform();
    // Home is taken on the first enable only, so later enables start from the same place.
    if (!homeKnown_) {
        home_ = t->LocalPosition();
        homeKnown_ = true;
    }
    t->SetLocalPosition(home_);
    eng::Tween::LocalMove(t, home_ + offset, period).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Restart);
}

void LoopMove::OnDisable() {
    eng::Tween::KillAll(GetTransform());
    GetTransform()->SetLocalPosition(home_);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PopupRise)
ENG_REGISTER_COMPONENT(game::LoopMove)
