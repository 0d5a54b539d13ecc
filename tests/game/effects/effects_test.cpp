// The ambient components: drifting clouds, turning textures, particles on real
// time and the animation-event relay.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/effects/animation_pass_event.h"
#include "game/effects/cloud_move.h"
#include "game/effects/real_time_particle.h"
#include "game/effects/rotate_uv.h"
#include "tests/game/support/game_fixture.h"

namespace game::testing {
namespace {

// The effects are stepped in tenths of a second.
class Effects : public GameFixture {
protected:
    // Hides the fixture's version to change the default step; a test can still pass its own dt.
    void Frames(int n, float dt = 0.1f) { GameFixture::Frames(n, dt); }
};

TEST_F(Effects, CloudsDriftTwentyUnitsToOneSideAndBackAtARandomisedSpeed) {
    std::set<int> sides;
    // Fixed seeds make the random speed and side repeatable, and six of them are enough for both
    // sides to turn up.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        eng::Random::Seed(seed);
        auto* cloud = eng::SceneObject::Create("Cloud");
        cloud->GetTransform()->SetPosition(eng::Vec3(3, 40, 10));
        auto* move = cloud->AddComponent<CloudMove>();
        // A very short frame lets the component choose its speed and side while the cloud is still
        // practically at its start.
        Frames(1, 0.001f);  // its first frame
        const float leg = move->LegTime();
        // A leg is 20 units long, so these bounds stand for average speeds of 3 and 1 units per
        // second: 20 / 3 = 6.67 s and 20 / 1 = 20 s.
        EXPECT_GE(leg, 20.0f / 3 - 1e-3f) << "seed " << seed;
        EXPECT_LE(leg, 20.0f + 1e-3f) << "seed " << seed;
        EXPECT_FLOAT_EQ(std::abs(move->moveOffset.x), 20);
        const int side = move->moveOffset.x > 0 ? 1 : -1;
        sides.insert(side);

        // One leg out, one back: the far end is start + offset, never the other side.
        float lo = 1e9f, hi = -1e9f;
        // Enough frames for two legs, with 2 added because the cast rounds down: a leg of 10 s
        // gives 400 + 2 frames.
        const int frames = static_cast<int>(2 * leg / 0.05f) + 2;
        for (int i = 0; i < frames; ++i) {
            world->Frame(0.05f);
            const float x = cloud->GetTransform()->Position().x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            EXPECT_FLOAT_EQ(cloud->GetTransform()->Position().y, 40);
        }
        // From x = 3 the far end is 3 + 20 = 23 or 3 - 20 = -17. The tolerance leaves room for a
        // turning point that falls between two sampled frames.
        if (side > 0) {
            EXPECT_NEAR(hi, 23, 0.2f) << "seed " << seed;
            EXPECT_GT(lo, 3 - 0.2f) << "seed " << seed;
        } else {
            EXPECT_NEAR(lo, -17, 0.2f) << "seed " << seed;
            EXPECT_LT(hi, 3 + 0.2f) << "seed " << seed;
        }
        EXPECT_NEAR(cloud->GetTransform()->Position().x, 3, 0.5f) << "back near the start after two legs";
        // Removed before the next seed, so each round moves a single cloud.
        eng::DestroyImmediate(cloud);
    }
    EXPECT_EQ(sides.size(), 2u) << "both directions occur";
}

TEST_F(Effects, ACloudWithoutAWayStandsStill) {
    auto* cloud = eng::SceneObject::Create("Cloud");
    auto* move = cloud->AddComponent<CloudMove>();
    // Set before the first frame, so the component starts with no distance to cover. Its leg time
    // must then be 0, and the warning must come once, not in each of the ten frames.
    move->moveOffset = eng::Vec3(0);
    Frames(10);
    EXPECT_EQ(move->LegTime(), 0);
    EXPECT_EQ(cloud->GetTransform()->Position(), eng::Vec3(0));
    EXPECT_EQ(CountLogs(eng::LogLevel::Warning, "CloudMove"), 1);
}

TEST_F(Effects, RotateUvTurnsItsOwnMaterialAndRestartsAtAFullTurn) {
    auto* o = eng::SceneObject::Create("Water");
    o->AddComponent<eng::MeshFilter>();
    auto* renderer = o->AddComponent<eng::MeshRenderer>();
    eng::AssetPtr<eng::Material> shared = eng::Material::Create(eng::ShaderKind::Unlit);
    renderer->SetSharedMaterial(shared);
    auto* uv = o->AddComponent<RotateUV>();
    Frames(359);  // 10 degrees per second, 1 degree per frame
    EXPECT_NEAR(uv->m_Angle, 359, 1e-2f);
    // The renderer was given the shared material, but turning must leave it with one of its own,
    // or every object sharing the material would turn too.
    ASSERT_NE(renderer->GetMaterial(), shared.Get());
    // The component counts in degrees while the material takes radians.
    EXPECT_NEAR(renderer->GetMaterial()->GetFloat("_Angle"), 359 * eng::kDeg2Rad, 1e-3f);
    EXPECT_EQ(shared->GetFloat("_Angle"), 0) << "the shared material keeps still";
    Frames(1);  // 36 s: a full turn
    EXPECT_EQ(uv->m_Angle, 0);

    // An overshoot is dropped, not wrapped.
    uv->m_Angle = 355;
    // 60 degrees per second over 0.1 s is 6, and 355 + 6 = 361 passes the full turn: the angle
    // becomes 0, where wrapping would give 1.
    uv->Speed = 60;
    Frames(1);
    EXPECT_EQ(uv->m_Angle, 0);
    EXPECT_EQ(renderer->GetMaterial()->GetFloat("_Angle"), 0);
    // Game time: nothing turns while the game is paused.
    eng::Time::SetTimeScale(0);
    // At the speed of 60 set above, five unpaused frames would have turned it by 30 degrees.
    Frames(5);
    EXPECT_EQ(uv->m_Angle, 0);
    // The time scale is static state, so it is set back before the test ends.
    eng::Time::SetTimeScale(1);
}

TEST_F(Effects, RealTimeParticlesKeepMovingWhileTheGameIsPaused) {
    // The two systems differ only in the added component, so the plain one serves as the control.
    auto make = [](bool realTime) {
        auto* o = eng::SceneObject::Create(realTime ? "RealTime" : "Plain");
        auto* ps = o->AddComponent<eng::ParticleSystem>();
        ps->rateOverTime = 20;
        if (realTime) o->AddComponent<RealTimeParticle>();
        return ps;
    };
    eng::ParticleSystem* realTime = make(true);
    eng::ParticleSystem* plain = make(false);
    eng::Time::SetTimeScale(0);
    Frames(10);
    // Ten frames of 0.1 s make 1 s of real time; at 20 particles per second about 20 are emitted,
    // so more than 10 is a loose bound.
    EXPECT_NEAR(realTime->Time(), 1.0f, 0.05f);
    EXPECT_GT(realTime->ParticleCount(), 10);
    EXPECT_EQ(plain->Time(), 0);
    EXPECT_EQ(plain->ParticleCount(), 0);
    eng::Time::SetTimeScale(1);
    // With game time running again, a system advanced by both its own update and the component
    // would reach 3 s instead of 2.
    Frames(10);
    EXPECT_NEAR(realTime->Time(), 2.0f, 0.05f) << "driven once per frame, not twice";
}

TEST_F(Effects, AnimationEventsReachTheSubscribersByName) {
    auto* o = eng::SceneObject::Create("Chest");
    auto* relay = o->AddComponent<AnimationPassEvent>();
    relay->NameToEvent("open");  // nobody listens: nothing happens
    std::vector<std::string> heard;
    relay->AniPassEvent.AddListener([&](const std::string& name) { heard.push_back("a:" + name); });
    relay->AniPassEvent.AddListener([&](const std::string& name) { heard.push_back("b:" + name); });
    relay->OnAnimationEvent(eng::AnimEvent{0.5f, "NameToEvent", "open"});
    // The relay goes by the function name in the event: "NameToEvent" passes its string on, and
    // another name is dropped.
    relay->OnAnimationEvent(eng::AnimEvent{0.6f, "Other", "ignored"});
    relay->NameToEvent("close");
    // Listeners run in the order they subscribed, and the direct call for "close" reaches them
    // just as the animation event did.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:open", "b:open", "a:close", "b:close"}));
}

}  // namespace
}  // namespace game::testing
