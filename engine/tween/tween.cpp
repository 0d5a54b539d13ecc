/*
 * Implements the public face of tweens: handle methods that look up and edit a tween's record, and
 * factory functions that create one. The factories work on the system from TweenSystem::Get(),
 * whereas a handle finds its own system again by id, so it keeps addressing the system it came
 * from. Creation goes through Custom for getter and setter pairs or OnTransform for transform
 * properties; both fill in a record that TweenSystem::Create has set up. Advancing, completing and
 * killing are left to TweenSystem. No record pointer is kept between calls, since a tween may be
 * gone by the next one.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

namespace eng {

using tweendetail::Kind;
using tweendetail::Property;
using tweendetail::Record;

// ---- handle -------------------------------------------------------------------

namespace {

// Shared path of the chaining setters: f runs on the record if the tween still exists, and the
// handle comes back either way, so a chain on a stale handle runs through without effect.
template <class F>
TweenHandle Modify(const TweenHandle& h, TweenSystem* system, F&& f) {
    if (system) {
        if (Record* r = system->Find(h)) f(*r);
    }
    return h;
}

}  // namespace

TweenSystem* TweenHandle::Sys() const { return TweenSystem::FromId(systemId_); }

bool TweenHandle::IsActive() const {
    TweenSystem* s = Sys();
    return s && s->Find(*this);
}

bool TweenHandle::IsPlaying() const {
    TweenSystem* s = Sys();
    const Record* r = s ? s->Find(*this) : nullptr;
    return r && !r->paused;
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshoot, float period) const {
    return Modify(*this, Sys(), [&](Record& r) {
        r.ease = ease;
        r.overshoot = overshoot;
        r.period = period;
    });
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    return Modify(*this, Sys(), [&](Record& r) {
        // Ignored once started, as there is no delay left to change. Negative, infinite and NaN
        // delays become 0, and a second call replaces the first delay instead of adding to it.
        if (!r.started) r.delayLeft = (std::isfinite(seconds) && seconds > 0) ? seconds : 0;
    });
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    return Modify(*this, Sys(), [&](Record& r) {
        if (r.started) return;
        // Any negative count is stored as -1, the endless form, and 0 is raised to 1: SetLoops(-5)
        // loops forever, SetLoops(0) plays once.
        r.loops = count < 0 ? -1 : std::max(count, 1);
        r.loopType = type;
    });
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) const {
    return Modify(*this, Sys(), [&](Record& r) { r.unscaled = unscaled; });
}

// Changes whom the by-target calls find, not what is driven: a transform tween keeps its subject
// and goes on moving the same transform. Null clears the target.
TweenHandle TweenHandle::SetTarget(Object* target) const {
    return Modify(*this, Sys(), [&](Record& r) {
        Object* t = TweenSystem::TargetOf(target);
        r.hasTarget = t != nullptr;
        r.target = t ? t->Token() : nullptr;
    });
}

// Like the other callback setters below, this replaces an earlier callback of the same kind; an
// empty function removes it. On a stale handle the callback is dropped without being called.
TweenHandle TweenHandle::OnStart(std::function<void()> callback) const {
    return Modify(*this, Sys(), [&](Record& r) { r.onStart = std::move(callback); });
}
TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    return Modify(*this, Sys(), [&](Record& r) { r.onUpdate = std::move(callback); });
}
TweenHandle TweenHandle::OnStepComplete(std::function<void()> callback) const {
    return Modify(*this, Sys(), [&](Record& r) { r.onStepComplete = std::move(callback); });
}
TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    return Modify(*this, Sys(), [&](Record& r) { r.onComplete = std::move(callback); });
}
TweenHandle TweenHandle::OnKill(std::function<void()> callback) const {
    return Modify(*this, Sys(), [&](Record& r) { r.onKill = std::move(callback); });
}

// The record is handed over and not touched afterwards, because callbacks run inside the call and
// may end this or other tweens. Complete follows the same rule.
void TweenHandle::Kill(bool complete) const {
    TweenSystem* s = Sys();
    if (Record* r = s ? s->Find(*this) : nullptr) s->Kill(*r, complete);
}

void TweenHandle::Complete() const {
    TweenSystem* s = Sys();
    if (Record* r = s ? s->Find(*this) : nullptr) s->Complete(*r);
}

// Flips a flag and leaves position and remaining delay as they are, so Play resumes from the same
// point.
void TweenHandle::Pause() const {
    Modify(*this, Sys(), [](Record& r) { r.paused = true; });
}

void TweenHandle::Play() const {
    Modify(*this, Sys(), [](Record& r) { r.paused = false; });
}

float TweenHandle::Elapsed() const {
    TweenSystem* s = Sys();
    const Record* r = s ? s->Find(*this) : nullptr;
    // A tween still waiting out its delay reports 0, the same as a stale handle.
    if (!r || !r->started) return 0;
    // Three finished loops of 0.5 s and a position of 0.2 s give 1.7. The product is taken in
    // double so that a long-running endless tween loses less precision before the final cast.
    return static_cast<float>(r->completedLoops * static_cast<double>(r->duration) + r->position);
}

float TweenHandle::Duration() const {
    TweenSystem* s = Sys();
    const Record* r = s ? s->Find(*this) : nullptr;
    return r ? r->duration : 0;
}

// ---- creation -------------------------------------------------------------------

namespace {

TweenSystem& System() { return TweenSystem::Get(); }

// Creates a tween driven by accessor functions. The getter is stored here but not called, as the
// start value is read later. The end value goes into four floats whatever the kind, with unused
// places at 0.
template <class A>
TweenHandle Custom(Object* target, Kind kind, float duration, A access, std::array<float, 4> end) {
    TweenSystem& s = System();
    TweenHandle h = s.Create(target, Property::Custom, kind, duration);
    // Used without a check because the handle was made on the line before and no callback has run
    // in between.
    Record* r = s.Find(h);
    r->access = std::move(access);
    r->to = end;
    return h;
}

// Common path of the transform shortcuts. The transform is both target (through Create) and
// subject. Axis is -1 for a whole value or 0, 1, 2 for x, y, z; what names the shortcut in the log
// message.
TweenHandle OnTransform(Transform* t, Property property, Kind kind, int axis, float duration, std::array<float, 4> end,
                        const char* what) {
    if (!t) {
        Log::Error(std::string("tween ") + what + ": no transform");
        // An empty handle belongs to no system, so settings chained onto it do nothing and the
        // caller needs no null check.
        return {};
    }
    TweenSystem& s = System();
    TweenHandle h = s.Create(t, property, kind, duration);
    Record* r = s.Find(h);
    r->subject = t->Token();
    r->axis = static_cast<int8_t>(axis);
    r->to = end;
    return h;
}

std::array<float, 4> Arr(const Vec3& v) { return {v.x, v.y, v.z, 0}; }
// Stored with w last, in the order x, y, z, w; code that rebuilds the quaternion from the array
// must read it in that order.
std::array<float, 4> Arr(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
std::array<float, 4> Arr(float f) { return {f, 0, 0, 0}; }

}  // namespace

TweenHandle Tween::To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                      float duration) {
    return Custom(target, Kind::Float, duration, tweendetail::FloatAccessor{std::move(get), std::move(set)}, Arr(end));
}

TweenHandle Tween::To(Object* target, std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& end,
                      float duration) {
    return Custom(target, Kind::Vec2, duration, tweendetail::Accessor<Vec2>{std::move(get), std::move(set)},
                  {end.x, end.y, 0, 0});
}

TweenHandle Tween::To(Object* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& end,
                      float duration) {
    return Custom(target, Kind::Vec3, duration, tweendetail::Accessor<Vec3>{std::move(get), std::move(set)}, Arr(end));
}

TweenHandle Tween::To(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                      const Color& end, float duration) {
    return Custom(target, Kind::Color, duration, tweendetail::Accessor<Color>{std::move(get), std::move(set)},
                  {end.r, end.g, end.b, end.a});
}

// The end is normalized because a rotation is a unit quaternion; a caller may pass one that has
// drifted from unit length.
TweenHandle Tween::To(Object* target, std::function<Quat()> get, std::function<void(const Quat&)> set, const Quat& end,
                      float duration) {
    return Custom(target, Kind::Quat, duration, tweendetail::Accessor<Quat>{std::move(get), std::move(set)},
                  Arr(glm::normalize(end)));
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenHandle h =
        Custom(nullptr, Kind::Float, duration, tweendetail::FloatAccessor{nullptr, std::move(onValue)}, Arr(to));
    Record* r = System().Find(h);
    // There is no getter to read a start value from, so the start is given now and flagged as
    // already known.
    r->hasFrom = true;
    r->from = Arr(from);
    return h;
}

TweenHandle Tween::Move(Transform* t, const Vec3& world, float duration) {
    return OnTransform(t, Property::Position, Kind::Vec3, -1, duration, Arr(world), "Move");
}
// The single-axis shortcuts use Kind::Float and keep their number in the first place of the end
// array, whatever the axis: MoveZ(t, 5, 1) stores {5, 0, 0, 0} with axis 2.
TweenHandle Tween::MoveX(Transform* t, float x, float duration) {
    return OnTransform(t, Property::Position, Kind::Float, 0, duration, Arr(x), "MoveX");
}
TweenHandle Tween::MoveY(Transform* t, float y, float duration) {
    return OnTransform(t, Property::Position, Kind::Float, 1, duration, Arr(y), "MoveY");
}
TweenHandle Tween::MoveZ(Transform* t, float z, float duration) {
    return OnTransform(t, Property::Position, Kind::Float, 2, duration, Arr(z), "MoveZ");
}
TweenHandle Tween::LocalMove(Transform* t, const Vec3& local, float duration) {
    return OnTransform(t, Property::LocalPosition, Kind::Vec3, -1, duration, Arr(local), "LocalMove");
}
TweenHandle Tween::LocalMoveX(Transform* t, float x, float duration) {
    return OnTransform(t, Property::LocalPosition, Kind::Float, 0, duration, Arr(x), "LocalMoveX");
}
TweenHandle Tween::LocalMoveY(Transform* t, float y, float duration) {
    return OnTransform(t, Property::LocalPosition, Kind::Float, 1, duration, Arr(y), "LocalMoveY");
}
TweenHandle Tween::LocalMoveZ(Transform* t, float z, float duration) {
    return OnTransform(t, Property::LocalPosition, Kind::Float, 2, duration, Arr(z), "LocalMoveZ");
}
TweenHandle Tween::LocalScale(Transform* t, const Vec3& scale, float duration) {
    return OnTransform(t, Property::LocalScale, Kind::Vec3, -1, duration, Arr(scale), "LocalScale");
}
// Passes the same factor for x, y and z to the overload above, so existing differences between the
// axes are gone at the end.
TweenHandle Tween::LocalScale(Transform* t, float uniform, float duration) {
    return LocalScale(t, Vec3(uniform), duration);
}
TweenHandle Tween::LocalScaleX(Transform* t, float x, float duration) {
    return OnTransform(t, Property::LocalScale, Kind::Float, 0, duration, Arr(x), "LocalScaleX");
}
TweenHandle Tween::LocalScaleY(Transform* t, float y, float duration) {
    return OnTransform(t, Property::LocalScale, Kind::Float, 1, duration, Arr(y), "LocalScaleY");
}
TweenHandle Tween::LocalScaleZ(Transform* t, float z, float duration) {
    return OnTransform(t, Property::LocalScale, Kind::Float, 2, duration, Arr(z), "LocalScaleZ");
}
// The angles become one orientation at once, so whole turns are lost: (0, 360, 0) ends at the same
// orientation as (0, 0, 0). LocalRotateBy is the one that keeps the full angle.
TweenHandle Tween::Rotate(Transform* t, const Vec3& eulerDegrees, float duration) {
    return OnTransform(t, Property::Rotation, Kind::Quat, -1, duration, Arr(QuatFromEuler(eulerDegrees)), "Rotate");
}
TweenHandle Tween::LocalRotate(Transform* t, const Vec3& eulerDegrees, float duration) {
    return LocalRotate(t, QuatFromEuler(eulerDegrees), duration);
}
TweenHandle Tween::LocalRotate(Transform* t, const Quat& rotation, float duration) {
    return OnTransform(t, Property::LocalRotation, Kind::Quat, -1, duration, Arr(glm::normalize(rotation)),
                       "LocalRotate");
}
// The end array holds the angle in degrees in its first place, not a quaternion, although the kind
// is Quat; the axis is kept separately in the record. That is how amounts beyond half a turn
// survive.
TweenHandle Tween::LocalRotateBy(Transform* t, const Vec3& axis, float degrees, float duration) {
    TweenHandle h = OnTransform(t, Property::LocalRotateBy, Kind::Quat, -1, duration, Arr(degrees), "LocalRotateBy");
    // OnTransform returns an empty handle for a null transform, so the record is looked up only
    // for a live tween.
    if (Record* r = h ? System().Find(h) : nullptr) {
        float len = glm::length(axis);
        // Scales the axis to length 1, so (0, 0, 2) turns like (0, 0, 1). One too short to give a
        // direction would divide by almost zero, so the y axis is used instead.
        r->axisVector = len > 1e-6f ? axis / len : Vec3(0, 1, 0);
    }
    return h;
}

// ---- by target ------------------------------------------------------------------

int Tween::CompleteAll(Object* target) { return System().CompleteAll(target); }
int Tween::KillAll(Object* target, bool complete) { return System().KillAll(target, complete); }
// Reached by a call with no arguments. KillAll(nullptr) picks the overload above and is a
// by-target call, not a request to end everything.
int Tween::KillAll() { return System().KillEverything(); }
bool Tween::IsTweening(Object* target) { return System().IsTweening(target); }
int Tween::ActiveCount() { return System().ActiveCount(); }

}  // namespace eng
