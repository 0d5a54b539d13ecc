// Fixed joints: following kinematic and dynamic objects, disconnecting and
// destroying in one frame, bodies destroyed under a joint, kinematic switches.

#include "tests/engine/physics/physics_test_support.h"

using namespace eng;
using namespace phystest;

namespace {

/// Moves its object along x in FixedUpdate, like the level's movers.
class Mover : public Behaviour {
    ENG_TYPE(TestMover)
public:
    void FixedUpdate() override { GetTransform()->Translate(Vec3(speed * kStep, 0, 0)); }
    float speed = 4;
};

class JointTest : public PhysicsTest {
protected:
    /// A ball in front of a block, the block holding it with a joint.
    void Build(Body blockBody) {
        block = MakeBox("block", Vec3(0, 5, 0), Vec3(1), blockBody);
        ball = MakeBall("ball", Vec3(0, 5, -1));
        ballBody = ball->GetComponent<Rigidbody>();
        ballBody->SetConstraints(kFreezePositionZ);
        joint = block->AddComponent<FixedJoint>();
        joint->SetConnectedBody(ballBody);
    }
    Vec3 Offset() const { return ball->GetTransform()->Position() - block->GetTransform()->Position(); }

    SceneObject* block = nullptr;
    SceneObject* ball = nullptr;
    Rigidbody* ballBody = nullptr;
    FixedJoint* joint = nullptr;
};

}  // namespace

TEST_F(JointTest, BallFixedToAKinematicMoverMovesWithIt) {
    Build(Body::Kinematic);
    block->AddComponent<Mover>();
    for (int i = 0; i < 100; ++i) {
        Step();
        // It trails by about one step of the mover's motion.
        ASSERT_NEAR(glm::length(Offset() - Vec3(0, 0, -1)), 0.0f, 4 * kStep + 0.02f) << "step " << i;
    }
    EXPECT_NEAR(block->GetTransform()->Position().x, 8.0f, 1e-3f);
    EXPECT_NEAR(ballBody->Velocity().x, 4.0f, 0.2f);
}

TEST_F(JointTest, BallFixedToADynamicObjectMovesWithIt) {
    Build(Body::Dynamic);
    ballBody->SetConstraints(kConstraintNone);
    auto* blockBody = block->GetComponent<Rigidbody>();
    blockBody->SetVelocity(Vec3(4, 3, 0));
    Step(50);
    // The pair may turn as one: the ball keeps its place in the block's frame.
    Vec3 local = block->GetTransform()->InverseTransformPoint(ball->GetTransform()->Position());
    EXPECT_NEAR(glm::length(local - Vec3(0, 0, -1)), 0.0f, 0.02f);
    EXPECT_GT(block->GetTransform()->Position().x, 1.5f) << "momentum shared with the ball";
    EXPECT_LT(block->GetTransform()->Position().y, 5.0f) << "together they fall";
}

TEST_F(JointTest, DisconnectAndDestroyInTheSameFrame) {
    Build(Body::Kinematic);
    Step(20);
    const float y = ball->GetTransform()->Position().y;
    EXPECT_NEAR(y, 5.0f, 0.02f) << "held against gravity";
    joint->SetConnectedBody(nullptr);
    world.Destroy(joint);
    Ref<FixedJoint> jointRef(joint);
    Step();
    EXPECT_FALSE(jointRef);
    Step(10);
    EXPECT_LT(ball->GetTransform()->Position().y, y - 0.1f) << "free: it falls";
    EXPECT_EQ(block->GetTransform()->Position(), Vec3(0, 5, 0));
}

TEST_F(JointTest, DestroyingEitherBodyEndsTheJoint) {
    Build(Body::Kinematic);
    block->AddComponent<Mover>();
    Step(10);
    world.Destroy(ball);
    Step(10);
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    EXPECT_NEAR(block->GetTransform()->Position().x, 20 * 4 * kStep, 1e-3f) << "the mover goes on";

    SceneObject* other = MakeBall("other", Vec3(0, 5, -1));
    joint->SetConnectedBody(other->GetComponent<Rigidbody>());
    Step(10);
    world.Destroy(block);
    Step(20);
    EXPECT_LT(other->GetTransform()->Position().y, 4.5f) << "its holder is gone: it falls";
}

TEST_F(JointTest, JointHoldsAcrossKinematicSwitches) {
    // The ball is made kinematic, placed, joined, then made dynamic again.
    block = MakeBox("block", Vec3(0, 5, 0), Vec3(1), Body::Kinematic);
    ball = MakeBall("ball", Vec3(7, 9, -1));
    ballBody = ball->GetComponent<Rigidbody>();
    Step(5);
    ballBody->SetKinematic(true);
    ball->GetTransform()->SetPosition(Vec3(0, 5, -1));
    ballBody->SetVelocity(Vec3(0));
    joint = block->AddComponent<FixedJoint>();
    joint->SetConnectedBody(ballBody);
    Step(5);  // both kinematic: the joint rests
    ballBody->SetKinematic(false);
    Step(50);
    EXPECT_NEAR(glm::length(Offset() - Vec3(0, 0, -1)), 0.0f, 0.02f) << "held, not fallen";

    // Kinematic and back while joined.
    ballBody->SetKinematic(true);
    Step(5);
    ballBody->SetKinematic(false);
    block->AddComponent<Mover>();
    Step(50);
    EXPECT_NEAR(glm::length(Offset() - Vec3(0, 0, -1)), 0.0f, 4 * kStep + 0.02f);
}
