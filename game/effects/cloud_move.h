#pragma once
// CloudMove: drifts its object back and forth along `moveOffset` forever. On
// its first frame it picks a side (the x of the offset flips with even odds)
// and a speed within half to one and a half times `speed`, then tweens its
// world position to start + offset and back, linearly, each leg taking
// |offset| / speed seconds of game time.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace game {

class CloudMove : public eng::Behaviour {
    ENG_TYPE(CloudMove)
public:
    /// The way from the start to the far end of the drift, world units.
    eng::Vec3 moveOffset{20, 0, 0};
    /// Base speed, world units per second (randomised on the first frame).
    float speed = 2;

    /// Seconds of one leg, as chosen on the first frame (0 before it).
    float LegTime() const { return legTime_; }

    void Reflect(eng::Reflector& r) override;
    void Start() override;

private:
    void DrawSpeed();
    float legTime_ = 0;
    eng::TweenHandle tween_;
};

}  // namespace game
