#pragma once
// Mesh: triangle data (eng::MeshData) with replaceable vertices, its bounds and
// its GPU buffers (made on first draw while a context is current).
//
// Built-in meshes are loaded by path: "Builtin/Cube" (1 unit, centred),
// "Builtin/Sphere" (diameter 1), "Builtin/Cylinder" and "Builtin/Capsule"
// (height 2, radius 0.5, along y), "Builtin/Torus" (ring radius 0.5 and tube
// radius 0.15 about the y axis), "Builtin/Plane" (10 x 10 facing +y) and
// "Builtin/Quad" (1 x 1 facing -z, towards a camera looking along +z).
// Mesh assets are JSON files with "assetType": "Mesh" holding either a
// generator ("shape": "cylinder", with "radius", "height", "segments", ...)
// or explicit "vertices", "normals", "uvs", "colors" and "indices".

#include <string>

#include "engine/core/object.h"
#include "engine/math/mesh_data.h"
#include "engine/render/asset_ptr.h"
#include "engine/render/gpu_name.h"

namespace eng {

class Mesh : public Object {
    ENG_TYPE(Mesh)
public:
    Mesh() = default;
    explicit Mesh(MeshData data);
    ~Mesh() override;

    /// A new mesh owned by the caller.
    static AssetPtr<Mesh> Create(MeshData data);
    /// A built-in mesh of the current World by name ("Cube", "Sphere", ...); null if unknown.
    static Mesh* Builtin(std::string_view name);
    /// A copy owned by the caller (an instance for one mesh filter).
    AssetPtr<Mesh> Clone() const;

    /// Everything, normals asked for with RecalculateNormalsLater included.
    const MeshData& Data() const {
        FillStaleNormals();
        return data_;
    }
    const std::vector<Vec3>& Vertices() const { return data_.vertices; }
    size_t VertexCount() const { return data_.vertices.size(); }
    const std::vector<uint32_t>& Triangles() const { return data_.indices; }

    /// Replaces everything (bounds recomputed).
    void SetData(MeshData data);
    /// Replaces the vertex positions and recomputes the bounds. Channels whose
    /// length no longer matches the vertex count are dropped.
    void SetVertices(const std::vector<Vec3>& vertices);
    void SetNormals(const std::vector<Vec3>& normals);
    void SetUVs(const std::vector<Vec2>& uvs);
    void SetColors(const std::vector<Color>& colors);
    /// Triangle indices (three per triangle, counter-clockwise seen from outside).
    void SetTriangles(const std::vector<uint32_t>& indices);
    /// Smooth normals: each vertex gets the normalised sum of the face normals
    /// of the triangles that use it.
    void RecalculateNormals();
    /// The same normals, computed only when the mesh is next drawn or its data
    /// read: a mesh bent every frame costs nothing for them in a run that draws
    /// nothing. Setting normals or data in between cancels it.
    void RecalculateNormalsLater() {
        normalsStale_ = true;
        dirty_ = true;
    }
    void RecalculateBounds() { data_.RecalculateBounds(); }
    /// Direct access for code that rebuilds a mesh in place (streamed geometry);
    /// marks the GPU copy stale. Bounds are not recomputed.
    MeshData& EditData() {
        FillStaleNormals();
        dirty_ = true;
        invalidLogged_ = false;
        return data_;
    }
    /// Local bounds.
    const Bounds& GetBounds() const { return data_.bounds; }

    std::string name;

    // ---- GPU side (renderer) ----
    /// Binds the vertex array; false when there is nothing valid to draw.
    bool BindForDrawing();
    unsigned GlVertexBuffer() const { return vbo_.id; }
    int IndexCount() const { return static_cast<int>(data_.indices.size()); }
    /// For streamed geometry (lines, trails, particles): upload every change
    /// with a streaming hint.
    bool dynamic = false;

private:
    void ReleaseGl();
    void FillStaleNormals() const {
        if (normalsStale_) ComputeNormals();
    }
    void ComputeNormals() const;
    // Mutable so that the first reader of normals asked for later fills them in.
    mutable MeshData data_;
    mutable bool normalsStale_ = false;
    GpuName vao_, vbo_, ibo_;
    bool dirty_ = true;
    bool invalidLogged_ = false;
    size_t vboCapacity_ = 0, iboCapacity_ = 0;
};

/// Generators of the built-in shapes (counter-clockwise seen from outside).
namespace shapes {
MeshData Cube(const Vec3& size = Vec3(1));
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshData Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
MeshData Capsule(float radius = 0.5f, float height = 2, int segments = 24, int capRings = 8);
MeshData Torus(float radius = 0.5f, float tube = 0.15f, int radialSegments = 32, int tubeSegments = 12);
MeshData Plane(const Vec2& size = Vec2(10), int subdivisions = 10);
MeshData Quad(const Vec2& size = Vec2(1));
/// A built-in shape by name ("Cube", "Sphere", "Cylinder", "Capsule", "Torus",
/// "Plane", "Quad"); empty data for another name.
MeshData ByName(std::string_view name);
}  // namespace shapes

}  // namespace eng
