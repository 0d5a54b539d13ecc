/*
 * Registers renderers with their World's RenderSystem while enabled and turns a mesh and its
 * materials into draw items. Drawing reads the shared mesh and the materials as assigned.
 * GetMaterial and GetMesh replace a shared asset with a private clone on first use, and the
 * ownership flags record which assets are already private.
 */
#include "engine/render/renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_system.h"

namespace eng {

// Transforms the eight corners and boxes the results, so a rotated box grows: extents of 1 turned
// 45 degrees about z reach about 1.41 in x and y.
Bounds TransformBounds(const Bounds& b, const Mat4& model) {
    Vec3 mn(1e30f), mx(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: i = 5 gives +x, -y, +z.
        Vec3 corner = b.center + Vec3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                      i & 4 ? b.extents.z : -b.extents.z);
        Vec3 w = Vec3(model * Vec4(corner, 1));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    return Bounds::FromMinMax(mn, mx);
}

// ---- Renderer ------------------------------------------------------------------

Renderer::Renderer() { wantsUpdates = false; }

void Renderer::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("materials", materials);
    r.Field("sortingOrder", sortingOrder);
}

void Renderer::OnEnable() { RenderSystem::Of(*GetSceneObject()->GetWorld()).Add(this); }
void Renderer::OnDisable() { RenderSystem::Of(*GetSceneObject()->GetWorld()).Remove(this); }

void Renderer::SetSharedMaterial(AssetPtr<Material> material) {
    if (materials.empty()) materials.emplace_back();
    materials[0] = std::move(material);
    // The new material may be shared, so the slot loses its private mark; otherwise GetMaterial
    // would hand it out for editing without cloning it.
    if (!ownsInstance_.empty()) ownsInstance_[0] = 0;
}

Material* Renderer::GetMaterial(size_t index) {
    if (index >= materials.size()) return nullptr;
    // The materials list is public and can grow without the flags, so missing flags are added here
    // as not owned.
    if (ownsInstance_.size() < materials.size()) ownsInstance_.resize(materials.size(), 0);
    if (!ownsInstance_[index]) {
        const Material* source = materials[index].Get();
        // An empty slot gets a copy of the World's default material, the one CollectDraws uses for
        // it. Only an index past the end, or no source at all, gives null.
        if (!source) {
            World* w = GetSceneObject()->GetWorld();
            source = w ? RenderSystem::Of(*w).DefaultMaterial() : nullptr;
        }
        if (!source) return nullptr;
        AssetPtr<Material> copy = source->Clone();
        copy->name = source->name + " (Instance)";
        materials[index] = std::move(copy);
        ownsInstance_[index] = 1;
    }
    return materials[index].Get();
}

// ---- MeshFilter ------------------------------------------------------------------

void MeshFilter::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("mesh", mesh_);
}

Mesh* MeshFilter::GetMesh() {
    if (!mesh_) return nullptr;
    // A mesh given through SetMesh already counts as owned and is returned without a copy.
    if (!ownsInstance_) {
        AssetPtr<Mesh> copy = mesh_->Clone();
        mesh_ = std::move(copy);
        ownsInstance_ = true;
    }
    return mesh_.Get();
}

// ---- MeshRenderer ------------------------------------------------------------------

MeshFilter* MeshRenderer::Filter() const {
    // The filter is looked up once and kept; while none is found, every call searches again.
    if (!filter_) filter_.Reset(GetSceneObject()->GetComponent<MeshFilter>());
    return filter_.Get();
}

Bounds MeshRenderer::WorldBounds() const {
    MeshFilter* f = Filter();
    Mesh* m = f ? f->SharedMesh() : nullptr;
    // Without a mesh the bounds are a point at the object's position.
    if (!m) return {GetTransform()->Position(), Vec3(0)};
    return TransformBounds(m->GetBounds(), GetTransform()->LocalToWorld());
}

void MeshRenderer::CollectDraws(DrawList& list) {
    MeshFilter* f = Filter();
    Mesh* mesh = f ? f->SharedMesh() : nullptr;
    if (!mesh || mesh->IndexCount() == 0) return;
    const Mat4& model = GetTransform()->LocalToWorld();
    const Bounds& lb = mesh->GetBounds();
    Vec3 centre = Vec3(model * Vec4(lb.center, 1));
    // The lengths of the matrix columns are the axis scales. Taking the largest keeps the sphere
    // around an unevenly scaled mesh: scales 1, 3, 2 and a half diagonal of 2 give radius 6.
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    if (list.view && !list.view->SphereVisible(centre, glm::length(lb.extents) * scale)) return;
    if (materials.empty()) {
        list.Add(mesh, RenderSystem::Of(*GetSceneObject()->GetWorld()).DefaultMaterial(), model, centre, sortingOrder);
        return;
    }
    // Each material draws the whole mesh again, so two materials make two draws; an empty slot
    // falls back to the default material.
    for (const auto& m : materials) {
        Material* mat = m ? m.Get() : RenderSystem::Of(*GetSceneObject()->GetWorld()).DefaultMaterial();
        list.Add(mesh, mat, model, centre, sortingOrder);
    }
}

ENG_REGISTER_COMPONENT(MeshFilter)
ENG_REGISTER_COMPONENT(MeshRenderer)

}  // namespace eng
