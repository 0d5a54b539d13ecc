#pragma once
// Light: the scene's directional light, shining along its object's forward.
// The renderer uses one: the enabled light tagged "Light", else the first
// enabled one. Ambient light comes from RenderSettings.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

class Light : public Behaviour {
    ENG_TYPE(Light)
public:
    Light() { wantsUpdates = false; }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    Color color{1, 0.956f, 0.839f, 1};
    float intensity = 1;
};

}  // namespace eng
