#pragma once
// Keyframe animation clips, loaded from JSON resources (assets/Resources/Anim/*.json
// by convention, any path works) by Animation and Animator components.
//
// Clip document:
//   {
//     "assetType": "AnimationClip",          required: tells clips from prefabs
//     "name": "ring_break",                  optional; default: the file name
//     "length": 0.3,                         optional, seconds; default: the last key
//     "wrap": "Once",                        Once (default): play, hold the last pose, stop
//                                            Loop: start over; PingPong: back and forth;
//                                            ClampForever: hold the last pose, still playing
//     "curves": [
//       { "path": "Shell/Left",              node under the animated object, "a/b"
//                                            relative to it; "" or absent: the object itself
//         "property": "localPosition",       localPosition | localScale (vectors [x, y, z]),
//                                            localRotation ([x, y, z] Euler degrees or a
//                                            quaternion [x, y, z, w]; shortest-way blend),
//                                            localEulerAngles ([x, y, z] blended per angle,
//                                            so a key of 720 spins twice),
//                                            active (true/false or 1/0; always stepped),
//                                            color ([r, g, b], [r, g, b, a] or "#rrggbb[aa]")
//         "interpolation": "Linear",         Linear (default) or Step (hold each key)
//         "keys": [[0, [0, 0, 0]], [0.3, [0, 1, 0]]]   [time, value] pairs or
//                                            {"t": time, "v": value}; times ascending
//       } ],
//     "events": [ { "time": 0.1, "function": "NameToEvent", "value": "crack" } ]
//   }
// Names of properties, wraps and interpolations are read without regard to case.
// Before its first key a curve holds its first value, after its last the last.
// A curve that cannot be read (unknown property, no keys, keys out of order, a value
// of the wrong shape) is skipped with a warning; the rest of the clip still plays.
//
// Colour keys reach the first component on the node that a registered colour
// property accepts (color_property.h). Events go to the components of the animated
// object that implement AnimationEventReceiver (animation_event.h).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/json/json.h"
#include "engine/math/math.h"

namespace eng {

enum class AnimProperty : uint8_t { LocalPosition, LocalScale, LocalRotation, LocalEulerAngles, Active, Color };
enum class AnimInterpolation : uint8_t { Linear, Step };
enum class AnimWrap : uint8_t { Once, Loop, PingPong, ClampForever };

struct AnimCurve {
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    AnimInterpolation interpolation = AnimInterpolation::Linear;
    std::vector<float> times;  // ascending, seconds
    /// One per key: xyz of a vector, xyzw of a quaternion, rgba of a colour, x of
    /// an activation (0 or 1).
    std::vector<Vec4> values;

    /// The curve's value at `time` seconds. `hint` (any start value) is a key index
    /// kept between calls so that playing forward finds its keys in constant time.
    Vec4 Sample(float time, size_t& hint) const;
};

struct AnimEvent {
    float time = 0;
    std::string function;
    std::string value;
};

class AnimationClip : public Object {
    ENG_TYPE(AnimationClip)
public:
    std::string name;
    float length = 0;  // seconds
    AnimWrap wrap = AnimWrap::Once;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // ascending by time

    /// Reads a clip document (format above). Null, with the reason in `error`, when
    /// `doc` is not a clip; curves and events that cannot be read are skipped with
    /// a warning. `fallbackName` names a clip whose document has no "name".
    static std::unique_ptr<AnimationClip> FromJson(const Json& doc, std::string_view fallbackName,
                                                   std::string* error = nullptr);
    /// The clip at a resource path, loaded once and owned by the current world's
    /// resources; null when there is none (the caller reports it).
    static AnimationClip* Load(std::string_view path);

    /// Clip time after `played` seconds of playing; `finished` tells whether a Once
    /// clip has reached its end.
    float LocalTime(double played, bool* finished) const;
};

}  // namespace eng
