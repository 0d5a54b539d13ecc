/*
 * Cleans a mesh once on entry so that it can be split again and again, and leaves the cutting
 * itself to SplitMesh. Meshes from outside come in through the copying constructor, which runs
 * Repair on the copy. Both Split overloads end in the one taking SplitOptions, which moves each
 * half into a new hull through the private constructor, without another repair.
 */
#include "engine/split/hull.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// An empty channel means the mesh does not have it, so it is no damage. A wrong length clears the
// whole channel, since its entries can no longer be matched to vertices.
template <class T>
void DropMismatched(std::vector<T>& channel, size_t count, const char* name, std::string& problems) {
    if (channel.empty() || channel.size() == count) return;
    problems += std::string(" ") + name + " channel has " + std::to_string(channel.size()) + " entries for " +
                std::to_string(count) + " vertices (dropped);";
    channel.clear();
}

void Repair(MeshData& mesh) {
    std::string problems;
    const size_t count = mesh.vertices.size();
    DropMismatched(mesh.normals, count, "normal", problems);
    DropMismatched(mesh.tangents, count, "tangent", problems);
    DropMismatched(mesh.uvs, count, "uv", problems);
    DropMismatched(mesh.colors, count, "colour", problems);
    // Must come before the loop below, which reads three indices per step: 8 indices become 6.
    if (mesh.indices.size() % 3 != 0) {
        problems += " index count " + std::to_string(mesh.indices.size()) + " is not a multiple of 3 (tail ignored);";
        mesh.indices.resize(mesh.indices.size() - mesh.indices.size() % 3);
    }
    // Compacts in place: `kept` never passes `t`, so no unread index is overwritten. If the second
    // of three triangles is bad, the third moves from slots 6-8 to 3-5 and `kept` ends at 6.
    // Vertices stay, so the surviving indices remain valid.
    size_t kept = 0, dropped = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // The range tests come first because they guard the vertex reads after them.
        const bool ok = a < count && b < count && c < count && Finite(mesh.vertices[a]) && Finite(mesh.vertices[b]) &&
                        Finite(mesh.vertices[c]);
        if (!ok) {
            ++dropped;
            continue;
        }
        mesh.indices[kept++] = a;
        mesh.indices[kept++] = b;
        mesh.indices[kept++] = c;
    }
    mesh.indices.resize(kept);
    if (dropped) problems += " " + std::to_string(dropped) + " triangles with a bad index or corner (dropped);";
    if (!problems.empty()) Log::Warning("Hull: damaged mesh repaired:" + problems);
    mesh.RecalculateBounds();
}

}  // namespace

Hull::Hull(HullKind kind, const MeshData& mesh) : kind_(kind), mesh_(mesh) { Repair(mesh_); }

// Skips Repair, so the caller must pass whole triangles, valid indices, matching channels and
// bounds already set.
Hull::Hull(HullKind kind, MeshData&& mesh, Trusted) : kind_(kind), mesh_(std::move(mesh)) {}

HullSplit Hull::Split(const Vec3& point, const Vec3& normal, bool fillCut, const UvMapper* uvMapper,
                      const ColorMapper* colorMapper) const {
    SplitOptions options;
    options.fillCut = fillCut;
    options.uvMapper = uvMapper;
    options.colorMapper = colorMapper;
    return Split(LocalPlane{point, normal}, options);
}

HullSplit Hull::Split(const LocalPlane& plane, const SplitOptions& options) const {
    const float len = glm::length(plane.normal);
    // Written as a negation so that a NaN length is caught too. This only warns: SplitMesh makes
    // its own test and puts everything in `positive`.
    if (!(len > 0) || !std::isfinite(len))
        Log::Warning("Hull: split with a zero or non-finite plane normal; the hull is kept whole");
    MeshHalves halves = SplitMesh(mesh_, plane, options);
    HullSplit out;
    out.positive = HullPtr(new Hull(kind_, std::move(halves.positive), Trusted{}));
    out.negative = HullPtr(new Hull(kind_, std::move(halves.negative), Trusted{}));
    return out;
}

HullPtr CreateHull(int hullType, const MeshData& mesh) {
    if (hullType == static_cast<int>(HullKind::Fast)) return CreateFastHull(mesh);
    if (hullType == static_cast<int>(HullKind::Legacy)) return CreateLegacyHull(mesh);
    return nullptr;
}

HullPtr CreateFastHull(const MeshData& mesh) { return std::make_shared<Hull>(HullKind::Fast, mesh); }
HullPtr CreateLegacyHull(const MeshData& mesh) { return std::make_shared<Hull>(HullKind::Legacy, mesh); }

}  // namespace eng
