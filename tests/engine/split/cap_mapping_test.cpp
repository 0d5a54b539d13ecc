// What the caps carry: mapper calls, colours, tangents that follow the mapping,
// the world-space mapper component, and world planes brought into local space.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/split/hull.h"
#include "engine/split/split_plane.h"
#include "engine/split/world_uv_mapper.h"
#include "tests/engine/split/split_fixtures.h"

namespace {

using eng::CapSurface;
using eng::Color;
using eng::MeshData;
using eng::Vec2;
using eng::Vec3;

// Vertices of a piece that lie in the cut plane and carry its normal.
std::vector<size_t> CapVertices(const MeshData& m, const Vec3& normal) {
    std::vector<size_t> out;
    for (size_t i = 0; i < m.vertices.size(); ++i)
        if (glm::length(m.normals[i] - normal) < 1e-6f) out.push_back(i);
    return out;
}

struct StretchedMapper : eng::UvMapper {
    struct Call {
        CapSurface cap;
        std::vector<Vec3> positions;  // the span in `cap` lives only during the call
    };
    mutable std::vector<Call> calls;
    void MapCap(const CapSurface& cap, std::span<Vec2> uvs) const override {
        calls.push_back({cap, {cap.positions.begin(), cap.positions.end()}});
        // u runs along the plane's v axis, twice as fast: the tangent must follow.
        for (size_t i = 0; i < uvs.size(); ++i)
            uvs[i] = Vec2(2 * glm::dot(cap.positions[i], cap.axes.v), glm::dot(cap.positions[i], cap.axes.u));
    }
};

struct RedAboveMapper : eng::ColorMapper {
    void MapCap(const CapSurface& cap, std::span<Color> colors) const override {
        for (size_t i = 0; i < colors.size(); ++i) {
            // Arrives holding the surface colour, which the fixture sets to the position.
            const Vec3 p = cap.positions[i];
            if (glm::length(Vec3(colors[i].r, colors[i].g, colors[i].b) - p) > 1e-5f) colors[i] = Color(0, 0, 0, 0);
            else if (cap.positiveSide) colors[i] = Color(1, 0, 0, 1);
        }
    }
};

TEST(CapMapping, MappersShapeTheCaps) {
    const auto hull = eng::CreateFastHull(splittest::UnitCube());
    StretchedMapper uv;
    RedAboveMapper color;
    const Vec3 n = glm::normalize(Vec3(0.3f, 1, 0.2f));
    const eng::HullSplit split = hull->Split(Vec3(0.5f), n, true, &uv, &color);

    ASSERT_EQ(uv.calls.size(), 2u);  // one cap per piece
    for (const auto& [cap, positions] : uv.calls) {
        EXPECT_EQ(cap.normal, cap.positiveSide ? -n : n);
        EXPECT_EQ(cap.planeNormal, n);
        for (const Vec3& p : positions) EXPECT_NEAR(glm::dot(p - Vec3(0.5f), n), 0, 1e-5);
    }
    const eng::PlaneAxes axes = eng::AxesOfPlane(n);
    for (const auto& [piece, positive] : {std::pair{split.positive, true}, std::pair{split.negative, false}}) {
        const MeshData& m = piece->Data();
        const Vec3 capNormal = positive ? -n : n;
        const auto cap = CapVertices(m, capNormal);
        ASSERT_GE(cap.size(), 3u);
        for (size_t i : cap) {
            const Vec3 t(m.tangents[i]);
            EXPECT_NEAR(glm::dot(t, axes.v), 1, 1e-5);
            const Vec3 bitangent = glm::cross(capNormal, t) * m.tangents[i].w;
            EXPECT_NEAR(glm::dot(bitangent, axes.u), 1, 1e-5);
            const Color& c = m.colors[i];
            if (positive) {
                EXPECT_EQ(c, Color(1, 0, 0, 1));
            } else {
                EXPECT_NEAR(glm::length(Vec3(c.r, c.g, c.b) - m.vertices[i]), 0, 1e-5);
            }
        }
    }
}

TEST(CapMapping, DefaultMappingMatchesOnBothSidesOfTheCrack) {
    const auto hull = eng::CreateFastHull(splittest::UnitCube());
    const eng::HullSplit split = hull->Split(Vec3(0.5f), Vec3(0, 0, 1), true);
    const MeshData &pos = split.positive->Data(), &neg = split.negative->Data();
    const auto capPos = CapVertices(pos, Vec3(0, 0, -1)), capNeg = CapVertices(neg, Vec3(0, 0, 1));
    ASSERT_EQ(capPos.size(), capNeg.size());
    for (size_t i : capPos) {
        for (size_t j : capNeg) {
            if (pos.vertices[i] == neg.vertices[j]) {
                EXPECT_EQ(pos.uvs[i], neg.uvs[j]);
            }
        }
        // For a +z cut the plane's axes are x and y.
        EXPECT_EQ(pos.uvs[i], Vec2(pos.vertices[i].x, pos.vertices[i].y));
    }
}

TEST(WorldUvMapper, ProjectsCapsInWorldSpace) {
    eng::World world;
    eng::SceneObject* block = eng::SceneObject::Create("Block");
    block->GetTransform()->SetPosition(Vec3(10, 0, 0));
    block->GetTransform()->SetRotation(eng::QuatAngleAxis(90, Vec3(0, 1, 0)));
    block->GetTransform()->SetLocalScale(Vec3(2, 3, 4));
    auto* mapper = block->AddComponent<eng::WorldUvMapper>();
    mapper->scale = Vec2(0.5f, 0.25f);
    // Found the way breakable objects look for it: as a UvMapper among the components.
    ASSERT_EQ(block->GetComponent<eng::UvMapper>(), mapper);

    // A horizontal cut stays horizontal in the world: projected along y.
    const auto hull = eng::CreateFastHull(splittest::UnitCube());
    const eng::HullSplit split = hull->Split(Vec3(0.5f), Vec3(0, 1, 0), true, mapper);
    const MeshData& m = split.negative->Data();
    const auto cap = CapVertices(m, Vec3(0, 1, 0));
    ASSERT_GE(cap.size(), 4u);
    for (size_t i : cap) {
        const Vec3 w = block->GetTransform()->TransformPoint(m.vertices[i]);
        EXPECT_NEAR(m.uvs[i].x, w.x * 0.5f, 1e-4);
        EXPECT_NEAR(m.uvs[i].y, w.z * 0.25f, 1e-4);
    }
}

TEST(SplitPlane, WorldPlaneMapsOntoTheLocalPlane) {
    eng::World world;
    eng::SceneObject* block = eng::SceneObject::Create("Block");
    eng::Transform* node = block->GetTransform();
    node->SetPosition(Vec3(1, 5, -2));
    node->SetRotation(eng::QuatFromEuler(Vec3(20, 70, 35)));
    node->SetLocalScale(Vec3(1, 2, 0.5f));

    const eng::SplitPlane plane = eng::SplitPlane::FromPointNormal(Vec3(0, 6, 0), Vec3(1, 2, 0.5f));
    const eng::LocalPlane local = eng::ToLocalPlane(plane, *node);
    EXPECT_NEAR(glm::length(local.normal), 1, 1e-6);
    const eng::PlaneAxes axes = eng::AxesOfPlane(local.normal);
    for (const Vec3& offset : {Vec3(0), axes.u * 3.0f, axes.v * -2.0f, axes.u + axes.v})
        EXPECT_NEAR(plane.SignedDistance(node->TransformPoint(local.point + offset)), 0, 1e-4);
    EXPECT_GT(plane.SignedDistance(node->TransformPoint(local.point + local.normal)), 0);
    EXPECT_NEAR(plane.SignedDistance(plane.PointOnPlane()), 0, 1e-6);
}

}  // namespace
