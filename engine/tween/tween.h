#pragma once
// Tweens: values driven from a start to an end over time with an ease.
//
//   Tween::LocalScaleY(nail, 0, 0.02f).OnComplete([go] { go->SetActive(false); });
//   Tween::Move(ball, end, 0.5f).SetEase(Ease::InQuad).OnUpdate(spin);
//   Tween::LocalScale(button, 1.1f, 1).SetLoops(-1, LoopType::Yoyo);
//   Tween::To(image, getAlpha, setAlpha, 1.0f, 0.35f).SetUnscaled();
//   Tween::To(cameraNode, [cam] { return cam->fieldOfView; },
//             [cam](float v) { cam->fieldOfView = v; }, 75.0f, 1);   // the target is the node
//   Tween::CompleteAll(mode);  Tween::KillAll(nail);
//
// Colours, alphas, fields of view and anything else that is not a transform go
// through To() with a getter/setter pair. Chains are made from OnComplete and
// delays; there are no sequence objects.
//
// Timing. The TweenSystem advances every tween once per frame after Update and the
// deferred actions, before LateUpdate, by the frame's scaled time (stopped at time
// scale 0) or, after SetUnscaled(), by real time. A tween made during a frame's
// Update advances in that frame; one made by a callback of the tween update itself
// advances from the next frame on.
// The start value is read when the tween starts, after its delay, so a delayed tween
// starts from wherever its property is by then. The end value is fixed at creation.
//
// Targets. Every tween has a target object (the transform for the transform
// shortcuts, the object given to To/SetTarget otherwise; a scene object counts as
// its transform). KillAll/CompleteAll/IsTweening act by target. A tween whose target
// is destroyed ends silently (no callbacks) the next time it would advance; getters
// and setters of To() must only touch the target and what lives and dies with it.
//
// Callbacks run on the main thread from inside the tween update (or from inside
// Complete/Kill) in this order: OnStart (once, after the delay), OnUpdate (every
// advance, after the value is written), OnStepComplete (a loop ended), OnComplete
// (the last loop ended, or Complete()), OnKill (the tween is gone, completed or not).
// A callback may start, kill or complete tweens, including its own.
//
// Handles. A TweenHandle names one tween; once that tween is gone (completed, killed
// or silently ended) the handle is stale forever, and every call on it is a no-op.
// A handle outlives its World safely (it is then stale too).

#include <cstdint>
#include <functional>

#include "engine/math/math.h"
#include "engine/tween/ease.h"

namespace eng {

class Object;
class Transform;
class TweenSystem;

enum class LoopType : uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs backwards, end to start (a pulse, a swing)
};

class TweenHandle {
public:
    TweenHandle() = default;

    /// The tween still exists: not yet completed, killed or ended with its target.
    bool IsActive() const;
    /// Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    // Settings: valid until the tween starts (SetDelay, SetLoops, SetUnscaled,
    // SetFrom) or at any time (the others). Each returns the handle for chaining.
    TweenHandle SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0) const;
    TweenHandle SetDelay(float seconds) const;
    /// `count` plays in all; -1 loops forever; 0 and 1 both mean a single play.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Advance on real time, independent of the time scale.
    TweenHandle SetUnscaled(bool unscaled = true) const;
    /// Kill/complete-by-target bookkeeping; a scene object counts as its transform.
    TweenHandle SetTarget(Object* target) const;
    TweenHandle OnStart(std::function<void()> callback) const;
    TweenHandle OnUpdate(std::function<void()> callback) const;
    TweenHandle OnStepComplete(std::function<void()> callback) const;
    TweenHandle OnComplete(std::function<void()> callback) const;
    TweenHandle OnKill(std::function<void()> callback) const;

    /// Ends the tween where it is (complete = false: OnKill only) or at its end
    /// (complete = true: as Complete()).
    void Kill(bool complete = false) const;
    /// Jumps to the end of the last loop (of the current loop for an endless tween),
    /// writes the end value and runs OnUpdate, OnStepComplete, OnComplete and OnKill.
    /// A tween still in its delay starts first (its OnStart runs).
    void Complete() const;
    void Pause() const;
    void Play() const;

    /// Seconds played, not counting the delay, over all loops so far.
    float Elapsed() const;
    /// Seconds of one loop.
    float Duration() const;

private:
    friend class TweenSystem;
    TweenHandle(uint32_t systemId, uint32_t index, uint32_t generation)
        : systemId_(systemId), index_(index), generation_(generation) {}
    /// The live system that made this handle; null once its World has ended.
    TweenSystem* Sys() const;
    uint32_t systemId_ = 0;  // 0: no system
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// Creation of tweens on the current world, and the by-target operations.
/// Durations are seconds (0 completes on the next advance); angles are degrees.
struct Tween {
    // Generic: drive a getter/setter pair. The getter gives the start value.
    static TweenHandle To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                          float duration);
    static TweenHandle To(Object* target, std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                          const Vec2& end, float duration);
    static TweenHandle To(Object* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                          const Vec3& end, float duration);
    static TweenHandle To(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                          const Color& end, float duration);
    /// Rotations go the shortest way.
    static TweenHandle To(Object* target, std::function<Quat()> get, std::function<void(const Quat&)> set,
                          const Quat& end, float duration);
    /// A number from `from` to `to`, handed to `onValue` on every advance. No target
    /// unless one is set with SetTarget.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);

    // Transform shortcuts; the target is the transform.
    static TweenHandle Move(Transform* t, const Vec3& world, float duration);
    static TweenHandle MoveX(Transform* t, float x, float duration);
    static TweenHandle MoveY(Transform* t, float y, float duration);
    static TweenHandle MoveZ(Transform* t, float z, float duration);
    static TweenHandle LocalMove(Transform* t, const Vec3& local, float duration);
    static TweenHandle LocalMoveX(Transform* t, float x, float duration);
    static TweenHandle LocalMoveY(Transform* t, float y, float duration);
    static TweenHandle LocalMoveZ(Transform* t, float z, float duration);
    static TweenHandle LocalScale(Transform* t, const Vec3& scale, float duration);
    static TweenHandle LocalScale(Transform* t, float uniform, float duration);
    static TweenHandle LocalScaleX(Transform* t, float x, float duration);
    static TweenHandle LocalScaleY(Transform* t, float y, float duration);
    static TweenHandle LocalScaleZ(Transform* t, float z, float duration);
    /// World / local rotation to Euler angles (degrees), the shortest way.
    static TweenHandle Rotate(Transform* t, const Vec3& eulerDegrees, float duration);
    static TweenHandle LocalRotate(Transform* t, const Vec3& eulerDegrees, float duration);
    static TweenHandle LocalRotate(Transform* t, const Quat& rotation, float duration);
    /// Turns by `degrees` about the transform's own local `axis` from wherever it is
    /// when the tween starts, any amount (360 is a full turn; a Restart loop keeps
    /// turning the same way).
    static TweenHandle LocalRotateBy(Transform* t, const Vec3& axis, float degrees, float duration);

    // By target. A scene object counts as its transform. Tweens act in the order
    // they were made; tweens made by the callbacks of these calls are left alone.
    /// Completes every tween of `target` (Complete() on each); returns how many.
    static int CompleteAll(Object* target);
    /// Kills every tween of `target`, completing them first if `complete`.
    static int KillAll(Object* target, bool complete = false);
    /// Kills every tween of the current world (OnKill runs for each).
    static int KillAll();
    static bool IsTweening(Object* target);
    /// Tweens alive in the current world.
    static int ActiveCount();
};

}  // namespace eng
