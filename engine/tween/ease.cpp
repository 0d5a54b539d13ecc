/*
 * Turns a played fraction of a tween into an eased one and converts eases to and from text.
 * EvaluateEase clamps the fraction, then picks a formula by ease, either written in place or taken
 * from the helpers for power, bounce, elastic and flash curves. Its two extra parameters are
 * passed to those formulas with a meaning that depends on the family. EaseName and ParseEase
 * search one shared name table. No mutable state is kept, so calls do not depend on each other.
 */
#include "engine/tween/ease.h"

#include <charconv>
#include <cmath>

namespace eng {
namespace {

constexpr float kPiF = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPiF;

// Repeated multiplication for the small whole exponents used here; n = 0 gives 1.
float Pow(float x, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

// Power eases of degree n: InQuad is n = 2, InQuint n = 5.
float InPow(float t, int n) { return Pow(t, n); }
// InPow turned about the middle point, so the fast part comes first: for n = 2, t = 0.25 gives 1 -
// 0.75 * 0.75 = 0.4375.
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
// The factor 2^(n-1) makes the halves meet: for n = 3 the first approaches 4 * 0.125 = 0.5 at t =
// 0.5, where the second starts at 1 - 1 * 0.5 = 0.5.
float InOutPow(float t, int n) { return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) * 0.5f; }

// Four parabolas of the same steepness, each shifted to its own low point. Since n = d * d, they
// join at height 1: the first reaches 1 at t = 1/d, and the second begins there with 0.25 + 0.75.
// Changing one offset alone opens a jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Amplitude a and period p of the elastic eases, with the phase shift s that makes
// the curve start (or end) at rest.
struct Elastic {
    float a, p, s;
};
Elastic ElasticParams(float amplitude, float period, float defaultPeriod) {
    Elastic e{amplitude, period > 0 ? period : defaultPeriod, 0};
    // Raising the amplitude to 1 keeps 1 / a within the range of asin; a quarter period is what
    // the formula below gives for a = 1.
    if (e.a < 1) {
        e.a = 1;
        e.s = e.p / 4;
    } else {
        // Chosen so that a * sin(s * 2pi / p) = 1, which cancels the 1 in the elastic formulas at
        // their resting end.
        e.s = e.p / kTwoPi * std::asin(1 / e.a);
    }
    return e;
}

float FlashShape(Ease ease, float x) {
    switch (ease) {
        case Ease::InFlash: return x * x;
        case Ease::OutFlash: return x * (2 - x);
        case Ease::InOutFlash: return InOutPow(x, 2);
        default: return x;
    }
}

// The flash family: the way from start to end is run `count` times, alternately
// forwards and backwards, each run shaped by the ease's own curve.
float FlashEase(Ease ease, float t, float count, float decay) {
    if (t <= 0) return 0;
    // Written as a negation so that a NaN count also falls back to a single run, as zero and
    // negative counts do.
    if (!(count > 0)) count = 1;
    float segment = 1 / count;
    // With count = 2, t = 0.5 gives run 1 at its very end (the peak), and t = 0.75 gives run 2,
    // half way back.
    int k = static_cast<int>(std::ceil(t * count));  // 1-based run index
    if (k < 1) k = 1;
    float u = (t - static_cast<float>(k - 1) * segment) / segment;
    // Rounding in the division can push u slightly outside the run, so it is clamped before
    // shaping.
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    bool backwards = k % 2 == 0;
    float v = FlashShape(ease, backwards ? 1 - u : u);
    if (decay != 0) {
        // One weight per there-and-back, so the curve stays continuous at its peaks.
        float pairs = count * 0.5f;
        // Runs 1 and 2 give j = 1, runs 3 and 4 give j = 2. The weight thus changes where the
        // curve is at 0, and no jump shows.
        float j = static_cast<float>((k + 1) / 2);
        // For count = 4 (two pairs), decay 1 gives weights 1 and 0.5, and decay -1 gives 0.5 and
        // 1. A count that is not even can push the growing form above 1, hence the clamp.
        float w = decay > 0 ? 1 - decay * (j - 1) / pairs : 1 + decay * (pairs - j) / pairs;
        w = w < 0 ? 0 : (w > 1 ? 1 : w);
        v *= w;
    }
    return v > 1 ? 1 : v;
}

struct NamedEase {
    const char* name;
    Ease ease;
};
// Searched from the front by both name and value, so the order is free, but an ease left out could
// be neither named nor parsed by name.
constexpr NamedEase kNames[] = {
    {"Unset", Ease::Unset},           {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
    {"Flash", Ease::Flash},           {"InFlash", Ease::InFlash},
    {"OutFlash", Ease::OutFlash},     {"InOutFlash", Ease::InOutFlash},
};

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    // The clamp also keeps the square roots of the Circ eases from getting a negative argument.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPiF * 0.5f);
        case Ease::OutSine: return std::sin(t * kPiF * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPiF * t) - 1) * 0.5f;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::Unset:
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The power is still 2^-10 (about 0.001) at t = 0, so the end is set by hand; the other
        // Expo and Elastic cases pin their ends for the same reason.
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) * 0.5f : (2 - std::pow(2.0f, -20 * t + 10)) * 0.5f;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) * 0.5f
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) * 0.5f;
        case Ease::InElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            Elastic e = ElasticParams(overshoot, period, 0.3f);
            float x = t - 1;
            // As t nears 1 the power nears 1 and the phase shift brings the product to 1, so the
            // curve runs into the pinned end without a step.
            return -(e.a * std::pow(2.0f, 10 * x) * std::sin((x - e.s) * kTwoPi / e.p));
        }
        case Ease::OutElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            Elastic e = ElasticParams(overshoot, period, 0.3f);
            return e.a * std::pow(2.0f, -10 * t) * std::sin((t - e.s) * kTwoPi / e.p) + 1;
        }
        case Ease::InOutElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            Elastic e = ElasticParams(overshoot, period, 0.45f);
            // Maps the duration to -1..1 so that the two halves meet at x = 0, where wave is -1
            // and both formulas give 0.5.
            float x = 2 * t - 1;
            float wave = e.a * std::sin((x - e.s) * kTwoPi / e.p);
            return x < 0 ? -0.5f * std::pow(2.0f, 10 * x) * wave : 0.5f * std::pow(2.0f, -10 * x) * wave + 1;
        }
        case Ease::InBack: {
            float s = overshoot;
            // Negative while t is below s / (s + 1), about 0.63 for the default overshoot: this is
            // the pull back before the move.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            float s = overshoot, x = t - 1;
            return x * x * ((s + 1) * x + s) + 1;
        }
        case Ease::InOutBack: {
            float s = overshoot * 1.525f, x = 2 * t;
            if (x < 1) return 0.5f * x * x * ((s + 1) * x - s);
            x -= 2;
            return 0.5f * (x * x * ((s + 1) * x + s) + 2);
        }
        // The In and InOut forms mirror OutBounce, so a change to its constants carries over to
        // them.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : (1 + OutBounce(2 * t - 1)) * 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return FlashEase(ease, t, overshoot, period);
    }
    // Reached by a value cast to Ease that matches no enumerator; it is treated as linear.
    return t;
}

const char* EaseName(Ease ease) {
    for (const auto& n : kNames)
        if (n.ease == ease) return n.name;
    return "Unset";
}

// Names are tried before numbers, and out is written just before a successful return.
bool ParseEase(std::string_view text, Ease& out) {
    for (const auto& n : kNames) {
        if (text == n.name) {
            out = n.ease;
            return true;
        }
    }
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "7x" stops early and is refused, and an empty text fails
    // in from_chars.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // The bound is the last enumerator, so an ease added after InOutFlash must replace it here.
    if (value < 0 || value > static_cast<int>(Ease::InOutFlash)) return false;
    out = static_cast<Ease>(value);
    return true;
}

}  // namespace eng
