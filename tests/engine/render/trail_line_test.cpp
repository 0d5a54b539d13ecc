// Trail recording on game time, line points, ribbons facing the camera.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/ribbon.h"
#include "engine/render/trail_renderer.h"

namespace {

using namespace eng;

// Steps a trail through game time and checks how many points it holds, then checks ribbon geometry
// against an eye position. The fixture's trail keeps points for 0.5 s and wants 0.1 units between
// them; MoveAndStep moves first and then runs a 0.1 s frame, so that frame sees the new position.
// The Lines test needs no fixture and calls BuildRibbon directly.
class Trails : public ::testing::Test {
protected:
    Trails() {
        SceneObject* o = SceneObject::Create("Ball");
        trail = o->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    void MoveAndStep(const Vec3& p) {
        trail->GetTransform()->SetPosition(p);
        world.Frame(0.1f);
    }
    World world;
    TrailRenderer* trail;
};

TEST_F(Trails, RecordsMovesAndForgetsOldPoints) {
    for (int i = 0; i < 4; ++i) MoveAndStep({0, float(i), 0});
    EXPECT_EQ(trail->PositionCount(), 4);
    MoveAndStep({0, 3.05f, 0});
    EXPECT_EQ(trail->PositionCount(), 4) << "closer than the minimum distance";
    // Standing still: points older than 0.5 s of game time fall away.
    for (int i = 0; i < 5; ++i) world.Frame(0.1f);
    // The last recorded point, y = 3, is six frames or 0.6 s old by now.
    EXPECT_EQ(trail->PositionCount(), 0);
    world.GetClock().timeScale = 0;
    MoveAndStep({0, 10, 0});
    for (int i = 0; i < 20; ++i) world.Frame(0.1f);
    EXPECT_EQ(trail->PositionCount(), 1) << "paused game time keeps the trail";
}

TEST_F(Trails, ClearEmittingAndReenabling) {
    for (int i = 0; i < 3; ++i) MoveAndStep({float(i), 0, 0});
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->emitting = false;
    for (int i = 3; i < 6; ++i) MoveAndStep({float(i), 0, 0});
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->emitting = true;
    MoveAndStep({6, 0, 0});
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->SetEnabled(false);
    MoveAndStep({20, 0, 0});
    trail->SetEnabled(true);
    // Checked before another frame runs: the point at x = 6 is gone, so the next one has nothing
    // to join to.
    EXPECT_EQ(trail->PositionCount(), 0) << "no segment across the way travelled while off";
}

TEST(Lines, PositionsAndRibbonsFaceTheCamera) {
    World world;
    auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 2, 3});
    // Past the end: the write is dropped, the count stays at 3 and reading it back gives zero.
    line->SetPosition(7, {9, 9, 9});
    EXPECT_EQ(line->PositionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), Vec3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(7), Vec3(0));

    std::vector<render::RibbonPoint> pts = {
        {{-1, 0, 0}, 0.2f, {}, 0}, {{0, 0.5f, 0}, 0.4f, {}, 1}, {{1, 0, 0}, 0.2f, {}, 2}};
    MeshData d;
    const Vec3 eye(0, 0, -5);
    render::BuildRibbon(pts, eye, false, d);
    // Two vertices for each of three points, and two triangles for each of two segments: 2 * 2 * 3
    // = 12 indices.
    ASSERT_EQ(d.vertices.size(), 6u);
    ASSERT_EQ(d.indices.size(), 12u);
    EXPECT_NEAR(glm::length(d.vertices[3] - d.vertices[2]), 0.4f, 1e-5f) << "width at the middle point";
    for (size_t i = 0; i < d.indices.size(); i += 3) {
        Vec3 a = d.vertices[d.indices[i]], b = d.vertices[d.indices[i + 1]], c = d.vertices[d.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), eye - a), 0) << "triangle " << i / 3 << " faces the eye";
    }
    // One point spans no segment; d still holds the 12 indices from before, so the call has to
    // empty them.
    render::BuildRibbon({pts[0]}, eye, false, d);
    EXPECT_TRUE(d.indices.empty());
}

}  // namespace
