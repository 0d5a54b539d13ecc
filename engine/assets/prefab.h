#pragma once
// Scene-object trees from JSON (prefabs, scenes) and cloning (Instantiate).
//
// A node in JSON:
//   { "name": "Ball", "tag": "Player", "layer": 0, "active": true,
//     "transform": { "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1] },
//       (or "rect": { ...RectTransform fields... } for UI nodes)
//     "components": [ { "type": "Rigidbody", "mass": 1, ... }, ... ],
//     "children": [ ... ],
//     "prefab": "Prefabs/Other"  (optional: start from that template's tree,
//                                 then apply this node's name, transform, active,
//                                 extra components and children) }
// "rotation" is Euler degrees [x, y, z] or a quaternion [x, y, z, w].
// Reference fields are written as {"path": "a/b"} (relative to the tree being
// built, "" for its root) or {"asset": "Prefabs/X"} (a resource).

#include <string>

#include "engine/core/scene_object.h"
#include "engine/json/json.h"
#include "engine/math/math.h"

namespace eng {

/// Builds a live, active tree in the current world under `parent`; null on error.
SceneObject* BuildLive(const Json& node, Transform* parent, std::string* error = nullptr);
/// Builds a template tree owned by the current world's Resources; null on error.
SceneObject* BuildTemplate(const Json& node, std::string* error = nullptr);

/// Deep-clones a template or a live object: components with their current
/// reflected fields, references inside the subtree remapped to the clones, the
/// clone named original + "(Clone)"; Awake runs on the clones at once.
/// With a parent and worldPositionStays false the local placement is kept.
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
SceneObject* Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);

/// Clones the object of `component` and returns the clone's matching component.
template <class T>
T* InstantiateComponent(const T* component, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (!component) return nullptr;
    const SceneObject* src = component->GetSceneObject();
    // Find the component's position among its object's components of the same type.
    SceneObject* clone = Instantiate(src, parent, worldPositionStays);
    return clone ? clone->GetComponent<T>() : nullptr;
}

/// The scene tree as JSON: names, active, layer, tag, world placement,
/// components with their reflected fields.
Json DumpWorld();
Json DumpObject(const SceneObject* object);

}  // namespace eng
