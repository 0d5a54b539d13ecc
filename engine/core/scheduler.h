#pragma once
// Deferred actions owned by a component.
//
//   Delay(owner, seconds, action)            scaled time: waits at least until a later
//                                            frame, and never advances at time scale 0
//   DelayUnscaled(owner, seconds, action)    real time: a delay <= 0 runs at once,
//                                            inside the call
//   EndOfFrame(owner, action)                after this frame's rendering
//   EveryFrame(owner, step)                  step() each frame after Update until false
// An owned routine ends without running when its owner is destroyed, when the
// owner's object is deactivated, or through Cancel(handle). Starting a routine on
// an owner whose object is inactive does nothing (and returns an empty handle).
// A null owner gives a routine that only Cancel ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

class Component;
class SceneObject;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Scheduler {
public:
    RoutineHandle Delay(Component* owner, float seconds, std::function<void()> action);
    RoutineHandle DelayUnscaled(Component* owner, float seconds, std::function<void()> action);
    RoutineHandle EndOfFrame(Component* owner, std::function<void()> action);
    RoutineHandle EveryFrame(Component* owner, std::function<bool()> step);

    /// Ends a routine without running it; false if it had already ended.
    bool Cancel(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    /// Ends every routine owned by components of `object` (deactivation, destruction).
    void CancelOwnedBy(const SceneObject* object);
    void CancelOwnedBy(const Component* component);

    /// Frame phases, called by the World.
    void TickAfterUpdate(float scaledDelta, double realTime, int64_t frame);
    void TickEndOfFrame();
    size_t Count() const { return routines_.size() + pending_.size(); }
    void Clear();

private:
    enum class Kind { Scaled, Unscaled, EndOfFrame, EveryFrame };
    struct Routine {
        uint64_t id;
        Kind kind;
        bool owned;
        Ref<Component> owner;
        const SceneObject* ownerObject;
        float delay;
        float elapsed = 0;
        double realStart = 0;
        int64_t createdFrame;
        std::function<void()> action;
        std::function<bool()> step;
        bool done = false;
    };
    /// A routine of `owner` (null: of no one) made in the current frame.
    static Routine NewRoutine(Kind kind, Component* owner);
    RoutineHandle Add(Routine routine);
    bool OwnerAlive(const Routine& r) const;
    /// Routines are kept in the order they were started (so actions due in the
    /// same frame run in that order); checked by validating builds after each tick.
    bool InStartOrder() const;

    std::vector<Routine> routines_;
    std::vector<Routine> pending_;  // added while ticking
    bool ticking_ = false;
    uint64_t nextId_ = 1;
};

}  // namespace eng
