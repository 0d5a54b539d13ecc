// Collision and trigger messages: enter/exit, impulses, triggers passing through
// solids, run-time trigger toggles, removal, destruction during delivery, layers.

#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/param_name.h"

using namespace eng;
using namespace phystest;

TEST_F(PhysicsTest, CollisionEnterAndExitCarryTheImpulse) {
    SceneObject* floor = MakeBox("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    SceneObject* ball = MakeBall("ball", Vec3(0, 2, 0));
    Journal* onFloor = Watch(floor);
    Journal* onBall = Watch(ball);
    // The floor's top is at y = 0 and the ball's bottom starts at 1.5, so it lands after about
    // 0.55 s, some 28 of the 60 steps. The remaining steps show that a lasting contact sends no
    // second enter.
    Step(60);  // falls, lands, rests
    ASSERT_EQ(onBall->Count("collision-enter", "floor"), 1) << "one enter however long it rests";
    ASSERT_EQ(onFloor->Count("collision-enter", "ball"), 1);
    const Message* enter = onBall->Last("collision-enter");
    EXPECT_GT(enter->impulse.y, 0) << "the floor pushes the ball up";
    EXPECT_GE(enter->contacts, 1u);
    EXPECT_LT(onFloor->Last("collision-enter")->impulse.y, 0) << "the floor's own view is opposite";
    EXPECT_EQ(onBall->Count("collision-exit"), 0);

    ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 5, 0));
    // At 5 m/s the ball rises about 0.45 m in these 0.1 s, enough to break the contact without
    // falling back onto the floor.
    Step(5);
    ASSERT_EQ(onBall->Count("collision-exit", "floor"), 1);
    ASSERT_EQ(onFloor->Count("collision-exit", "ball"), 1);
    EXPECT_GT(onBall->Last("collision-exit")->impulse.y, 0) << "an exit after a real contact has an impulse";
    EXPECT_EQ(onBall->Last("collision-exit")->contacts, 0u);
}

TEST_F(PhysicsTest, TouchWithoutPushHasNoImpulse) {
    SceneObject* floor = MakeBox("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    SceneObject* ball = MakeBall("ball", Vec3(0, 0.5f, 0));  // resting on it exactly, weightless
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Journal* onBall = Watch(ball);
    Watch(floor);
    Step(3);
    ASSERT_EQ(onBall->Count("collision-enter", "floor"), 1);
    // With gravity off and no speed nothing has pressed the two together, so the touch counted as
    // an enter but gathered no impulse. Leaving upwards adds none, and the exit must report
    // exactly zero.
    rb->SetVelocity(Vec3(0, 2, 0));
    Step(5);
    ASSERT_EQ(onBall->Count("collision-exit", "floor"), 1);
    EXPECT_EQ(onBall->Last("collision-exit")->impulse, Vec3(0)) << "distinguishable from a real hit";
}

namespace {
struct SolidCase {
    const char* name;
    Body body;
};
class TriggerBallTest : public PhysicsTest, public ::testing::WithParamInterface<SolidCase> {};
}  // namespace

TEST_P(TriggerBallTest, TriggerBallPassesThroughSolidBlock) {
    SceneObject* block = MakeBox("block", Vec3(0, 3, 0), Vec3(2, 1, 2), GetParam().body);
    // A block without a body has no Rigidbody to ask. For the dynamic block gravity must be off,
    // or it would fall and fail the position check at the end.
    if (auto* rb = block->GetComponent<Rigidbody>()) rb->SetUseGravity(false);
    SceneObject* ball = MakeBall("ball", Vec3(0, 0, 0), Body::Dynamic, 0.5f, true);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity(Vec3(0, 12, 0));
    Journal* onBlock = Watch(block);
    Journal* onBall = Watch(ball);
    float top = 0;
    // The block spans y from 2.5 to 3.5, so a ball of radius 0.5 is clear of it above 4. At 12 m/s
    // the ball would peak only after 1.22 s; the 50 steps last 1 s, so it passes once, on the way
    // up, and one enter and one exit are due.
    for (int i = 0; i < 50; ++i) {
        Step();
        top = std::max(top, ball->GetTransform()->Position().y);
    }
    EXPECT_GT(top, 4.0f) << "the ball went through";
    EXPECT_EQ(onBlock->Count("trigger-enter", "ball"), 1);
    EXPECT_EQ(onBlock->Count("trigger-exit", "ball"), 1);
    EXPECT_EQ(onBall->Count("trigger-enter", "block"), 1);
    EXPECT_EQ(onBall->Count("collision-enter"), 0);
    EXPECT_NEAR(block->GetTransform()->Position().y, 3.0f, 1e-6f) << "nothing pushed the block";
}

INSTANTIATE_TEST_SUITE_P(Blocks, TriggerBallTest,
                         ::testing::Values(SolidCase{"static", Body::None}, SolidCase{"kinematic", Body::Kinematic},
                                           SolidCase{"dynamic", Body::Dynamic}),
                         testsupport::ParamName());

namespace {
// How the trigger box gets its body: none at all, one on its own object, or one on its parent.
enum class TriggerKind { Static, Kinematic, ChildOfKinematicBody };
class TriggerBoxTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerKind> {};
}  // namespace

TEST_P(TriggerBoxTest, SolidTriggerBoxGetsEnterAndExitFromAFallingBall) {
    SceneObject* box;
    SceneObject* root = nullptr;
    if (GetParam() == TriggerKind::ChildOfKinematicBody) {
        // The body also has a solid collider elsewhere: the trigger rides in its own part.
        root = MakeBox("root", Vec3(5, 0, 0), Vec3(1), Body::Kinematic);
        box = SceneObject::Create("box", root->GetTransform());
        // SetPosition is in world space, so the box lands at the origin, under the ball, although
        // its parent stands at x = 5.
        box->GetTransform()->SetPosition(Vec3(0, 0, 0));
        auto* c = box->AddComponent<BoxCollider>();
        c->SetSize(Vec3(2, 1, 2));
        c->SetTrigger(true);
    } else {
        box = MakeBox("box", Vec3(0, 0, 0), Vec3(2, 1, 2),
                      GetParam() == TriggerKind::Static ? Body::None : Body::Kinematic, true);
    }
    SceneObject* ball = MakeBall("ball", Vec3(0, 3, 0));
    Journal* onBox = Watch(box);
    Journal* onRoot = root ? Watch(root) : nullptr;
    Journal* onBall = Watch(ball);
    Step(60);  // 1.2 s of free fall: about 7 m
    EXPECT_LT(ball->GetTransform()->Position().y, -2.0f);
    // Pure gravity over 60 steps gives 9.81 * 1.2 = 11.77 m/s. A push from the trigger would show
    // up as a difference.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().y, -9.81f * 60 * kStep, 1e-3f) << "not slowed";
    EXPECT_EQ(onBox->Count("trigger-enter", "ball"), 1);
    EXPECT_EQ(onBox->Count("trigger-exit", "ball"), 1);
    EXPECT_EQ(onBall->Count("trigger-enter", "box"), 1);
    EXPECT_EQ(onBall->Count("trigger-exit", "box"), 1);
    EXPECT_EQ(onBall->Count("collision-enter"), 0);
    // Only the child case has a separate root to ask; there the box and the body's object both get
    // the message.
    if (onRoot) {
        EXPECT_EQ(onRoot->Count("trigger-enter", "ball"), 1) << "the body's object hears its child's trigger";
    }
}

INSTANTIATE_TEST_SUITE_P(Triggers, TriggerBoxTest,
                         ::testing::Values(TriggerKind::Static, TriggerKind::Kinematic,
                                           TriggerKind::ChildOfKinematicBody));

TEST_F(PhysicsTest, TriggerFlagToggledAtRunTime) {
    MakeBox("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    SceneObject* ball = MakeBall("ball", Vec3(0, 0.6f, 0));
    Journal* onBall = Watch(ball);
    Step(20);
    ASSERT_EQ(onBall->Count("collision-enter", "floor"), 1);
    ASSERT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.01f);

    ball->GetComponent<SphereCollider>()->SetTrigger(true);
    Step(2);
    EXPECT_EQ(onBall->Count("collision-exit", "floor"), 1) << "the solid contact ends";
    EXPECT_EQ(onBall->Count("trigger-enter", "floor"), 1) << "and a trigger contact begins";
    // The floor's underside is at y = -1, so the ball is out of it below -1.5. In 0.8 s it drops
    // more than 3 m, which brings the trigger exit as well.
    Step(40);
    EXPECT_LT(ball->GetTransform()->Position().y, -2.0f) << "it falls through the floor";
    EXPECT_EQ(onBall->Count("trigger-exit", "floor"), 1);

    // Direct field writes are picked up too.
    ball->GetTransform()->SetPosition(Vec3(0, 0.6f, 0));
    // The ball was falling at some 8 m/s; that speed is cleared so that it drops onto the floor
    // afresh from 0.1 m above.
    ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    ball->GetComponent<SphereCollider>()->isTrigger = false;
    Step(20);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.01f);
    // The count runs over the whole journal: the first landing and this one.
    EXPECT_EQ(onBall->Count("collision-enter", "floor"), 2);
}

TEST_F(PhysicsTest, RemovedCollidersEndTheirContacts) {
    // Two separate pairs, 10 m apart, so that disabling one floor and destroying the other do not
    // influence each other.
    SceneObject* floorA = MakeBox("floorA", Vec3(0, -0.5f, 0), Vec3(2, 1, 2));
    SceneObject* floorB = MakeBox("floorB", Vec3(10, -0.5f, 0), Vec3(2, 1, 2));
    SceneObject* ballA = MakeBall("ballA", Vec3(0, 0.6f, 0));
    SceneObject* ballB = MakeBall("ballB", Vec3(10, 0.6f, 0));
    Journal* onFloorA = Watch(floorA);
    Journal* onBallA = Watch(ballA);
    Journal* onBallB = Watch(ballB);
    Step(20);
    ASSERT_EQ(onBallA->Count("collision-enter", "floorA"), 1);
    ASSERT_EQ(onBallB->Count("collision-enter", "floorB"), 1);

    // Disabled: both sides hear the end of the contact after the next step.
    floorA->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(onBallA->Count("collision-exit"), 0);
    Step();
    EXPECT_EQ(onBallA->Count("collision-exit", "floorA"), 1);
    EXPECT_EQ(onFloorA->Count("collision-exit", "ballA"), 1);
    Step(30);
    EXPECT_LT(ballA->GetTransform()->Position().y, -1.0f) << "nothing holds it any more";

    // Destroyed: the survivor falls; nothing is said about an object that is gone.
    world.Destroy(floorB);
    Step(30);
    EXPECT_LT(ballB->GetTransform()->Position().y, -1.0f);
    EXPECT_EQ(onBallB->Count("collision-exit"), 0);
    // Neither way of removal may leave a pair behind in the physics world.
    EXPECT_EQ(PhysicsWorld::Of(&world)->TouchingPairCount(), 0);
}

namespace {
/// Destroys at once whatever it collides with (and optionally itself).
class Crusher : public Behaviour {
    ENG_TYPE(TestCrusher)
public:
    void OnCollisionEnter(const Collision& c) override {
        // Counted first: with destroySelf the next call destroys the object that owns this
        // component, and no member may be touched after it.
        ++hits;
        if (destroySelf) DestroyImmediate(GetSceneObject());
        else DestroyImmediate(c.sceneObject);
    }
    bool destroySelf = false;
    int hits = 0;
};
}  // namespace

TEST_F(PhysicsTest, ReceiversMayDestroyObjectsDuringDelivery) {
    // Five balls land in the same step; the floor destroys each at its message, before
    // the ball's own side of that message is due.
    SceneObject* floor = MakeBox("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 2));
    auto* crusher = floor->AddComponent<Crusher>();
    std::vector<Ref<SceneObject>> balls;
    for (int i = 0; i < 5; ++i) {
        // The balls stand at x = -8, -4, 0, 4 and 8, all at the same height, which makes them land
        // in the same step on the 20 m wide floor.
        SceneObject* b = MakeBall("ball" + std::to_string(i), Vec3(-8 + 4 * i, 1, 0));
        Watch(b);
        balls.emplace_back(b);
    }
    Step(40);
    EXPECT_EQ(crusher->hits, 5);
    for (const auto& b : balls) EXPECT_FALSE(b) << "each ball was destroyed by the floor";

    // A receiver destroying its own object, with more of its messages still due.
    SceneObject* plate = MakeBox("plate", Vec3(0, -0.5f, 10), Vec3(20, 1, 2));
    plate->AddComponent<Crusher>()->destroySelf = true;
    Watch(plate);
    Ref<SceneObject> plateRef(plate);
    SceneObject* x = MakeBall("x", Vec3(-2, 1, 10));
    SceneObject* y = MakeBall("y", Vec3(2, 1, 10));
    // Both balls reach the plate together. The first message destroys it, and the second must not
    // be delivered to the dead object. With nothing left to rest on, the balls end below 0 instead
    // of at 0.5.
    Step(40);
    EXPECT_FALSE(plateRef);
    EXPECT_LT(x->GetTransform()->Position().y, 0.0f);
    EXPECT_LT(y->GetTransform()->Position().y, 0.0f);
}

TEST_F(PhysicsTest, LayerCollisionMatrixAndNames) {
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics::NameToLayer("NoSuchLayer"), -1);
    Physics::SetLayerName(20, "Glass");
    EXPECT_EQ(Physics::NameToLayer("Glass"), 20);
    EXPECT_EQ(Physics::LayerToName(20), "Glass");
    EXPECT_EQ(Physics::LayerToName(40), "");

    Physics::IgnoreLayerCollision(0, kDebrisLayer);
    // Set as (0, debris) and read as (debris, 0): the order of the pair does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kDebrisLayer, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
    Physics::IgnoreLayerCollision(0, 99);  // reported, ignored

    MakeBox("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 2));
    SceneObject* debris = MakeBall("debris", Vec3(-3, 0.6f, 0));
    debris->SetLayer(kDebrisLayer);
    SceneObject* ball = MakeBall("ball", Vec3(3, 0.6f, 0));
    Journal* onBall = Watch(ball);
    Step(30);
    EXPECT_LT(debris->GetTransform()->Position().y, -1.0f) << "debris falls through the default floor";
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.01f);

    // A layer changed at run time takes effect at the next step.
    ball->SetLayer(kDebrisLayer);
    // The ball was at rest on the floor, so the new layer has to end a contact that already
    // exists, not just prevent a new one.
    Step(30);
    EXPECT_LT(ball->GetTransform()->Position().y, -1.0f);
    EXPECT_EQ(onBall->Count("collision-exit", "floor"), 1);
}

TEST_F(PhysicsTest, ChildCollidersReportToTheirBody) {
    SceneObject* root = SceneObject::Create("root");
    root->AddComponent<Rigidbody>()->SetKinematic(true);
    SceneObject* arm = SceneObject::Create("arm", root->GetTransform());
    arm->GetTransform()->SetLocalPosition(Vec3(3, 0, 0));
    auto* armCollider = arm->AddComponent<BoxCollider>();
    armCollider->SetSize(Vec3(2, 1, 2));
    // The arm has no Rigidbody of its own; its collider resolves to the one on the parent.
    EXPECT_EQ(armCollider->AttachedRigidbody(), root->GetComponent<Rigidbody>());
    Journal* onRoot = Watch(root);
    Journal* onArm = Watch(arm);

    // Keeps the pointers from the latest enter message, so the test can compare them with the real
    // objects after the steps.
    struct Check : Behaviour {
        void OnCollisionEnter(const Collision& c) override {
            collider = c.collider;
            body = c.rigidbody;
            object = c.sceneObject;
        }
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        SceneObject* object = nullptr;
    };
    SceneObject* ball = MakeBall("ball", Vec3(3, 2, 0));
    auto* check = ball->AddComponent<Check>();
    Step(40);
    EXPECT_EQ(onRoot->Count("collision-enter", "ball"), 1);
    EXPECT_EQ(onArm->Count("collision-enter", "ball"), 1);
    // The message names the part that was hit, the arm and its collider, while the body is the one
    // found on the parent.
    EXPECT_EQ(check->collider, armCollider);
    EXPECT_EQ(check->body, root->GetComponent<Rigidbody>());
    EXPECT_EQ(check->object, arm);
    // The arm's top is at 0.5 and the ball's radius adds another 0.5.
    EXPECT_NEAR(ball->GetTransform()->Position().y, 1.0f, 0.01f) << "it rests on the arm";
}

TEST_F(PhysicsTest, FastBallDoesNotPassThroughAThinBlock) {
    SceneObject* slab = MakeBox("slab", Vec3(0, 10, 0), Vec3(4, 0.3f, 4));
    SceneObject* ball = MakeBall("ball", Vec3(0, 0, 0));
    Journal* onSlab = Watch(slab);
    ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 200, 0));  // 4 m per step
    // Positions taken once per step would be about 4, 8 and 12, while the ball overlaps the slab
    // only between 9.35 and 10.65. Without a check along the path it would be past the slab with
    // no contact.
    Step(10);
    EXPECT_LT(ball->GetTransform()->Position().y, 10.0f);
    EXPECT_EQ(onSlab->Count("collision-enter", "ball"), 1);
}
