// The elastic pin: the quadratic bend of its mesh and its show/hide tweens.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/player/nail.h"
#include "game/shell/data/player_base_setting.h"
#include "tests/game/support/game_fixture.h"

namespace game {
namespace {

constexpr float kL = Nail::length;

/// Rings of four vertices from the free end (y = 0) to the fixed end (y = L).
eng::MeshData PinMesh(int rings = 5) {
    eng::MeshData d;
    for (int i = 0; i < rings; ++i) {
        // With five rings the heights are 0, L/4, L/2, 3L/4 and L. The first and last come out
        // exact, so the tests can pick out the end rings with ==. A single ring would divide by
        // zero.
        const float y = kL * i / (rings - 1);
        d.vertices.insert(d.vertices.end(), {{0.05f, y, 0}, {0, y, 0.05f}, {-0.05f, y, 0}, {0, y, -0.05f}});
    }
    for (int i = 0; i + 1 < rings; ++i) {
        for (uint32_t k = 0; k < 4; ++k) {
            // a and b are neighbours on one ring, c and e the vertices above them; % 4 joins the
            // last vertex to the first, closing the wall round the pin.
            const uint32_t a = i * 4 + k, b = i * 4 + (k + 1) % 4, c = a + 4, e = b + 4;
            d.indices.insert(d.indices.end(), {a, c, b, b, c, e});
        }
    }
    d.RecalculateBounds();
    return d;
}

class NailTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto* object = eng::SceneObject::Create("Nail");
        // The mesh is set before Nail is added, because the rest shape is read from the new
        // component straight away.
        object->AddComponent<eng::MeshFilter>()->SetMesh(eng::Mesh::Create(PinMesh()));
        nail = object->AddComponent<Nail>();
        rest = nail->vects;
        d = PlayerBaseSetting::inst()->BallFouceMoveDis;
    }
    // Refers to the live mesh, so a test that compares two bends must copy the first.
    const std::vector<eng::Vec3>& Current() const { return nail->mesh->Vertices(); }

    Nail* nail = nullptr;
    std::vector<eng::Vec3> rest;
    float d = 3;
};

TEST_F(NailTest, CreationCopiesTheRestShapeFromItsOwnMesh) {
    ASSERT_TRUE(nail->mesh);
    EXPECT_EQ(nail->vects.size(), 20u);
    EXPECT_EQ(nail->go.Get(), nail->GetSceneObject());
    EXPECT_EQ(nail->offset, eng::Vec3(0, 0, 0.2f));
}

TEST_F(NailTest, NoBendRestoresTheRestShapeExactly) {
    // Bends the pin first, so that the zero bend has something to undo.
    nail->Refresh(eng::Vec3(0.3f, -2, 0), -2.5f);
    nail->Refresh(eng::Vec3(0), 0);
    EXPECT_EQ(Current(), rest);
}

TEST_F(NailTest, FullPullMovesTheFreeEndAndKeepsTheFixedEnd) {
    // Offset and pull distance are equal, so nothing bulges; the free end's lift, pull over d, is
    // d / d = 1.
    nail->Refresh(eng::Vec3(0, -d, 0), -d);
    const auto& v = Current();
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i].y == 0) {  // free end
            EXPECT_NEAR(v[i].z, rest[i].z + d, 1e-5f);
            EXPECT_NEAR(v[i].y, rest[i].y + 1, 1e-5f);
            EXPECT_NEAR(v[i].x, rest[i].x, 1e-6f);
        } else if (rest[i].y == kL) {  // fixed end
            EXPECT_NEAR(v[i].x, rest[i].x, 1e-6f);
            EXPECT_NEAR(v[i].y, rest[i].y, 1e-6f);
            EXPECT_NEAR(v[i].z, rest[i].z, 1e-6f);
        }
    }
}

TEST_F(NailTest, MiddleFollowsTheBezierWithTheExtraPullBulging) {
    // A pull deeper than the visible displacement bulges the middle control point.
    const eng::Vec3 p(0.4f, -1, 0);
    const float s = -2.5f;
    nail->Refresh(p, s);
    // Here p1.z = 0.2 * -1 + 0.5 * |-2.5 + 1| = 0.55. At the middle ring t = 0.5, so b.z = 0.5 *
    // 0.55 + 0.25 * -1 = 0.025 and the ring moves by -0.025 in z, while x shifts linearly by 0.4 *
    // 0.5 = 0.2.
    const eng::Vec3 p0(0, kL, 0), p1(0, kL / 2, 0.2f * p.y + 0.5f * std::abs(s - p.y)), p2(0, 1.0f / d, p.y);
    const auto& v = Current();
    for (size_t i = 0; i < rest.size(); ++i) {
        const float t = (kL - rest[i].y) / kL;
        const eng::Vec3 b = Nail::BezierCurve(p0, p1, p2, t);
        EXPECT_NEAR(v[i].z, rest[i].z - b.z, 1e-5f);
        EXPECT_NEAR(v[i].x, rest[i].x + p.x * t, 1e-5f);
        EXPECT_NEAR(v[i].y, b.y, 1e-5f);
    }
}

TEST_F(NailTest, EqualArgumentsGiveEqualMeshes) {
    nail->Refresh(eng::Vec3(0.2f, -1.2f, 0), -1.7f);
    const std::vector<eng::Vec3> first = Current();
    nail->Refresh(eng::Vec3(0.2f, -1.2f, 0), -1.7f);
    EXPECT_EQ(Current(), first);
    // A repeated bend is skipped; a changed pull distance still reshapes the pin.
    PlayerBaseSetting::inst()->BallFouceMoveDis = d * 2;
    // The arguments match the last call, so a skip that compared them alone would leave the old
    // shape here.
    nail->Refresh(eng::Vec3(0.2f, -1.2f, 0), -1.7f);
    EXPECT_NE(Current(), first);
    // Puts the shared setting back, which must also bring back the first shape.
    PlayerBaseSetting::inst()->BallFouceMoveDis = d;
    nail->Refresh(eng::Vec3(0.2f, -1.2f, 0), -1.7f);
    EXPECT_EQ(Current(), first);
}

TEST_F(NailTest, ClearHidesAndAFixedWithinItsTimeKeepsThePinAtFullLength) {
    nail->Fixed();
    Frames(3);
    EXPECT_TRUE(nail->go->ActiveSelf());
    EXPECT_NEAR(nail->GetTransform()->LocalScale().y, 1, 1e-6f);

    nail->Clear();
    Frames(3);
    EXPECT_FALSE(nail->go->ActiveSelf());
    EXPECT_NEAR(nail->GetTransform()->LocalScale().y, 0, 1e-6f);

    nail->Fixed();
    Frames(3);
    nail->Clear();
    // One short step leaves the shrink unfinished; if it survived the next Fixed, it could still
    // flatten and hide the pin.
    world->Frame(0.01f);  // half way through the shrink
    nail->Fixed();
    Frames(3);
    EXPECT_TRUE(nail->go->ActiveSelf());
    EXPECT_NEAR(nail->GetTransform()->LocalScale().y, 1, 1e-6f);
}

}  // namespace
}  // namespace game
