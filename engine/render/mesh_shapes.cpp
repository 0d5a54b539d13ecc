/*
 * Builds the triangle data of the built-in shapes in code. Each generator appends vertices through
 * AddVertex, directly or by way of the face, ring and disc helpers, joins them by index, and then
 * calls Finish, which settles the winding from the normals and computes the bounds. The generators
 * can therefore list triangles in either winding, but a normal pointing the wrong way turns its
 * triangles inside out. Segment and ring counts are used as divisors, so they must be at least 1.
 */
#include <cmath>

#include "engine/render/mesh.h"

namespace eng::shapes {
namespace {

// Makes every triangle counter-clockwise seen from the side its vertex normals
// face, so the generators below only have to get positions and normals right.
void OrientToNormals(MeshData& d) {
    // Needs one normal per vertex. The bound i + 2 skips an incomplete triple at the end.
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        uint32_t a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
        Vec3 face = glm::cross(d.vertices[b] - d.vertices[a], d.vertices[c] - d.vertices[a]);
        Vec3 n = d.normals[a] + d.normals[b] + d.normals[c];
        // Swapping two corners reverses the winding. A zero-area triangle gives a dot product of 0
        // and stays as it is.
        if (glm::dot(face, n) < 0) std::swap(d.indices[i + 1], d.indices[i + 2]);
    }
}

void Finish(MeshData& d) {
    OrientToNormals(d);
    d.colors.clear();
    d.RecalculateBounds();
}

// Grows the three channels together so that they stay the same length, and returns the new
// vertex's index.
uint32_t AddVertex(MeshData& d, const Vec3& p, const Vec3& n, const Vec2& uv) {
    d.vertices.push_back(p);
    d.normals.push_back(n);
    d.uvs.push_back(uv);
    return static_cast<uint32_t>(d.vertices.size() - 1);
}

// One flat face: `v` is the texture's up; its right is n x v, which reads
// unmirrored on screen (the renderer shows +x to the right of a camera looking
// along +z).
void AddFace(MeshData& d, const Vec3& center, const Vec3& n, const Vec3& v, float halfU, float halfV) {
    // With n and v perpendicular unit vectors, u is one too, so halfU and halfV are true half
    // extents. The triangles below wind against n until Finish flips them.
    Vec3 u = glm::cross(n, v);
    uint32_t a = AddVertex(d, center - u * halfU - v * halfV, n, {0, 0});
    uint32_t b = AddVertex(d, center + u * halfU - v * halfV, n, {1, 0});
    uint32_t c = AddVertex(d, center + u * halfU + v * halfV, n, {1, 1});
    uint32_t e = AddVertex(d, center - u * halfU + v * halfV, n, {0, 1});
    d.indices.insert(d.indices.end(), {a, b, c, a, c, e});
}

// Quads between consecutive rows of a (rows + 1) x (columns + 1) vertex grid.
void GridIndices(MeshData& d, uint32_t first, int rows, int columns) {
    // Vertices must lie row by row from `first`. With 24 columns the stride is 25, so the first
    // quad is 0, 25, 26, 1, split into triangles (0, 25, 26) and (0, 26, 1).
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            uint32_t a = first + i * stride + j, b = a + stride, c = b + 1, e = a + 1;
            d.indices.insert(d.indices.end(), {a, b, c, a, c, e});
        }
    }
}

// Rings of latitude: each entry is (y offset of the ring centre, polar angle).
void AddRings(MeshData& d, float radius, int segments, const std::vector<std::pair<float, float>>& rings, float vTop,
              float vBottom) {
    uint32_t first = static_cast<uint32_t>(d.vertices.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        auto [cy, theta] = rings[i];
        // Texture v follows the ring's index, not its height. The test avoids 0 / 0 for a single
        // ring.
        float t = rings.size() > 1 ? static_cast<float>(i) / static_cast<float>(rings.size() - 1) : 0;
        // The last vertex repeats the first one's position with u = 1. Sharing one vertex would
        // run the whole texture backwards across the last segment.
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * kPi * j / segments;
            Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            AddVertex(d, Vec3(0, cy, 0) + n * radius, n,
                      {static_cast<float>(j) / segments, vTop + (vBottom - vTop) * t});
        }
    }
    GridIndices(d, first, static_cast<int>(rings.size()) - 1, segments);
}

// The rim has its own vertices with the flat normal n, so a cap keeps a hard edge against the
// side. The texture coordinates cut a circle out of the unit square.
void AddDisc(MeshData& d, float radius, float y, const Vec3& n, int segments) {
    uint32_t centre = AddVertex(d, {0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
        float phi = 2 * kPi * j / segments;
        float c = std::cos(phi), s = std::sin(phi);
        AddVertex(d, {radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < segments; ++j) d.indices.insert(d.indices.end(), {centre, centre + 1 + j, centre + 2 + j});
}

}  // namespace

// Six separate faces give 24 vertices, since a shared corner could hold only one normal. The half
// extents follow u = n x v: on the +x face u is +z, hence h.z before h.y.
MeshData Cube(const Vec3& size) {
    MeshData d;
    Vec3 h = size * 0.5f;
    AddFace(d, {h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, h.z, h.y);
    AddFace(d, {-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h.z, h.y);
    AddFace(d, {0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, h.x, h.z);
    AddFace(d, {0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, h.x, h.z);
    AddFace(d, {0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
    AddFace(d, {0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, h.x, h.y);
    Finish(d);
    return d;
}

MeshData Sphere(float radius, int segments, int rings) {
    MeshData d;
    std::vector<std::pair<float, float>> lat;
    // Runs from the top pole (angle 0) to the bottom one (pi). At a pole the whole ring falls on
    // one point, so one triangle of each quad there has no area.
    for (int i = 0; i <= rings; ++i) lat.emplace_back(0.0f, kPi * i / rings);
    AddRings(d, radius, segments, lat, 1, 0);
    Finish(d);
    return d;
}

MeshData Cylinder(float radius, float height, int segments) {
    MeshData d;
    const float h = height * 0.5f;
    uint32_t first = static_cast<uint32_t>(d.vertices.size());
    for (int i = 0; i <= 1; ++i) {
        float y = i == 0 ? h : -h;
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * kPi * j / segments;
            Vec3 n(std::cos(phi), 0, std::sin(phi));
            AddVertex(d, {radius * n.x, y, radius * n.z}, n, {static_cast<float>(j) / segments, i == 0 ? 1.0f : 0.0f});
        }
    }
    GridIndices(d, first, 1, segments);
    AddDisc(d, radius, h, {0, 1, 0}, segments);
    AddDisc(d, radius, -h, {0, -1, 0}, segments);
    Finish(d);
    return d;
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
    MeshData d;
    // Height includes the caps: height 2 and radius 0.5 give c = 0.5. A height below the diameter
    // clamps to 0 and yields a sphere.
    const float c = std::max(height * 0.5f - radius, 0.0f);
    std::vector<std::pair<float, float>> lat;
    for (int k = 0; k <= capRings; ++k) lat.emplace_back(c, 0.5f * kPi * k / capRings);
    // The equator appears twice, at +c and at -c, and the quads between those two rings form the
    // straight side.
    for (int k = 0; k <= capRings; ++k) lat.emplace_back(-c, 0.5f * kPi + 0.5f * kPi * k / capRings);
    AddRings(d, radius, segments, lat, 1, 0);
    Finish(d);
    return d;
}

MeshData Torus(float radius, float tube, int radialSegments, int tubeSegments) {
    MeshData d;
    for (int i = 0; i <= tubeSegments; ++i) {
        float v = 2 * kPi * i / tubeSegments;
        for (int j = 0; j <= radialSegments; ++j) {
            float u = 2 * kPi * j / radialSegments;
            // u goes around the y axis and v around the tube. Both loops include their end value,
            // so both seams have doubled vertices.
            Vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            Vec3 centre(radius * std::cos(u), 0, radius * std::sin(u));
            AddVertex(d, centre + n * tube, n,
                      {static_cast<float>(j) / radialSegments, static_cast<float>(i) / tubeSegments});
        }
    }
    GridIndices(d, 0, tubeSegments, radialSegments);
    Finish(d);
    return d;
}

// Subdivisions count cells per side: 10 gives 11 x 11 = 121 vertices and 200 triangles.
MeshData Plane(const Vec2& size, int subdivisions) {
    MeshData d;
    for (int i = 0; i <= subdivisions; ++i) {
        float tz = static_cast<float>(i) / subdivisions;
        for (int j = 0; j <= subdivisions; ++j) {
            float tx = static_cast<float>(j) / subdivisions;
            AddVertex(d, {(tx - 0.5f) * size.x, 0, (tz - 0.5f) * size.y}, {0, 1, 0}, {tx, tz});
        }
    }
    GridIndices(d, 0, subdivisions, subdivisions);
    Finish(d);
    return d;
}

MeshData Quad(const Vec2& size) {
    MeshData d;
    AddFace(d, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, size.x * 0.5f, size.y * 0.5f);
    Finish(d);
    return d;
}

// Names must match exactly, including case, and each shape gets its default arguments.
MeshData ByName(std::string_view name) {
    if (name == "Cube") return Cube();
    if (name == "Sphere") return Sphere();
    if (name == "Cylinder") return Cylinder();
    if (name == "Capsule") return Capsule();
    if (name == "Torus") return Torus();
    if (name == "Plane") return Plane();
    if (name == "Quad") return Quad();
    return {};
}

}  // namespace eng::shapes
