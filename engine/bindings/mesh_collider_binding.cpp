// A mesh collider without mesh data of its own collides as its object's mesh
// filter's mesh. Wired in the bindings: physics and rendering know nothing of
// each other.

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

const MeshData* FilterMesh(const SceneObject* object) {
    const MeshFilter* filter = object ? object->GetComponent<MeshFilter>() : nullptr;
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    return mesh ? &mesh->Data() : nullptr;
}

// The source pointer is constant-initialised (null) before any dynamic
// initialiser runs, so setting it from here is safe whatever the order.
[[maybe_unused]] const bool kMeshSourceWired = (MeshCollider::SetMeshSource(&FilterMesh), true);

}  // namespace
}  // namespace eng
