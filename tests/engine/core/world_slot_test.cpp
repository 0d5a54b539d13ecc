/*
 * Checks that global variables can hold separate state for each World, and that a registration
 * ends with the object that owns it. The slots are globals shared by the tests, and what they read
 * depends on which World is current: making one makes it current, MakeCurrent switches, and
 * destroying the current one falls back to the newest left. Some tests begin by expecting no
 * current World, so a test must not leave one behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/owned_link.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/world_slot.h"
#include "tests/engine/core/core_test_types.h"

using namespace eng;
using coretest::Recorder;

namespace {

struct Counter {
    int value = 0;
};

// A value whose end is seen, to show it goes with its World.
struct Tracked {
    explicit Tracked(int* endCount) : ends(endCount) {}
    ~Tracked() { ++*ends; }
    int* ends;
};

WorldSlot<Counter> gCounter;
WorldSlot<std::unique_ptr<Tracked>> gTracked;
// A new world starts with a copy of the value set outside any world, not with a default one.
WorldSlot<int> gInherited{NewWorlds::CopyOutside};
WorldRef<Recorder> gRecorder;

}  // namespace

TEST(WorldSlotTest, EachWorldKeepsItsOwnValueAndTheValueGoesWithTheWorld) {
    // Declared before the worlds so that it outlives them: the Tracked in a's slot writes to it
    // when a is destroyed.
    int ends = 0;
    auto a = std::make_unique<World>();
    gCounter.Get().value = 1;
    gTracked.Get() = std::make_unique<Tracked>(&ends);
    {
        World b;
        EXPECT_EQ(gCounter.Get().value, 0) << "a new world starts fresh";
        gCounter.Get().value = 2;
        a->MakeCurrent();
        EXPECT_EQ(gCounter.Get().value, 1);
        // In reads a given world's value without making that world current.
        EXPECT_EQ(gCounter.In(b).value, 2);
        b.MakeCurrent();
        EXPECT_EQ(gCounter.Get().value, 2);
    }
    // b went, and a (the world left) is current again.
    ASSERT_EQ(World::Current(), a.get());
    EXPECT_EQ(gCounter.Get().value, 1);
    EXPECT_EQ(ends, 0);
    a.reset();
    EXPECT_EQ(ends, 1) << "the world's value was destroyed with it";
    EXPECT_EQ(World::Current(), nullptr);
    World c;
    EXPECT_EQ(gCounter.Get().value, 0) << "nothing of a world that went reaches a later one";
    EXPECT_FALSE(gTracked.Get());
}

TEST(WorldSlotTest, CopyOutsideStartsEachWorldFromTheValueGivenBeforeIt) {
    ASSERT_EQ(World::Current(), nullptr);
    gInherited.Get() = 7;  // outside any world
    World a;
    EXPECT_EQ(gInherited.Get(), 7);
    gInherited.Get() = 8;
    World b;
    // World a was current, with 8, when b was made, yet b copies the outside value, 7.
    EXPECT_EQ(gInherited.Get(), 7) << "a world's own changes stay in it";
    EXPECT_EQ(gInherited.In(a), 8);
    EXPECT_EQ(gInherited.Outside(), 7);
}

TEST(WorldSlotTest, WorldRefIsPerWorldAndNullOutsideAnyWorld) {
    EXPECT_FALSE(gRecorder) << "no world";
    gRecorder = nullptr;  // ignored, no crash
    World a;
    Recorder* inA = SceneObject::Create("a")->AddComponent<Recorder>();
    gRecorder = inA;
    EXPECT_TRUE(gRecorder == inA);
    World b;
    EXPECT_FALSE(gRecorder) << "b has no recorder of its own";
    a.MakeCurrent();
    EXPECT_EQ(gRecorder.Get(), inA);
    // The handle is read straight after this call, with no frame in between.
    a.DestroyImmediate(inA->GetSceneObject());
    EXPECT_EQ(gRecorder.Get(), nullptr) << "the handle goes null with its object";
}

TEST(WorldSlotTest, TheWorldMadeLastBecomesCurrentWhateverOrderWorldsGoIn) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    // Without this c would be current, as the one made last, and destroying b would not show that
    // the choice of a is kept.
    a->MakeCurrent();
    b.reset();  // not current: a stays
    EXPECT_EQ(World::Current(), a.get());
    a.reset();  // current: the last made of those left
    EXPECT_EQ(World::Current(), c.get());
    c.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

// A registration lasts as long as its owner: the links that level objects, the
// in-game window and the pause hold on the ball rely on it.
TEST(OwnedLinkTest, ALinkReadsEmptyOnceItsOwnerIsGoneOrItIsCleared) {
    World world;
    SceneObject* owner = SceneObject::Create("owner");
    int target = 0;
    int calls = 0;
    OwnedLink<int*> pointer;
    OwnedLink<std::function<void()>> callable;
    EXPECT_EQ(pointer.Live(), nullptr) << "nothing registered yet";
    pointer.Set(owner, &target);
    callable.Set(owner, [&] { ++calls; });
    ASSERT_NE(pointer.Live(), nullptr);
    // Live returns a pointer to the stored value, so one dereference gives the registered int* and
    // null means there is no live registration.
    EXPECT_EQ(*pointer.Live(), &target);
    (*callable.Live())();
    EXPECT_EQ(calls, 1);

    OwnedLink<int*> ownerless;
    ownerless.Set(nullptr, &target);
    EXPECT_EQ(ownerless.Live(), nullptr) << "a value without an owner is no registration";
    OwnedLink<int*> cleared;
    cleared.Set(owner, &target);
    // The owner is still alive here, so it is the empty value alone that ends the registration.
    cleared.Set(owner, nullptr);
    EXPECT_EQ(cleared.Live(), nullptr) << "an empty value takes the registration back";

    world.Destroy(owner);
    // A frame runs before the links are read, unlike the DestroyImmediate case above.
    world.Frame(1.0f / 60);
    EXPECT_EQ(pointer.Live(), nullptr) << "the owner went without unregistering";
    EXPECT_EQ(callable.Live(), nullptr);
}
