// Ray queries: layer masks, ordering, triggers, hit records, and transform changes
// made earlier in the same frame.

#include "tests/engine/physics/physics_test_support.h"

using namespace eng;
using namespace phystest;

// Shoots rays along +z at boxes and balls placed at known depths, so each expected distance
// follows from a front face or a sphere's near side. The tests cover which collider a ray picks
// under layer masks and trigger settings, what the hit record names for static, jointly bodied and
// compound colliders, and whether moved or newly made objects are found without another step. Each
// test gets its own world from the fixture. Unit boxes reach 0.5 either side of their centre,
// which is the basis of most numbers here.
TEST_F(PhysicsTest, MaskOneRayIgnoresTheDebrisLayer) {
    SceneObject* debris = MakeBox("debris", Vec3(0, 0, 2), Vec3(1), Body::Dynamic);
    debris->GetComponent<Rigidbody>()->SetUseGravity(false);
    debris->SetLayer(kDebrisLayer);
    SceneObject* wall = MakeBox("wall", Vec3(0, 0, 5), Vec3(1), Body::Kinematic);

    RaycastHit hit;
    // The mask 1 has only bit 0 set, while the debris sits on bit 9. The ray passes through the
    // debris and meets the wall's front face at z = 4.5, which is 4.5 + 5 = 9.5 from the origin.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), hit, 20, 1));
    EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, wall->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, wall->GetTransform());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    // The debris face is at z = 1.5, so the distance is 6.5 in world units. It would read 3.25 if
    // it were counted in multiples of the direction of length 2.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 2), hit, 20));  // all layers; any length of direction
    EXPECT_EQ(hit.collider->GetSceneObject(), debris);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), hit, 9, 1)) << "the wall is 9.5 away";
    // Clears the bits of both layers in use, so neither object remains eligible.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), hit, 20, ~((1 << 0) | (1 << kDebrisLayer))));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0), hit)) << "no direction, no hit";
}

TEST_F(PhysicsTest, RaycastAllIsSortedAndSkipsTriggers) {
    // Created out of order, so the sorted result below cannot simply be the creation order.
    for (float z : {8.0f, 2.0f, 5.0f}) MakeBox("box" + std::to_string(static_cast<int>(z)), Vec3(0, 0, z), Vec3(1));
    MakeBox("trigger", Vec3(0, 0, 3.5f), Vec3(1), Body::None, true);
    MakeBox("aside", Vec3(3, 0, 4), Vec3(1));

    std::vector<RaycastHit> hits = Physics::RaycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), 100);
    // An ASSERT rather than an EXPECT, because the lines below index into the vector.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->Name(), "box2");
    EXPECT_EQ(hits[1].collider->Name(), "box5");
    EXPECT_EQ(hits[2].collider->Name(), "box8");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    EXPECT_EQ(hits[0].transform, hits[0].collider->GetTransform()) << "a static collider's own node";
    EXPECT_EQ(hits[0].rigidbody, nullptr);

    // With triggers included, the one spanning z = 3 to 4 falls between box2 at 1.5 and box5 at
    // 4.5, hence index 1.
    hits = Physics::RaycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, kAllLayers, true);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[1].collider->Name(), "trigger");
    RaycastHit hit;
    // Starts at z = 2.7, past the back of box2 at 2.5 and before the trigger's front at 3.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 2.7f), Vec3(0, 0, 1), hit, 100, kAllLayers, true));
    EXPECT_EQ(hit.collider->Name(), "trigger");
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 2.7f), Vec3(0, 0, 1), hit, 100));
    EXPECT_EQ(hit.collider->Name(), "box5") << "triggers are skipped by default";

    // A ray starting inside a box does not hit that box.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 2), Vec3(0, 0, 1), hit, 100));
    EXPECT_EQ(hit.collider->Name(), "box5");
}

TEST_F(PhysicsTest, RaysSeeTransformChangesMadeEarlierInTheFrame) {
    SceneObject* wall = MakeBox("wall", Vec3(0, 0, 5), Vec3(1));
    SceneObject* mover = MakeBox("mover", Vec3(20, 0, 5), Vec3(1), Body::Kinematic);
    SceneObject* ball = MakeBall("ball", Vec3(40, 0, 5));
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Step();
    RaycastHit hit;
    // One object of each kind: static, kinematic and dynamic. They stand 20 apart in x, so a ray
    // aimed at one cannot meet another. No step runs between the move and the two rays.
    for (SceneObject* o : {wall, mover, ball}) {
        Vec3 p = o->GetTransform()->Position();
        o->GetTransform()->SetPosition(p + Vec3(0, 10, 0));
        EXPECT_FALSE(Physics::Raycast(Vec3(p.x, 0, 0), Vec3(0, 0, 1), hit, 20)) << o->Name() << " has left";
        ASSERT_TRUE(Physics::Raycast(Vec3(p.x, 10, 0), Vec3(0, 0, 1), hit, 20)) << o->Name() << " is seen";
        EXPECT_EQ(hit.collider->GetSceneObject(), o);
    }
    // A fast body is found where the last step left it.
    SceneObject* dart = MakeBall("dart", Vec3(80, 0, 5));
    auto* dartBody = dart->GetComponent<Rigidbody>();
    dartBody->SetUseGravity(false);
    dartBody->SetVelocity(Vec3(100, 0, 0));  // 2 m per step
    Step(3);
    // The ray is aimed at the transform's position. If the query lagged one step behind, the ball
    // of radius 0.5 would be 2 m away and the ray would miss.
    const float x = dart->GetTransform()->Position().x;
    ASSERT_NEAR(x, 86.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vec3(x, 0, 0), Vec3(0, 0, 1), hit, 20));
    EXPECT_EQ(hit.collider->GetSceneObject(), dart);
    // So is a trigger riding on it (a part of its own, moved after the step).
    SceneObject* sensor = SceneObject::Create("sensor", dart->GetTransform());
    sensor->GetTransform()->SetLocalPosition(Vec3(0, 3, 0));
    auto* sensorCollider = sensor->AddComponent<BoxCollider>();
    sensorCollider->SetTrigger(true);
    Step(3);
    const float sx = sensor->GetTransform()->Position().x;
    ASSERT_NEAR(sx, 92.0f, 1e-3f);
    // At y = 3 the ray passes well above the dart, so only the sensor can answer. Three more steps
    // of 2 m took both from 86 to 92.
    ASSERT_TRUE(Physics::Raycast(Vec3(sx, 3, 0), Vec3(0, 0, 1), hit, 20, kAllLayers, true));
    EXPECT_EQ(hit.collider, sensorCollider);

    // Objects made this frame are seen too.
    SceneObject* fresh = MakeBox("fresh", Vec3(60, 0, 5), Vec3(1), Body::Dynamic);
    ASSERT_TRUE(Physics::Raycast(Vec3(60, 0, 0), Vec3(0, 0, 1), hit, 20));
    EXPECT_EQ(hit.collider->GetSceneObject(), fresh);
}

TEST_F(PhysicsTest, RayHitOnACompoundChildNamesThatCollider) {
    SceneObject* root = SceneObject::Create("root");
    root->AddComponent<Rigidbody>()->SetKinematic(true);
    Collider* parts[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject* child = SceneObject::Create("part" + std::to_string(i), root->GetTransform());
        child->GetTransform()->SetLocalPosition(Vec3(i * 3.0f, 0, 5));
        // The children get no Rigidbody of their own, so the hit must report the child's collider
        // together with the root's body and transform.
        parts[i] = child->AddComponent<BoxCollider>();
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 0, 0), Vec3(0, 0, 1), hit, 20));
    EXPECT_EQ(hit.collider, parts[1]);
    EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, root->GetTransform()) << "a body's node";
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, 20));
    EXPECT_EQ(hit.collider, parts[0]);
}
