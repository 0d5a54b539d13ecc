/*
 * Creates scene objects in the current world, tracks their activation and attaches components. An
 * object counts as active only when it and its ancestors are switched on; a change is passed down
 * the subtree and reported to the world. Objects without a world, such as templates, skip those
 * reports.
 */
#include "engine/core/scene_object.h"

#include "engine/core/assert.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace eng {

SceneObject* SceneObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    World* world = World::Current();
    ENG_ASSERT(world && "SceneObject::Create needs a current World");
    SceneObject* obj = World::NewDetachedObject(std::move(name), std::move(transform));
    world->Register(obj);
    if (parent) obj->transform_->SetParent(parent, false);
    // Activation comes last, once the object is registered and parented, so that it starts from
    // its final place in the hierarchy.
    world->Activate(obj);
    return obj;
}

SceneObject::~SceneObject() {
    // Components go in reverse order; the Transform (first) last.
    while (!components_.empty()) components_.pop_back();
}

void SceneObject::SetLayer(int layer) {
    ENG_ASSERT(layer >= 0 && layer < 32 && "layer must be 0..31");
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!world_) return;
    Transform* p = transform_->Parent();
    bool parentActive = !p || p->GetSceneObject()->ActiveInHierarchy();
    // Under an inactive parent, SetActive(true) changes only activeSelf_; the object turns active
    // when the parent does.
    RefreshActive(parentActive);
}

void SceneObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (world_) world_->OnActiveChanged(this, now);
    }
    for (size_t i = 0; i < transform_->children_.size(); ++i)
        transform_->children_[i]->GetSceneObject()->RefreshActive(now);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    ENG_ASSERT(component && "AddComponent of null");
    Component* c = component.get();
    // The owner must be set before the world hears of the component.
    c->owner_ = this;
    components_.push_back(std::move(component));
    if (world_) world_->OnComponentAdded(c);
    return c;
}

Component* SceneObject::AddComponent(std::string_view typeName) {
    auto c = TypeRegistry::CreateComponent(typeName);
    if (!c) return nullptr;
    return AddComponent(std::move(c));
}

}  // namespace eng
