// Stage: building and tearing down the largest sample level and synthetic
// levels of 50, 200 and 800 objects (a build should cost the same per object
// at every size), one headless frame of the sample (fixed steps of the movers
// and fans, the physics step, tweens), one fixed step of it, and the bare
// Bullet step of a world holding the same bodies, so the layers' overhead on
// top of Bullet reads as a ratio of Stage/Step to Stage/BareStep.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/stage_document.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/settings_store.h"
#include "game/world/stage.h"

namespace {

std::string LargestSample() {
    std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/sample_long.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Ground {
    eng::SettingsStore store{""};
    std::unique_ptr<eng::World> world;
    std::string json = LargestSample();
    Ground() {
        eng::SettingsStore::Install(&store);
        eng::Log::SetEnabled(false);
        world = std::make_unique<eng::World>();
    }
    ~Ground() {
        world.reset();
        eng::SettingsStore::Install(nullptr);
        eng::Log::SetEnabled(true);
    }
};

// The game builds at most one stage a frame, and the world squeezes the
// destroyed objects out of its lists at the end of each: an empty frame, not
// timed, between two builds, or the lists grow with every iteration and so
// does the time of a build.
void SettleFrame(benchmark::State& state, Ground& g, bench::AllocationMeter& meter) {
    state.PauseTiming();
    meter.Pause();
    g.world->Frame(1.0f / 60);
    meter.Resume();
    state.ResumeTiming();
}

void StageCreateDestroy(benchmark::State& state) {
    Ground g;
    if (g.json.empty()) {
        state.SkipWithError("levels/samples/sample_long.json is missing");
        return;
    }
    game::Stage::DestroyWorld();
    game::Stage::Create(g.json, "1001");  // first build loads and caches the templates
    game::Stage::DestroyWorld();
    size_t objects = 0;
    bench::AllocationMeter meter;
    for (auto _ : state) {
        game::Stage* stage = game::Stage::Create(g.json, "1001");
        objects = stage->loadedObj.size();
        game::Stage::DestroyWorld();
        SettleFrame(state, g, meter);
    }
    meter.Report(state);
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(StageCreateDestroy)->Name("Stage/CreateDestroy")->Unit(benchmark::kMicrosecond);

// Build and destroy a synthetic level of state.range(0) records; "per_object"
// is the time of one build divided by its records.
void StageBuild(benchmark::State& state) {
    Ground g;
    const int records = static_cast<int>(state.range(0));
    const std::string json = bench::SyntheticLevelDocument(records);
    game::Stage::DestroyWorld();
    game::Stage::Create(json, "1001");  // first build loads and caches the templates
    game::Stage::DestroyWorld();
    size_t objects = 0;
    bench::AllocationMeter meter;
    for (auto _ : state) {
        game::Stage* stage = game::Stage::Create(json, "1001");
        objects = stage->loadedObj.size();
        game::Stage::DestroyWorld();
        SettleFrame(state, g, meter);
    }
    meter.Report(state);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/object"] =
        benchmark::Counter(static_cast<double>(meter.Count()) / records, benchmark::Counter::kAvgIterations);
}
BENCHMARK(StageBuild)->Name("Stage/Build")->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

void StageFrame(benchmark::State& state) {
    Ground g;
    game::Stage::Create(g.json, "1001");
    g.world->Frame(1.0f / 60);
    bench::AllocationMeter meter;
    for (auto _ : state) g.world->Frame(1.0f / 60);
    meter.Report(state);
    game::Stage::DestroyWorld();
}
BENCHMARK(StageFrame)->Name("Stage/Frame")->Unit(benchmark::kMicrosecond);

// One game frame of exactly one fixed step (a frame of 1/60 s averages 0.83 of
// them), the unit of Stage/BareStep.
void StageStep(benchmark::State& state) {
    Ground g;
    game::Stage::Create(g.json, "1001");
    const float step = g.world->GetClock().fixedDeltaTime;
    g.world->Frame(step);
    const double fixedBefore = g.world->GetClock().fixedTime;
    bench::AllocationMeter meter;
    for (auto _ : state) g.world->Frame(step);
    meter.Report(state);
    state.counters["fixed_steps/iter"] =
        benchmark::Counter((g.world->GetClock().fixedTime - fixedBefore) / step, benchmark::Counter::kAvgIterations);
    game::Stage::DestroyWorld();
}
BENCHMARK(StageStep)->Name("Stage/Step")->Unit(benchmark::kMicrosecond);

// A plain Bullet world with one body per collider of the stage, kinematic or
// static as in the stage, triggers without contact response: Bullet's own step
// of the same bodies, standing still. It leaves out all that Stage/Step does
// beside it: the game's fixed updates (movers and fans pushing their kinematic
// bodies, so nothing moves here and the broadphase finds no new pairs), the
// wrapper's sync of moved nodes into bodies and of stepped bodies back into
// nodes, the collision filter's layer masks (the default filter here never
// pairs a kinematic trigger with a static or kinematic body, the game's masks
// do), the contact scan for enter and exit events and their delivery, and the
// rest of the frame (tweens, scheduler, the other systems). One piece of work
// runs here in full and not in the game: Bullet's axis-angle derivation of
// every kinematic body's velocity, which the game's world takes from the step
// before for a body whose orientations repeat (still bodies, sliding movers).
void StageBareStep(benchmark::State& state) {
    Ground g;
    game::Stage* stage = game::Stage::Create(g.json, "1001");
    g.world->Frame(1.0f / 60);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld bullet(&dispatcher, &broadphase, &solver, &config);
    bullet.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<eng::Collider*> colliders;
    stage->GetSceneObject()->GetComponentsInChildren(colliders);
    for (eng::Collider* c : colliders) {
        const eng::Transform* t = c->GetTransform();
        const eng::Vec3 s = t->LossyScale();
        if (auto* b = dynamic_cast<eng::BoxCollider*>(c)) {
            const eng::Vec3 half = b->size * s * 0.5f;
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
        } else if (auto* sp = dynamic_cast<eng::SphereCollider*>(c)) {
            shapes.push_back(std::make_unique<btSphereShape>(sp->radius * std::max({s.x, s.y, s.z})));
        } else {
            continue;
        }
        const eng::Vec3 p = t->TransformPoint(c->center);
        const eng::Quat q = t->Rotation();
        btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        if (c->AttachedRigidbody()) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        if (c->isTrigger)
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        bullet.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
    bench::AllocationMeter meter;
    for (auto _ : state) bullet.stepSimulation(0.02f, 1, 0.02f);
    meter.Report(state);
    state.counters["bodies"] = static_cast<double>(bodies.size());
    for (auto& b : bodies) bullet.removeRigidBody(b.get());
    game::Stage::DestroyWorld();
}
BENCHMARK(StageBareStep)->Name("Stage/BareStep")->Unit(benchmark::kMicrosecond);

}  // namespace
