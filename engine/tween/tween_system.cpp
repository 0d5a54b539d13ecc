/*
 * Plays timed value changes for one World, keeping each tween as a slot in chunked storage whose
 * address stays fixed. Create fills a slot and returns a handle; Advance then walks the live list,
 * spends any delay, reads the start value, and lets Step or Finish ease, write and call back. A
 * tween that ends is marked dead at once, which makes its handles stale, but its slot is recycled
 * later, when no callback or advance is in progress. The generation number, the callback depth and
 * the advancing flag together let callbacks create, complete or kill tweens, their own included.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace eng {

using tweendetail::Kind;
using tweendetail::Property;
using tweendetail::Record;
using tweendetail::State;

namespace {

// Loop ends within this many seconds count as reached, so six frames of 1/60 s
// finish a 0.1 s tween despite rounding.
constexpr double kEndTolerance = 1e-6;

// The array holds x, y, z, w, while the Quat constructor takes w first.
Quat ToQuat(const std::array<float, 4>& v) { return Quat(v[3], v[0], v[1], v[2]); }
void FromQuat(std::array<float, 4>& v, const Quat& q) { v = {q.x, q.y, q.z, q.w}; }
void FromVec3(std::array<float, 4>& v, const Vec3& p) { v = {p.x, p.y, p.z, 0}; }

// The ends are returned untouched, so a finished tween lands on its exact target instead of a
// rounded one.
Quat Slerp(const Quat& a, const Quat& b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return glm::normalize(glm::slerp(a, b, t));
}

// The objects a tween writes to or is kept for still exist.
bool Alive(const Record& r) {
    // hasTarget tells a tween that never had a target, which may go on, from one whose target has
    // been lost.
    if (r.hasTarget && (!r.target || !r.target->object)) return false;
    return r.property == Property::Custom || (r.subject && r.subject->object);
}

// The cast is unchecked, so a record's subject must be the token of a Transform.
Transform* SubjectTransform(const Record& r) {
    return r.subject ? static_cast<Transform*>(r.subject->object) : nullptr;
}

// Main thread only, like everything of the tweens.
std::vector<TweenSystem*>& LiveSystems() {
    static std::vector<TweenSystem*> systems;
    return systems;
}
// Starts at 1 because FromId treats 0 as no system.
uint32_t gNextSystemId = 1;
}  // namespace

TweenSystem::TweenSystem() : world_(World::Current()), id_(gNextSystemId++) { LiveSystems().push_back(this); }

TweenSystem::~TweenSystem() {
    auto& live = LiveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Goes through the live systems instead of dereferencing anything stored in a handle, so an id
// that outlived its system simply finds nothing.
TweenSystem* TweenSystem::FromId(uint32_t id) {
    if (id == 0) return nullptr;
    for (TweenSystem* s : LiveSystems()) {
        if (s->id_ == id) return s;
    }
    return nullptr;
}

TweenSystem& TweenSystem::Get() {
    World* world = World::Current();
    ENG_ASSERT(world && "tweens need a World");
    return *world->GetOrCreateSystem<TweenSystem>();
}

// Creation and lookup both go through this mapping, so a tween made on a scene object is also
// found through its transform, and the other way round. Null stays null.
Object* TweenSystem::TargetOf(Object* object) {
    if (auto* so = dynamic_cast<SceneObject*>(object)) return so->GetTransform();
    return object;
}

// ---- records ------------------------------------------------------------------

TweenHandle TweenSystem::Create(Object* target, Property property, Kind kind, float duration) {
    if (free_.empty()) {
        // Indices run on across chunks: the second chunk starts at 64. Chunks are held by pointer,
        // so growing the outer vector leaves existing Record references valid.
        uint32_t base = static_cast<uint32_t>(chunks_.size()) * kChunk;
        chunks_.push_back(std::make_unique<Chunk>());
        // Room for every slot, so releasing tweens during an advance never allocates.
        free_.reserve(chunks_.size() * kChunk);
        live_.reserve(chunks_.size() * kChunk);
        // Lowest indices last, so they are handed out first.
        for (uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
    }
    uint32_t index = free_.back();
    free_.pop_back();
    Record& r = At(index);
    r.state = State::Active;
    r.property = property;
    r.kind = kind;
    // A negative, infinite or NaN duration becomes 0, which Step treats as finished on the first
    // advance that reaches it.
    r.duration = (std::isfinite(duration) && duration > 0) ? duration : 0;
    r.serial = nextSerial_++;
    if (Object* t = TargetOf(target)) {
        r.hasTarget = true;
        r.target = t->Token();
    }
    live_.push_back(index);
    ++activeCount_;
    return TweenHandle(id_, index, r.generation);
}

// A handle must match in system, slot range and generation, and the record must still be active.
// The generation test rejects a handle to an earlier tween after its slot has been reused.
Record* TweenSystem::Find(const TweenHandle& handle) {
    if (handle.systemId_ != id_ || handle.index_ >= chunks_.size() * kChunk) return nullptr;
    Record& r = At(handle.index_);
    if (r.generation != handle.generation_ || r.state != State::Active) return nullptr;
    return &r;
}

// Call this once per active record, since it lowers activeCount_. Raising the generation makes
// handles stale immediately, while callbacks and values stay in place until ReleaseDead.
void TweenSystem::MarkDead(Record& r) {
    r.state = State::Dead;
    ++r.generation;
    --activeCount_;
    hasDead_ = true;
}

void TweenSystem::KillAndNotify(Record& r) {
    MarkDead(r);
    if (r.onKill) {
        // Counted as a callback in progress, so a tween it kills is not released under it.
        ++depth_;
        r.onKill();
        --depth_;
    }
}

// Compacts live_ in place and keeps creation order: with slots 4, 7, 9 and 7 dead, the list
// becomes 4, 9 and 7 joins the free list. Must not run while someone is walking live_ by position.
void TweenSystem::ReleaseDead() {
    size_t w = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        uint32_t index = live_[i];
        Record& r = At(index);
        if (r.state == State::Dead) {
            // The generation survives the reset; starting again at 1 would let old handles match a
            // new tween.
            uint32_t generation = r.generation;
            r = Record{};
            r.generation = generation;
            free_.push_back(index);
        } else {
            live_[w++] = index;
        }
    }
    live_.resize(w);
    hasDead_ = false;
}

// A kill made inside a callback leaves hasDead_ set, and the outermost Kill, Complete or Advance
// does the release when it gets here.
void TweenSystem::MaybeRelease() {
    // Never while a callback of this system runs: it may be the one being released.
    if (hasDead_ && depth_ == 0 && !advancing_) ReleaseDead();
}

// The caller passes the generation it saw earlier, because the callback may kill this tween. An
// empty callback just reports whether the record is still that active tween.
bool TweenSystem::Invoke(Record& r, uint32_t generation, std::function<void()>& callback) {
    if (callback) {
        // Run from a local (moving a std::function never allocates), so the callback
        // may replace itself through the tween's handle while it runs.
        std::function<void()> running = std::move(callback);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
        // test after the call to mean that no replacement was set.
        callback = nullptr;
        ++depth_;
        running();
        --depth_;
        // Put back only if the callback installed no successor and the tween did not die
        // meanwhile.
        if (!callback && r.generation == generation) callback = std::move(running);
    }
    return r.generation == generation && r.state == State::Active;
}

// The target must already have gone through TargetOf. Paused and delayed tweens match too, since
// they are active.
bool TweenSystem::Matches(const Record& r, const Object* target) const {
    return r.state == State::Active && r.hasTarget && r.target && r.target->object == target;
}

// ---- values -------------------------------------------------------------------

void TweenSystem::ReadStart(Record& r) {
    if (r.property == Property::Custom) {
        // An explicit start value is kept and the getter is not called.
        if (r.hasFrom) return;
        std::visit(
            [&r](auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, std::monostate>) {
                } else {
                    // Without a getter there is nothing to start from, so the tween holds its end
                    // value throughout.
                    if (!a.get) {
                        r.from = r.to;
                        return;
                    }
                    auto v = a.get();
                    if constexpr (std::is_same_v<A, tweendetail::FloatAccessor>) r.from[0] = v;
                    else if constexpr (std::is_same_v<A, tweendetail::Accessor<Vec2>>) r.from = {v.x, v.y, 0, 0};
                    else if constexpr (std::is_same_v<A, tweendetail::Accessor<Vec3>>) FromVec3(r.from, v);
                    else if constexpr (std::is_same_v<A, tweendetail::Accessor<Color>>) r.from = {v.r, v.g, v.b, v.a};
                    else FromQuat(r.from, v);
                }
            },
            r.access);
    } else {
        Transform* t = SubjectTransform(r);
        if (!t) return;
        Vec3 v{0};
        switch (r.property) {
            case Property::Position: v = t->Position(); break;
            case Property::LocalPosition: v = t->LocalPosition(); break;
            case Property::LocalScale: v = t->LocalScale(); break;
            case Property::Rotation: FromQuat(r.from, t->Rotation()); break;
            case Property::LocalRotation:
            // For LocalRotateBy, from is the base rotation and to[0] an angle, so to is not a
            // quaternion here.
            case Property::LocalRotateBy: FromQuat(r.from, t->LocalRotation()); break;
            case Property::Custom: break;
        }
        // A single-axis tween keeps its number in slot 0: a local position of (1, 2, 3) with axis
        // 1 gives from[0] = 2. Rotations have already been stored and pass both tests by.
        if (r.kind == Kind::Vec3) FromVec3(r.from, v);
        else if (r.kind == Kind::Float && r.axis >= 0) r.from[0] = v[r.axis];
    }
    if (r.kind == Kind::Quat && r.property != Property::LocalRotateBy) {
        // The shortest way: q and -q are the same rotation.
        Quat a = ToQuat(r.from), b = ToQuat(r.to);
        // For a turn of 270 degrees from identity, w is about -0.71 and so is the dot product;
        // negating the end makes it the equivalent turn of 90 degrees the other way.
        if (glm::dot(a, b) < 0) FromQuat(r.to, -b);
    }
}

void TweenSystem::Apply(Record& r, float e) {
    // Exact ends avoid rounding. An ease may leave the 0 to 1 range, and the blend then
    // extrapolates: from 2 to 10, 0.25 gives 4 and 1.1 gives 10.8.
    auto blend = [&r, e](int i) {
        if (e == 1) return r.to[i];
        if (e == 0) return r.from[i];
        return r.from[i] + (r.to[i] - r.from[i]) * e;
    };
    if (r.property == Property::Custom) {
        std::visit(
            [&](auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, std::monostate>) {
                } else {
                    if (!a.set) return;
                    if constexpr (std::is_same_v<A, tweendetail::FloatAccessor>) a.set(blend(0));
                    else if constexpr (std::is_same_v<A, tweendetail::Accessor<Vec2>>) a.set(Vec2(blend(0), blend(1)));
                    else if constexpr (std::is_same_v<A, tweendetail::Accessor<Vec3>>)
                        a.set(Vec3(blend(0), blend(1), blend(2)));
                    else if constexpr (std::is_same_v<A, tweendetail::Accessor<Color>>)
                        a.set(Color(blend(0), blend(1), blend(2), blend(3)));
                    else a.set(Slerp(ToQuat(r.from), ToQuat(r.to), e));
                }
            },
            r.access);
        return;
    }
    Transform* t = SubjectTransform(r);
    if (!t) return;
    // With one axis tweened, the other components are read afresh at each write, so tweens on
    // different axes of the same vector do not undo each other.
    auto vector = [&](const Vec3& current) {
        if (r.axis < 0) return Vec3(blend(0), blend(1), blend(2));
        Vec3 v = current;
        v[r.axis] = blend(0);
        return v;
    };
    switch (r.property) {
        case Property::Position: t->SetPosition(vector(r.axis < 0 ? Vec3(0) : t->Position())); break;
        case Property::LocalPosition: t->SetLocalPosition(vector(t->LocalPosition())); break;
        case Property::LocalScale: t->SetLocalScale(vector(t->LocalScale())); break;
        case Property::Rotation: t->SetRotation(Slerp(ToQuat(r.from), ToQuat(r.to), e)); break;
        case Property::LocalRotation: t->SetLocalRotation(Slerp(ToQuat(r.from), ToQuat(r.to), e)); break;
        case Property::LocalRotateBy:
            // Computed from the start rotation each time, so errors do not build up and an angle
            // beyond a full turn really makes those turns. Multiplying on the right turns about
            // the object's own axis.
            t->SetLocalRotation(glm::normalize(ToQuat(r.from) * QuatAngleAxis(r.to[0] * e, r.axisVector)));
            break;
        case Property::Custom: break;
    }
}

// ---- playing ------------------------------------------------------------------

bool TweenSystem::Startup(Record& r, uint32_t generation) {
    // Set before OnStart runs, so completing the tween from that callback does not enter Startup a
    // second time.
    r.started = true;
    ReadStart(r);
    return Invoke(r, generation, r.onStart);
}

// Expects position to include this frame's time already. Wraps it into the current loop, or hands
// over to Finish once the last loop is done.
void TweenSystem::Step(Record& r, uint32_t generation) {
    if (r.duration <= 0) {
        Finish(r);
        return;
    }
    int crossed = 0;
    if (r.position >= r.duration - kEndTolerance) {
        double cycles = std::floor((r.position + kEndTolerance) / r.duration);
        // Compares against the loops left after the current one. With 3 loops and none completed,
        // 2 whole cycles carry on into the last loop, while 3 finish the tween.
        if (r.loops >= 0 && cycles > r.loops - 1 - r.completedLoops) {
            Finish(r);
            return;
        }
        crossed = static_cast<int>(cycles);
        r.completedLoops += crossed;
        // An endless tween only needs the parity; an even step keeps it.
        if (r.completedLoops > (1 << 30)) r.completedLoops -= 1 << 30;
        // A position 1.2 s into 0.5 s loops wraps to 0.2 s after 2 cycles. The clamp covers a loop
        // counted as reached slightly early, where the difference is just below zero.
        r.position = std::max(0.0, r.position - cycles * r.duration);
    }
    float u = static_cast<float>(r.position / r.duration);
    // Odd loops of a yoyo run backwards, so a quarter of the way in reads as 0.75.
    if (r.loopType == LoopType::Yoyo && (r.completedLoops & 1)) u = 1 - u;
    Apply(r, EvaluateEase(r.ease, u, r.overshoot, r.period));
    if (!Invoke(r, generation, r.onUpdate)) return;
    // A long frame that crosses several loops still gives one OnStepComplete.
    if (crossed > 0) Invoke(r, generation, r.onStepComplete);
}

// Jumps to the end from any point, also while paused or delayed. The generation is checked after
// each callback, so a kill in one of them stops the rest.
void TweenSystem::Finish(Record& r) {
    if (r.state != State::Active) return;
    if (!Alive(r)) {
        MarkDead(r);  // its setter may point at what is gone
        return;
    }
    uint32_t generation = r.generation;
    // A tween that has not begun must still read its start value, because a yoyo can end there.
    if (!r.started && !Startup(r, generation)) return;
    // Sets the index of the last loop, whose parity decides the final value: a yoyo of 2 loops
    // gets 1 and ends at its start. An endless tween keeps its count and ends the loop it is in.
    if (r.loops >= 0) r.completedLoops = std::max(r.loops, 1) - 1;
    r.position = r.duration;
    bool backwards = r.loopType == LoopType::Yoyo && (r.completedLoops & 1);
    Apply(r, EvaluateEase(r.ease, backwards ? 0.0f : 1.0f, r.overshoot, r.period));
    if (!Invoke(r, generation, r.onUpdate)) return;
    if (!Invoke(r, generation, r.onStepComplete)) return;
    // Dead before OnComplete runs, so nothing it calls can complete this tween again.
    MarkDead(r);
    ++depth_;
    if (r.onComplete) r.onComplete();
    if (r.onKill) r.onKill();
    --depth_;
}

void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
    // Holds back ReleaseDead, so live_ can grow during the pass but positions in it do not shift.
    advancing_ = true;
    // Tweens made by callbacks during this pass start on the next one.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = At(live_[i]);
        if (r.state != State::Active || r.paused) continue;
        if (!Alive(r)) {
            MarkDead(r);  // the target is gone: end without callbacks
            continue;
        }
        double dt = r.unscaled ? unscaledDelta : scaledDelta;
        // Written this way round so that NaN is skipped along with zero and negative time.
        if (!(dt > 0)) continue;
        uint32_t generation = r.generation;
        if (r.delayLeft > 0) {
            r.delayLeft -= static_cast<float>(dt);
            if (r.delayLeft > 0) continue;
            // Time beyond the delay goes to the tween: 0.05 s of delay and a 0.08 s frame leave
            // 0.03 s to play.
            dt = -static_cast<double>(r.delayLeft);
            r.delayLeft = 0;
        }
        // Runs after the delay, so the start value is the one current when motion begins, not at
        // creation.
        if (!r.started && !Startup(r, generation)) continue;
        r.position += dt;
        Step(r, generation);
    }
    advancing_ = false;
    MaybeRelease();
}

void TweenSystem::AfterUpdate() {
    World* world = world_ ? world_ : World::Current();
    const Clock& k = world->GetClock();
    Advance(k.deltaTime, k.unscaledDeltaTime);
}

// ---- kill and complete ----------------------------------------------------------

void TweenSystem::Complete(Record& r) {
    Finish(r);
    MaybeRelease();
}

void TweenSystem::Kill(Record& r, bool complete) {
    if (r.state != State::Active) return;
    if (complete || !Alive(r)) {  // Finish ends a tween of a lost target silently
        Finish(r);
    } else {
        KillAndNotify(r);
    }
    MaybeRelease();
}

int TweenSystem::CompleteAll(const Object* target) { return KillAll(target, true); }

int TweenSystem::KillAll(const Object* target, bool complete) {
    const Object* key = TargetOf(const_cast<Object*>(target));
    // A null target matches nothing, so tweens without a target cannot be reached this way.
    if (!key) return 0;
    // Tweens made by the completion steps below are newer than this and stay.
    uint64_t newest = nextSerial_ - 1;
    int count = 0;
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = At(live_[i]);
        if (r.serial > newest || !Matches(r, key)) continue;
        ++count;
        if (complete) {
            Finish(r);
        } else {
            KillAndNotify(r);
        }
    }
    MaybeRelease();
    return count;
}

// Also ends tweens without a target. Final values are not applied, and tweens made by OnKill
// callbacks stay.
int TweenSystem::KillEverything() {
    uint64_t newest = nextSerial_ - 1;
    int count = 0;
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = At(live_[i]);
        if (r.state != State::Active || r.serial > newest) continue;
        ++count;
        KillAndNotify(r);
    }
    MaybeRelease();
    return count;
}

bool TweenSystem::IsTweening(const Object* target) const {
    const Object* key = TargetOf(const_cast<Object*>(target));
    if (!key) return false;
    for (uint32_t index : live_) {
        const Record& r = At(index);
        if (Matches(r, key)) return true;
    }
    return false;
}

}  // namespace eng
