/*
 * Keeps the registered colour accessors in one append-only list, so an index handed out at
 * registration keeps naming the same accessor.
 */
#include "engine/anim/color_property.h"

#include <deque>

#include "engine/core/scene_object.h"

namespace eng {
namespace {

// A deque: handed-out pointers stay valid as accessors are added.
std::deque<ColorProperty>& Registry() {
    // Made on the first call, so accessors can be registered from other files' static
    // initialisers.
    static std::deque<ColorProperty> registry;
    return registry;
}

}  // namespace

int RegisterColorPropertyErased(ColorProperty property) {
    Registry().push_back(std::move(property));
    return static_cast<int>(Registry().size()) - 1;
}

const ColorProperty* GetColorProperty(int index) {
    if (index < 0 || index >= static_cast<int>(Registry().size())) return nullptr;
    return &Registry()[index];
}

// Component order outranks registration order: if the first component is accepted only by accessor
// 1 and the second by accessor 0, the result is the first component with index 1.
Component* FindColorTarget(const SceneObject& object, int& index) {
    const auto& registry = Registry();
    for (const auto& c : object.Components()) {
        if (c->IsDestroying()) continue;
        for (size_t i = 0; i < registry.size(); ++i) {
            if (registry[i].accepts && registry[i].accepts(*c)) {
                index = static_cast<int>(i);
                return c.get();
            }
        }
    }
    index = -1;
    return nullptr;
}

}  // namespace eng
