// A mesh collider without mesh data of its own collides as its object's mesh
// filter's mesh, and follows the filter when it gets another mesh.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

using namespace eng;

namespace {

MeshData Floor(float height) {
    MeshData m;
    m.vertices = {Vec3(-1, height, -1), Vec3(1, height, -1), Vec3(1, height, 1), Vec3(-1, height, 1)};
    m.indices = {0, 2, 1, 0, 3, 2};
    m.RecalculateBounds();
    return m;
}

TEST(MeshColliderSource, CollidesAsTheMeshFiltersMesh) {
    World world;
    SceneObject* ground = SceneObject::Create("ground");
    auto* filter = ground->AddComponent<MeshFilter>();
    filter->SetMesh(Mesh::Create(Floor(0)));
    auto* collider = ground->AddComponent<MeshCollider>();
    ASSERT_TRUE(collider->meshData.vertices.empty());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.5f, 5, 0), Vec3(0, -1, 0), hit, 10));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(glm::length(collider->ClosestPoint(Vec3(3, 2, 0)) - Vec3(1, 0, 0)), 0, 1e-4f);

    // Another mesh on the filter: the collider rebuilds from it.
    filter->SetMesh(Mesh::Create(Floor(1)));
    world.Frame(0.02f);
    ASSERT_TRUE(Physics::Raycast(Vec3(0.5f, 5, 0), Vec3(0, -1, 0), hit, 10));
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);

    // Without a filter there is no mesh: nothing to hit.
    SceneObject* bare = SceneObject::Create("bare");
    bare->GetTransform()->SetPosition(Vec3(10, 0, 0));
    bare->AddComponent<MeshCollider>();
    EXPECT_FALSE(Physics::Raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), hit, 10));
}

}  // namespace
