// Physics: one fixed step of a 150-body world through our layer (transform sync,
// the Bullet step, poses written back, contact pairs compared and messages
// delivered) beside the bare Bullet step of an identical world, so the layer's
// overhead reads as a ratio. Both worlds are rebuilt every 150 steps (3 s), so the
// figure covers falling, piling and the first bodies going to sleep.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kBodies = 150;
constexpr int kStepsPerRun = 150;
constexpr float kRadius = 0.4f;
constexpr float kHalfBox = 0.35f;

struct Placement {
    eng::Vec3 position;
    bool sphere;
};

/// Columns of alternating balls and boxes, slightly offset per layer so they topple.
std::vector<Placement> Layout() {
    std::vector<Placement> out;
    for (int i = 0; i < kBodies; ++i) {
        int layer = i / 25, cell = i % 25;
        float shift = (layer % 2) * 0.3f;
        out.push_back(
            {eng::Vec3(-2.0f + (cell % 5) * 1.0f + shift, 0.6f + layer * 1.0f, -2.0f + (cell / 5) * 1.0f + shift),
             (i % 2) == 0});
    }
    return out;
}

/// Counts messages, so delivery does real work.
class ContactCounter : public eng::Behaviour {
    ENG_TYPE(BenchContactCounter)
public:
    void OnCollisionEnter(const eng::Collision& c) override { count += static_cast<int>(c.contacts.size()) + 1; }
    void OnCollisionExit(const eng::Collision&) override { ++count; }
    int count = 0;
};

struct OurWorld {
    OurWorld() {
        eng::SceneObject* floor = eng::SceneObject::Create("floor");
        floor->GetTransform()->SetPosition(eng::Vec3(0, -0.5f, 0));
        floor->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(20, 1, 20));
        for (const Placement& p : Layout()) {
            eng::SceneObject* o = eng::SceneObject::Create("body");
            o->GetTransform()->SetPosition(p.position);
            if (p.sphere) o->AddComponent<eng::SphereCollider>()->SetRadius(kRadius);
            else o->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(2 * kHalfBox));
            o->AddComponent<eng::Rigidbody>();
            o->AddComponent<ContactCounter>();
        }
        physics = eng::PhysicsWorld::Of(&world);
        physics->PreFrame();  // builds the bodies outside the timing
    }
    eng::World world;
    eng::PhysicsWorld* physics = nullptr;
};

/// The same world on bare Bullet, set up as our layer sets its bodies up.
struct BareWorld {
    BareWorld()
        : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), floorShape(btVector3(10, 0.5f, 10)),
          sphere(kRadius), box(btVector3(kHalfBox, kHalfBox, kHalfBox)) {
        world.setGravity(btVector3(0, -9.81f, 0));
        btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &floorShape);
        floorInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(floorInfo));
        world.addRigidBody(bodies.back().get());
        // Angular drag 0.05 mapped as our layer maps it; no linear drag.
        const float angularDamping = 1.0f - std::pow(1.0f - 0.05f * kDt, 1.0f / kDt);
        for (const Placement& p : Layout()) {
            btCollisionShape* shape = p.sphere ? static_cast<btCollisionShape*>(&sphere) : &box;
            btVector3 inertia;
            shape->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.position.x, p.position.y, p.position.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0, angularDamping);
            body->setSleepingThresholds(0.1f, 0.1f);
            float inner = p.sphere ? kRadius : kHalfBox;
            body->setCcdMotionThreshold(inner);
            body->setCcdSweptSphereRadius(inner * 0.9f);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape;
    btSphereShape sphere;
    btBoxShape box;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Steps a world of type W, rebuilt (untimed) every kStepsPerRun steps so the
// bodies never come to rest; `step` advances it, `bodyCount` is reported.
template <class W, class Step, class BodyCount>
void StepRebuiltWorld(benchmark::State& state, Step step, BodyCount bodyCount) {
    auto w = std::make_unique<W>();
    int steps = 0;
    bench::AllocationMeter meter;
    for (auto _ : state) {
        if (steps == kStepsPerRun) {
            state.PauseTiming();
            meter.Pause();
            w.reset();
            w = std::make_unique<W>();
            steps = 0;
            meter.Resume();
            state.ResumeTiming();
        }
        step(*w);
        ++steps;
    }
    meter.Report(state);
    state.counters["bodies"] = static_cast<double>(bodyCount(*w));
}

void Wrapper150(benchmark::State& state) {
    StepRebuiltWorld<OurWorld>(
        state, [](OurWorld& w) { w.physics->FixedStep(kDt); }, [](OurWorld& w) { return w.physics->BodyCount(); });
}
BENCHMARK(Wrapper150)->Name("Physics/Wrapper150")->Iterations(10 * kStepsPerRun)->Unit(benchmark::kMicrosecond);

void Bare150(benchmark::State& state) {
    StepRebuiltWorld<BareWorld>(
        state, [](BareWorld& w) { w.world.stepSimulation(kDt, 1, kDt); },
        [](BareWorld& w) { return w.world.getNumCollisionObjects(); });
}
BENCHMARK(Bare150)->Name("Physics/Bare150")->Iterations(10 * kStepsPerRun)->Unit(benchmark::kMicrosecond);

}  // namespace
