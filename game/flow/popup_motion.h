#pragma once
// Small motions of the game windows' templates, run on scaled time:
// PopupRise  every time its object shows: pops in (scale from 0.4 with a slight
//            overshoot), rises by `rise` canvas units over its `life`, and fades
//            out over the last `fade` seconds (through a canvas group it adds).
//            Ring texts and points popups carry it.
// LoopMove   moves its node by `offset` over `period` seconds and starts over,
//            easing in and out (the shot guide's finger pulling down).

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace game {

class PopupRise : public eng::Behaviour {
    ENG_TYPE(PopupRise)
public:
    float rise = 120;
    float life = 1.6f;
    float fade = 0.5f;

    void Reflect(eng::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
};

class LoopMove : public eng::Behaviour {
    ENG_TYPE(LoopMove)
public:
    eng::Vec3 offset{0, -200, 0};
    float period = 1.2f;

    void Reflect(eng::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Vec3 home_{0};
    bool homeKnown_ = false;
};

}  // namespace game
