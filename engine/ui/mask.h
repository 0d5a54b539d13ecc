#pragma once
// Masks clip the UI below them to their rect (a screen-aligned scissor box of
// the rect's corners), for drawing and for pointer hits alike.
//   Mask        on an element with a graphic; showMaskGraphic false hides that
//               graphic but keeps it as a raycast target (a scroll view's
//               viewport still catches drags).
//   RectMask2D  clips to its rect without a graphic.
// Nested masks intersect.

#include "engine/core/component.h"

namespace eng {

class Mask : public Behaviour {
    ENG_TYPE(Mask)
public:
    Mask() { wantsUpdates = false; }
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override {
        Behaviour::Reflect(r);
        r.Field("showMaskGraphic", showMaskGraphic);
    }
    bool showMaskGraphic = true;
};

class RectMask2D : public Behaviour {
    ENG_TYPE(RectMask2D)
public:
    RectMask2D() { wantsUpdates = false; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
