#pragma once
// SceneObject: a named object in the scene with tag, layer, activation, its
// Transform (always the first component) and the components it owns.
//
// Ownership: the World owns live scene objects; a scene object owns its components;
// a parent's destruction destroys its children. Templates (prefabs loaded from
// resources) are owned by the resource cache and never receive lifecycle calls.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace eng {

class World;

class SceneObject : public Object {
    ENG_TYPE(SceneObject)
public:
    /// Creates an active object in the current world (under `parent` if given,
    /// keeping local placement at the origin). `transform` may supply a Transform
    /// subclass (a RectTransform for UI).
    static SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr,
                               std::unique_ptr<Transform> transform = nullptr);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* GetTransform() const { return transform_; }
    World* GetWorld() const { return world_; }
    bool IsTemplate() const { return world_ == nullptr; }

    /// Adds a component; on an active live object Awake and OnEnable run at once.
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// Adds a registered type by name; null if the name is unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Kept alive across scene loads (roots only, as the engine's convention goes).
    void MarkDontDestroyOnLoad() { dontDestroyOnLoad_ = true; }
    bool IsDontDestroyOnLoad() const { return dontDestroyOnLoad_; }

private:
    friend class World;
    friend class Transform;
    SceneObject() = default;
    void RefreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dontDestroyOnLoad_ = false;
    World* world_ = nullptr;
    int liveIndex_ = -1;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && world_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children()) {
        if (T* t = child->GetSceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && world_) return;
    GetComponents(out);
    for (Transform* child : transform_->Children())
        child->GetSceneObject()->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->Parent()) {
        if (T* c = t->GetSceneObject()->GetComponent<T>()) return c;
    }
    return nullptr;
}

/// Component lookup helpers on any component.
template <class T>
T* GetComponent(const Component* c) {
    return c ? c->GetSceneObject()->GetComponent<T>() : nullptr;
}

}  // namespace eng
