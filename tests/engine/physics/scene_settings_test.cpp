#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

using namespace eng;

// The layer names and the collision matrix are project data of a scene.
TEST(PhysicsSceneSettings, LayersAndIgnoredPairsComeFromTheScene) {
    World world;
    std::string scene = R"({"settings": {"physics": {"layers": {"12": "Sparks"}, "ignore": [[12, 0], "junk"],
                            "gravity": [0, -20, 0]}}, "objects": []})";
    world.GetResources().SetOverride("Scenes/Test", Bytes(scene.begin(), scene.end()));
    ASSERT_TRUE(world.LoadSceneNow("Test"));
    PhysicsWorld::Of(&world);  // made after the load: still takes the settings
    EXPECT_EQ(Physics::NameToLayer("Sparks"), 12);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 12));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(12, 12));
    EXPECT_FLOAT_EQ(Physics::Gravity().y, -20.0f);
}
