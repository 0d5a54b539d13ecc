#include "engine/split/cap_fill.h"

#include <cmath>

namespace eng {

namespace {

constexpr uint32_t kNone = ~0u;

// One tangent serves the whole cap: the cap is flat and mappers are linear on it.
Vec4 CapTangent(std::span<const Vec3> positions, std::span<const Vec2> uvs, std::span<const uint32_t> triangles,
                const Vec3& normal, const PlaneAxes& axes) {
    glm::dvec3 tangent(0), bitangent(0);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::dvec3 p0(positions[triangles[t]]), p1(positions[triangles[t + 1]]), p2(positions[triangles[t + 2]]);
        const glm::dvec2 w0(uvs[triangles[t]]), w1(uvs[triangles[t + 1]]), w2(uvs[triangles[t + 2]]);
        const glm::dvec3 e1 = p1 - p0, e2 = p2 - p0;
        const glm::dvec2 d1 = w1 - w0, d2 = w2 - w0;
        const double det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-20) continue;
        // Weighted by area so slivers of the triangulation do not steer the result.
        const double weight = glm::length(glm::cross(e1, e2)) / det;
        tangent += (e1 * d2.y - e2 * d1.y) * weight;
        bitangent += (e2 * d1.x - e1 * d2.x) * weight;
    }
    const glm::dvec3 n(normal);
    glm::dvec3 t = tangent - n * glm::dot(n, tangent);
    if (glm::dot(t, t) < 1e-24) {
        // The mapper gave no gradient (constant coordinates): use the plane's axes.
        t = glm::dvec3(axes.u);
        bitangent = glm::dvec3(axes.v);
    }
    t = glm::normalize(t);
    const double handedness = glm::dot(glm::cross(n, t), bitangent) < 0 ? -1.0 : 1.0;
    return Vec4(Vec3(t), static_cast<float>(handedness));
}

}  // namespace

void AppendCap(MeshData& piece, const MeshChannels& channels, std::vector<CapEdge>& boundary,
               const CapRequest& request) {
    CancelOppositeEdges(boundary);
    if (boundary.empty()) return;
    // The cap runs against the surface along every shared edge.
    for (CapEdge& e : boundary) std::swap(e.from, e.to);

    const Vec3 n = request.planeNormal;
    const Vec3 capNormal = request.positiveSide ? -n : n;
    const PlaneAxes axes = AxesOfPlane(n);
    // A 2D frame whose z is the cap normal, so outlines come out counter-clockwise.
    const Vec3 frameX = request.positiveSide ? axes.v : axes.u;
    const Vec3 frameY = request.positiveSide ? axes.u : axes.v;
    std::vector<CapPoint> flat(request.pointPositions.size());
    for (const CapEdge& e : boundary) {
        for (uint32_t id : {e.from, e.to}) {
            const glm::dvec3 p(request.pointPositions[id]);
            flat[id] = CapPoint(glm::dot(p, glm::dvec3(frameX)), glm::dot(p, glm::dvec3(frameY)));
        }
    }
    const auto loops = JoinLoops(flat, boundary);
    std::vector<uint32_t> triangles;
    TriangulateLoops(flat, loops, triangles);
    // A bridge into a hole repeats points; a triangle on one point twice is nothing.
    size_t kept = 0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a == b || b == c || c == a) continue;
        triangles[kept++] = a;
        triangles[kept++] = b;
        triangles[kept++] = c;
    }
    triangles.resize(kept);
    if (triangles.empty()) return;

    // Own vertices for the cap: its normal differs from the surface's at the rim.
    std::vector<uint32_t> local(request.pointPositions.size(), kNone);
    std::vector<Vec3> positions;
    std::vector<uint32_t> origin;
    for (uint32_t& id : triangles) {
        if (local[id] == kNone) {
            local[id] = static_cast<uint32_t>(positions.size());
            positions.push_back(request.pointPositions[id]);
            origin.push_back(id);
        }
        id = local[id];
    }

    CapSurface surface;
    surface.positions = positions;
    surface.normal = capNormal;
    surface.planePoint = request.planePoint;
    surface.planeNormal = n;
    surface.axes = axes;
    surface.positiveSide = request.positiveSide;

    std::vector<Vec2> uvs(positions.size());
    static const PlanarUvMapper kDefaultMapper;
    (request.uvMapper ? request.uvMapper : &kDefaultMapper)->MapCap(surface, uvs);

    const uint32_t base = static_cast<uint32_t>(piece.vertices.size());
    piece.vertices.insert(piece.vertices.end(), positions.begin(), positions.end());
    if (channels.normals) piece.normals.insert(piece.normals.end(), positions.size(), capNormal);
    if (channels.tangents)
        piece.tangents.insert(piece.tangents.end(), positions.size(),
                              CapTangent(positions, uvs, triangles, capNormal, axes));
    if (channels.uvs) piece.uvs.insert(piece.uvs.end(), uvs.begin(), uvs.end());
    if (channels.colors) {
        std::vector<Color> colors(positions.size());
        for (size_t i = 0; i < colors.size(); ++i)
            colors[i] = origin[i] < request.pointColors.size() ? request.pointColors[origin[i]] : Color();
        if (request.colorMapper) request.colorMapper->MapCap(surface, colors);
        piece.colors.insert(piece.colors.end(), colors.begin(), colors.end());
    }
    piece.indices.reserve(piece.indices.size() + triangles.size());
    for (uint32_t id : triangles) piece.indices.push_back(base + id);
}

}  // namespace eng
