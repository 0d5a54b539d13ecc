#pragma once
// Hull: the cuttable form of a mesh. A hull holds a copy of a mesh's triangles
// with every vertex channel (normals, tangents, UVs, colours), is split by planes
// into new hulls and turns back into a mesh. Hulls never change after creation,
// so they are shared freely (a clone of a breakable object may share its hull).

#include <memory>

#include "engine/math/mesh_data.h"
#include "engine/split/plane_split.h"

namespace eng {

/// The two hull kinds breakable objects choose from (their saved value is the
/// int). Both cut the same way; the kind passes from a hull to its pieces.
enum class HullKind : int { Fast = 0, Legacy = 1 };

class Hull;
using HullPtr = std::shared_ptr<Hull>;

/// The two pieces of a split; both are set, either may be empty.
struct HullSplit {
    HullPtr positive;  // the side the plane normal points to
    HullPtr negative;
};

class Hull {
public:
    /// Copies `mesh`. Damaged data is repaired with a logged warning: a channel
    /// whose length differs from the vertex count is dropped, triangles with an
    /// index out of range or a non-finite corner are dropped, a trailing partial
    /// triangle is ignored.
    Hull(HullKind kind, const MeshData& mesh);

    HullKind Kind() const { return kind_; }
    /// True when the hull has no triangles.
    bool IsEmpty() const { return mesh_.indices.empty(); }
    size_t TriangleCount() const { return mesh_.indices.size() / 3; }
    /// The hull's mesh, bounds set. Valid while the hull lives.
    const MeshData& Data() const { return mesh_; }

    /// Splits by the plane through `point` facing `normal` (the hull's local
    /// space). Returns new hulls of this hull's kind; this hull is unchanged.
    /// `uvMapper` and `colorMapper` (not owned, may be null) are used only during
    /// the call. See SplitMesh for the rules at the plane.
    HullSplit Split(const Vec3& point, const Vec3& normal, bool fillCut, const UvMapper* uvMapper = nullptr,
                    const ColorMapper* colorMapper = nullptr) const;
    HullSplit Split(const LocalPlane& plane, const SplitOptions& options = {}) const;

    /// A new mesh of the hull, with bounds.
    MeshData ToMeshData() const { return mesh_; }

private:
    struct Trusted {};
    Hull(HullKind kind, MeshData&& mesh, Trusted);

    HullKind kind_;
    MeshData mesh_;
};

/// A hull of the given kind; null for any other value of `hullType`
/// (0 = fast, 1 = legacy: the values breakable objects store).
HullPtr CreateHull(int hullType, const MeshData& mesh);
HullPtr CreateFastHull(const MeshData& mesh);
HullPtr CreateLegacyHull(const MeshData& mesh);

}  // namespace eng
