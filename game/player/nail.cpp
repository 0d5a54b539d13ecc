#include "game/player/nail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/player/player_ball.h"
#include "game/shell/data/player_base_setting.h"

namespace game {

namespace {
constexpr float kScaleTime = 0.02f;
}  // namespace

void Nail::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("offset", offset);
}

void Nail::Awake() {
    go = GetSceneObject();
    if (auto* filter = GetSceneObject()->GetComponent<eng::MeshFilter>()) mesh = filter->GetMesh();
    if (mesh) vects = mesh->Vertices();
    bent_.reserve(vects.size());
}

void Nail::Update() {
    if (go && go->ActiveSelf()) SetPos();
}

void Nail::SetPos() {
    PlayerBall* ball = PlayerBall::inst.Get();
    if (!ball) return;
    GetTransform()->SetPosition(ball->GetTransform()->Position() + offset);
}

void Nail::Fixed() {
    // Update only moves an active pin, so a hidden one still stands where it was last shown and
    // must be placed before it appears.
    SetPos();
    eng::Transform* node = GetTransform();
    eng::Tween::KillAll(node);
    GetSceneObject()->SetActive(true);
    eng::Tween::LocalScaleY(node, 1, kScaleTime);
}

void Nail::Clear() {
    eng::Transform* node = GetTransform();
    eng::Tween::KillAll(node);
    // The tween can outlive the object, so the callback holds a reference and tests it.
    eng::Ref<eng::SceneObject> self(GetSceneObject());
    eng::Tween::LocalScaleY(node, 0, kScaleTime).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

eng::Vec3 Nail::BezierCurve(const eng::Vec3& p0, const eng::Vec3& p1, const eng::Vec3& p2, float t) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

void Nail::Refresh(const eng::Vec3& pos, float shouldMove) {
    if (!mesh || vects.empty()) return;
    const float d = PlayerBaseSetting::inst()->BallFouceMoveDis;
    // Equal inputs give an equal mesh: a still finger below the shake threshold then
    // costs neither the bend nor a fresh upload.
    if (bentMesh_ == mesh.Get() && pos == bentPos_ && shouldMove == bentShouldMove_ && d == bentMoveDis_) return;
    bentMesh_ = mesh.Get();
    bentPos_ = pos;
    bentShouldMove_ = shouldMove;
    bentMoveDis_ = d;
    const float drawBack = d > 0 ? std::min(1.0f, std::abs(pos.y) / d) : 1.0f;
    const eng::Vec3 p0(0, length, 0);
    const eng::Vec3 p1(0, length / 2, 0.2f * pos.y + 0.5f * std::abs(shouldMove - pos.y));
    const eng::Vec3 p2(0, drawBack, pos.y);

    bent_.assign(vects.begin(), vects.end());
    for (eng::Vec3& v : bent_) {
        const float t = (length - v.y) / length;
        const eng::Vec3 b = BezierCurve(p0, p1, p2, t);
        v.z -= b.z;
        v.x += pos.x * t;
        // b.y = y + t² × drawBack; written in this form so that no bend gives back
        // the rest height exactly.
        v.y += t * t * drawBack;
    }
    mesh->SetVertices(bent_);
    // Shading alone needs the normals: a run that draws nothing never computes them.
    mesh->RecalculateNormalsLater();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Nail)
