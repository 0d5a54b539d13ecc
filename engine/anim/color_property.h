#pragma once
// How colour keys of a clip reach a component (a renderer's material colour, a UI
// image's tint): through accessors registered here by whoever knows the component.
//
// Why a registry and not an interface for renderers to implement: this module
// depends on the renderer, not the other way round, and UI graphics live in a
// module that knows nothing of animation; a registry lets the layer that sees both
// (this module for renderers, engine/platform for UI graphics) connect
// them without reversing a dependency.
//
//   RegisterColorProperty<MeshRenderer>(
//       [](const MeshRenderer& r) { return r.MaterialColor(); },
//       [](MeshRenderer& r, const Color& c) { r.SetMaterialColor(c); });
//
// A colour curve binds, when its clip starts, to the first component of its node
// (in component order) that some registered accessor accepts (in registration
// order). Register at start-up, before clips play; registration is not thread-safe.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

struct ColorProperty {
    std::function<bool(const Component&)> accepts;
    std::function<Color(const Component&)> get;
    std::function<void(Component&, const Color&)> set;
};

/// Adds an accessor; returns its index (stable for the life of the program).
int RegisterColorPropertyErased(ColorProperty property);

template <class T>
int RegisterColorProperty(std::function<Color(const T&)> get, std::function<void(T&, const Color&)> set) {
    return RegisterColorPropertyErased(ColorProperty{
        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); },
        [set = std::move(set)](Component& c, const Color& v) { set(static_cast<T&>(c), v); },
    });
}

/// The accessor at `index`; null for an index never handed out.
const ColorProperty* GetColorProperty(int index);
/// The first component of `object`'s components that an accessor accepts, with that
/// accessor's index in `index`; null when none does.
Component* FindColorTarget(const SceneObject& object, int& index);

}  // namespace eng
