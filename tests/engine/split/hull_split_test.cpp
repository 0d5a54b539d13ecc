// Splitting hulls by planes: pieces on one side, volumes kept, caps closed and
// facing out, channels interpolated, and the awkward planes (through vertices,
// along faces, missing the mesh, non-convex and holed cross sections).

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/log.h"
#include "engine/split/hull.h"
#include "engine/split/hull_cutting.h"
#include "engine/split/mesh_measure.h"
#include "tests/engine/split/split_fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/param_name.h"

namespace {

using eng::HullPtr;
using eng::LocalPlane;
using eng::MeshData;
using eng::Vec3;
using namespace splittest;

// Runs the three strict checks on one piece. They are EXPECTs, so a bad piece reports its edge,
// winding and channel faults together. The piece must still carry all its channels: one whose uvs
// were dropped fails the channel check even if its shape is right.
void ExpectSoundPiece(const MeshData& piece, const std::string& what) {
    EXPECT_EQ(ClosedSurfaceFaults(piece), "") << what;
    EXPECT_EQ(WindingFaults(piece), "") << what;
    EXPECT_EQ(ChannelFaults(piece), "") << what;
}

TEST(HullSplit, CubeByThreeRandomPlanes) {
    // The generators are seeded from the loop counter, so a seed printed in a failure message
    // rebuilds the same three planes.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        std::normal_distribution<float> gauss;
        // Points stay at least 0.2 inside the cube on each axis, so the first plane must cut it
        // whatever its direction. That is what makes the lower limit of two pieces below hold.
        std::uniform_real_distribution<float> inside(0.2f, 0.8f);
        std::vector<LocalPlane> planes;
        for (int i = 0; i < 3; ++i) {
            const Vec3 point(inside(rng), inside(rng), inside(rng));
            planes.push_back({point, glm::normalize(Vec3(gauss(rng), gauss(rng), gauss(rng)))});
        }
        const auto pieces = eng::CutHulls({eng::CreateFastHull(UnitCube())}, planes);
        const std::string what = "seed " + std::to_string(seed);
        EXPECT_GE(pieces.size(), 2u) << what;
        // Each plane can at most double the number of convex pieces, so three planes give no more
        // than 2 * 2 * 2 = 8.
        EXPECT_LE(pieces.size(), 8u) << what;
        double volume = 0;
        for (const HullPtr& piece : pieces) {
            const MeshData mesh = piece->ToMeshData();
            ASSERT_FALSE(piece->IsEmpty()) << what;
            // Zero from SideOf means the piece straddles the plane. Testing against all three
            // planes also catches a later cut that pushes a vertex back across an earlier one.
            for (const LocalPlane& plane : planes) EXPECT_NE(SideOf(mesh, plane), 0) << what;
            const double v = eng::MeshVolume(mesh);
            EXPECT_GT(v, 0) << what;
            volume += v;
            ExpectSoundPiece(mesh, what);
        }
        // The pieces must add up to the unit cube again: a lost piece lowers the sum and an
        // overlap raises it.
        EXPECT_NEAR(volume, 1.0, 1e-4) << what;
    }
}

TEST(HullSplit, PlanesThroughOnePointTwiceOver) {
    // A block breaks by planes through one point, and a piece may break again by
    // planes through the same point, which is then one of its corners. Every cut
    // meets every other there, the hardest place for rounding. Watertight pieces
    // and the whole volume are required; zero-area fins left by rounding are not
    // ruled out here.
    MeshData (*const shapes[])() = {UnitCube, LPrism, SquareTube};
    // Listed in the same order as shapes, since both are indexed by shape.
    const double volumes[] = {1, 3, 3};
    for (int shape = 0; shape < 3; ++shape) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            // The offset gives each shape its own random streams: seeds 1 to 60, 1001 to 1060 and
            // 2001 to 2060.
            std::mt19937 rng(seed + 1000 * shape);
            std::normal_distribution<float> gauss;
            std::uniform_real_distribution<float> inside(0, 1);
            Vec3 point(inside(rng), inside(rng), inside(rng));
            // Rounding to halves turns 0.3 into round(0.6) / 2 = 0.5 and 0.2 into round(0.4) / 2 =
            // 0, so each coordinate becomes 0, 0.5 or 1.
            if (seed % 3 == 0) point = glm::round(point * 2.0f) / 2.0f;  // on vertices, edges and faces
            std::vector<HullPtr> pieces{eng::CreateFastHull(shapes[shape]())};
            std::vector<LocalPlane> planes;
            // The second round cuts what the first one left, with four new planes through the same
            // point. The planes of both rounds are kept, so each final piece is tested against all
            // eight.
            for (int round = 0; round < 2; ++round) {
                std::vector<LocalPlane> cuts;
                for (int i = 0; i < 4; ++i)
                    cuts.push_back({point, glm::normalize(Vec3(gauss(rng), gauss(rng), gauss(rng)))});
                planes.insert(planes.end(), cuts.begin(), cuts.end());
                pieces = eng::CutHulls(pieces, cuts);
            }
            const std::string what = "shape " + std::to_string(shape) + " seed " + std::to_string(seed);
            double volume = 0;
            for (const HullPtr& piece : pieces) {
                const MeshData& mesh = piece->Data();
                EXPECT_EQ(OpenEdgeFaults(mesh), "") << what;
                for (const LocalPlane& plane : planes) EXPECT_NE(SideOf(mesh, plane), 0) << what;
                volume += eng::MeshVolume(mesh);
            }
            EXPECT_NEAR(volume, volumes[shape], 1e-4) << what;
        }
    }
}

// One row of the plane table. The positive volume lies on the side the plane's normal points to,
// and a volume of 0 says that side must come out empty. The mesh is a function, so it is built
// when the test runs.
struct PlaneCase {
    const char* name;
    MeshData (*mesh)();
    LocalPlane plane;
    double positiveVolume;
    double negativeVolume;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.name; }

class HullSplitCases : public testing::TestWithParam<PlaneCase> {};

TEST_P(HullSplitCases, PiecesAreClosedAndKeepTheVolume) {
    const PlaneCase& c = GetParam();
    const MeshData whole = c.mesh();
    const auto hull = eng::CreateFastHull(whole);
    const eng::HullSplit split = hull->Split(c.plane.point, c.plane.normal, true);
    // Both sides must be non-null even when one of them has no triangles. This is an ASSERT
    // because the lines below dereference both.
    ASSERT_TRUE(split.positive && split.negative);
    const MeshData pos = split.positive->ToMeshData(), neg = split.negative->ToMeshData();
    EXPECT_NEAR(eng::MeshVolume(pos), c.positiveVolume, 1e-4);
    EXPECT_NEAR(eng::MeshVolume(neg), c.negativeVolume, 1e-4);
    // The exact comparison works because the table writes a literal 0 for an empty side. IsEmpty
    // must agree in both directions, so a leftover sliver on an empty side fails even though its
    // volume would pass the tolerance above.
    EXPECT_EQ(split.positive->IsEmpty(), c.positiveVolume == 0);
    EXPECT_EQ(split.negative->IsEmpty(), c.negativeVolume == 0);
    // An empty piece is skipped because SideOf returns 1 for a mesh without vertices, which would
    // say nothing about the cut.
    if (!split.positive->IsEmpty()) {
        EXPECT_EQ(SideOf(pos, c.plane), 1);
        ExpectSoundPiece(pos, "positive");
    }
    if (!split.negative->IsEmpty()) {
        EXPECT_EQ(SideOf(neg, c.plane), -1);
        ExpectSoundPiece(neg, "negative");
    }
    // A plane that leaves the mesh whole adds nothing to it.
    if (c.positiveVolume == 0 || c.negativeVolume == 0) {
        EXPECT_EQ((c.positiveVolume == 0 ? neg : pos).TriangleCount(), whole.TriangleCount());
    }
}

const Vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// The volumes follow from the shapes. The plane x + y + z = 1 cuts a corner tetrahedron of 1/6 off
// the cube. On the L, x + y = 2.5 leaves a right triangle with legs of 0.5 at the end of each arm,
// 2 * 0.125 = 0.25. For the tube above y = 0.25, the outer part is 2 * 0.75 = 1.5 and the hole
// takes 1 * 0.25, leaving 1.25. A plane 1e-7 from a face counts as lying on it, so no thin slab is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Planes, HullSplitCases,
    testing::Values(
        PlaneCase{"MissesAbove", UnitCube, {{0, 5, 0}, kY}, 0, 1},
        PlaneCase{"MissesBelowFacingDown", UnitCube, {{0, 5, 0}, -kY}, 1, 0},
        PlaneCase{"AlongAFace", UnitCube, {{0, 0, 0}, kX}, 1, 0},
        PlaneCase{"AlongAFaceFacingIn", UnitCube, {{1, 0, 0}, kX}, 0, 1},
        PlaneCase{"WithinToleranceOfAFace", UnitCube, {{1e-7f, 0, 0}, kX}, 1, 0},
        PlaneCase{"Middle", UnitCube, {{0.5f, 0.5f, 0.5f}, kY}, 0.5, 0.5},
        PlaneCase{"ThroughEdgesAndDiagonals", UnitCube, {{0, 0, 0}, glm::normalize(Vec3(1, -1, 0))}, 0.5, 0.5},
        PlaneCase{"ThroughThreeCorners",
                  UnitCube,
                  {{1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, glm::normalize(Vec3(1, 1, 1))},
                  5 / 6.0,
                  1 / 6.0},
        PlaneCase{"ThroughARingOfVertices", StackedBox, {{0, 1, 0}, kY}, 1, 1},
        PlaneCase{"LAlongItsInnerStep", LPrism, {{0, 1, 0}, kY}, 1, 2},
        PlaneCase{"LAcrossBothArms", LPrism, {{1.25f, 1.25f, 0}, glm::normalize(Vec3(1, 1, 0))}, 0.25, 2.75},
        PlaneCase{"LParallelToItsOutline", LPrism, {{0, 0, 0.5f}, kZ}, 1.5, 1.5},
        PlaneCase{"LThroughBothArmsLengthwise", LPrism, {{0.5f, 0, 0}, kX}, 2.0, 1.0},
        PlaneCase{"TubeAcrossItsHole", SquareTube, {{0, 0, 0.3f}, kZ}, 2.1, 0.9},
        PlaneCase{"TubeAlongItsHole", SquareTube, {{0, 0.25f, 0}, kY}, 1.25, 1.75}),
    testsupport::ParamName());

// The same cut is made with and without a cap, so the two results can differ only by the cap's
// triangles.
TEST(HullSplit, WithoutFillTheCutStaysOpen) {
    const auto hull = eng::CreateFastHull(UnitCube());
    const eng::HullSplit filled = hull->Split({0.5f, 0.5f, 0.5f}, kY, true);
    const eng::HullSplit open = hull->Split({0.5f, 0.5f, 0.5f}, kY, false);
    // The unfilled piece must report open edges, which also shows that the edge check can fail.
    // Its channels must still match at the new vertices along the cut.
    EXPECT_NE(ClosedSurfaceFaults(open.positive->Data()), "");
    EXPECT_EQ(ChannelFaults(open.positive->Data()), "");
    // The cap is a ring of 8 points (4 corners, 4 where face diagonals cross): 6 triangles.
    EXPECT_EQ(filled.positive->TriangleCount(), open.positive->TriangleCount() + 6);
}

// The number given to CreateHull picks the kind: 0 is Fast, 1 is Legacy, and the values just
// outside that range, -1 and 2, give null.
TEST(HullSplit, KindPassesToPiecesAndInputStaysWhole) {
    const MeshData cube = UnitCube();
    const auto legacy = eng::CreateHull(1, cube);
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->Kind(), eng::HullKind::Legacy);
    EXPECT_EQ(eng::CreateHull(0, cube)->Kind(), eng::HullKind::Fast);
    EXPECT_EQ(eng::CreateHull(2, cube), nullptr);
    EXPECT_EQ(eng::CreateHull(-1, cube), nullptr);

    const eng::HullSplit split = legacy->Split({0.5f, 0.5f, 0.5f}, kX, true);
    EXPECT_EQ(split.positive->Kind(), eng::HullKind::Legacy);
    EXPECT_EQ(split.negative->Kind(), eng::HullKind::Legacy);
    // Split must leave its source hull alone, so the triangle count and the volume are read again
    // after the cut.
    EXPECT_EQ(legacy->TriangleCount(), cube.TriangleCount());
    EXPECT_NEAR(eng::MeshVolume(legacy->Data()), 1.0, 1e-6);
}

TEST(HullSplit, MeshOfAHullHasBounds) {
    const auto hull = eng::CreateFastHull(LPrism());
    // Cutting the L at y = 1 leaves the block [0,1]x[1,2] above. Bounds carried over from the
    // whole shape would start at y = 0 and be 2 wide, so these checks need bounds computed for the
    // piece itself.
    const MeshData upper = hull->Split({0, 1, 0}, kY, true).positive->ToMeshData();
    EXPECT_NEAR(upper.bounds.Min().y, 1, 1e-6);
    EXPECT_NEAR(upper.bounds.Max().y, 2, 1e-6);
    EXPECT_NEAR(upper.bounds.Size().x, 1, 1e-6);
}

TEST(HullSplit, BadInputIsRepairedWithAWarning) {
    MeshData broken = UnitCube();
    // The cube has 24 vertices, four for each of its six faces, so this leaves 23 uvs, and the
    // index 999 below is far out of range.
    broken.uvs.pop_back();                                     // channel too short
    broken.indices.insert(broken.indices.end(), {0, 1, 999});  // index out of range
    broken.indices.push_back(0);                               // partial triangle
    testsupport::LogCapture logs;
    const auto hull = eng::CreateFastHull(broken);
    // Copied at once, so that anything logged by the later split cannot change what is examined
    // here.
    const auto lines = logs.lines;  // what building the hull said
    // Three defects are expected to give one warning between them. The ASSERT guards the access to
    // lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("uv"), std::string::npos) << lines[0].text;
    // The 36 good indices become 40 with the additions above. Dropping the bad triangle and the
    // lone index brings back the cube's 12 triangles.
    EXPECT_EQ(hull->TriangleCount(), 12u);
    EXPECT_TRUE(hull->Data().uvs.empty());
    const eng::HullSplit split = hull->Split({0.5f, 0.5f, 0.5f}, kY, true);
    EXPECT_NEAR(eng::MeshVolume(split.positive->Data()) + eng::MeshVolume(split.negative->Data()), 1.0, 1e-5);
    EXPECT_TRUE(split.positive->Data().uvs.empty());
    // Only the damaged channel is given up; the normals still follow the vertices through the cut.
    EXPECT_EQ(split.positive->Data().normals.size(), split.positive->Data().vertices.size());
}

TEST(HullSplit, UnusablePlaneOrEmptyHullCutsNothing) {
    const auto hull = eng::CreateFastHull(UnitCube());
    testsupport::LogCapture quiet;  // the refused planes are logged
    // A zero normal cannot be normalized and a NaN one compares false with everything, so neither
    // defines a side. The whole hull must then land on the positive side and the negative side
    // stay empty, but not null.
    const eng::HullSplit zero = hull->Split({0.5f, 0.5f, 0.5f}, Vec3(0), true);
    const eng::HullSplit nan = hull->Split({0.5f, 0.5f, 0.5f}, Vec3(NAN, 0, 0), true);
    for (const auto* split : {&zero, &nan}) {
        EXPECT_EQ(split->positive->TriangleCount(), 12u);
        EXPECT_TRUE(split->negative->IsEmpty());
    }
    // Splitting a hull without triangles must still return two hulls, both empty, so callers can
    // use the results without a null check.
    const auto empty = eng::CreateFastHull(MeshData{});
    EXPECT_TRUE(empty->IsEmpty());
    const eng::HullSplit pieces = empty->Split({0, 0, 0}, kY, true);
    EXPECT_TRUE(pieces.positive->IsEmpty());
    EXPECT_TRUE(pieces.negative->IsEmpty());
}

TEST(HullCutting, MissedPlanesMoveHullsToTheEnd) {
    // The first plane halves the cube; the second misses the upper half, so it
    // goes to the end unchanged after the lower half's pieces.
    const LocalPlane planes[] = {{{0.5f, 0.5f, 0.5f}, kY}, {{0.5f, 0.25f, 0.5f}, kY}};
    const auto pieces = eng::CutHulls({eng::CreateFastHull(UnitCube())}, planes);
    // The indices below fix the order as well as the heights: y from 0.5 to 1, then 0.25 to 0.5,
    // then 0 to 0.25.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(pieces[0]->Data().bounds.Min().y, 0.5f, 1e-6);   // upper half, moved along
    EXPECT_NEAR(pieces[1]->Data().bounds.Min().y, 0.25f, 1e-6);  // positive part of the lower half
    EXPECT_NEAR(pieces[2]->Data().bounds.Max().y, 0.25f, 1e-6);
}

TEST(MeshMeasure, VolumeAndCentre) {
    EXPECT_NEAR(eng::MeshVolume(UnitCube()), 1.0, 1e-9);
    EXPECT_NEAR(eng::MeshVolume(LPrism()), 3.0, 1e-9);
    EXPECT_NEAR(eng::MeshVolume(SquareTube()), 3.0, 1e-9);
    // The L is a 2x1 block centred at (1, 0.5) and a 1x1 block centred at (0.5, 1.5). Weighted by
    // area, x is (2 * 1 + 0.5) / 3 and y is (2 * 0.5 + 1.5) / 3, both 2.5 / 3.
    const Vec3 c = eng::MeshCentroid(LPrism());
    EXPECT_NEAR(c.x, 2.5f / 3, 1e-5);
    EXPECT_NEAR(c.y, 2.5f / 3, 1e-5);
    EXPECT_NEAR(c.z, 0.5f, 1e-5);
    // An open or flat mesh has no volume to centre on: the bounds' centre stands in.
    MeshData quad;
    quad.vertices = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    quad.indices = {0, 1, 2};
    // The average of the three corners would be (4/3, 2/3, 0), so this result tells the bounds'
    // centre apart from a vertex average.
    EXPECT_EQ(eng::MeshCentroid(quad), Vec3(1, 1, 0));
}

}  // namespace
