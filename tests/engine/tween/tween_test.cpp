/*
 * Runs tweens inside a real World and checks the values they write, the callbacks they fire and
 * what their handles report. The fixture gives each test a fresh World with one scene object; a
 * test creates tweens, plays a fixed number of frames and compares the results with numbers worked
 * out by hand. Tweens live in the World and not in their handles, so one whose handle is dropped
 * still runs. Many callbacks capture local variables by reference, so no frame may run once those
 * locals are gone while such a tween is still active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/expect_vec.h"
#include "tests/support/frames.h"

using namespace eng;
using testsupport::ExpectVec;

namespace {

class TweenTest : public testing::Test {
protected:
    // The expected values below count on a 0.25 s frame reaching the tweens whole, so the clock's
    // limit has to stay above that.
    TweenTest() { world.GetClock().maxDeltaTime = 1.0f; }
    // A quarter is exact in binary floating point, so four frames add up to exactly 1 s and some
    // tests can compare with EXPECT_EQ.
    void Frames(int n, float dt = 0.25f) { testsupport::RunFrames(world, n, dt); }

    // The order of these three members matters: they are initialised as declared, so the World
    // exists before the object is created, and the object before its transform is read.
    World world;
    SceneObject* obj = SceneObject::Create("Obj");
    Transform* tr = obj->GetTransform();
};

TEST_F(TweenTest, RunsStartToEndWithCallbacksInOrder) {
    std::vector<std::string> log;
    std::vector<float> xs;
    TweenHandle h = Tween::LocalMove(tr, Vec3(10, 0, 0), 1)
                        .SetEase(Ease::Linear)
                        .OnStart([&] { log.push_back("start"); })
                        .OnUpdate([&] { xs.push_back(tr->LocalPosition().x); })
                        .OnComplete([&] { log.push_back("complete"); })
                        .OnKill([&] { log.push_back("kill"); });
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_TRUE(Tween::IsTweening(tr));
    // One frame more than the 1 s tween needs. The fifth must add no further x value and no second
    // complete or kill.
    Frames(5);
    EXPECT_EQ(xs, (std::vector<float>{2.5f, 5, 7.5f, 10}));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(Tween::IsTweening(tr));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSixtiethsFinishOnTime) {
    float v = -1;
    bool done = false;
    Tween::Value(0, 1, 0.1f, [&](float x) { v = x; }).OnComplete([&] { done = true; });
    world.GetClock().maxDeltaTime = 0.1f;
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);
    EXPECT_NEAR(v, 0.75f, 1e-4f);  // half way through OutQuad
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);
    EXPECT_TRUE(done);  // six frames of 1/60 s make 0.1 s despite rounding
    // Compared exactly: the last update has to write the end value itself, not a fraction that
    // rounding left just short of 1.
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereItsPropertyIsAfterTheDelay) {
    bool started = false;
    Tween::LocalMoveX(tr, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    Frames(1);
    EXPECT_FALSE(started);
    tr->SetLocalPosition(Vec3(2, 3, 4));  // moved during the delay
    // This frame uses up the 0.5 s delay with nothing left over. The tween starts, takes x = 2 as
    // its start value and has not moved yet.
    Frames(1);
    EXPECT_TRUE(started);
    ExpectVec(tr->LocalPosition(), Vec3(2, 3, 4));
    Frames(2);
    ExpectVec(tr->LocalPosition(), Vec3(6, 3, 4));  // half way from 2 to 10; y and z untouched
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        int loops;
        Ease ease;
        std::vector<float> expected;  // value after each 0.25 s frame
        int stepCompletes;
        bool completes;
    };
    // The values follow from the time within a leg. With OutQuad, 0.25 s gives 1 - 0.75 * 0.75 =
    // 0.4375; at 1.25 s the second leg is a quarter in, so the curve is read at 0.75 and gives 1 -
    // 0.25 * 0.25 = 0.9375.
    const Case cases[] = {
        // A Restart loop jumps back to the start at each loop end.
        {LoopType::Restart,
         3,
         Ease::Linear,
         {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1},
         3,
         true},
        // Two Yoyo loops go there and back and end at the start.
        {LoopType::Yoyo, 2, Ease::Linear, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}, 2, true},
        // Backwards legs mirror the curve in time: OutQuad at 1 - u.
        {LoopType::Yoyo, 2, Ease::OutQuad, {0.4375f, 0.75f, 0.9375f, 1, 0.9375f, 0.75f, 0.4375f, 0}, 2, true},
        // Forever: still going after ten legs.
        {LoopType::Yoyo,
         -1,
         Ease::Linear,
         {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1, 0.75f},
         3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " ease " << EaseName(c.ease));
        std::vector<float> values;
        int steps = 0;
        bool completed = false;
        TweenHandle h = Tween::Value(0, 1, 1, [&](float v) { values.push_back(v); })
                            .SetEase(c.ease)
                            .SetLoops(c.loops, c.type)
                            .OnStepComplete([&] { ++steps; })
                            .OnComplete([&] { completed = true; });
        // The two extra frames tell the cases apart: a finished tween must add no values in them,
        // an endless one adds one per frame.
        Frames(static_cast<int>(c.expected.size()) + 2);
        // An assertion that stops the test, because the loop below indexes values by the size of
        // expected.
        ASSERT_EQ(values.size(), c.loops < 0 ? c.expected.size() + 2 : c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-5f) << "frame " << i;
        if (c.loops >= 0) {
            EXPECT_EQ(steps, c.stepCompletes);
        }
        EXPECT_EQ(completed, c.completes);
        EXPECT_EQ(h.IsActive(), !c.completes);
        // The endless tween would otherwise live into the next case and write to the values vector
        // of this one, which is destroyed at the end of the loop body. For a finished tween the
        // call has no effect.
        h.Kill();
    }
}

TEST_F(TweenTest, EndlessYoyoPulseKeepsItsPhaseForLong) {
    Tween::LocalScale(tr, 1.1f, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Set after the tween was created, yet this is its start value, because the start is read when
    // the tween begins to run. The legs therefore go between 0.9 and 1.1.
    tr->SetLocalScale(Vec3(0.9f));
    Frames(4 * 101 + 1);  // 101.25 s: 101 legs done, the 102nd (backwards) a quarter in
    // A quarter of the way back from 1.1 to 0.9 is 1.1 - 0.25 * 0.2 = 1.05.
    EXPECT_NEAR(tr->LocalScale().x, 1.05f, 1e-3f);
    EXPECT_TRUE(Tween::IsTweening(tr));
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    Tween::Value(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tween::Value(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
    bool delayedStarted = false;
    Tween::Value(0, 1, 1, [](float) {}).SetDelay(0.1f).OnStart([&] { delayedStarted = true; });
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_EQ(scaled, 0);
    EXPECT_FALSE(delayedStarted);  // the delay is scaled time as well
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    Time::SetTimeScale(1);
    // The two stopped frames are not made up for: the scaled tween gets just this 0.25 s, which is
    // also enough to get past the 0.1 s delay.
    Frames(1);
    EXPECT_NEAR(scaled, 0.25f, 1e-5f);
    EXPECT_TRUE(delayedStarted);
}

// The release of the ball: two return tweens on the model; completing them at once
// runs their completion steps in creation order, and a completion step that starts
// new tweens on the same target leaves those running.
TEST_F(TweenTest, CompleteAllByTargetRunsCompletionsInCreationOrder) {
    SceneObject* other = SceneObject::Create("Other");
    std::vector<std::string> log;
    float m = -3;
    tr->SetLocalPosition(Vec3(0, -2, 0));
    // A Value tween drives no object, so SetTarget is what lets CompleteAll(obj) find it.
    Tween::Value(-3, 0, 0.1f, [&](float v) { m = v; }).SetTarget(obj).SetEase(Ease::Linear).OnComplete([&] {
        log.push_back("value");
    });
    TweenHandle relaunch;
    Tween::LocalMove(tr, Vec3(0), 0.1f).OnComplete([&] {
        // The logged m shows that the first tween had already written its end value. After the
        // 0.02 s frame m is -2.4, so a wrong order would log -2 instead of 0.
        log.push_back("move m=" + std::to_string(static_cast<int>(m)));
        relaunch = Tween::LocalMoveY(tr, -1, 0.1f);  // a new tween on the same target
    });
    TweenHandle elsewhere = Tween::LocalMoveX(other->GetTransform(), 5, 1);
    world.Frame(0.02f);

    // The result counts the value and move tweens only. The one launched by the completion step is
    // not swept up in the same call; if it were, y would end at -1.
    EXPECT_EQ(Tween::CompleteAll(obj), 2);  // the scene object counts as its transform
    EXPECT_EQ(log, (std::vector<std::string>{"value", "move m=0"}));
    ExpectVec(tr->LocalPosition(), Vec3(0));
    EXPECT_TRUE(relaunch.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
}

TEST_F(TweenTest, KillAllByTargetLeavesValuesWhereTheyAre) {
    std::vector<std::string> log;
    Tween::LocalMoveX(tr, 10, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
        log.push_back("kill a");
    });
    Tween::LocalScaleY(tr, 0, 1).OnKill([&] { log.push_back("kill b"); });
    Frames(2);
    EXPECT_EQ(Tween::KillAll(tr), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"kill a", "kill b"}));
    EXPECT_NEAR(tr->LocalPosition().x, 5, 1e-4f);
    // More frames after the kill show that nothing writes x any longer: it stays half way, at 5.
    Frames(2);
    EXPECT_NEAR(tr->LocalPosition().x, 5, 1e-4f);
    EXPECT_EQ(Tween::KillAll(tr), 0);

    // The pin: a shrink with a deactivation at its end, stopped by a new grow.
    TweenHandle shrink = Tween::LocalScaleY(tr, 0, 0.02f).OnComplete([&] { obj->SetActive(false); });
    // Has to come before the grow is created, or it would stop that one as well.
    Tween::KillAll(tr);
    Tween::LocalScaleY(tr, 1, 0.02f);
    // One 0.25 s frame outlasts both 0.02 s tweens, so a shrink still alive would reach its end
    // here and deactivate the object.
    Frames(1);
    EXPECT_FALSE(shrink.IsActive());
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(tr->LocalScale().y, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    SceneObject* doomed = SceneObject::Create("Doomed");
    int calls = 0;
    TweenHandle h =
        Tween::Move(doomed->GetTransform(), Vec3(5), 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    TweenHandle custom = Tween::To(
                             doomed, [] { return 0.0f; }, [&](float) { ++calls; }, 1, 1)
                             .OnKill([&] { ++calls; });
    calls = 0;
    Frames(1);
    EXPECT_EQ(calls, 1);  // the custom setter ran once
    // From here the setter, OnComplete and OnKill must all stay quiet, although both tweens end. A
    // call to any of them would raise the count above 1.
    DestroyImmediate(doomed);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(custom.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    h.Complete();  // stale: nothing happens
    EXPECT_EQ(calls, 1);

    // Completed straight after its target went, before any advance: still silent.
    SceneObject* gone = SceneObject::Create("Gone");
    TweenHandle late = Tween::To(
                           gone, [] { return 0.0f; }, [&](float) { ++calls; }, 1, 1)
                           .OnComplete([&] { ++calls; });
    DestroyImmediate(gone);
    // No frame has run since the target was destroyed, so Complete has to notice the loss itself
    // and cannot rely on an advance having removed the tween.
    late.Complete();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(late.IsActive());
}

TEST_F(TweenTest, StaleHandleStaysStaleWhenItsSlotIsReused) {
    TweenHandle first = Tween::LocalMoveX(tr, 1, 1);
    first.Kill();
    Frames(1);  // the slot is recycled
    float v = 0;
    TweenHandle second = Tween::Value(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear);
    EXPECT_FALSE(first.IsActive());
    first.Kill();
    // If these calls reached the second tween, the 5 s delay would keep v at 0 through the four
    // frames below.
    first.SetDelay(5).SetLoops(3).OnComplete([] { FAIL() << "a stale handle reached a new tween"; });
    first.Complete();
    EXPECT_TRUE(second.IsActive());
    Frames(4);
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(TweenHandle().IsActive());

    // A handle kept past the end of its World is stale, not dangling.
    TweenHandle orphan;
    {
        World other;
        orphan = Tween::Value(0, 1, 1, [](float) {});
        EXPECT_TRUE(orphan.IsActive());
    }
    // The inner World ended at the brace above and took its tween along. The handle must be able
    // to tell without reading the freed World.
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill();
}

TEST_F(TweenTest, CallbacksMayKillOrCompleteTheirOwnTween) {
    int updates = 0, completes = 0;
    // Declared before the tween because the callback captures it by reference; by the time a frame
    // runs the callback, the assignment has filled it in.
    TweenHandle self;
    self = Tween::Value(0, 1, 1, [](float) {}).OnUpdate([&] {
        ++updates;
        self.Kill();
    });
    TweenHandle again;
    again = Tween::LocalMoveX(tr, 1, 1).OnComplete([&] {
        ++completes;
        Tween::CompleteAll(tr);  // the tween is already over: not completed twice
        again.Complete();
    });
    int first = 0, second = 0;
    TweenHandle swap;
    swap = Tween::Value(0, 1, 2, [](float) {}).OnUpdate([&] {
        ++first;
        // The lambda being executed must survive its own replacement. Of the three frames played,
        // the first calls the old callback and the other two the new one, hence 1 and 2 below.
        swap.OnUpdate([&] { ++second; });  // replaces the callback that is running
    });
    Frames(1);
    again.Complete();
    Frames(2);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    swap.Kill();
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteOfADelayedOrEndlessTween) {
    std::vector<std::string> log;
    Tween::LocalMoveX(tr, 4, 1).SetDelay(3).OnStart([&] { log.push_back("start"); }).OnComplete([&] {
        log.push_back("complete");
    });
    // No frame has run and the 3 s delay is untouched, so completing has to start the tween first:
    // OnStart still comes before OnComplete.
    Tween::CompleteAll(tr);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(tr->LocalPosition().x, 4);

    // An endless Yoyo completes at the end of the leg it is in: backwards, the start.
    float v = -1;
    TweenHandle h = Tween::Value(0, 1, 1, [&](float x) { v = x; }).SetLoops(-1, LoopType::Yoyo);
    // 1.25 s is a quarter into the second leg, which runs from 1 back to 0.
    Frames(5);
    h.Complete();
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RotationsGoTheShortestWayAndTurnsBeyond360) {
    tr->SetLocalEulerAngles(Vec3(0, 350, 0));
    Tween::LocalRotate(tr, Vec3(0, 10, 0), 1).SetEase(Ease::Linear);
    // From 350 to 10 degrees is 20 the short way and 340 the long way. Half way is 0 on the short
    // one, while the long one would face backwards.
    Frames(2);
    ExpectVec(tr->LocalRotation() * Vec3(0, 0, 1), Vec3(0, 0, 1));  // through 0, not 180

    SceneObject* stand = SceneObject::Create("Pos");
    Transform* st = stand->GetTransform();
    // A full turn ends in the orientation it began with, so blending between start and end
    // rotation would not move at all. The tween has to advance an angle, here 180 degrees per
    // second.
    Tween::LocalRotateBy(st, Vec3(0, 1, 0), 360, 2).SetEase(Ease::Linear).SetLoops(-1);
    Frames(2);
    ExpectVec(st->LocalRotation() * Vec3(0, 0, 1), Vec3(1, 0, 0));  // a quarter turn at 0.5 s
    Frames(4);
    ExpectVec(st->LocalRotation() * Vec3(0, 0, 1), Vec3(-1, 0, 0));  // three quarters at 1.5 s
    Frames(4);
    ExpectVec(st->LocalRotation() * Vec3(0, 0, 1), Vec3(1, 0, 0));  // 2.5 s: the second lap goes on
}

TEST_F(TweenTest, AxisAndWorldShortcuts) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->GetTransform()->SetPosition(Vec3(10, 0, 0));
    // With false the local position is kept, which puts the child at world x = 10. MoveY works on
    // the world position and must leave that x alone.
    tr->SetParent(parent->GetTransform(), false);
    tr->SetLocalScale(Vec3(2, 3, 4));
    Tween::MoveY(tr, 6, 1).SetEase(Ease::Linear);
    Tween::LocalScaleZ(tr, 0, 1).SetEase(Ease::Linear);
    Frames(2);
    ExpectVec(tr->Position(), Vec3(10, 3, 0));
    ExpectVec(tr->LocalScale(), Vec3(2, 3, 2));
}

TEST_F(TweenTest, ColourGetterSetterAndZeroDuration) {
    Color colour(1, 1, 1, 0);
    Tween::To(
        obj, [&] { return colour; }, [&](const Color& c) { colour = c; }, Color(0, 0, 0, 1), 1)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    Frames(2);
    EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);

    bool done = false;
    // With a duration of zero there is no elapsed fraction to compute; the first frame must go
    // straight to the end value and complete.
    Tween::LocalMoveZ(tr, 3, 0).OnComplete([&] { done = true; });
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(tr->LocalPosition().z, 3);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    float v = 0;
    TweenHandle h = Tween::Value(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear);
    Frames(1);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Frames(2);
    EXPECT_NEAR(v, 0.25f, 1e-5f);
    h.Play();
    // Four frames have passed but only two of them count, as the paused time is neither added to
    // Elapsed nor caught up afterwards.
    Frames(1);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    EXPECT_NEAR(h.Elapsed(), 0.5f, 1e-5f);
}

TEST_F(TweenTest, MissingTransformIsLoggedNotFatal) {
    // The handle returned for a null transform has no tween behind it, and the chained setters
    // must accept that.
    TweenHandle h = Tween::LocalMove(nullptr, Vec3(1), 1).SetEase(Ease::Linear).OnComplete([] {});
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, AdvancingAllocatesNothing) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 50; ++i) {
        Transform* t = SceneObject::Create("T")->GetTransform();
        Tween::LocalMove(t, Vec3(1, 2, 3), 0.3f).SetLoops(-1, LoopType::Yoyo).OnUpdate([t] { (void)t; });
        Tween::LocalRotate(t, Vec3(0, 90, 0), 0.7f).SetLoops(-1);
        // Four loops of 0.05 s last 0.2 s, well inside the roughly 0.5 s measured below, so
        // finishing and recycling are covered too.
        Tween::Value(0, 1, 0.05f, [](float) {}).SetLoops(4);  // these finish and are recycled
    }
    TweenSystem& system = TweenSystem::Get();
    // A first step before the count is read, so that work done once when tweens start is not
    // measured. Advance is called directly to keep the rest of a World frame out of the count.
    system.Advance(0.01f, 0.01f);
    const uint64_t before = testsupport::AllocationCount();
    for (int i = 0; i < 30; ++i) system.Advance(1.0f / 60, 1.0f / 60);
    EXPECT_EQ(testsupport::AllocationCount() - before, 0u);
    // Of the 150 tweens created, the 50 short ones are over and the two endless ones per object
    // remain.
    EXPECT_EQ(Tween::ActiveCount(), 100);
}

}  // namespace
