#pragma once
// Easing curves: map the played fraction of a tween (0..1) to the fraction of the
// way from its start value to its end value.
//
// The numbering is the usual Penner family order, so a settings asset may store an
// ease as an integer ("fixedEase": 1 is Linear) as well as by name (ParseEase).
// Every ease gives 0 at 0 and 1 at 1, except the flash family (below).
//
// Parameters (SetEase's `overshoot` and `period`):
//   Back      overshoot = how far past the end it swings (default 1.70158, about 10 %).
//   Elastic   overshoot = amplitude (below 1 counts as 1), period = oscillation period
//             as a fraction of the duration (0 means 0.3; 0.45 for InOutElastic).
//   Flash     overshoot = number of flashes (a flash runs start to end or end to
//             start; two make a there-and-back), period = decay: 0 keeps every
//             there-and-back at full height, 1 shrinks their peaks linearly towards
//             nothing, negative values make them grow instead. With the default 1.70158 flashes a flash ease
//             goes to the end at 0.588 of the duration and is on its way back at the
//             end (InFlash ends at 0.089): a pulse that does not settle on its end
//             value, and that is what the flash eases are for. An even whole number
//             of flashes ends at the start value, an odd one at the end value.

#include <cstdint>
#include <string_view>

namespace eng {

enum class Ease : uint8_t {
    Unset = 0,  // the tween library's default: OutQuad
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// The ease used when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultOvershoot = 1.70158f;

/// The eased fraction at played fraction `t` (clamped to [0, 1]).
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

/// "OutQuad" for Ease::OutQuad; "Unset" for the default.
const char* EaseName(Ease ease);
/// Reads an ease by its name (exact, as EaseName writes it) or its integer text;
/// false (and `out` untouched) for anything else.
bool ParseEase(std::string_view text, Ease& out);

}  // namespace eng
