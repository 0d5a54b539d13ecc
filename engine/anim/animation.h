#pragma once
// Animation: plays keyframe clips on its object's subtree — a default clip (the
// ring's break, the camera rig's fly-away, an effect's own motion) and any others
// it lists, by name. Clips are referred to by resource path ("Anim/ring_break").
//
//   GetComponent<Animation>(ring)->Play();
//
// With `playAutomatically` the default clip starts whenever the component becomes
// enabled and active (an instantiated effect plays at once). Prefab fields:
//   { "type": "Animation", "clip": "Anim/ring_break", "clips": ["Anim/ring_idle"],
//     "playAutomatically": false, "speed": 1, "unscaledTime": false }

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated_behaviour.h"

namespace eng {

class Animation : public AnimatedBehaviour {
    ENG_TYPE(Animation)
public:
    Animation() = default;

    std::string clip;                // the default clip's resource path
    std::vector<std::string> clips;  // further clips' resource paths
    bool playAutomatically = true;

    /// Plays the default clip from its start. False, with a warning, when there is
    /// no default clip or it cannot be loaded; false (quietly) while the component
    /// is not active and enabled.
    bool Play();
    /// Plays a clip of `clip`/`clips` from its start; `name` is the clip's name, or
    /// its resource path or the last part of that path. False (warned) when no
    /// listed clip answers to it.
    bool Play(std::string_view name);
    /// Stops advancing; the pose stays as it is.
    void Stop();
    bool IsPlaying() const { return IsClipPlaying(); }
    /// The clip playing answers to `name` (as for Play).
    bool IsPlaying(std::string_view name) const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;

private:
    bool PlayPath(const std::string& path);
    std::string currentPath_;
};

}  // namespace eng
