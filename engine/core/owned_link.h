#pragma once
// OwnedLink<T>: a value registered by an object and good only while that object
// lives. A registration whose owner was destroyed without taking it back reads as
// empty, so callers never reach a dead component through it. T is a pointer or a
// callable: anything that tests false when empty.

#include <utility>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace eng {

template <class T>
class OwnedLink {
public:
    /// Registers `value` for as long as `owner` lives; an empty value or no owner
    /// clears the link.
    void Set(Object* owner, T value) {
        owner_.Reset(value ? owner : nullptr);
        value_ = owner ? std::move(value) : T{};
    }
    /// The value, or null once it was cleared or its owner is gone.
    const T* Live() const { return value_ && owner_ ? &value_ : nullptr; }

private:
    Ref<Object> owner_;
    T value_{};
};

}  // namespace eng
