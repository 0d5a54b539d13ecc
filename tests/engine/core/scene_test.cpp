/*
 * Checks a change of scene: JSON text is registered under a scene path, scene A is loaded at once,
 * scene B is requested, and one frame lets the waiting load happen.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "tests/engine/core/core_test_types.h"

using namespace eng;
using coretest::Recorder;

namespace {
// The caller passes the bare scene name, as it does to the load calls; the "Scenes/" prefix is
// added here.
void PutScene(World& world, const std::string& name, const std::string& json) {
    world.GetResources().SetOverride("Scenes/" + name, Bytes(json.begin(), json.end()));
}
}  // namespace

TEST(Scenes, LoadAfterTheFrameKeepsSurvivorsAndBuildsTheNewObjects) {
    World world;
    PutScene(world, "A", R"({"objects": [{"name": "a1"}, {"name": "keeper", "components": [{"type": "Recorder"}]}]})");
    PutScene(world, "B",
             R"({"settings": {"fog": {"enabled": true}}, "objects": [{"name": "b1", "children": [{"name": "b2"}]}]})");
    ASSERT_TRUE(world.LoadSceneNow("A"));
    SceneObject* keeper = world.FindByName("keeper");
    ASSERT_NE(keeper, nullptr);
    // Marked before the switch, since the load takes scene A's other objects with it: a1 goes, the
    // keeper stays.
    keeper->MarkDontDestroyOnLoad();
    Ref<SceneObject> a1(world.FindByName("a1"));

    world.LoadScene("B");
    EXPECT_EQ(world.SceneName(), "A") << "the load waits for the end of the frame";
    EXPECT_TRUE(a1);
    world.Frame(1.0f / 60);
    EXPECT_EQ(world.SceneName(), "B");
    EXPECT_FALSE(a1);
    EXPECT_NE(world.FindByName("keeper"), nullptr);
    EXPECT_NE(world.FindByName("b2"), nullptr);
    EXPECT_TRUE(world.SceneSettings()["fog"]["enabled"].get<bool>());
    EXPECT_FALSE(world.LoadSceneNow("Missing"));
    EXPECT_EQ(world.SceneName(), "B") << "a missing scene changes nothing";
}
