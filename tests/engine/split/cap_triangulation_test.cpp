// Cap triangulation in the plane: loops from cut edges, outlines with holes,
// non-convex outlines, collinear runs; the triangles must tile the region and
// meet every loop edge exactly.

#include <gtest/gtest.h>

#include <map>

#include "engine/split/cap_triangulation.h"
#include "tests/support/param_name.h"

namespace {

using eng::CapEdge;
using eng::CapPoint;
using Loops = std::vector<std::vector<uint32_t>>;

double Area2(const std::vector<CapPoint>& p, uint32_t a, uint32_t b, uint32_t c) {
    return (p[b].x - p[a].x) * (p[c].y - p[a].y) - (p[b].y - p[a].y) * (p[c].x - p[a].x);
}

// The triangles and the reversed loops together must pair every directed edge
// with its opposite: then the cap covers the region exactly, without gaps,
// overlaps or T-junctions along the loops.
std::string TilingFaults(const std::vector<CapPoint>& points, const Loops& loops, const std::vector<uint32_t>& tris,
                         double expectedArea2) {
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    double area = 0;
    std::string faults;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const double a = Area2(points, tris[t], tris[t + 1], tris[t + 2]);
        if (a < -1e-12) faults += "triangle " + std::to_string(t / 3) + " is clockwise; ";
        area += a;
        for (int k = 0; k < 3; ++k) ++edges[{tris[t + k], tris[t + (k + 1) % 3]}];
    }
    for (const auto& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i) ++edges[{loop[(i + 1) % loop.size()], loop[i]}];
    for (const auto& [e, n] : edges) {
        if (e.first == e.second) continue;
        auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1)
            faults += "edge " + std::to_string(e.first) + "->" + std::to_string(e.second) + " unpaired; ";
    }
    if (std::abs(area - expectedArea2) > 1e-9) faults += "area " + std::to_string(area / 2) + "; ";
    return faults;
}

struct RegionCase {
    const char* name;
    std::vector<CapPoint> points;
    Loops loops;
    double area;  // expected area of the region
};

void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

class CapRegions : public testing::TestWithParam<RegionCase> {};

TEST_P(CapRegions, TrianglesTileTheRegion) {
    const RegionCase& c = GetParam();
    std::vector<uint32_t> tris;
    eng::TriangulateLoops(c.points, c.loops, tris);
    EXPECT_EQ(TilingFaults(c.points, c.loops, tris, 2 * c.area), "");
}

Loops Ring(uint32_t first, uint32_t count) {
    std::vector<uint32_t> r(count);
    for (uint32_t i = 0; i < count; ++i) r[i] = first + i;
    return {r};
}

Loops Join(Loops a, const Loops& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Square [0,4]^2 (counter-clockwise, points 0..3) followed by `rest`.
std::vector<CapPoint> Square4(std::vector<CapPoint> rest) {
    std::vector<CapPoint> p{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    p.insert(p.end(), rest.begin(), rest.end());
    return p;
}

// A clockwise square hole of side s at (x, y).
std::vector<CapPoint> Hole(double x, double y, double s) { return {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}}; }

INSTANTIATE_TEST_SUITE_P(
    Shapes, CapRegions,
    testing::Values(
        RegionCase{"SquareWithCollinearPoints",
                   {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}},
                   Ring(0, 8),
                   1},
        RegionCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, Ring(0, 6), 3},
        RegionCase{"Comb",
                   {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
                   Ring(0, 12),
                   15 - 4},
        RegionCase{"SquareWithHole", Square4(Hole(1, 1, 2)), Join(Ring(0, 4), Ring(4, 4)), 16 - 4},
        RegionCase{"SquareWithTwoHoles", Square4([] {
                       auto a = Hole(0.5, 0.5, 1), b = Hole(2.5, 2.5, 1);
                       a.insert(a.end(), b.begin(), b.end());
                       return a;
                   }()),
                   Join(Join(Ring(0, 4), Ring(4, 4)), Ring(8, 4)), 16 - 2},
        RegionCase{"HoleLevelWithTheOutlineCorners", Square4(Hole(1, 0.0001, 2)), Join(Ring(0, 4), Ring(4, 4)), 12},
        RegionCase{"TwoOutlines",
                   {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {3, 0}, {4, 0}, {4, 1}, {3, 1}},
                   Join(Ring(0, 4), Ring(4, 4)),
                   2}),
    testsupport::ParamName());

TEST(CapTriangulation, ClockwiseLoopOutsideAnyOutlineKeepsItsWinding) {
    // An inside-out surface gives clockwise loops only; the cap must still meet it
    // edge for edge, so it is triangulated clockwise.
    const std::vector<CapPoint> points{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<uint32_t> tris;
    eng::TriangulateLoops(points, {{0, 1, 2, 3}}, tris);
    ASSERT_EQ(tris.size(), 6u);
    for (size_t t = 0; t < tris.size(); t += 3) EXPECT_LT(Area2(points, tris[t], tris[t + 1], tris[t + 2]), 0);
}

TEST(CapLoops, JoinsEdgesAndSeparatesLoopsTouchingAtAPoint) {
    // Two squares sharing the corner point 0, plus an open chain. The walk starts
    // into point 0 and finds the other square's edge listed first there.
    const std::vector<CapPoint> points{{0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {1, 0}, {1, 1}, {0, 1}, {5, 5}, {6, 5}};
    std::vector<CapEdge> edges{{3, 0}, {0, 4}, {4, 5}, {0, 1}, {5, 6}, {1, 2}, {6, 0}, {2, 3}, {7, 8}};
    const auto loops = eng::JoinLoops(points, edges);
    ASSERT_EQ(loops.size(), 2u);
    for (const auto& loop : loops) {
        EXPECT_EQ(loop.size(), 4u);
        EXPECT_NEAR(eng::LoopArea2(points, loop), 2.0, 1e-12);
    }
}

TEST(CapLoops, HoleTouchingItsOutlineJoinsIt) {
    // A triangular hole touching the square's corner 1. The walk starts on an edge
    // leaving that corner, where it must not close before taking in the hole.
    const std::vector<CapPoint> points{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {}, {2, 1}, {3, 2}};
    const std::vector<CapEdge> edges{{1, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 5}, {5, 6}, {6, 1}};
    const Loops loops = eng::JoinLoops(points, edges);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].size(), 7u);
    std::vector<uint32_t> tris;
    eng::TriangulateLoops(points, loops, tris);
    EXPECT_EQ(TilingFaults(points, loops, tris, 2 * (16 - 1.5)), "");
}

TEST(CapLoops, OppositeEdgesCancel) {
    std::vector<CapEdge> edges{{0, 1}, {1, 2}, {2, 1}, {3, 3}, {1, 2}, {2, 0}};
    eng::CancelOppositeEdges(edges);
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0].from, 0u);
    EXPECT_EQ(edges[1].from, 1u);
    EXPECT_EQ(edges[1].to, 2u);
    EXPECT_EQ(edges[2].from, 2u);
}

}  // namespace
