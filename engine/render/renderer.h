#pragma once
// Renderer components: the base Renderer (materials, enabled switch, the
// object's layer against a camera's culling mask), MeshFilter (which mesh) and
// MeshRenderer (draws the filter's mesh with its materials, one pass per
// material).
//
// Prefab fields: MeshFilter {"mesh": "Builtin/Cube"}; MeshRenderer
// {"materials": ["Materials/Wood"], "sortingOrder": 0}.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {

class Renderer : public Behaviour {
public:
    Renderer();
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    std::vector<AssetPtr<Material>> materials;
    /// Among transparent draws of one queue, higher orders draw later (on top).
    int sortingOrder = 0;

    /// The first material as assigned (shared with other renderers); null if none.
    Material* SharedMaterial() const { return materials.empty() ? nullptr : materials[0].Get(); }
    void SetSharedMaterial(AssetPtr<Material> material);
    /// This renderer's own copy of material `index`, made on the first call and
    /// returned by later ones; changing it changes only this renderer. Null if
    /// the slot is empty. A clone of this renderer shares the copy until it asks
    /// for its own.
    Material* GetMaterial(size_t index = 0);

    /// World-space bounds of what is drawn.
    virtual Bounds WorldBounds() const { return {}; }
    /// Adds this renderer's draws for the camera in `list.view`.
    virtual void CollectDraws(DrawList& list) = 0;

protected:
    std::vector<char> ownsInstance_;  // per slot; not reflected on purpose
};

class MeshFilter : public Component {
    ENG_TYPE(MeshFilter)
public:
    MeshFilter() { wantsUpdates = false; }
    void Reflect(Reflector& r) override;

    /// The mesh as assigned (possibly shared with other filters).
    Mesh* SharedMesh() const { return mesh_.Get(); }
    const AssetPtr<Mesh>& SharedMeshPtr() const { return mesh_; }
    void SetSharedMesh(AssetPtr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ownsInstance_ = false;
    }
    /// Gives this filter a mesh of its own (a piece of a split, a generated mesh).
    void SetMesh(AssetPtr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ownsInstance_ = true;
    }
    /// This filter's own copy of its mesh, made on the first call; editing its
    /// vertices changes only this filter. Null without a mesh.
    Mesh* GetMesh();

private:
    AssetPtr<Mesh> mesh_;
    bool ownsInstance_ = false;
};

class MeshRenderer : public Renderer {
    ENG_TYPE(MeshRenderer)
public:
    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    MeshFilter* Filter() const;
    mutable Ref<MeshFilter> filter_;
};

/// World bounds of local `bounds` under `model`.
Bounds TransformBounds(const Bounds& bounds, const Mat4& model);

}  // namespace eng
