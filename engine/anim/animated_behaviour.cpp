/*
 * Plays one clip on the object's subtree. StartClip resolves each curve to a node and writes the
 * opening pose; after that Tick adds to an unwrapped play time, has WritePose apply the curves at
 * the wrapped time, and passes the stretch of time just covered to FireEvents, which hands events
 * to Dispatch. Switching objects on or off and delivering events both run other code that may
 * restart, stop or destroy this component. The helpers therefore carry a Ref to it and the run
 * number, and return false once that run is over.
 */
#include "engine/anim/animated_behaviour.h"

#include <cmath>

#include "engine/anim/animation_event.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/color_property.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace eng {

AnimatedBehaviour::~AnimatedBehaviour() {
    if (system_) system_->Remove(this);
}

void AnimatedBehaviour::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("speed", speed);
    r.Field("unscaledTime", unscaledTime);
}

void AnimatedBehaviour::OnEnable() { AnimationSystem::Get().Add(this); }

// Clearing playing_ also ends a WritePose or FireEvents still on the call stack, since both check
// it after each callback.
void AnimatedBehaviour::OnDisable() {
    playing_ = false;
    if (system_) system_->Remove(this);
}

std::string AnimatedBehaviour::LogLabel() const {
    return std::string(TypeName()) + " on '" + (GetSceneObject() ? Name() : std::string()) + "'";
}

bool AnimatedBehaviour::StartClip(const AnimationClip* clip, float rate) {
    if (!clip || !IsActiveAndEnabled()) return false;
    // A new run number tells a WritePose or FireEvents further up the stack to leave before it
    // touches the bindings rebuilt below.
    ++run_;
    clip_ = clip;
    rate_ = rate;
    played_ = 0;
    // Below zero, so that an event at time 0 counts as not yet delivered.
    eventsUpTo_ = -1;
    playing_ = true;
    bindings_.clear();
    Transform* root = GetTransform();
    for (const AnimCurve& curve : clip->curves) {
        Transform* node = curve.path.empty() ? root : root->Find(curve.path);
        if (!node) {
            Log::Warning(LogLabel() + ": clip '" + clip->name + "' animates '" + curve.path + "', which is not there");
            continue;
        }
        Binding b;
        b.curve = &curve;
        b.node = node;
        if (curve.property == AnimProperty::Color) {
            // Also fills in b.colorProperty, which WritePose needs to look up the setter.
            Component* target = FindColorTarget(*node->GetSceneObject(), b.colorProperty);
            if (!target) {
                Log::Warning(LogLabel() + ": clip '" + clip->name + "' colours '" + curve.path +
                             "', which has no component with a colour property");
                continue;
            }
            b.colorTarget = target;
        }
        bindings_.push_back(std::move(b));
    }
    Ref<Component> self(this);
    WritePose(clip->LocalTime(0, nullptr), self, run_);
    return true;
}

bool AnimatedBehaviour::WritePose(float time, const Ref<Component>& self, uint32_t run) {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        Transform* t = b.node.Get();
        if (!t) continue;
        // The hint is kept per binding, so each curve remembers the segment it last used.
        Vec4 v = b.curve->Sample(time, b.hint);
        switch (b.curve->property) {
            case AnimProperty::LocalPosition: t->SetLocalPosition(Vec3(v)); break;
            case AnimProperty::LocalScale: t->SetLocalScale(Vec3(v)); break;
            // Curves hold rotations as x, y, z, w, while the constructor takes w first.
            case AnimProperty::LocalRotation: t->SetLocalRotation(Quat(v.w, v.x, v.y, v.z)); break;
            case AnimProperty::LocalEulerAngles: t->SetLocalRotation(QuatFromEuler(Vec3(v))); break;
            case AnimProperty::Color: {
                Component* c = b.colorTarget.Get();
                const ColorProperty* p = GetColorProperty(b.colorProperty);
                if (c && p && p->set) p->set(*c, Color(v.x, v.y, v.z, v.w));
                break;
            }
            case AnimProperty::Active: {
                SceneObject* o = t->GetSceneObject();
                bool on = v.x >= 0.5f;
                if (o->ActiveSelf() != on) {
                    // Enable and disable steps run inside: they may restart or end this clip.
                    o->SetActive(on);
                    // self comes first: once the component is gone, its members must not be read.
                    if (!self || run_ != run || !playing_) return false;
                }
                break;
            }
        }
    }
    return true;
}

bool AnimatedBehaviour::Dispatch(const AnimEvent& event, const Ref<Component>& self, uint32_t run) {
    SceneObject* o = GetSceneObject();
    // By index: a receiver may add components.
    for (size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (c->IsDestroying() || !c->IsEnabled()) continue;
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c)) {
            receiver->OnAnimationEvent(event);
            if (!self || run_ != run || !playing_) return false;
        }
    }
    return true;
}

// Delivers events in the half-open range (from, to], so one lying exactly on a frame boundary is
// not sent again by the next frame.
bool AnimatedBehaviour::FireEvents(double from, double to, const Ref<Component>& self, uint32_t run) {
    const auto& events = clip_->events;
    if (events.empty() || to <= from) return true;
    double L = clip_->length;
    auto passed = [from, to](double at) { return from < at && at <= to; };
    if (L <= 0 || clip_->wrap == AnimWrap::Once || clip_->wrap == AnimWrap::ClampForever) {
        for (size_t i = 0; i < events.size(); ++i) {
            if (passed(events[i].time) && !Dispatch(events[i], self, run)) return false;
        }
        return true;
    }
    // Repeating clips: each cycle of the unwrapped timeline holds every event once
    // (Loop) or twice, forwards and then mirrored (PingPong). A frame longer than a
    // few cycles delivers only the last few.
    double period = clip_->wrap == AnimWrap::Loop ? L : 2 * L;
    // With a Loop of length 2, going from 1.9 to 2.1 covers cycles 0 and 1: an event at 1.95 fires
    // from the first and one at 0.05, now at 2.05, from the second.
    double first = std::floor(std::max(from, 0.0) / period), last = std::floor(to / period);
    first = std::max(first, last - 3);
    for (double k = first; k <= last; ++k) {
        double base = k * period;
        for (size_t i = 0; i < events.size(); ++i) {
            if (passed(base + events[i].time) && !Dispatch(events[i], self, run)) return false;
        }
        if (clip_->wrap == AnimWrap::PingPong) {
            // Backwards, because the later events come first on the return trip. With length 2, an
            // event at 0.5 is mirrored to 3.5 in a period of 4.
            for (size_t i = events.size(); i-- > 0;) {
                if (events[i].time >= L) continue;  // the turn itself was delivered going out
                if (passed(base + 2 * L - events[i].time) && !Dispatch(events[i], self, run)) return false;
            }
        }
    }
    return true;
}

void AnimatedBehaviour::Tick(float scaledDelta, float unscaledDelta) {
    if (!playing_ || !clip_) return;
    double dt = static_cast<double>(unscaledTime ? unscaledDelta : scaledDelta) * speed * rate_;
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    played_ += dt;
    bool finished = false;
    float local = clip_->LocalTime(played_, &finished);
    Ref<Component> self(this);
    uint32_t run = run_;
    if (!WritePose(local, self, run)) return;
    // A finished clip delivers nothing placed after its length: with length 1 and 1.02 played, an
    // event at 1 fires and one at 1.01 does not.
    double upTo = finished ? std::min(played_, static_cast<double>(clip_->length)) : played_;
    double from = eventsUpTo_;
    // Stored before the events go out, because a receiver may call StartClip, whose reset value
    // must not be overwritten afterwards.
    eventsUpTo_ = upTo;
    if (!FireEvents(from, upTo, self, run)) return;
    // Cleared only now: Dispatch takes a false playing_ as the end of the run, so doing it earlier
    // would drop the events after the first.
    if (finished) playing_ = false;
}

}  // namespace eng
