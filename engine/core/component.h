#pragma once
// Component: behaviour attached to a scene object, with the engine's lifecycle.
//
// Lifecycle (driven by the World):
//   Awake      once, when the component first finds its object active in the hierarchy
//              (at once when added to or instantiated as an active object)
//   OnEnable   each time it becomes enabled and active
//   Start      once, before its first Update (in the next frame's start phase)
//   FixedUpdate / Update / LateUpdate   while enabled and active
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when destroyed (only if Awake ran)
// Physics messages go to every enabled component of the object concerned.

#include <string>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace eng {

class SceneObject;
class Transform;
struct Collision;
class Collider;

class Component : public ReflectableObject {
public:
    ~Component() override;

    SceneObject* GetSceneObject() const { return owner_; }
    Transform* GetTransform() const;
    /// Convenience: the owner's name, tag and layer.
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    /// Components without an enabled switch (transforms, bodies) are always enabled.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Fields for prefabs, cloning, the dump and the editor; call the base first.
    void Reflect(Reflector& r) override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}

    /// Per-frame steps are only dispatched to components that ask for them; set in
    /// the constructor of types that have no Update (bodies, colliders, renderers).
    /// Read when the component joins the world: turning it on later has no effect.
    bool wantsUpdates = true;

    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable delivered and OnDisable not yet
    int updateIndex_ = -1;       // slot in the world's list of components with per-frame steps
};

/// Scripts derive from Behaviour (a Component with the enabled switch in the dump).
class Behaviour : public Component {
public:
    void Reflect(Reflector& r) override;
};

}  // namespace eng
