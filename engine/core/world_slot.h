#pragma once
// WorldSlot<T>: state that reads like a static but is kept per World. The slot
// itself is only a key (declare it `static inline`); its value lives in each
// World, is made on first use there and goes with that World. Code reads and
// writes the current World's value, so one run's state never leaks into another
// World living beside it (tests, the automatic player's games, a second run).
//
//   class PlayerBall : public eng::Behaviour {
//   public:
//       static inline eng::WorldRef<PlayerBall> inst;  // PlayerBall::inst.Get(), inst = this
//   };
//
// Outside any World a slot has one value of its own ("outside"). A slot made with
// NewWorlds::CopyOutside starts each new World with a copy of it: that is how
// process settings given before the World exists (the window size, the seed)
// reach it, and what a World changes stays in that World.
// Main thread only, like the World.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace eng {

enum class NewWorlds {
    StartFresh,   ///< each World starts with a value-initialised T (or the slot's start value)
    CopyOutside,  ///< each World starts with a copy of the value set outside any World
};

template <class T>
class WorldSlot {
public:
    WorldSlot() = default;
    explicit WorldSlot(NewWorlds start) : start_(start) {}
    /// Each World (and the outside) starts with `startValue`.
    template <class U>
    requires std::is_constructible_v<T, U&&>
    explicit WorldSlot(NewWorlds start, U&& startValue) : start_(start), outside_(std::forward<U>(startValue)) {
        if constexpr (std::is_copy_constructible_v<T>) startValue_ = std::make_unique<T>(outside_);
    }
    WorldSlot(const WorldSlot&) = delete;
    WorldSlot& operator=(const WorldSlot&) = delete;

    /// The current World's value (the outside value when no World exists).
    T& Get() const {
        World* world = World::Current();
        return world ? In(*world) : outside_;
    }
    /// `world`'s value, made on first use.
    T& In(World& world) const {
        if (index_ < 0) index_ = world_detail::NewValueSlot();
        if (world_detail::SlotValue* value = world.FindSlotValue(index_)) return static_cast<Value*>(value)->value;
        std::unique_ptr<Value> made;
        if constexpr (std::is_copy_constructible_v<T>) {
            if (start_ == NewWorlds::CopyOutside) made = std::make_unique<Value>(outside_);
            else if (startValue_) made = std::make_unique<Value>(*startValue_);
            else made = std::make_unique<Value>();
        } else {
            made = std::make_unique<Value>();
        }
        return static_cast<Value*>(world.AddSlotValue(index_, std::move(made)))->value;
    }
    /// The value used outside any World (and copied into new ones with CopyOutside).
    T& Outside() const { return outside_; }

private:
    struct Value final : world_detail::SlotValue {
        Value() : value{} {}
        explicit Value(const T& from) : value(from) {}
        T value;
    };
    NewWorlds start_ = NewWorlds::StartFresh;
    mutable int index_ = -1;  // numbered on first use, so no static's order matters
    mutable T outside_{};
    std::unique_ptr<T> startValue_;  // what StartFresh Worlds start with, when not T{}
};

/// A per-World handle with Ref's face: `inst.Get()`, `inst = this`, `if (inst)`,
/// `inst == this`. Outside any World it stays null and ignores what it is given.
template <class T>
class WorldRef {
public:
    T* Get() const {
        World* world = World::Current();
        return world ? slot_.In(*world).Get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    void Reset(T* object = nullptr) {
        if (World* world = World::Current()) slot_.In(*world).Reset(object);
    }
    WorldRef& operator=(T* object) {
        Reset(object);
        return *this;
    }
    WorldRef& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    WorldSlot<Ref<T>> slot_;
};

}  // namespace eng
