/*
 * Answers a component's questions through its owning scene object and reports enabled changes to
 * the world.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

Component::~Component() = default;

Transform* Component::GetTransform() const { return owner_ ? owner_->GetTransform() : nullptr; }
// Unlike GetTransform and CompareTag, Name and Tag need an owner to be set.
const std::string& Component::Name() const { return owner_->Name(); }
const std::string& Component::Tag() const { return owner_->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored first, so IsActiveAndEnabled already gives the new state during the
    // notification.
    if (owner_ && owner_->GetWorld()) owner_->GetWorld()->NotifyEnabled(this, enabled);
}

void Component::Reflect(Reflector& r) {}

void Behaviour::Reflect(Reflector& r) { Component::Reflect(r); }

}  // namespace eng
