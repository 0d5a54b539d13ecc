#pragma once
// Outline: a selection highlight drawn around the mesh renderer of its object,
// a rim of `width` pixels in `color`, visible through anything in front. Add
// one to each renderer's object of a selection and remove them to deselect.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

class Outline : public Behaviour {
    ENG_TYPE(Outline)
public:
    Outline() { wantsUpdates = false; }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    Color color{1.0f, 0.62f, 0.1f, 1};
    float width = 4;  // pixels
};

}  // namespace eng
