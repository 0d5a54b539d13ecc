/*
 * Exposes the settings of lights and outlines to reflection and keeps the enabled ones registered
 * with their world's RenderSystem.
 */
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/light.h"
#include "engine/render/outline.h"
#include "engine/render/render_system.h"

namespace eng {

void Light::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("color", color);
    r.Field("intensity", intensity);
}
// Add receives a bare pointer to this component, so OnDisable has to take it back from the same
// world's system.
void Light::OnEnable() { RenderSystem::Of(*GetSceneObject()->GetWorld()).Add(this); }
void Light::OnDisable() { RenderSystem::Of(*GetSceneObject()->GetWorld()).Remove(this); }

void Outline::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("color", color);
    r.Field("width", width);
}
// Paired with Remove in OnDisable, as for Light.
void Outline::OnEnable() { RenderSystem::Of(*GetSceneObject()->GetWorld()).Add(this); }
void Outline::OnDisable() { RenderSystem::Of(*GetSceneObject()->GetWorld()).Remove(this); }

ENG_REGISTER_COMPONENT(Light)
ENG_REGISTER_COMPONENT(Outline)

}  // namespace eng
