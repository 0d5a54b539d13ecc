#include "engine/split/cap_triangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <glm/glm.hpp>

namespace eng {

namespace {

// Positive when a, b, c turn counter-clockwise.
double Cross(const CapPoint& a, const CapPoint& b, const CapPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Cut points come from float positions, so points on one line (a run along an
// earlier cut) are collinear only to float precision. Treating such a point as a
// corner would make a sliver whose edges overlap, and a later cut across the
// sliver would then make several points where there is one. So turns and
// containment are judged against a distance: a few float steps of the largest
// coordinate, or a millionth of the loop's size.
double LengthTolerance(std::span<const CapPoint> points, std::span<const uint32_t> ring) {
    CapPoint mn(std::numeric_limits<double>::max()), mx(std::numeric_limits<double>::lowest());
    for (uint32_t i : ring) {
        mn = glm::min(mn, points[i]);
        mx = glm::max(mx, points[i]);
    }
    const double extent = std::max(mx.x - mn.x, mx.y - mn.y);
    const double magnitude = std::max({std::abs(mn.x), std::abs(mn.y), std::abs(mx.x), std::abs(mx.y)});
    return std::max(1e-6 * extent, 4e-7 * magnitude) + 1e-12;
}

// How far c lies left of the line a→b, in length units (negative: right).
double LeftOf(const CapPoint& a, const CapPoint& b, const CapPoint& c) {
    const double len = glm::length(b - a);
    return len > 0 ? Cross(a, b, c) / len : 0;
}

enum class Where { Inside, Outside, OnBoundary };

Where Classify(std::span<const CapPoint> points, std::span<const uint32_t> loop, const CapPoint& p, double eps) {
    bool inside = false;
    const size_t n = loop.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CapPoint& a = points[loop[j]];
        const CapPoint& b = points[loop[i]];
        const CapPoint ab = b - a;
        const double len2 = glm::dot(ab, ab);
        if (len2 > 0) {
            const double t = std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0);
            const CapPoint d = a + ab * t - p;
            if (glm::dot(d, d) <= eps * eps) return Where::OnBoundary;
        }
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside ? Where::Inside : Where::Outside;
}

bool ContainsLoop(std::span<const CapPoint> points, std::span<const uint32_t> outer, std::span<const uint32_t> inner,
                  double eps) {
    for (uint32_t v : inner) {
        const Where w = Classify(points, outer, points[v], eps);
        if (w != Where::OnBoundary) return w == Where::Inside;
    }
    return false;
}

// ---- hole bridging: the classic bridge search (nearest edge to the left of the
// hole's leftmost point, then the visible vertex of smallest angle) ----

// Sign convention of the bridge search: negative for a counter-clockwise turn.
double TurnArea(const CapPoint& p, const CapPoint& q, const CapPoint& r) {
    return (q.y - p.y) * (r.x - q.x) - (q.x - p.x) * (r.y - q.y);
}

struct RingView {
    std::span<const CapPoint> points;
    const std::vector<uint32_t>& ring;
    size_t Next(size_t i) const { return i + 1 == ring.size() ? 0 : i + 1; }
    size_t Prev(size_t i) const { return i == 0 ? ring.size() - 1 : i - 1; }
    const CapPoint& At(size_t i) const { return points[ring[i]]; }
};

bool LocallyInside(const RingView& r, size_t a, const CapPoint& b) {
    const CapPoint& pa = r.At(a);
    const CapPoint& prev = r.At(r.Prev(a));
    const CapPoint& next = r.At(r.Next(a));
    return TurnArea(prev, pa, next) < 0 ? TurnArea(pa, b, next) >= 0 && TurnArea(pa, prev, b) >= 0
                                        : TurnArea(pa, b, prev) < 0 || TurnArea(pa, next, b) < 0;
}

bool SectorContainsSector(const RingView& r, size_t m, size_t p) {
    return TurnArea(r.At(r.Prev(m)), r.At(m), r.At(r.Prev(p))) < 0 &&
           TurnArea(r.At(r.Next(p)), r.At(m), r.At(r.Next(m))) < 0;
}

bool InTriangleInclusive(const CapPoint& a, const CapPoint& b, const CapPoint& c, const CapPoint& p) {
    return (c.x - p.x) * (a.y - p.y) >= (a.x - p.x) * (c.y - p.y) &&
           (a.x - p.x) * (b.y - p.y) >= (b.x - p.x) * (a.y - p.y) &&
           (b.x - p.x) * (c.y - p.y) >= (c.x - p.x) * (b.y - p.y);
}

// Position in `ring` of the outline vertex to connect to the hole point `h`, or -1.
long FindBridge(const RingView& r, const CapPoint& h) {
    const size_t n = r.ring.size();
    double qx = -std::numeric_limits<double>::infinity();
    long m = -1;
    for (size_t i = 0; i < n; ++i) {
        const CapPoint& p = r.At(i);
        const CapPoint& q = r.At(r.Next(i));
        if (p == h) return static_cast<long>(i);
        if (h.y <= p.y && h.y >= q.y && q.y != p.y) {
            const double x = p.x + (h.y - p.y) * (q.x - p.x) / (q.y - p.y);
            if (x <= h.x && x > qx) {
                qx = x;
                m = static_cast<long>(p.x < q.x ? i : r.Next(i));
                if (x == h.x) return m;  // the hole touches this edge
            }
        }
    }
    if (m < 0) return -1;
    const size_t stop = static_cast<size_t>(m);
    const CapPoint mp = r.At(stop);
    double tanMin = std::numeric_limits<double>::infinity();
    size_t i = stop;
    do {
        const CapPoint& p = r.At(i);
        if (h.x >= p.x && p.x >= mp.x && h.x != p.x &&
            InTriangleInclusive(CapPoint(h.y < mp.y ? h.x : qx, h.y), mp, CapPoint(h.y < mp.y ? qx : h.x, h.y), p)) {
            const double tan = std::abs(h.y - p.y) / (h.x - p.x);
            const CapPoint& best = r.At(static_cast<size_t>(m));
            if (LocallyInside(r, i, h) &&
                (tan < tanMin ||
                 (tan == tanMin &&
                  (p.x > best.x || (p.x == best.x && SectorContainsSector(r, static_cast<size_t>(m), i)))))) {
                m = static_cast<long>(i);
                tanMin = tan;
            }
        }
        i = r.Next(i);
    } while (i != stop);
    return m;
}

size_t LeftmostIndex(std::span<const CapPoint> points, const std::vector<uint32_t>& loop) {
    size_t best = 0;
    for (size_t i = 1; i < loop.size(); ++i) {
        const CapPoint& p = points[loop[i]];
        const CapPoint& b = points[loop[best]];
        if (p.x < b.x || (p.x == b.x && p.y < b.y)) best = i;
    }
    return best;
}

// Splices `hole` into `ring` through a bridge; false when no bridge exists.
bool BridgeHole(std::span<const CapPoint> points, std::vector<uint32_t>& ring, const std::vector<uint32_t>& hole) {
    const size_t start = LeftmostIndex(points, hole);
    const long at = FindBridge(RingView{points, ring}, points[hole[start]]);
    if (at < 0) return false;
    // ring[at], hole[start], ..., hole[start - 1], hole[start], ring[at], ring[at + 1], ...
    std::vector<uint32_t> merged;
    merged.reserve(ring.size() + hole.size() + 2);
    merged.insert(merged.end(), ring.begin(), ring.begin() + at + 1);
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(start + k) % hole.size()]);
    merged.push_back(ring[static_cast<size_t>(at)]);
    merged.insert(merged.end(), ring.begin() + at + 1, ring.end());
    ring = std::move(merged);
    return true;
}

void ClipClockwise(std::span<const CapPoint> points, const std::vector<uint32_t>& loop,
                   std::vector<uint32_t>& triangles) {
    std::vector<uint32_t> reversed(loop.rbegin(), loop.rend());
    const size_t first = triangles.size();
    ClipEars(points, reversed, triangles);
    for (size_t t = first; t + 2 < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);
}

}  // namespace

void CancelOppositeEdges(std::vector<CapEdge>& edges) {
    // Group edges by their unordered end points; inside a group, pair forward
    // edges with backward ones in order.
    std::vector<uint32_t> order(edges.size());
    std::iota(order.begin(), order.end(), 0u);
    auto key = [&](uint32_t i) {
        const CapEdge& e = edges[i];
        return std::pair(std::min(e.from, e.to), std::max(e.from, e.to));
    };
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    std::vector<char> keep(edges.size(), 1);
    for (size_t g = 0; g < order.size();) {
        size_t end = g;
        while (end < order.size() && key(order[end]) == key(order[g])) ++end;
        // Groups hold one or two edges as a rule: pair them in place.
        for (size_t k = g; k < end; ++k) {
            const CapEdge& e = edges[order[k]];
            if (e.from == e.to) {
                keep[order[k]] = 0;
                continue;
            }
            if (!keep[order[k]]) continue;
            for (size_t m = k + 1; m < end; ++m) {
                const CapEdge& o = edges[order[m]];
                if (keep[order[m]] && o.from == e.to && o.to == e.from) {
                    keep[order[k]] = keep[order[m]] = 0;
                    break;
                }
            }
        }
        g = end;
    }
    size_t out = 0;
    for (size_t i = 0; i < edges.size(); ++i)
        if (keep[i]) edges[out++] = edges[i];
    edges.resize(out);
}

std::vector<std::vector<uint32_t>> JoinLoops(std::span<const CapPoint> points, std::span<const CapEdge> edges) {
    std::vector<std::vector<uint32_t>> loops;
    if (edges.empty()) return loops;
    // Outgoing edges of each point, in compressed rows.
    std::vector<uint32_t> firstOut(points.size() + 1, 0);
    for (const CapEdge& e : edges) ++firstOut[e.from + 1];
    for (size_t i = 1; i < firstOut.size(); ++i) firstOut[i] += firstOut[i - 1];
    std::vector<uint32_t> outgoing(edges.size());
    {
        std::vector<uint32_t> fill(firstOut.begin(), firstOut.end() - 1);
        for (uint32_t i = 0; i < edges.size(); ++i) outgoing[fill[edges[i].from]++] = i;
    }
    std::vector<char> used(edges.size(), 0);
    for (uint32_t e0 = 0; e0 < edges.size(); ++e0) {
        if (used[e0]) continue;
        used[e0] = 1;
        std::vector<uint32_t> loop{edges[e0].from};
        uint32_t current = edges[e0].to;
        CapPoint heading = points[edges[e0].to] - points[edges[e0].from];
        bool closed = false;
        while (loop.size() <= edges.size()) {
            // Back at the start, the first edge competes too: the loop closes only
            // if it is the way on. Otherwise a hole touching the outline at the
            // start point would be cut off as a loop of its own.
            auto open = [&](uint32_t e) { return !used[e] || (e == e0 && current == loop.front()); };
            long best = -1;
            int ways = 0;
            for (uint32_t k = firstOut[current]; k < firstOut[current + 1]; ++k) {
                if (open(outgoing[k])) {
                    best = outgoing[k];
                    ++ways;
                }
            }
            if (ways > 1) {
                double bestTurn = -std::numeric_limits<double>::infinity();
                for (uint32_t k = firstOut[current]; k < firstOut[current + 1]; ++k) {
                    const uint32_t e = outgoing[k];
                    if (!open(e)) continue;
                    const CapPoint d = points[edges[e].to] - points[current];
                    const double turn = std::atan2(heading.x * d.y - heading.y * d.x, glm::dot(heading, d));
                    if (turn > bestTurn) {
                        bestTurn = turn;
                        best = e;
                    }
                }
            }
            if (best == static_cast<long>(e0)) {
                closed = true;
                break;
            }
            if (best < 0) break;
            used[static_cast<size_t>(best)] = 1;
            loop.push_back(current);
            heading = points[edges[best].to] - points[current];
            current = edges[best].to;
        }
        if (closed && loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

double LoopArea2(std::span<const CapPoint> points, std::span<const uint32_t> loop) {
    double sum = 0;
    const size_t n = loop.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CapPoint& a = points[loop[j]];
        const CapPoint& b = points[loop[i]];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

void TriangulateLoops(std::span<const CapPoint> points, const std::vector<std::vector<uint32_t>>& loops,
                      std::vector<uint32_t>& triangles) {
    std::vector<uint32_t> all;
    for (const auto& loop : loops) all.insert(all.end(), loop.begin(), loop.end());
    if (all.empty()) return;
    const double lengthEps = LengthTolerance(points, all);

    std::vector<size_t> outers, holes, flats;
    std::vector<double> areas(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        areas[i] = LoopArea2(points, loops[i]);
        // A loop is flat when its area is no more than a tolerance-wide strip
        // along it; judged per loop, as a small cap may sit beside a large one.
        CapPoint mn(std::numeric_limits<double>::max()), mx(std::numeric_limits<double>::lowest());
        for (uint32_t v : loops[i]) {
            mn = glm::min(mn, points[v]);
            mx = glm::max(mx, points[v]);
        }
        const double areaEps = 2 * LengthTolerance(points, loops[i]) * std::max(mx.x - mn.x, mx.y - mn.y);
        if (areas[i] > areaEps) outers.push_back(i);
        else if (areas[i] < -areaEps) holes.push_back(i);
        else flats.push_back(i);
    }
    // Each hole belongs to the smallest outline around it.
    std::vector<std::vector<size_t>> holesOf(loops.size());
    std::vector<size_t> orphans;
    for (size_t h : holes) {
        long owner = -1;
        for (size_t o : outers) {
            if ((owner < 0 || areas[o] < areas[static_cast<size_t>(owner)]) &&
                ContainsLoop(points, loops[o], loops[h], lengthEps))
                owner = static_cast<long>(o);
        }
        if (owner < 0) orphans.push_back(h);
        else holesOf[static_cast<size_t>(owner)].push_back(h);
    }
    for (size_t o : outers) {
        std::vector<uint32_t> ring = loops[o];
        auto& own = holesOf[o];
        std::sort(own.begin(), own.end(), [&](size_t a, size_t b) {
            return points[loops[a][LeftmostIndex(points, loops[a])]].x <
                   points[loops[b][LeftmostIndex(points, loops[b])]].x;
        });
        for (size_t h : own) {
            if (!BridgeHole(points, ring, loops[h])) orphans.push_back(h);
        }
        ClipEars(points, ring, triangles);
    }
    for (size_t h : orphans) ClipClockwise(points, loops[h], triangles);
    // A loop without area (the outline of a sliver) still needs its triangles,
    // empty as they are, for the piece to stay closed edge for edge.
    for (size_t f : flats) ClipEars(points, loops[f], triangles);
}

void ClipEars(std::span<const CapPoint> points, std::span<const uint32_t> ring, std::vector<uint32_t>& triangles) {
    const size_t n = ring.size();
    if (n < 3) return;
    const double eps = LengthTolerance(points, ring);
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto at = [&](size_t i) -> const CapPoint& { return points[ring[i]]; };
    // How far b stands out left of the line from its predecessor to its successor.
    auto bulge = [&](size_t b) { return LeftOf(at(prev[b]), at(next[b]), at(b)) * -1.0; };

    // strict: only points clearly inside block an ear (a fallback for rings whose
    // points touch the diagonal, which bridged holes and collinear runs produce).
    auto isEar = [&](size_t b, bool strict) {
        const size_t a = prev[b], c = next[b];
        const CapPoint &pa = at(a), &pb = at(b), &pc = at(c);
        if (Cross(pa, pb, pc) <= 0 || std::abs(bulge(b)) <= eps) return false;
        const CapPoint mn = glm::min(pa, glm::min(pb, pc)) - eps, mx = glm::max(pa, glm::max(pb, pc)) + eps;
        const double limit = strict ? eps : -eps;
        for (size_t k = next[c]; k != a; k = next[k]) {
            const CapPoint& p = at(k);
            if (p.x < mn.x || p.y < mn.y || p.x > mx.x || p.y > mx.y) continue;
            if (p == pa || p == pb || p == pc) continue;
            if (LeftOf(pa, pb, p) > limit && LeftOf(pb, pc, p) > limit && LeftOf(pc, pa, p) > limit) return false;
        }
        return true;
    };
    auto emit = [&](size_t b) {
        triangles.push_back(ring[prev[b]]);
        triangles.push_back(ring[b]);
        triangles.push_back(ring[next[b]]);
        next[prev[b]] = next[b];
        prev[next[b]] = prev[b];
    };

    size_t remaining = n;
    size_t cursor = 0;
    while (remaining > 3) {
        long ear = -1;
        for (int pass = 0; pass < 3 && ear < 0; ++pass) {
            size_t b = cursor;
            for (size_t k = 0; k < remaining; ++k, b = next[b]) {
                // The last pass takes a vertex lying on the line of its neighbours: its
                // triangle is empty, but keeping it keeps the cap edge for edge.
                const bool ok = pass < 2 ? isEar(b, pass == 1) : std::abs(bulge(b)) <= eps;
                if (ok) {
                    ear = static_cast<long>(b);
                    break;
                }
            }
        }
        // A ring without any clippable vertex is malformed; clip anyway so the
        // loop ends and the cap stays closed.
        const size_t b = ear < 0 ? cursor : static_cast<size_t>(ear);
        cursor = next[b];
        emit(b);
        --remaining;
    }
    emit(cursor);
}

}  // namespace eng
