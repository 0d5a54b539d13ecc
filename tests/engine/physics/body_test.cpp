// Rigid-body motion: drag, constraints, kinematic switching, forces and torques,
// centre of mass, gravity.

#include <cmath>

#include "engine/physics/internal/physics_internal.h"
#include "tests/engine/physics/physics_test_support.h"

using namespace eng;
using namespace phystest;

namespace {

/// Height gained at the top of a vertical launch under the per-step model
/// v <- v * k + g * dt, x <- x + v * dt with k = max(0, 1 - drag * dt).
double ApexClosedForm(double v0, double drag, double g, double dt) {
    double k = std::max(0.0, 1.0 - drag * dt);
    if (drag == 0) {
        // v_n = v0 + n g dt stays positive for n < v0 / (-g dt).
        double n = std::ceil(v0 / (-g * dt)) - 1;
        return dt * (n * v0 + g * dt * n * (n + 1) / 2);
    }
    double vInf = g * dt / (1 - k);  // the terminal velocity g / drag
    if (k == 0) return 0;            // stopped dead: the first step already falls
    // v_n = vInf + (v0 - vInf) k^n stays positive while k^n > -vInf / (v0 - vInf).
    double n = std::ceil(std::log(-vInf / (v0 - vInf)) / std::log(k)) - 1;
    return dt * (n * vInf + (v0 - vInf) * k * (1 - std::pow(k, n)) / (1 - k));
}

struct DragCase {
    float drag;
    float launch;
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

}  // namespace

TEST_P(DragTest, LaunchHeightMatchesTheDiscreteDragModel) {
    const DragCase c = GetParam();
    SceneObject* ball = MakeBall("ball", Vec3(0, 10, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetDrag(c.drag);
    rb->SetVelocity(Vec3(0, c.launch, 0));
    float top = 10;
    for (int i = 0; i < 1000 && rb->Velocity().y > -1; ++i) {
        Step();
        top = std::max(top, ball->GetTransform()->Position().y);
    }
    double expected = ApexClosedForm(c.launch, c.drag, -9.81, kStep);
    double reached = top - 10.0;
    if (expected == 0) {
        EXPECT_NEAR(reached, 0.0, 1e-6) << "a drag above 1/dt stops the body dead";
    } else {
        EXPECT_NEAR(reached, expected, expected * 0.01) << "drag " << c.drag;
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{0, 20}, DragCase{0.5f, 20}, DragCase{3, 20}, DragCase{5, 200},
                                           DragCase{50, 20}));

TEST_F(PhysicsTest, ConstraintBits122LeaveOnlyVerticalMotion) {
    SceneObject* block = MakeBox("block", Vec3(0, 5, 0), Vec3(1), Body::Dynamic);
    auto* rb = block->GetComponent<Rigidbody>();
    rb->SetConstraints(122);  // freeze position x and z, every rotation
    rb->SetVelocity(Vec3(3, 2, -4));
    rb->SetAngularVelocity(Vec3(1, 2, 3));
    EXPECT_EQ(rb->Velocity(), Vec3(0, 2, 0));
    EXPECT_EQ(rb->AngularVelocity(), Vec3(0));
    rb->AddForceAtPosition(Vec3(5, 0, 5), Vec3(0.5f, 5.5f, 0), ForceMode::Impulse);
    // A ball strikes it from the side, off centre.
    SceneObject* striker = MakeBall("striker", Vec3(-3, 5.3f, 0.2f));
    auto* srb = striker->GetComponent<Rigidbody>();
    srb->SetUseGravity(false);
    srb->SetVelocity(Vec3(15, 0, 0));
    auto* journal = Watch(block);
    Step(50);
    Vec3 p = block->GetTransform()->Position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_LT(p.y, 5.0f) << "it still falls";
    EXPECT_EQ(block->GetTransform()->Rotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(journal->Count("collision-enter", "striker"), 1) << "the striker did hit it";
}

TEST_F(PhysicsTest, KinematicSwitchKeepsVelocity) {
    SceneObject* ball = MakeBall("ball", Vec3(0, 0, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity(Vec3(3, 0, 0));
    Step(10);
    const float x0 = ball->GetTransform()->Position().x;
    EXPECT_NEAR(x0, 0.6f, 1e-4f);

    rb->SetKinematic(true);
    EXPECT_EQ(rb->Velocity(), Vec3(3, 0, 0)) << "kept while kinematic";
    Step(10);
    EXPECT_EQ(ball->GetTransform()->Position().x, x0) << "a kinematic body does not move by itself";

    rb->SetKinematic(false);
    EXPECT_EQ(rb->Velocity(), Vec3(3, 0, 0));
    Step(10);
    EXPECT_NEAR(ball->GetTransform()->Position().x, x0 + 0.6f, 1e-4f);

    // Set while kinematic: used when it turns dynamic.
    rb->SetKinematic(true);
    rb->SetVelocity(Vec3(0, -1, 0));
    rb->SetKinematic(false);
    EXPECT_EQ(rb->Velocity(), Vec3(0, -1, 0));
}

namespace {
/// Moves its object along +x in FixedUpdate, as the level's movers do.
class Slider : public Behaviour {
    ENG_TYPE(TestSlider)
public:
    void FixedUpdate() override { GetTransform()->Translate(Vec3(speed * kStep, 0, 0)); }
    float speed = 4;
};
}  // namespace

TEST_F(PhysicsTest, KinematicMovedInFixedUpdatePushesButATeleportDoesNot) {
    // A pusher moved each step carries its speed into what it meets.
    SceneObject* pusher = MakeBox("pusher", Vec3(-2, 0, 0), Vec3(1), Body::Kinematic);
    pusher->AddComponent<Slider>();
    SceneObject* ball = MakeBall("ball", Vec3(0, 0, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Step(40);
    EXPECT_GT(rb->Velocity().x, 3.5f);
    EXPECT_GT(ball->GetTransform()->Position().x, pusher->GetTransform()->Position().x + 0.9f);

    // A jump of 2 m made outside the step is a teleport, not 100 m/s; MovePosition
    // is a move whenever it is called.
    for (bool move : {false, true}) {
        const float z = move ? 10.0f : 20.0f;
        SceneObject* wall = MakeBox("wall", Vec3(10, 0, z), Vec3(1), Body::Kinematic);
        SceneObject* other = MakeBall("other", Vec3(12.6f, 0, z));
        other->GetComponent<Rigidbody>()->SetUseGravity(false);
        Step();
        if (move) wall->GetComponent<Rigidbody>()->MovePosition(Vec3(12, 0, z));
        else wall->GetTransform()->SetPosition(Vec3(12, 0, z));  // overlaps the ball by 0.4
        Step(2);
        float vx = other->GetComponent<Rigidbody>()->Velocity().x;
        if (move) EXPECT_GT(vx, 50.0f);
        else EXPECT_LT(vx, 5.0f);
    }
}

namespace {
/// Each fixed step, turns its object about y and slides it along x by the
/// script's next move (degrees, units); still after the script ends.
class Scripted : public Behaviour {
    ENG_TYPE(TestScriptedMover)
public:
    void FixedUpdate() override {
        if (next >= moves.size()) return;
        const Vec2 m = moves[next++];
        if (m.x != 0) GetTransform()->RotateWorld(Vec3(0, 1, 0), m.x);
        if (m.y != 0) GetTransform()->Translate(Vec3(m.y, 0, 0));
    }
    std::vector<Vec2> moves;
    size_t next = 0;
};
}  // namespace

// Bullet derives a kinematic body's velocities from its poses before and after
// each step; the step reuses the turn of a body whose orientations repeat.
// Whatever the pattern of turns, slides and rests, the velocities stay those
// of the step's own move.
TEST_F(PhysicsTest, KinematicStepVelocitiesFollowEachMove) {
    SceneObject* paddle = MakeBox("paddle", Vec3(0), Vec3(2, 0.2f, 1), Body::Kinematic);
    auto* script = paddle->AddComponent<Scripted>();
    script->moves = {{0, 0},    {0, 0},     {30, 0},  {30, 0},    {0, 0},     {0, 0}, {0, 0.1f},
                     {0, 0.1f}, {0, -0.2f}, {-30, 0}, {30, 0.1f}, {30, 0.1f}, {0, 0}, {0, 0}};
    const auto* actor = static_cast<const physics_detail::ActorRec*>(paddle->GetComponent<Rigidbody>()->internal);
    ASSERT_NE(actor, nullptr);
    Step();  // built
    script->next = 0;
    for (size_t i = 0; i < script->moves.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "move " << i);
        Step();
        const Vec2 m = script->moves[i];
        const Vec3 w = physics_detail::FromBt(actor->main.body->getAngularVelocity());
        const Vec3 v = physics_detail::FromBt(actor->main.body->getLinearVelocity());
        EXPECT_NEAR(glm::length(w), glm::radians(std::abs(m.x)) / kStep, 1e-3f);
        EXPECT_NEAR(std::abs(w.y), glm::length(w), 1e-4f) << "about y only";
        EXPECT_NEAR(v.x, m.y / kStep, 1e-3f);
        EXPECT_NEAR(glm::length(Vec2(v.y, v.z)), 0, 1e-4f);
    }
}

TEST_F(PhysicsTest, AngularVelocityIsCappedAndVelocityChangeTorqueIgnoresMass) {
    SceneObject* light = MakeBall("light", Vec3(0, 0, 0));
    SceneObject* heavy = MakeBall("heavy", Vec3(5, 0, 0));
    auto* a = light->GetComponent<Rigidbody>();
    auto* b = heavy->GetComponent<Rigidbody>();
    b->SetMass(10);
    for (Rigidbody* rb : {a, b}) {
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        rb->AddTorque(Vec3(4, 0, 0), ForceMode::VelocityChange);
    }
    EXPECT_EQ(a->AngularVelocity(), Vec3(4, 0, 0));
    EXPECT_EQ(b->AngularVelocity(), Vec3(4, 0, 0));
    Step();
    EXPECT_NEAR(b->AngularVelocity().x, 4.0f, 1e-4f);

    // The default cap is 7 rad/s; the ball raises its own to 13.
    a->AddTorque(Vec3(20, 0, 0), ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(glm::length(a->AngularVelocity()), 7.0f, 1e-4f);
    a->SetMaxAngularVelocity(13);
    a->AddTorque(Vec3(0, 20, 0), ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(glm::length(a->AngularVelocity()), 13.0f, 1e-3f);
}

TEST_F(PhysicsTest, ForcesAndImpulses) {
    SceneObject* ball = MakeBall("ball", Vec3(0, 0, 0));  // radius 0.5: inertia 0.1 per unit mass
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetMass(2);

    // An impulse off the centre: J / m and I^-1 (r x J).
    rb->AddForceAtPosition(Vec3(0, 1, 0), Vec3(0.5f, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().y, 0.5f, 1e-6f);
    EXPECT_NEAR(rb->AngularVelocity().z, 0.5f / 0.2f, 1e-4f);

    // A force acts over one step: dv = F / m * dt.
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
    rb->AddForce(Vec3(4, 0, 0));
    EXPECT_EQ(rb->Velocity(), Vec3(0));
    Step();
    EXPECT_NEAR(rb->Velocity().x, 4.0f / 2 * kStep, 1e-6f);
    Step();
    EXPECT_NEAR(rb->Velocity().x, 4.0f / 2 * kStep, 1e-6f) << "forces do not carry over to the next step";

    rb->AddForce(Vec3(0, 0, 3), ForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().z, 3.0f, 1e-6f);
    rb->AddForce(Vec3(0, 0, 1), ForceMode::Acceleration);
    Step();
    EXPECT_NEAR(rb->Velocity().z, 3.0f + kStep, 1e-5f);

    // Kinematic bodies ignore forces.
    rb->SetKinematic(true);
    rb->AddForce(Vec3(100, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 4.0f / 2 * kStep, 1e-6f);
}

TEST_F(PhysicsTest, CentreOfMassOverride) {
    SceneObject* piece = MakeBox("piece", Vec3(0, 0, 0), Vec3(1), Body::Dynamic);
    piece->GetComponent<BoxCollider>()->SetCenter(Vec3(2, 0, 0));
    auto* rb = piece->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    EXPECT_NEAR(rb->CenterOfMass().x, 2.0f, 1e-6f) << "automatic: the centre of the collider";

    piece->GetTransform()->SetLocalScale(Vec3(2));
    rb->SetCenterOfMass(Vec3(1, 0, 0));  // local units: world (2, 0, 0)
    EXPECT_EQ(rb->CenterOfMass(), Vec3(1, 0, 0));
    // An impulse through the centre of mass moves without spinning.
    rb->AddForceAtPosition(Vec3(0, 1, 0), Vec3(2, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-6f);
    rb->SetVelocity(Vec3(0));
    // Spinning turns the node about that point.
    rb->SetAngularVelocity(Vec3(0, 0, 1));
    Step(50);
    Vec3 comWorld = piece->GetTransform()->TransformPoint(Vec3(1, 0, 0));
    EXPECT_NEAR(comWorld.x, 2.0f, 1e-3f);
    EXPECT_NEAR(comWorld.y, 0.0f, 1e-3f);
    EXPECT_GT(glm::length(piece->GetTransform()->Position()), 0.5f) << "the node origin orbits";

    rb->ResetCenterOfMass();
    EXPECT_NEAR(glm::length(rb->CenterOfMass() - Vec3(2, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, GravityIsReadAndChangedAtRunTime) {
    EXPECT_EQ(Physics::Gravity(), Vec3(0, -9.81f, 0));
    SceneObject* ball = MakeBall("ball", Vec3(0, 0, 0));
    SceneObject* floating = MakeBall("floating", Vec3(5, 0, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    Step();
    EXPECT_NEAR(rb->Velocity().y, -9.81f * kStep, 1e-5f);
    Physics::SetGravity(Vec3(0, -2, 0));
    EXPECT_EQ(Physics::Gravity(), Vec3(0, -2, 0));
    Step();
    EXPECT_NEAR(rb->Velocity().y, -9.81f * kStep - 2 * kStep, 1e-5f);
    EXPECT_EQ(floating->GetTransform()->Position(), Vec3(5, 0, 0));
    rb->SetUseGravity(false);
    Vec3 v = rb->Velocity();
    Step();
    EXPECT_EQ(rb->Velocity(), v);
}

TEST_F(PhysicsTest, InactiveBodyLeavesTheWorldAndComesBack) {
    SceneObject* ball = MakeBall("ball", Vec3(0, 0, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity(Vec3(1, 0, 0));
    Step();
    PhysicsWorld* physics = PhysicsWorld::Of(&world);
    EXPECT_EQ(physics->BodyCount(), 1);
    ball->SetActive(false);
    Step(5);
    EXPECT_EQ(physics->BodyCount(), 0);
    EXPECT_EQ(rb->Velocity(), Vec3(1, 0, 0)) << "its velocity waits for it";
    ball->SetActive(true);
    Step();
    EXPECT_EQ(physics->BodyCount(), 1);
    EXPECT_NEAR(ball->GetTransform()->Position().x, 2 * kStep, 1e-5f);
}

TEST_F(PhysicsTest, ASleepingBodyWakesWhenItsSupportGoes) {
    SceneObject* floor = MakeBox("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    SceneObject* ball = MakeBall("ball", Vec3(0, 0.5f, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    Step(200);  // four seconds at rest
    ASSERT_TRUE(rb->IsSleeping());
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    Step(20);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(ball->GetTransform()->Position().y, 0.0f);

    // Anything that moves it wakes it too.
    floor->GetComponent<BoxCollider>()->SetEnabled(true);
    ball->GetTransform()->SetPosition(Vec3(0, 0.5f, 0));
    rb->SetVelocity(Vec3(0));
    Step(200);
    ASSERT_TRUE(rb->IsSleeping());
    rb->AddForce(Vec3(0, 2, 0), ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Step();
    EXPECT_GT(ball->GetTransform()->Position().y, 0.5f);
}
