/*
 * Measures the solid inside a triangle mesh by summing signed tetrahedra in double precision, one
 * per triangle, all sharing an apex. The volume takes the coordinate origin as apex, the centroid
 * the centre of the bounds.
 */
#include "engine/split/mesh_measure.h"

#include <cmath>

namespace eng {

namespace {

template <class F>
void ForEachTriangle(const MeshData& mesh, F&& f) {
    const size_t n = mesh.vertices.size();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        f(glm::dvec3(mesh.vertices[a]), glm::dvec3(mesh.vertices[b]), glm::dvec3(mesh.vertices[c]));
    }
}

}  // namespace

double MeshVolume(const MeshData& mesh) {
    double sixfold = 0;
    ForEachTriangle(mesh, [&](const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
        sixfold += glm::dot(a, glm::cross(b, c));
    });
    return sixfold / 6.0;
}

Vec3 MeshCentroid(const MeshData& mesh) {
    // Tetrahedra against a point near the mesh keep the sums well conditioned.
    Vec3 mn(0), mx(0);
    if (!mesh.vertices.empty()) mn = mx = mesh.vertices[0];
    for (const Vec3& v : mesh.vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    const glm::dvec3 origin((mn + mx) * 0.5f);
    double volume = 0;
    glm::dvec3 moment(0);
    ForEachTriangle(mesh, [&](const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
        const glm::dvec3 pa = a - origin, pb = b - origin, pc = c - origin;
        const double v = glm::dot(pa, glm::cross(pb, pc));
        volume += v;
        // `v` is six times the tetrahedron's volume, a factor that cancels in the final division.
        // The quarter averages four corners, the apex being zero here.
        moment += v * (pa + pb + pc) * 0.25;
    });
    const double size = glm::length(glm::dvec3(mx - mn));
    // The limit grows with the cube of the size, so scaling the mesh does not change the outcome.
    // An inward-wound mesh passes as well: its volume and moment are both negative and the
    // quotient is the same.
    if (std::abs(volume) <= 1e-12 * size * size * size || volume == 0) return Vec3(origin);
    return Vec3(origin + moment / volume);
}

}  // namespace eng
