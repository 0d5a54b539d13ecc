#pragma once
// Meshes and checks shared by the splitting tests.
//
// The prisms are built with a hard edge at every face (own vertices per face),
// as a modelled block comes, and with channels chosen so that one identity holds
// at every vertex, cut or not:
//   colour = (x, y, z)       uv = (p·T, p·B) with B = cross(N, T.xyz) * T.w
// A split that interpolates wrongly, or gives a cap a tangent that disagrees with
// its coordinates, breaks it.

#include <string>
#include <vector>

#include "engine/math/mesh_data.h"
#include "engine/split/split_plane.h"

namespace splittest {

using eng::MeshData;
using eng::Vec2;
using eng::Vec3;

/// A flat outline extruded along z from 0 to `depth`. `rings` are its boundary
/// loops (outer counter-clockwise, holes clockwise); `faceTriangles` triangulate
/// the outline (counter-clockwise triples of indices into `points`).
struct Profile {
    std::vector<Vec2> points;
    std::vector<std::vector<int>> rings;
    std::vector<int> faceTriangles;
};

MeshData Prism(const Profile& profile, float depth);

MeshData UnitCube();    // [0,1]^3
MeshData StackedBox();  // [0,1]x[0,2]x[0,1] with a ring of vertices at y = 1
MeshData LPrism();      // L of [0,2]x[0,1] and [0,1]x[1,2], depth 1 (volume 3)
MeshData SquareTube();  // [-1,1]^2 minus [-0.5,0.5]^2, depth 1 (volume 3)

/// Empty when every edge (vertices matched by exact position) is used once in
/// each direction; else a description of the first faults.
std::string ClosedSurfaceFaults(const MeshData& mesh);
/// Empty when every edge is used as often in one direction as in the other: the
/// surface is watertight, though a zero-area fin may stand on it.
std::string OpenEdgeFaults(const MeshData& mesh);
/// Empty when every triangle taller than 1e-4 faces the way its vertex normals do.
std::string WindingFaults(const MeshData& mesh);
/// Empty when the identity of the file comment holds at every vertex.
std::string ChannelFaults(const MeshData& mesh, float tolerance = 2e-4f);
/// +1 / -1 when every vertex lies on that side of the plane (within tolerance),
/// 0 when the mesh straddles it.
int SideOf(const MeshData& mesh, const eng::LocalPlane& plane, float tolerance = 1e-4f);

}  // namespace splittest
