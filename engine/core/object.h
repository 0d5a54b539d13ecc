#pragma once
// Base of everything that can die while others still point at it: scene objects,
// components, assets. Ref<T> (ref.h) holds an object's life token and reads null
// once the object is gone.

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Object;

/// Shared by an object and every Ref to it; `object` becomes null on destruction.
struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    uint64_t InstanceId() const { return id_; }

    /// Marked by Destroy; the object still exists (and Refs to it are non-null)
    /// until the end of the frame.
    bool IsDestroying() const { return destroying_; }

    /// Objects alive in the process (every kind: scene objects, components, assets);
    /// what a long run watches for leaks. Main thread only, like the objects.
    static int64_t LiveCount();

    /// The name of the registered type ("Rigidbody", "PlayerBall"); "Object" by default.
    virtual const char* TypeName() const { return "Object"; }

protected:
    friend class World;
    bool destroying_ = false;

private:
    std::shared_ptr<LifeToken> token_;
    uint64_t id_;
};

}  // namespace eng

/// Declares the type name of an engine or game class: use inside the class body.
#define ENG_TYPE(Type)                                          \
public:                                                         \
    static constexpr const char* kTypeName = #Type;             \
    const char* TypeName() const override { return kTypeName; } \
                                                                \
private:
