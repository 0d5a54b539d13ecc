/*
 * Builds closed prism meshes from flat outlines and checks meshes for open edges, wrong facing,
 * broken channels and planes they straddle. Each shape fills a Profile and passes it to Prism,
 * which emits the two end faces and then the walls, with separate vertices for each face. Because
 * of those duplicates the edge checks first join vertices by position, while the winding and
 * channel checks read the vertices as stored. The fault checks return text instead of asserting,
 * empty for a pass, so a test can add its own case to the message.
 */
#include "tests/engine/split/split_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace splittest {

namespace {

// Both vectors must have unit length and be perpendicular: the bitangent is their plain cross
// product, and ChannelFaults tests exactly these properties.
struct FaceFrame {
    Vec3 normal;
    Vec3 tangent;  // handedness +1
};

void AddVertex(MeshData& m, const Vec3& p, const FaceFrame& f) {
    const Vec3 bitangent = glm::cross(f.normal, f.tangent);
    m.vertices.push_back(p);
    m.normals.push_back(f.normal);
    m.tangents.push_back(eng::Vec4(f.tangent, 1));
    // The uv and the colour are linear in the position, so a vertex interpolated along an edge
    // must match the same formulas at its new place.
    m.uvs.push_back(Vec2(glm::dot(p, f.tangent), glm::dot(p, bitangent)));
    m.colors.push_back(eng::Color(p.x, p.y, p.z, 1));
}

using Key = std::tuple<float, float, float>;
// Adding 0.0f turns -0 into +0 and changes no other value. Nothing is rounded, so positions that
// differ in the last bit get different keys and show up as an open edge.
Key KeyOf(const Vec3& p) { return {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f}; }

}  // namespace

MeshData Prism(const Profile& profile, float depth) {
    MeshData m;
    // Front (z = depth) and back (z = 0) faces.
    for (int front = 0; front < 2; ++front) {
        const FaceFrame frame{Vec3(0, 0, front ? 1.0f : -1.0f), Vec3(1, 0, 0)};
        // Taken before the outline's vertices are added, so that the profile's indices can be
        // shifted to this face's own copies.
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (const Vec2& p : profile.points) AddVertex(m, Vec3(p, front ? depth : 0.0f), frame);
        for (size_t t = 0; t < profile.faceTriangles.size(); t += 3) {
            const uint32_t a = base + profile.faceTriangles[t], b = base + profile.faceTriangles[t + 1],
                           c = base + profile.faceTriangles[t + 2];
            if (front) m.indices.insert(m.indices.end(), {a, b, c});
            else m.indices.insert(m.indices.end(), {a, c, b});
        }
    }
    // Walls: the material lies left of each ring edge, so the outward normal is on its right.
    for (const auto& ring : profile.rings) {
        for (size_t i = 0; i < ring.size(); ++i) {
            // The modulo joins the last point of the ring back to the first. Neighbouring ring
            // points must differ, or the normalize below divides by zero.
            const Vec2 p = profile.points[ring[i]], q = profile.points[ring[(i + 1) % ring.size()]];
            const Vec2 d = glm::normalize(q - p);
            // For the cube's bottom edge from (0,0) to (1,0), d is (1,0) and the normal (0,-1,0),
            // pointing out of the material. A hole's ring runs clockwise, so the same formula
            // points into the hole.
            const FaceFrame frame{Vec3(d.y, -d.x, 0), Vec3(0, 0, 1)};
            const uint32_t base = static_cast<uint32_t>(m.vertices.size());
            AddVertex(m, Vec3(p, 0), frame);
            AddVertex(m, Vec3(q, 0), frame);
            AddVertex(m, Vec3(q, depth), frame);
            AddVertex(m, Vec3(p, depth), frame);
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    m.RecalculateBounds();
    return m;
}

MeshData UnitCube() { return Prism({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1, 2, 3}}, {0, 1, 2, 0, 2, 3}}, 1); }

// The extra outline points at y = 1 split the side walls there, and the end faces have an edge
// between points 2 and 5. A cut at y = 1 therefore runs along existing edges and needs no new
// vertices.
MeshData StackedBox() {
    return Prism(
        {{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}, {{0, 1, 2, 3, 4, 5}}, {0, 1, 2, 0, 2, 5, 5, 2, 3, 5, 3, 4}},
        1);
}

// The end faces are a fan around point 0, which works for this concave outline because the inner
// corner (1,1) is visible from the origin.
MeshData LPrism() {
    return Prism(
        {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {{0, 1, 2, 3, 4, 5}}, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}},
        1);
}

MeshData SquareTube() {
    // Outer corners 0..3, inner corners 4..7 at the same angles.
    Profile p;
    p.points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    p.rings = {{0, 1, 2, 3}, {4, 7, 6, 5}};
    for (int k = 0; k < 4; ++k) {
        const int o0 = k, o1 = (k + 1) % 4, i0 = 4 + k, i1 = 4 + (k + 1) % 4;
        // Each step fills the strip between one outer edge and the inner edge beside it. For k = 0
        // the triangles are 0,1,5 and 0,5,4; for k = 3 the modulo wraps round to 3,0,4 and 3,4,7.
        p.faceTriangles.insert(p.faceTriangles.end(), {o0, o1, i1, o0, i1, i0});
    }
    return Prism(p, 1);
}

namespace {

// Directed edges between vertices matched by exact position, with their counts.
std::map<std::pair<int, int>, int> EdgeUses(const MeshData& mesh) {
    std::map<Key, int> ids;
    auto id = [&](uint32_t v) {
        // A new position gets the next number, since ids.size() is read before the insertion; a
        // known one keeps the number it already has.
        return ids.try_emplace(KeyOf(mesh.vertices[v]), static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const int a = id(mesh.indices[t]), b = id(mesh.indices[t + 1]), c = id(mesh.indices[t + 2]);
        // A triangle with two corners at one position would add an edge from a vertex to itself,
        // so it is left out of the count.
        if (a == b || b == c || c == a) continue;
        ++edges[{a, b}];
        ++edges[{b, c}];
        ++edges[{c, a}];
    }
    return edges;
}

// Compares each directed edge with its opposite. Two fins on one edge may give 2 uses each way,
// which passes the balanced check but fails the manifold one. An edge whose neighbour is gone has
// 0 in reverse and fails both.
std::string EdgeFaults(const MeshData& mesh, bool manifold) {
    const auto edges = EdgeUses(mesh);
    std::string faults;
    int shown = 0;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        const int reverse = back == edges.end() ? 0 : back->second;
        const bool ok = manifold ? (count == 1 && reverse == 1) : count == reverse;
        // The counter moves only on a fault, so the text stops growing after five edges but stays
        // non-empty.
        if (!ok && shown++ < 5)
            faults += "edge " + std::to_string(edge.first) + "->" + std::to_string(edge.second) + " used " +
                      std::to_string(count) + "x, reverse " + std::to_string(reverse) + "x; ";
    }
    return faults;
}

}  // namespace

std::string ClosedSurfaceFaults(const MeshData& mesh) { return EdgeFaults(mesh, true); }
std::string OpenEdgeFaults(const MeshData& mesh) { return EdgeFaults(mesh, false); }

// Needs one normal per vertex, because the normals are read by vertex index without a length
// check.
std::string WindingFaults(const MeshData& mesh) {
    std::string faults;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const Vec3 &pa = mesh.vertices[a], &pb = mesh.vertices[b], &pc = mesh.vertices[c];
        const Vec3 area = glm::cross(pb - pa, pc - pa);
        // Slivers thinner than the split tolerance have no meaningful facing.
        const float longest = std::max({glm::length(pb - pa), glm::length(pc - pb), glm::length(pa - pc)});
        // The cross product's length is base times height, so dividing by the longest side gives
        // the triangle's height. With a base of 1 and a height of 0.00005 the triangle is skipped.
        if (glm::length(area) <= 1e-4f * longest) continue;
        const Vec3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (glm::dot(area, n) <= 0) faults += "triangle " + std::to_string(t / 3) + " faces against its normals; ";
    }
    return faults;
}

std::string ChannelFaults(const MeshData& mesh, float tolerance) {
    const size_t n = mesh.vertices.size();
    // Lengths come first because the loop below indexes every channel by vertex number.
    if (mesh.normals.size() != n || mesh.tangents.size() != n || mesh.uvs.size() != n || mesh.colors.size() != n)
        return "a channel lost its per-vertex length";
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.vertices[i];
        const Vec3& normal = mesh.normals[i];
        const Vec3 tangent(mesh.tangents[i]);
        const float w = mesh.tangents[i].w;
        const Vec3 bitangent = glm::cross(normal, tangent) * w;
        const Vec2 expectUv(glm::dot(p, tangent), glm::dot(p, bitangent));
        const eng::Color& c = mesh.colors[i];
        // The conditions are written as what must hold, so a NaN in a channel makes its comparison
        // false and is reported.
        const bool ok =
            std::abs(glm::length(normal) - 1) < tolerance && std::abs(glm::length(tangent) - 1) < tolerance &&
            std::abs(glm::dot(normal, tangent)) < tolerance && std::abs(std::abs(w) - 1) < tolerance &&
            glm::length(mesh.uvs[i] - expectUv) < tolerance && glm::length(Vec3(c.r, c.g, c.b) - p) < tolerance;
        if (!ok) {
            return "vertex " + std::to_string(i) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                   std::to_string(p.z) + ") uv (" + std::to_string(mesh.uvs[i].x) + ", " +
                   std::to_string(mesh.uvs[i].y) + ") expected (" + std::to_string(expectUv.x) + ", " +
                   std::to_string(expectUv.y) + ")";
        }
    }
    return {};
}

int SideOf(const MeshData& mesh, const eng::LocalPlane& plane, float tolerance) {
    const Vec3 n = glm::normalize(plane.normal);
    bool above = true, below = true;
    for (const Vec3& v : mesh.vertices) {
        const float d = glm::dot(v - plane.point, n);
        above &= d >= -tolerance;
        below &= d <= tolerance;
    }
    // If every vertex is within tolerance of the plane, or there are none, both flags stay true
    // and the answer is 1.
    return above ? 1 : (below ? -1 : 0);
}

}  // namespace splittest
