#pragma once
// Cutting one mesh by one plane into the part on each side.

#include "engine/math/mesh_data.h"
#include "engine/split/split_plane.h"
#include "engine/split/uv_mapping.h"

namespace eng {

struct SplitOptions {
    /// Close the cut faces of both parts with new triangles ("caps").
    bool fillCut = true;
    /// Texture coordinates of the caps; null uses PlanarUvMapper. Not owned.
    const UvMapper* uvMapper = nullptr;
    /// Colours of the caps; null keeps the colour of the cut surface. Not owned.
    const ColorMapper* colorMapper = nullptr;
};

struct MeshHalves {
    MeshData positive;  // the part on the side the plane normal points to
    MeshData negative;
};

/// Cuts `mesh` by `plane` (local to the mesh; the normal need not be unit but
/// must not be zero). Triangles crossing the plane are clipped, new vertices on
/// cut edges get every channel interpolated, and with fillCut each part gets a
/// closed cap (its loops triangulated in the plane, holes included) facing
/// outwards. The tolerance is 1e-5 of the mesh size: vertices that near the
/// plane count as lying on it, so a plane through vertices or along faces makes
/// no slivers, and points in the plane that near each other become one, so cuts
/// meeting where earlier cuts crossed stay watertight. A face lying in the plane
/// goes to the part it faces away from (one thinner than the tolerance is left
/// to the caps, which close the gap either way). Each part keeps the
/// optional channels of `mesh` (a channel counts only when it has one entry per
/// vertex); triangles with indices out of range are skipped. Bounds are set.
/// Either part may be empty; a zero or non-finite normal leaves all in `positive`.
MeshHalves SplitMesh(const MeshData& mesh, const LocalPlane& plane, const SplitOptions& options = {});

}  // namespace eng
