/*
 * Accumulates the angle in degrees and converts it to radians only when handing it to the
 * material. Start looks for a renderer only if none was assigned, and the angle advances even
 * while there is none to drive.
 */
#include "game/effects/rotate_uv.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/math.h"

namespace game {

void RotateUV::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("m_Renderer", m_Renderer);
    r.Field("Speed", Speed);
    r.Field("m_Angle", m_Angle);
}

void RotateUV::Start() {
    if (!m_Renderer) m_Renderer = GetSceneObject()->GetComponent<eng::MeshRenderer>();
}

void RotateUV::Update() {
    m_Angle += eng::Time::DeltaTime() * Speed;
    // For example, 359.9 plus a step of 0.2 gives 360.1, which becomes 0.
    if (m_Angle >= 360) m_Angle = 0;
    eng::MeshRenderer* renderer = m_Renderer.Get();
    if (!renderer) return;
    if (eng::Material* material = renderer->GetMaterial()) material->SetFloat("_Angle", m_Angle * eng::kDeg2Rad);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::RotateUV)
