/*
 * Keeps callbacks to run later: after a delay, at the end of a frame, or every frame until they
 * return false. The public calls fill in a Routine and pass it to Add, which queues it in start
 * order. The two tick methods walk that list, run what is due and mark finished entries done;
 * cancelling only marks them too, and marked entries are erased after the walk. Routines added
 * during a walk wait in pending_ and join the list when it ends.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

RoutineHandle Scheduler::Add(Routine routine) {
    // A refused routine uses up no id, and the caller gets an empty handle, which Cancel answers
    // with false.
    if (routine.owned && (!routine.owner || !routine.owner->GetSceneObject()->ActiveInHierarchy())) return {};
    routine.id = nextId_++;
    RoutineHandle h{routine.id};
    (ticking_ ? pending_ : routines_).push_back(std::move(routine));
    return h;
}

namespace {
int64_t CurrentFrame() { return World::Current() ? World::Current()->GetClock().frameCount : 0; }
double CurrentReal() { return World::Current() ? World::Current()->GetClock().realtime : 0; }
}  // namespace

Scheduler::Routine Scheduler::NewRoutine(Kind kind, Component* owner) {
    Routine r{};
    r.kind = kind;
    // Recorded apart from the Ref, which reads null once the owner is destroyed; without it an
    // orphaned routine would look like one that never had an owner.
    r.owned = owner != nullptr;
    r.owner = owner;
    r.ownerObject = owner ? owner->GetSceneObject() : nullptr;
    r.createdFrame = CurrentFrame();
    return r;
}

// Even a delay of 0 waits for a tick in a later frame, unlike DelayUnscaled, which then runs the
// action at once.
RoutineHandle Scheduler::Delay(Component* owner, float seconds, std::function<void()> action) {
    Routine r = NewRoutine(Kind::Scaled, owner);
    r.delay = seconds;
    r.action = std::move(action);
    return Add(std::move(r));
}

RoutineHandle Scheduler::DelayUnscaled(Component* owner, float seconds, std::function<void()> action) {
    // The immediate path below never reaches Add, so the owner has to be checked here as well.
    if (owner && !owner->GetSceneObject()->ActiveInHierarchy()) return {};
    if (seconds <= 0) {
        // Runs inside the call, as a routine that finishes on its first step.
        if (action) action();
        return {};
    }
    Routine r = NewRoutine(Kind::Unscaled, owner);
    r.delay = seconds;
    r.realStart = CurrentReal();
    r.action = std::move(action);
    return Add(std::move(r));
}

RoutineHandle Scheduler::EndOfFrame(Component* owner, std::function<void()> action) {
    Routine r = NewRoutine(Kind::EndOfFrame, owner);
    r.action = std::move(action);
    return Add(std::move(r));
}

RoutineHandle Scheduler::EveryFrame(Component* owner, std::function<bool()> step) {
    Routine r = NewRoutine(Kind::EveryFrame, owner);
    r.step = std::move(step);
    return Add(std::move(r));
}

bool Scheduler::Cancel(RoutineHandle handle) {
    if (!handle) return false;
    for (auto* list : {&routines_, &pending_}) {
        for (auto& r : *list) {
            if (r.id == handle.id && !r.done) {
                r.done = true;
                return true;
            }
        }
    }
    return false;
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    for (auto* list : {&routines_, &pending_}) {
        for (auto& r : *list)
            if (r.id == handle.id) return !r.done && OwnerAlive(r);
    }
    return false;
}

// Compares the stored address only, so it still matches when the owner Ref already reads null.
void Scheduler::CancelOwnedBy(const SceneObject* object) {
    for (auto* list : {&routines_, &pending_}) {
        for (auto& r : *list)
            if (r.owned && r.ownerObject == object) r.done = true;
    }
}

void Scheduler::CancelOwnedBy(const Component* component) {
    for (auto* list : {&routines_, &pending_}) {
        for (auto& r : *list)
            if (r.owned && r.owner.Get() == component) r.done = true;
    }
}

// A tick that finds the owner inactive ends the routine for good; activating the owner later does
// not resume it.
bool Scheduler::OwnerAlive(const Routine& r) const {
    if (!r.owned) return true;
    return r.owner && r.owner->GetSceneObject()->ActiveInHierarchy();
}

void Scheduler::TickAfterUpdate(float scaledDelta, double realTime, int64_t frame) {
    ticking_ = true;
    for (size_t i = 0; i < routines_.size(); ++i) {
        Routine& r = routines_[i];
        if (r.done) continue;
        if (!OwnerAlive(r)) {
            r.done = true;
            continue;
        }
        // With a scaled delay of 0.5 started in frame 10 and steps of 0.2, elapsed reads 0.2, 0.4,
        // 0.6 and the action runs in frame 13.
        if (r.createdFrame >= frame) continue;  // never in the frame that started it
        switch (r.kind) {
            case Kind::Scaled:
                r.elapsed += scaledDelta;
                if (r.elapsed >= r.delay) {
                    r.done = true;
                    // Moved to a local because the action may call Clear, which destroys r;
                    // nothing touches r after the call.
                    auto action = std::move(r.action);
                    if (action) action();
                }
                break;
            case Kind::Unscaled:
                if (realTime >= r.realStart + r.delay) {
                    r.done = true;
                    auto action = std::move(r.action);
                    if (action) action();
                }
                break;
            case Kind::EveryFrame: {
                // Run from a local (a move never allocates, a copy may): the step may
                // clear the scheduler. Routines it adds wait in pending_, so the list
                // does not move under it.
                std::function<bool()> step = std::move(r.step);
                const bool more = step && step();
                // Clear may have emptied the list during the step, so the entry is looked up
                // again. A Cancel made inside the step stays in force, as done is never set back
                // to false.
                if (i < routines_.size()) {
                    Routine& again = routines_[i];
                    if (!more) again.done = true;
                    else if (!again.step) again.step = std::move(step);
                }
                break;
            }
            case Kind::EndOfFrame: break;
        }
    }
    ticking_ = false;
    std::erase_if(routines_, [](const Routine& r) { return r.done; });
    // Ids 1, 2, 3 with 2 done and 4 pending become 1, 3, 4, still in order.
    for (auto& p : pending_) routines_.push_back(std::move(p));
    pending_.clear();
    ENG_VALIDATE(InStartOrder() && "routines run in the order they were started");
}

void Scheduler::TickEndOfFrame() {
    ticking_ = true;
    for (size_t i = 0; i < routines_.size(); ++i) {
        Routine& r = routines_[i];
        // There is no createdFrame test here, so an action queued earlier in the same frame runs
        // in this step.
        if (r.done || r.kind != Kind::EndOfFrame) continue;
        if (!OwnerAlive(r)) {
            r.done = true;
            continue;
        }
        r.done = true;
        auto action = std::move(r.action);
        if (action) action();
    }
    ticking_ = false;
    std::erase_if(routines_, [](const Routine& r) { return r.done; });
    // End-of-frame actions started during this frame's end step wait for the next frame.
    for (auto& p : pending_) routines_.push_back(std::move(p));
    pending_.clear();
    ENG_VALIDATE(InStartOrder() && "routines run in the order they were started");
}

bool Scheduler::InStartOrder() const {
    return std::is_sorted(routines_.begin(), routines_.end(),
                          [](const Routine& a, const Routine& b) { return a.id < b.id; });
}

// Drops everything without running it. nextId_ keeps counting, so an old handle cannot match a
// newer routine.
void Scheduler::Clear() {
    routines_.clear();
    pending_.clear();
}

}  // namespace eng
