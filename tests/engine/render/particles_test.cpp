// Particle logic driven by explicit time: emission counts, lifetimes, bursts,
// cycles, caps, gravity, scaled and unscaled time. No graphics needed.

#include <gtest/gtest.h>

#include "engine/core/quality.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace {

using namespace eng;

// Steps particle systems through chosen amounts of time and checks how many particles live, where
// they are and which state the system is in. Make builds a system with a fixed seed and no start
// speed, and the tests then change single fields. Time comes from Simulate, which starts over
// unless its third argument is false and leaves the system paused, or from World::Frame, which
// advances systems that are playing. Tests that continue an earlier run must therefore pass that
// false.
class Particles : public ::testing::Test {
protected:
    ParticleSystem* Make(float rate, float lifetime, bool playOnAwake = false) {
        SceneObject* o = SceneObject::Create("Fx");
        auto ps = std::make_unique<ParticleSystem>();
        // The fields are filled in before AddComponent takes ownership, so the system is already
        // configured when it joins the object. Equal ends of the lifetime range give every
        // particle the same life.
        ps->rateOverTime = rate;
        ps->startLifetime = {lifetime, lifetime};
        ps->startSpeed = {0, 0};
        ps->playOnAwake = playOnAwake;
        ps->randomSeed = 7;
        return static_cast<ParticleSystem*>(o->AddComponent(std::move(ps)));
    }
    World world;
};

TEST_F(Particles, RateAndLifetimeGiveTheLiveCount) {
    struct Case {
        float rate, lifetime, seconds;
        int expected;
    };
    const Case cases[] = {
        {10, 5, 1, 10},     // all still alive
        {10, 0.55f, 2, 6},  // only those of the last 0.55 s
        {0, 5, 3, 0},
        {100, 0.12f, 1, 15},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = Make(c.rate, c.lifetime);
        ps->Simulate(c.seconds);
        EXPECT_EQ(ps->ParticleCount(), c.expected) << "rate " << c.rate << " lifetime " << c.lifetime;
        for (const auto& p : ps->Particles()) EXPECT_LT(p.age, c.lifetime);
        DestroyImmediate(ps->GetSceneObject());
    }
}

TEST_F(Particles, BurstsFireAtTheirTimesOncePerCycle) {
    ParticleSystem* ps = Make(0, 10);
    ps->duration = 1;
    ps->looping = true;
    // The second entry releases 3 particles at 0.5 s and again 0.2 s later. Nothing dies within
    // the 10 s lifetime, so the totals run 5, 8, 11 and then 16 when the cycle restarts.
    ps->bursts = {{0.0f, 5, 1, 0.01f}, {0.5f, 3, 2, 0.2f}};
    ps->Simulate(0.4f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    ps->Simulate(0.25f, true, false);  // 0.65 s: the first repetition at 0.5
    EXPECT_EQ(ps->ParticleCount(), 8);
    ps->Simulate(0.1f, true, false);  // 0.75 s: the second at 0.7
    EXPECT_EQ(ps->ParticleCount(), 11);
    ps->Simulate(0.3f, true, false);  // 1.05 s: a new cycle, the burst at 0 again
    EXPECT_EQ(ps->ParticleCount(), 16);
    EXPECT_NEAR(ps->Time(), 0.05f, 1e-4f);
}

TEST_F(Particles, ANonLoopingSystemRunsOut) {
    ParticleSystem* ps = Make(10, 0.5f);
    ps->duration = 1;
    ps->looping = false;
    // Just past the duration, emission is over but particles from the last half second still live.
    // That separates IsAlive from IsEmitting.
    ps->Simulate(1.01f);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_FALSE(ps->IsEmitting());
    ps->Simulate(0.6f, true, false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, StartDelayHoldsEmission) {
    ParticleSystem* ps = Make(10, 5);
    ps->startDelay = 0.5f;
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // The total is now 1.05 s, of which 0.55 s emits: 5.5 particles due, 5 born.
    ps->Simulate(0.55f, true, false);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(Particles, MaxParticlesAndTheQualityLevel) {
    // The quality level is shared beyond this fixture, so it is saved here and put back at the
    // end. Level 2 halves the cap of 50 to 25.
    const int saved = Quality::Level();
    ParticleSystem* ps = Make(1000, 5);
    ps->maxParticles = 50;
    ps->Simulate(1);
    EXPECT_EQ(ps->ParticleCount(), 50);
    Quality::SetLevel(2);
    ps->Simulate(1);
    EXPECT_EQ(ps->ParticleCount(), 25);
    Quality::SetLevel(saved);
}

TEST_F(Particles, GravityPullsDownOverLife) {
    ParticleSystem* ps = Make(0, 10);
    ps->shape = ParticleShape::Point;
    ps->gravityModifier = 1;
    ps->worldSpace = true;
    ps->Simulate(0);
    ps->Emit(1);
    // Continues without a restart, which would drop the particle just emitted. Twenty steps of
    // 0.05 s fall about 5.15 instead of 4.905, within the tolerance of 0.3.
    ps->Simulate(1, true, false);
    ASSERT_EQ(ps->ParticleCount(), 1);
    // Semi-implicit steps of 0.05 s: a little past 1/2 g t^2.
    EXPECT_NEAR(ps->Particles()[0].position.y, -0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(ps->Particles()[0].velocity.y, -9.81f, 1e-3f);
}

TEST_F(Particles, PlayingFollowsScaledOrUnscaledFrameTime) {
    ParticleSystem* scaled = Make(10, 5, true);
    ParticleSystem* unscaled = Make(10, 5, true);
    unscaled->useUnscaledTime = true;
    world.GetClock().timeScale = 0;
    // 31 frames make 1.033 s, so rounding cannot lose the tenth particle and the eleventh is not
    // yet due.
    for (int i = 0; i < 31; ++i) world.Frame(1.0f / 30);
    EXPECT_EQ(scaled->ParticleCount(), 0) << "frozen with the game";
    EXPECT_EQ(unscaled->ParticleCount(), 10);
    world.GetClock().timeScale = 1;
    for (int i = 0; i < 31; ++i) world.Frame(1.0f / 30);
    EXPECT_EQ(scaled->ParticleCount(), 10);
}

TEST_F(Particles, SimulateLeavesTheSystemPaused) {
    // A system advanced by explicit time each frame must not also advance itself.
    ParticleSystem* ps = Make(10, 5, true);
    world.Frame(0.1f);
    ps->Simulate(0.5f, true, false);
    const int count = ps->ParticleCount();
    EXPECT_TRUE(ps->IsPaused());
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    EXPECT_EQ(ps->ParticleCount(), count);
    ps->Play();
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    // One second at 10 per second adds ten. The margin of 1 allows for rounding of the summed
    // frame times.
    EXPECT_NEAR(ps->ParticleCount(), count + 10, 1);
}

TEST_F(Particles, StopPlayClearAndChildren) {
    ParticleSystem* parent = Make(10, 5);
    ParticleSystem* child = Make(10, 5);
    child->GetTransform()->SetParent(parent->GetTransform());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    EXPECT_NEAR(child->ParticleCount(), 10, 1);
    const int before = parent->ParticleCount();
    EXPECT_GT(before, 0);
    parent->Stop();
    EXPECT_FALSE(parent->IsPlaying());
    // About 2 s have passed by the end of this loop, well under the 5 s lifetime, so a constant
    // count means only that emission stopped.
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    EXPECT_EQ(parent->ParticleCount(), before) << "stopped: no new particles, the old ones live on";
    EXPECT_TRUE(parent->IsAlive());
    parent->Clear();
    EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());
    child->Play(false);
    EXPECT_FALSE(parent->IsPlaying());
}

TEST_F(Particles, SameSeedSameParticles) {
    auto run = [&] {
        ParticleSystem* ps = Make(20, 5);
        ps->shape = ParticleShape::Sphere;
        ps->startSpeed = {1, 3};
        ps->Simulate(1);
        std::vector<Vec3> positions;
        for (const auto& p : ps->Particles()) positions.push_back(p.position);
        DestroyImmediate(ps->GetSceneObject());
        return positions;
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), 20u);
    // Exact comparison is intended, since the same seed and steps repeat the same arithmetic. The
    // next check rules out a run that puts all particles in one place.
    EXPECT_EQ(a, b);
    EXPECT_NE(a[0], a[1]);
}

}  // namespace
