// The game's layers are named by its main scene, not by the engine.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "game/shell/data/game_layers.h"

namespace game {
namespace {

using eng::Physics;

// Loads the main scene into a world and reads its layer names and ignored collisions back through
// the static Physics functions, then asks for names in a world without that scene. In both tests
// PhysicsWorld::Of is called before the first query.
TEST(GameLayersTest, TheMainSceneNamesTheGameLayers) {
    eng::World world;
    ASSERT_TRUE(world.LoadSceneNow("MainScene"));
    eng::PhysicsWorld::Of(&world);
    EXPECT_EQ(Physics::NameToLayer("Shatter"), kShatterLayer);
    EXPECT_EQ(Physics::NameToLayer("Debris"), 9);
    EXPECT_EQ(Physics::NameToLayer("Preview"), 11);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
}

TEST(GameLayersTest, AWorldWithoutTheGameHasNoGameLayerNames) {
    eng::World world;
    eng::PhysicsWorld::Of(&world);
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);
    // A name without a layer gives -1, and a layer without a name gives an empty string.
    EXPECT_EQ(Physics::NameToLayer("Debris"), -1);
    EXPECT_EQ(Physics::LayerToName(kPreviewLayer), "");
}

}  // namespace
}  // namespace game
