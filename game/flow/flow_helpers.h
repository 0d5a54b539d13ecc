#pragma once
// Small helpers shared by the windows of one game: finding the parts a template
// must have (a missing part is logged once, naming the window, and left null so the
// window goes on without it) and switching the screen-wide touch relay.

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace game {

/// The node at `path` under `parent`; null (logged with `where`) when missing.
inline eng::Transform* FindNode(const eng::Transform* parent, std::string_view path, const std::string& where) {
    eng::Transform* node = parent ? parent->Find(path) : nullptr;
    if (!node) eng::Log::Error(where + ": the template has no \"" + std::string(path) + "\"");
    return node;
}

/// Component T on the node at `path` under `parent`; null (logged) when missing.
template <class T>
T* FindPart(const eng::Transform* parent, std::string_view path, const std::string& where) {
    eng::Transform* node = FindNode(parent, path, where);
    if (!node) return nullptr;
    T* part = node->GetSceneObject()->GetComponent<T>();
    if (!part) eng::Log::Error(where + ": \"" + std::string(path) + "\" has no " + T::kTypeName);
    return part;
}

/// Enables or disables the window manager's touch relay component (TouchEvent);
/// nothing without a window manager.
void SetTouchRelayEnabled(bool enabled);

}  // namespace game
