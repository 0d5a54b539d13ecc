#pragma once
// Ref<T>: a non-owning handle to an Object that becomes null once the object is
// destroyed. `if (ref)` asks whether the object still exists. Never keep a raw
// pointer to a scene object or component across frames; keep a Ref.

#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : token_(other.Token()) {}

    T* Get() const {
        if (!token_ || !token_->object) return nullptr;
        return static_cast<T*>(token_->object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    void Reset(T* object = nullptr) {
        if (object) token_ = static_cast<const Object*>(object)->Token();
        else token_.reset();
    }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

    /// Same target (both null counts as the same).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::shared_ptr<LifeToken> token_;
};

/// Ref to a type-erased object, used by the reflection of Ref fields.
template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace eng
