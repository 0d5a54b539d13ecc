#pragma once
// PieceFade: lets a thrown piece of a burst box read as a burst, not as a block
// flying into the lens. The splitting impulse throws pieces at up to 10 units a
// second towards the camera; a piece keeps its size for a moment, then shrinks
// away, and one that comes past the ball's plane towards the camera shrinks away
// at once. It only scales the piece's node; the piece's flight is untouched.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

class PieceFade : public eng::Behaviour {
    ENG_TYPE(PieceFade)
public:
    static constexpr float kFullSizeTime = 0.35f;  // seconds at full size
    static constexpr float kShrinkTime = 0.45f;    // seconds from full size to nothing
    static constexpr float kCameraSideZ = -6.5f;   // nearer the camera than this: shrink now
    static constexpr float kClipShrinkTime = 0.12f;

    void Start() override;
    void Update() override;
    /// 1 while the piece keeps its size, falling to 0 as it goes; both by age and
    /// by the piece's world z (the camera looks along +z from below -6).
    static float SizeFactor(float age, float clipAge);

private:
    eng::Vec3 fullScale_{1};
    float age_ = 0;
    float clipAge_ = -1;  // seconds since it came past the camera-side plane; -1 not yet
};

}  // namespace game
