#pragma once
// Cap building: closes the open cut of one piece with triangles in the plane,
// and gives the new vertices their normal, tangent, texture coordinates and colour.

#include <span>
#include <vector>

#include "engine/math/mesh_data.h"
#include "engine/split/cap_triangulation.h"
#include "engine/split/uv_mapping.h"

namespace eng {

/// Which optional channels a piece carries (they match the mesh that was cut).
struct MeshChannels {
    bool normals = false;
    bool tangents = false;
    bool uvs = false;
    bool colors = false;
};

struct CapRequest {
    /// Points of the cut, welded by position; shared by both pieces of a split.
    std::span<const Vec3> pointPositions;
    /// Colour of the cut surface at each point; empty when the mesh has none.
    std::span<const Color> pointColors;
    Vec3 planePoint{0};
    Vec3 planeNormal{0, 1, 0};  // unit
    bool positiveSide = false;
    const UvMapper* uvMapper = nullptr;        // null: PlanarUvMapper
    const ColorMapper* colorMapper = nullptr;  // null: the cut surface's colour
};

/// Appends the cap of one piece to `piece`. `boundary` holds the piece's surface
/// edges lying in the plane, directed as its triangles run (it is consumed).
/// Cap triangles face away from the piece (normal -planeNormal for the positive
/// piece), and tangents follow bitangent = cross(normal, tangent.xyz) * tangent.w.
void AppendCap(MeshData& piece, const MeshChannels& channels, std::vector<CapEdge>& boundary,
               const CapRequest& request);

}  // namespace eng
