/*
 * Checks when the scheduler runs its callbacks and what ends them early. Each test registers
 * lambdas, mostly on behalf of an owner component, advances the world by fixed frames and compares
 * counters or the Recorder journal. Delays are measured in scaled or real time, so tests change
 * the time scale to tell the two apart.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/engine/core/core_test_types.h"

using namespace eng;
using coretest::Recorder;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
struct Fixture : ::testing::Test {
    World world;
    // Members initialise in declaration order: the world has to exist before the owner is created
    // and before its scheduler is bound.
    Recorder* owner = SceneObject::Create("owner")->AddComponent<Recorder>();
    Scheduler& s = world.GetScheduler();
};
}  // namespace

TEST_F(Fixture, ScaledDelayWaitsForALaterFrameEvenAtZero) {
    int runs = 0;
    s.Delay(owner, 0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    world.Frame(kFrame);
    EXPECT_EQ(runs, 1);
    world.Frame(kFrame);
    EXPECT_EQ(runs, 1) << "once";
}

TEST_F(Fixture, ScaledDelayFreezesAtTimeScaleZero) {
    int runs = 0;
    s.Delay(owner, 0.1f, [&] { ++runs; });
    Time::SetTimeScale(0);
    for (int i = 0; i < 120; ++i) world.Frame(kFrame);
    EXPECT_EQ(runs, 0);
    Time::SetTimeScale(1);
    // 0.1 s is six frames of scaled time. Five frames give 0.083 s and seven give 0.117 s, so the
    // checks stay clear of the rounding at exactly six.
    for (int i = 0; i < 5; ++i) world.Frame(kFrame);
    EXPECT_EQ(runs, 0);
    for (int i = 0; i < 2; ++i) world.Frame(kFrame);
    EXPECT_EQ(runs, 1);
}

TEST_F(Fixture, UnscaledDelayRunsOnRealTime) {
    int runs = 0;
    s.DelayUnscaled(owner, 0, [&] { ++runs; });
    EXPECT_EQ(runs, 1) << "a delay <= 0 runs inside the call";
    s.DelayUnscaled(owner, -1, [&] { ++runs; });
    EXPECT_EQ(runs, 2);
    Time::SetTimeScale(0);
    s.DelayUnscaled(owner, 0.25f, [&] { ++runs; });
    // 14 frames are 0.233 s and 16 are 0.267 s, either side of the 0.25 s delay.
    for (int i = 0; i < 14; ++i) world.Frame(kFrame);
    EXPECT_EQ(runs, 2);
    for (int i = 0; i < 2; ++i) world.Frame(kFrame);
    EXPECT_EQ(runs, 3) << "fires after the real delay while the game is frozen";
}

TEST_F(Fixture, OwnerDestroyedDeactivatedOrCancelled) {
    int runs = 0;
    auto* other = SceneObject::Create("other")->AddComponent<Recorder>();
    auto* third = SceneObject::Create("third")->AddComponent<Recorder>();
    // Each callback adds a different power of ten, so the sum tells which ones ran: 1000 means
    // only the one without an owner.
    s.Delay(owner, 0.05f, [&] { runs += 1; });
    s.Delay(other, 0.05f, [&] { runs += 10; });
    RoutineHandle h = s.Delay(third, 0.05f, [&] { runs += 100; });
    s.Delay(nullptr, 0.05f, [&] { runs += 1000; });
    world.Destroy(owner->GetSceneObject());
    other->GetSceneObject()->SetActive(false);
    EXPECT_TRUE(s.Cancel(h));
    other->GetSceneObject()->SetActive(true);  // reactivation does not revive it
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    EXPECT_EQ(runs, 1000);
    EXPECT_FALSE(s.Cancel(h));
    SceneObject* off = SceneObject::Create("off");
    off->SetActive(false);
    auto* offRec = off->AddComponent<Recorder>();
    EXPECT_FALSE(s.Delay(offRec, 0, [&] { runs = -1; })) << "an inactive owner cannot start a routine";
}

TEST_F(Fixture, EndOfFrameRunsAfterUpdatesOfTheSameFrame) {
    std::vector<std::string>& j = Recorder::Journal();
    world.Frame(kFrame);  // owner started
    j.clear();
    s.EndOfFrame(owner, [&] { j.push_back("end"); });
    world.Frame(kFrame);
    std::vector<std::string> first = {"r:Update", "end"};
    EXPECT_EQ(j, first);
    j.clear();
    // The delay fires during the frame and registers the end-of-frame callback then, early enough
    // for the same frame to run it.
    s.Delay(owner, 0, [&] { s.EndOfFrame(owner, [&] { j.push_back("end2"); }); });
    world.Frame(kFrame);
    std::vector<std::string> expected = {"r:Update", "end2"};
    EXPECT_EQ(j, expected);
}

TEST_F(Fixture, EveryFrameStepRunsUntilFalseAndMayStartRoutinesOrClearAll) {
    world.Frame(kFrame);  // owner started
    int steps = 0, started = 0;
    Ref<Recorder> keep(owner);  // a capture too large to sit inside the std::function
    s.EveryFrame(owner, [&, keep] {
        ++steps;
        // A routine started from a step joins after the tick, without moving the list.
        s.EveryFrame(nullptr, [&] {
            ++started;
            return false;
        });
        return steps < 3 && keep;
    });
    // Three frames take the outer routine to its false, and the routine started on its last step
    // still has to run. Six leave room for Count to reach 0.
    for (int i = 0; i < 6; ++i) world.Frame(kFrame);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(started, 3);
    EXPECT_EQ(s.Count(), 0u);

    int cleared = 0;
    s.EveryFrame(nullptr, [&] {
        ++cleared;
        s.Clear();  // ends every routine, this one included, while it runs
        // Asks for another step, but the Clear above wins: the counter stays at 1.
        return true;
    });
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(s.Count(), 0u);
}
