#pragma once
// AnimatedBehaviour: what Animation and Animator share — one clip playing on the
// object's subtree, advanced by the AnimationSystem each frame after the tweens and
// before LateUpdate, on scaled time (or real time with `unscaledTime`).
//
// Playing a clip binds its curves to the nodes at their paths once, when it starts
// (a missing node or colour target is reported and that curve skipped), writes the
// pose at time 0 at once, then writes the pose of each frame's time and delivers
// the events passed. Disabling the component stops the clip where it is.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

class AnimationSystem;
class Transform;

class AnimatedBehaviour : public Behaviour {
public:
    ~AnimatedBehaviour() override;

    /// Playback rate of clips (1 = as authored; 0 or less holds the pose).
    float speed = 1;
    /// Advance on real time instead of scaled game time.
    bool unscaledTime = false;

    /// The clip playing or last played; null before any.
    const AnimationClip* CurrentClip() const { return clip_; }
    /// A clip is advancing (a Once clip stops at its end; the others never do).
    bool IsClipPlaying() const { return playing_; }
    /// Seconds played since the clip started (not wrapped).
    double PlayedTime() const { return played_; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Called by the AnimationSystem once per frame.
    void Tick(float scaledDelta, float unscaledDelta);

protected:
    AnimatedBehaviour() { wantsUpdates = false; }
    /// Starts `clip` from time 0 at `rate` × speed; false (nothing changes) while
    /// the component is not active and enabled.
    bool StartClip(const AnimationClip* clip, float rate);
    void StopClip() { playing_ = false; }
    /// "Animation on 'Ring'": the start of this component's log lines.
    std::string LogLabel() const;

private:
    friend class AnimationSystem;
    struct Binding {
        const AnimCurve* curve = nullptr;
        Ref<Transform> node;
        Ref<Component> colorTarget;
        int colorProperty = -1;
        size_t hint = 0;
    };
    /// False when a callback restarted the clip or destroyed this component.
    bool WritePose(float localTime, const Ref<Component>& self, uint32_t run);
    bool FireEvents(double from, double to, const Ref<Component>& self, uint32_t run);
    bool Dispatch(const AnimEvent& event, const Ref<Component>& self, uint32_t run);

    const AnimationClip* clip_ = nullptr;
    std::vector<Binding> bindings_;
    float rate_ = 1;
    double played_ = 0;
    double eventsUpTo_ = -1;  // events at or before this time were delivered
    bool playing_ = false;
    uint32_t run_ = 0;  // counts StartClip calls
    AnimationSystem* system_ = nullptr;
    int systemIndex_ = -1;
};

}  // namespace eng
