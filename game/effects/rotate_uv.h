#pragma once
// RotateUV: turns the texture of a mesh by feeding an angle to its material's
// shader property "_Angle" (radians) every frame, at `Speed` degrees per second
// of game time. The angle restarts from 0 once it reaches 360 (the excess is
// dropped). Drives the renderer's own material instance, so other users of
// the shared material keep still.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace game {

class RotateUV : public eng::Behaviour {
    ENG_TYPE(RotateUV)
public:
    /// The renderer driven; the one on this object when not set.
    eng::Ref<eng::MeshRenderer> m_Renderer;
    /// Degrees per second.
    float Speed = 10;
    /// The current angle in degrees, in [0, 360).
    float m_Angle = 0;

    void Reflect(eng::Reflector& r) override;
    void Start() override;
    void Update() override;
};

}  // namespace game
