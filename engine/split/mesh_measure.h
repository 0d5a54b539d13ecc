#pragma once
// Measures of closed triangle meshes (pieces of a split are closed when their
// caps are filled).

#include "engine/math/mesh_data.h"

namespace eng {

/// Enclosed volume: the sum of the signed tetrahedra (origin, a, b, c) over all
/// triangles. Positive for a closed mesh wound outwards; meaningless for an open one.
double MeshVolume(const MeshData& mesh);

/// Centre of the enclosed volume (the centre of mass of a uniform solid); the
/// centre of the bounds when the mesh encloses no volume.
Vec3 MeshCentroid(const MeshData& mesh);

}  // namespace eng
