#include "engine/split/plane_split.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/split/cap_fill.h"
#include "engine/split/point_weld.h"

namespace eng {

namespace {

constexpr uint32_t kNone = ~0u;

// Cap points are matched by exact position: the faces meeting at an edge compute
// the same point bit for bit (see Cut), and points meant to be one are welded
// before (PointWelder), so equality is enough.
struct PositionKey {
    uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};
struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const {
        return (static_cast<size_t>(k.x) * 73856093u) ^ (static_cast<size_t>(k.y) * 19349663u) ^
               (static_cast<size_t>(k.z) * 83492791u);
    }
};
PositionKey KeyOf(Vec3 p) {
    p += Vec3(0.0f);  // folds -0 into +0
    PositionKey k;
    std::memcpy(&k.x, &p.x, 4);
    std::memcpy(&k.y, &p.y, 4);
    std::memcpy(&k.z, &p.z, 4);
    return k;
}

bool PositionLess(const Vec3& a, const Vec3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// A new vertex where an edge crosses the plane: lerp(from, to, t). `from` is the
// end with the smaller position, so faces that share the edge only by position
// (split vertices of a hard edge) still get the identical point.
struct Cut {
    uint32_t from, to;
    float t;
    Vec3 position;
};

struct Part {
    MeshData mesh;
    std::vector<uint32_t> fromOriginal;  // source vertex → vertex of this part
    std::vector<uint32_t> fromCut;       // cut → vertex of this part
    std::vector<CapEdge> boundary;       // surface edges in the plane, as cap point ids
};

// A polygon corner: a source vertex (< vertexCount) or vertexCount + cut index.
using Corner = uint32_t;

class PlaneSplitter {
public:
    PlaneSplitter(const MeshData& src, const LocalPlane& plane, const SplitOptions& options)
        : src_(src), plane_(plane), options_(options), count_(static_cast<uint32_t>(src.vertices.size())) {
        channels_.normals = src.normals.size() == count_;
        channels_.tangents = src.tangents.size() == count_;
        channels_.uvs = src.uvs.size() == count_;
        channels_.colors = src.colors.size() == count_;
    }

    MeshHalves Run();

private:
    bool Classify();
    void WeldPlanePoints();
    void Reserve();
    void SplitTriangle(uint32_t i0, uint32_t i1, uint32_t i2);
    void AddPolygon(Part& part, const Corner* corners, int count);
    uint32_t CutOf(uint32_t a, uint32_t b);
    uint32_t Emit(Part& part, Corner c);
    uint32_t CapPointOf(Corner c);
    bool OnPlane(Corner c) const { return c >= count_ || side_[c] == 0; }
    const Vec3& PositionOf(Corner c) const { return c < count_ ? position_[c] : cuts_[c - count_].position; }
    void CopyVertex(MeshData& dst, uint32_t i) const;
    void AppendCutVertex(MeshData& dst, const Cut& cut) const;
    Color ColorOf(Corner c) const;
    void Finish(Part& part, bool positiveSide);

    const MeshData& src_;
    LocalPlane plane_;
    SplitOptions options_;
    uint32_t count_;
    float tolerance_ = 0;
    MeshChannels channels_;
    std::vector<float> distance_;
    std::vector<int8_t> side_;
    std::vector<Vec3> position_;  // where each source vertex goes (welded when in the plane)
    std::vector<Cut> cuts_;
    std::unordered_map<uint64_t, uint32_t> cutOfEdge_;
    Part positive_, negative_;
    std::vector<Vec3> capPositions_;
    std::vector<Color> capColors_;
    std::vector<uint32_t> capOfOriginal_, capOfCut_;
    std::unordered_map<PositionKey, uint32_t, PositionKeyHash> capOfPosition_;
};

// Returns false when the plane is unusable or misses the mesh; then the whole
// mesh is one part.
bool PlaneSplitter::Classify() {
    const float len = glm::length(plane_.normal);
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(glm::dot(plane_.point, plane_.point))) return false;
    plane_.normal /= len;
    Vec3 mn(0), mx(0);
    if (count_ > 0) mn = mx = src_.vertices[0];
    for (const Vec3& v : src_.vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    const Vec3 size = mx - mn;
    const float eps = 1e-5f * std::max({size.x, size.y, size.z, 1e-6f});
    tolerance_ = eps;
    distance_.resize(count_);
    side_.resize(count_);
    bool anyPositive = false, anyNegative = false, anyOn = false;
    for (uint32_t i = 0; i < count_; ++i) {
        const float d = glm::dot(src_.vertices[i] - plane_.point, plane_.normal);
        distance_[i] = d;
        side_[i] = d > eps ? 1 : (d < -eps ? -1 : 0);
        anyPositive |= side_[i] > 0;
        anyNegative |= side_[i] < 0;
        anyOn |= side_[i] == 0;
    }
    return anyOn || (anyPositive && anyNegative);
}

// Every point the parts will have in the plane is known before any triangle is
// split: the vertices lying in it and a cut for each crossing edge. They are
// welded as one set, so all faces agree on every point.
void PlaneSplitter::WeldPlanePoints() {
    PointWelder welder(tolerance_);
    std::vector<uint32_t> weldOfVertex(count_, kNone);
    for (uint32_t i = 0; i < count_; ++i)
        if (side_[i] == 0) weldOfVertex[i] = welder.Add(src_.vertices[i]);
    const size_t indexCount = src_.indices.size() - src_.indices.size() % 3;
    for (size_t t = 0; t < indexCount; t += 3) {
        const uint32_t idx[3] = {src_.indices[t], src_.indices[t + 1], src_.indices[t + 2]};
        if (idx[0] >= count_ || idx[1] >= count_ || idx[2] >= count_) continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = idx[k], b = idx[(k + 1) % 3];
            if (side_[a] * side_[b] < 0) CutOf(a, b);
        }
    }
    std::vector<uint32_t> weldOfCut(cuts_.size());
    for (size_t c = 0; c < cuts_.size(); ++c) weldOfCut[c] = welder.Add(cuts_[c].position);
    welder.Weld();
    position_ = src_.vertices;
    for (uint32_t i = 0; i < count_; ++i)
        if (weldOfVertex[i] != kNone) position_[i] = welder.Position(weldOfVertex[i]);
    for (size_t c = 0; c < cuts_.size(); ++c) cuts_[c].position = welder.Position(weldOfCut[c]);
}

// Each part holds at most every source vertex and every cut.
void PlaneSplitter::Reserve() {
    const size_t vertices = count_ + cuts_.size();
    const size_t indices = src_.indices.size() + 3 * cuts_.size();
    for (Part* part : {&positive_, &negative_}) {
        MeshData& m = part->mesh;
        m.vertices.reserve(vertices);
        if (channels_.normals) m.normals.reserve(vertices);
        if (channels_.tangents) m.tangents.reserve(vertices);
        if (channels_.uvs) m.uvs.reserve(vertices);
        if (channels_.colors) m.colors.reserve(vertices);
        m.indices.reserve(indices);
        part->fromCut.assign(cuts_.size(), kNone);
        part->boundary.reserve(2 * cuts_.size());
    }
    capOfCut_.assign(cuts_.size(), kNone);
    capPositions_.reserve(cuts_.size() + 8);
    capOfPosition_.reserve(cuts_.size() + 8);
}

MeshHalves PlaneSplitter::Run() {
    MeshHalves out;
    if (!Classify()) {
        const bool allNegative = count_ > 0 && side_.size() == count_ && side_[0] < 0;
        (allNegative ? out.negative : out.positive) = src_;
        out.positive.RecalculateBounds();
        out.negative.RecalculateBounds();
        return out;
    }
    for (Part* part : {&positive_, &negative_}) part->fromOriginal.assign(count_, kNone);
    capOfOriginal_.assign(count_, kNone);
    WeldPlanePoints();
    Reserve();
    const size_t indexCount = src_.indices.size() - src_.indices.size() % 3;
    for (size_t t = 0; t < indexCount; t += 3) {
        const uint32_t i0 = src_.indices[t], i1 = src_.indices[t + 1], i2 = src_.indices[t + 2];
        if (i0 >= count_ || i1 >= count_ || i2 >= count_) continue;
        SplitTriangle(i0, i1, i2);
    }
    Finish(positive_, true);
    Finish(negative_, false);
    out.positive = std::move(positive_.mesh);
    out.negative = std::move(negative_.mesh);
    return out;
}

void PlaneSplitter::SplitTriangle(uint32_t i0, uint32_t i1, uint32_t i2) {
    const uint32_t idx[3] = {i0, i1, i2};
    const int s[3] = {side_[i0], side_[i1], side_[i2]};
    if (s[0] == 0 && s[1] == 0 && s[2] == 0) {
        // A face in the plane bounds the part behind it. A sliver thinner than the
        // tolerance has no reliable facing: it is left out, and the cap of whichever
        // part it belonged to fills the gap, wound to match its neighbours.
        const Vec3 &p0 = position_[i0], &p1 = position_[i1], &p2 = position_[i2];
        const float facing = glm::dot(glm::cross(p1 - p0, p2 - p0), plane_.normal);
        const float longest = std::max({glm::length(p1 - p0), glm::length(p2 - p1), glm::length(p0 - p2)});
        if (std::abs(facing) <= tolerance_ * longest) return;
        AddPolygon(facing > 0 ? negative_ : positive_, idx, 3);
        return;
    }
    Corner pos[4], neg[4];
    int np = 0, nn = 0;
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        if (s[k] >= 0) pos[np++] = idx[k];
        if (s[k] <= 0) neg[nn++] = idx[k];
        if (s[k] * s[next] < 0) {
            const Corner c = count_ + CutOf(idx[k], idx[next]);
            pos[np++] = c;
            neg[nn++] = c;
        }
    }
    // A part touching the triangle only at a vertex or an edge gets nothing.
    if (np >= 3) AddPolygon(positive_, pos, np);
    if (nn >= 3) AddPolygon(negative_, neg, nn);
}

void PlaneSplitter::AddPolygon(Part& part, const Corner* corners, int count) {
    if (options_.fillCut) {
        for (int k = 0; k < count; ++k) {
            const Corner a = corners[k], b = corners[(k + 1) % count];
            if (OnPlane(a) && OnPlane(b)) part.boundary.push_back({CapPointOf(a), CapPointOf(b)});
        }
    }
    // Welding can bring two corners together; such a triangle has no area and
    // its neighbours already meet without it.
    Vec3 at[4];
    for (int k = 0; k < count; ++k) at[k] = PositionOf(corners[k]);
    for (int k = 1; k + 1 < count; ++k) {
        if (at[0] == at[k] || at[k] == at[k + 1] || at[k + 1] == at[0]) continue;
        const uint32_t a = Emit(part, corners[0]), b = Emit(part, corners[k]), c = Emit(part, corners[k + 1]);
        part.mesh.indices.insert(part.mesh.indices.end(), {a, b, c});
    }
}

uint32_t PlaneSplitter::CutOf(uint32_t a, uint32_t b) {
    const uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
    auto [it, inserted] = cutOfEdge_.try_emplace(key, static_cast<uint32_t>(cuts_.size()));
    if (!inserted) return it->second;
    if (PositionLess(src_.vertices[b], src_.vertices[a])) std::swap(a, b);
    Cut cut;
    cut.from = a;
    cut.to = b;
    cut.t = distance_[a] / (distance_[a] - distance_[b]);
    const Vec3& pa = src_.vertices[a];
    cut.position = pa + (src_.vertices[b] - pa) * cut.t;
    cuts_.push_back(cut);
    return it->second;
}

uint32_t PlaneSplitter::Emit(Part& part, Corner c) {
    if (c < count_) {
        uint32_t& slot = part.fromOriginal[c];
        if (slot == kNone) {
            slot = static_cast<uint32_t>(part.mesh.vertices.size());
            CopyVertex(part.mesh, c);
        }
        return slot;
    }
    const uint32_t cut = c - count_;
    if (part.fromCut.size() <= cut) part.fromCut.resize(cuts_.size(), kNone);
    uint32_t& slot = part.fromCut[cut];
    if (slot == kNone) {
        slot = static_cast<uint32_t>(part.mesh.vertices.size());
        AppendCutVertex(part.mesh, cuts_[cut]);
    }
    return slot;
}

uint32_t PlaneSplitter::CapPointOf(Corner c) {
    uint32_t* slot;
    if (c < count_) {
        slot = &capOfOriginal_[c];
    } else {
        const uint32_t cut = c - count_;
        if (capOfCut_.size() <= cut) capOfCut_.resize(cuts_.size(), kNone);
        slot = &capOfCut_[cut];
    }
    const Vec3 position = PositionOf(c);
    if (*slot != kNone) return *slot;
    auto [it, inserted] = capOfPosition_.try_emplace(KeyOf(position), static_cast<uint32_t>(capPositions_.size()));
    if (inserted) {
        capPositions_.push_back(position);
        if (channels_.colors) capColors_.push_back(ColorOf(c));
    }
    *slot = it->second;
    return *slot;
}

void PlaneSplitter::CopyVertex(MeshData& dst, uint32_t i) const {
    dst.vertices.push_back(position_[i]);
    if (channels_.normals) dst.normals.push_back(src_.normals[i]);
    if (channels_.tangents) dst.tangents.push_back(src_.tangents[i]);
    if (channels_.uvs) dst.uvs.push_back(src_.uvs[i]);
    if (channels_.colors) dst.colors.push_back(src_.colors[i]);
}

void PlaneSplitter::AppendCutVertex(MeshData& dst, const Cut& cut) const {
    const uint32_t a = cut.from, b = cut.to;
    const float t = cut.t;
    dst.vertices.push_back(cut.position);
    if (channels_.normals) {
        const Vec3 n = glm::mix(src_.normals[a], src_.normals[b], t);
        const float len = glm::length(n);
        dst.normals.push_back(len > 1e-12f ? n / len : src_.normals[a]);
    }
    if (channels_.tangents) {
        const Vec4& ta = src_.tangents[a];
        const Vec4& tb = src_.tangents[b];
        Vec3 dir = glm::mix(Vec3(ta), Vec3(tb), t);
        const float len = glm::length(dir);
        dir = len > 1e-12f ? dir / len : Vec3(ta);
        // Handedness is a sign, not a quantity: take the nearer end's.
        dst.tangents.push_back(Vec4(dir, t < 0.5f ? ta.w : tb.w));
    }
    if (channels_.uvs) dst.uvs.push_back(glm::mix(src_.uvs[a], src_.uvs[b], t));
    if (channels_.colors) dst.colors.push_back(Color::Lerp(src_.colors[a], src_.colors[b], t));
}

Color PlaneSplitter::ColorOf(Corner c) const {
    if (c < count_) return src_.colors[c];
    const Cut& cut = cuts_[c - count_];
    return Color::Lerp(src_.colors[cut.from], src_.colors[cut.to], cut.t);
}

void PlaneSplitter::Finish(Part& part, bool positiveSide) {
    if (options_.fillCut && !part.boundary.empty()) {
        CapRequest request;
        request.pointPositions = capPositions_;
        request.pointColors = capColors_;
        request.planePoint = plane_.point;
        request.planeNormal = plane_.normal;
        request.positiveSide = positiveSide;
        request.uvMapper = options_.uvMapper;
        request.colorMapper = options_.colorMapper;
        AppendCap(part.mesh, channels_, part.boundary, request);
    }
    part.mesh.RecalculateBounds();
}

}  // namespace

MeshHalves SplitMesh(const MeshData& mesh, const LocalPlane& plane, const SplitOptions& options) {
    return PlaneSplitter(mesh, plane, options).Run();
}

}  // namespace eng
