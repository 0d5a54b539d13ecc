// How colliders make up bodies: compound shapes of child colliders, static
// colliders, scale, adding and removing bodies, reparenting, meshes, and the
// analytic bounds and closest points.

#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/param_name.h"

using namespace eng;
using namespace phystest;

namespace {

// Builds colliders of several shapes and checks how they turn into bodies and how they answer
// geometric questions. Some tests drop an object on a floor and read its resting height, which
// reveals the size the simulation really used; others cast rays to find where a shape is and which
// body owns it. The closest-point tests run no simulation step and compare with values worked out
// by hand. Small mesh builders at file level supply a cube, a triangle and a tetrahedron, and the
// parameterised tests take their shape, scale and expected numbers from case tables.
MeshData CubeMesh(float half) {
    MeshData m;
    // The three low bits of i choose the signs of x, y and z: i = 5 (binary 101) gives (half,
    // -half, half). The face table below depends on this numbering.
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(Vec3((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half));
    // Twelve triangles, outward.
    const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Splits each four-corner face along its first diagonal: {0, 2, 3, 1} becomes triangles 0, 2,
    // 3 and 0, 3, 1. The corner order gives the outward side, here -z, so reordering a row can
    // turn a face inside out.
    for (const auto& f : faces) {
        m.indices.insert(m.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
    m.RecalculateBounds();
    return m;
}

// The top surface lies at y = 0, so the resting height of an object equals the distance from its
// pivot to its lowest point.
SceneObject* Floor() { return MakeBox("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

}  // namespace

TEST_F(PhysicsTest, ChildCollidersFormTheBodysShape) {
    Floor();
    SceneObject* root = SceneObject::Create("root");
    root->GetTransform()->SetPosition(Vec3(0, 4, 0));
    // Feet on both sides of the root keep the compound balanced, so it lands without tipping.
    for (float x : {-1.0f, 1.0f}) {
        SceneObject* foot = SceneObject::Create("foot", root->GetTransform());
        foot->GetTransform()->SetLocalPosition(Vec3(x, -1, 0));
        foot->AddComponent<BoxCollider>();
    }
    SceneObject* head = SceneObject::Create("head", root->GetTransform());
    head->GetTransform()->SetLocalPosition(Vec3(0, 1, 0));
    head->AddComponent<SphereCollider>();
    // The root has no collider of its own; the body's shape comes entirely from the three
    // children. The feet reach 1 + 0.5 = 1.5 below the root, which is the height expected after
    // the fall.
    root->AddComponent<Rigidbody>();
    Step(100);
    EXPECT_NEAR(root->GetTransform()->Position().y, 1.5f, 0.02f) << "it stands on its feet";
    EXPECT_EQ(PhysicsWorld::Of(&world)->BodyCount(), 2) << "the floor and one compound body";
}

namespace {
// One row of the scale table. The expected height is half the scaled extent along y, since the
// shapes are centred on their node.
struct ScaleCase {
    const char* name;
    ColliderShape shape;
    Vec3 scale;
    float restHeight;  // centre height when resting on the floor
};
// Adds a case parameter to the ordinary physics fixture, so each case runs in a world of its own.
class ScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};
}  // namespace

TEST_P(ScaleTest, ShapesFollowTheLossyScale) {
    const ScaleCase c = GetParam();
    Floor();
    // The scale sits on a parent, so the body sees it as lossy scale.
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform()->SetLocalScale(c.scale);
    SceneObject* o = SceneObject::Create("o", parent->GetTransform());
    // Sets the world position, so the object starts at y = 5 whatever the parent's scale. A local
    // position would be multiplied by it.
    o->GetTransform()->SetPosition(Vec3(0, 5, 0));
    switch (c.shape) {
        case ColliderShape::Box: o->AddComponent<BoxCollider>(); break;
        case ColliderShape::Sphere: o->AddComponent<SphereCollider>(); break;
        case ColliderShape::Capsule: o->AddComponent<CapsuleCollider>(); break;
        case ColliderShape::Mesh: {
            auto* m = o->AddComponent<MeshCollider>();
            m->convex = true;
            m->SetMesh(CubeMesh(0.5f));
            break;
        }
    }
    // Without rotation the shape cannot topple, so the height read afterwards is that of the
    // upright shape.
    o->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
    Step(150);
    EXPECT_NEAR(o->GetTransform()->Position().y, c.restHeight, 0.03f);
}

// Unscaled shapes are a unit box, a sphere of radius 0.5 and a capsule of height 2 and radius 0.5.
// A sphere takes the largest axis: 0.5 * 3 = 1.5. A capsule takes its height from y, so 2 * 2 = 4
// rests at 2. Its radius takes the larger of x and z: at scale (3, 1, 1) it is 1.5, and since two
// radii exceed the height of 2, the shape rests at 1.5 like a sphere.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScaleTest,
    ::testing::Values(ScaleCase{"box_tall", ColliderShape::Box, Vec3(1, 2, 1), 1.0f},
                      ScaleCase{"sphere_by_largest_axis", ColliderShape::Sphere, Vec3(1, 3, 1), 1.5f},
                      ScaleCase{"capsule_height_by_axis", ColliderShape::Capsule, Vec3(1, 2, 1), 2.0f},
                      ScaleCase{"capsule_radius_by_other_axes", ColliderShape::Capsule, Vec3(3, 1, 1), 1.5f},
                      ScaleCase{"convex_mesh", ColliderShape::Mesh, Vec3(2, 2, 2), 1.0f}),
    testsupport::ParamName());

TEST_F(PhysicsTest, AddingAndRemovingABodyChangesWhatTheCollidersAre) {
    Floor();
    SceneObject* crate = MakeBox("crate", Vec3(0, 3, 0), Vec3(1));
    Step(20);
    EXPECT_EQ(crate->GetTransform()->Position().y, 3.0f) << "a collider without a body is static";
    auto* rb = crate->AddComponent<Rigidbody>();
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->AttachedRigidbody(), rb);
    // Ten steps are 0.2 seconds, short enough that the crate is still in the air when its body is
    // removed. That makes a wrongly continued fall visible afterwards.
    Step(10);
    const float y = crate->GetTransform()->Position().y;
    EXPECT_LT(y, 3.0f) << "with a body it falls";
    // Takes effect at once, before the next step, so rb must not be used from here on. The
    // comparison below is exact because a static collider is not moved by the simulation.
    DestroyImmediate(rb);
    Step(20);
    EXPECT_EQ(crate->GetTransform()->Position().y, y) << "static again where it was";
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ReparentedColliderJoinsItsNewBody) {
    SceneObject* a = MakeBox("a", Vec3(0, 0, 10), Vec3(1), Body::Kinematic);
    SceneObject* b = MakeBox("b", Vec3(5, 0, 10), Vec3(1), Body::Kinematic);
    SceneObject* part = SceneObject::Create("part", a->GetTransform());
    // Height 3 keeps the part clear of both boxes, whose tops are at 0.5, so the rays below can
    // meet nothing else.
    part->GetTransform()->SetPosition(Vec3(0, 3, 10));
    part->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 3, 0), Vec3(0, 0, 1), hit, 20));
    EXPECT_EQ(hit.rigidbody, a->GetComponent<Rigidbody>());
    // Reparenting keeps the world position: the same ray still finds the part at x = 0, although
    // its new parent stands at x = 5. No step runs in this test, so the query itself has to notice
    // the change of body.
    part->GetTransform()->SetParent(b->GetTransform());
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 3, 0), Vec3(0, 0, 1), hit, 20));
    EXPECT_EQ(hit.rigidbody, b->GetComponent<Rigidbody>());
    // And it moves with its new body.
    b->GetTransform()->Translate(Vec3(0, 0, 2));
    // The part moved from z = 10 to 12 with its parent; less the radius of 0.5, the hit is at
    // 11.5.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 3, 0), Vec3(0, 0, 1), hit, 20));
    EXPECT_NEAR(hit.point.z, 11.5f, 1e-3f);
}

TEST_F(PhysicsTest, ChildColliderFollowsItsBodyItsOwnMovesAndScalesAbove) {
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* body = MakeBox("body", Vec3(0, 0, 10), Vec3(1), Body::Kinematic);
    body->GetTransform()->SetParent(holder->GetTransform());
    SceneObject* part = SceneObject::Create("part", body->GetTransform());
    part->GetTransform()->SetLocalPosition(Vec3(0, 3, 0));
    part->AddComponent<SphereCollider>();
    // Returns the depth of the first hit, or -1 for a miss. Rays start at z = 0 and go forward, so
    // a real hit cannot be negative.
    auto hitZ = [](float x, float y) {
        RaycastHit hit;
        return Physics::Raycast(Vec3(x, y, 0), Vec3(0, 0, 1), hit, 40) ? hit.point.z : -1.0f;
    };
    Step(1);
    EXPECT_NEAR(hitZ(0, 3), 9.5f, 1e-3f);
    body->GetTransform()->Translate(Vec3(0, 0, 2));
    Step(1);
    EXPECT_NEAR(hitZ(0, 3), 11.5f, 1e-3f) << "the body alone moved; the part goes with it";
    // Undoes the earlier move and shifts the part sideways before a single step, so the part's new
    // place depends on both changes. The ray at its old x must then find nothing.
    body->GetTransform()->Translate(Vec3(0, 0, -2));
    part->GetTransform()->SetLocalPosition(Vec3(2, 3, 0));
    Step(1);
    EXPECT_NEAR(hitZ(2, 3), 9.5f, 1e-3f) << "body and part moved in one step";
    EXPECT_EQ(hitZ(0, 3), -1.0f);
    // Scaling the holder doubles positions as well as sizes. The part goes from (2, 3, 10) to (4,
    // 6, 20) and its radius from 0.5 to 1, so the ray meets it at z = 19.
    holder->GetTransform()->SetLocalScale(Vec3(2));
    Step(1);
    EXPECT_NEAR(hitZ(4, 6), 19.0f, 1e-3f) << "a scale above the body scales the part's shape";
}

TEST_F(PhysicsTest, MeshColliders) {
    // A triangle-mesh floor (static) holds a ball; a mesh from the mesh source works too.
    SceneObject* ground = SceneObject::Create("ground");
    ground->GetTransform()->SetLocalScale(Vec3(20, 1, 20));
    auto* groundMesh = ground->AddComponent<MeshCollider>();
    MeshData quad;
    quad.vertices = {Vec3(-1, 0, -1), Vec3(1, 0, -1), Vec3(1, 0, 1), Vec3(-1, 0, 1)};
    // Both triangles are wound to face up, towards the ball. The node's scale stretches the quad
    // to 40 by 40.
    quad.indices = {0, 2, 1, 0, 3, 2};
    groundMesh->SetMesh(quad);
    SceneObject* ball = MakeBall("ball", Vec3(0, 2, 0));
    Step(80);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.03f);

    // Static storage lets the lambda return its address without capturing anything, and keeps the
    // mesh alive while colliders may ask for it.
    static MeshData cube = CubeMesh(0.5f);
    MeshCollider::SetMeshSource([](const SceneObject*) -> const MeshData* { return &cube; });
    SceneObject* box = SceneObject::Create("box");
    box->GetTransform()->SetPosition(Vec3(5, 3, 0));
    // SetMesh is not called here, so the shape has to come from the mesh source installed above.
    box->AddComponent<MeshCollider>();  // not convex: a dynamic body uses its hull
    box->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
    Step(100);
    // The source is set on the class, not on one collider, so it would outlast this test. It must
    // also be gone before the collider without a mesh is made below.
    MeshCollider::SetMeshSource(nullptr);
    EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.03f);

    // No mesh at all: reported, collides with nothing.
    SceneObject* empty = SceneObject::Create("empty");
    empty->AddComponent<MeshCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0.2f, -5), Vec3(0, 0, 1), hit, 4));
}

namespace {
// One row of the geometry table. The bounds, the query and the expected closest point are all in
// world space, with the node at (10, 0, 0).
struct GeometryCase {
    const char* name;
    ColliderShape shape;
    Vec3 scale;
    Quat rotation;
    Vec3 boundsMin, boundsMax;
    Vec3 query, closest;
};
class GeometryTest : public PhysicsTest, public ::testing::WithParamInterface<GeometryCase> {};
// Turns +x to +y and +y to -x.
const Quat kQuarterZ = QuatAngleAxis(90, Vec3(0, 0, 1));
}  // namespace

TEST_P(GeometryTest, BoundsAndClosestPoint) {
    const GeometryCase c = GetParam();
    SceneObject* o = SceneObject::Create("o");
    o->GetTransform()->SetPosition(Vec3(10, 0, 0));
    o->GetTransform()->SetRotation(c.rotation);
    o->GetTransform()->SetLocalScale(c.scale);
    o->SetActive(false);  // works without the physics world
    Collider* col = nullptr;
    switch (c.shape) {
        case ColliderShape::Box: col = o->AddComponent<BoxCollider>(); break;
        case ColliderShape::Sphere: col = o->AddComponent<SphereCollider>(); break;
        case ColliderShape::Capsule: col = o->AddComponent<CapsuleCollider>(); break;
        // Leaves col null, and it is dereferenced right after the switch. Rows of this table must
        // therefore use box, sphere or capsule; meshes have their own test below.
        case ColliderShape::Mesh: break;
    }
    // Moving the centre off the pivot makes scale and rotation act on the offset as well as the
    // size. For the sphere scaled by 3 in y the centre goes to y = 3, giving bounds from 1.5 to
    // 4.5.
    col->center = Vec3(0, 1, 0);
    Bounds b = col->GetBounds();
    const float eps = 1e-4f;
    EXPECT_NEAR(glm::length(b.Min() - c.boundsMin), 0.0f, eps);
    EXPECT_NEAR(glm::length(b.Max() - c.boundsMax), 0.0f, eps);
    EXPECT_NEAR(glm::length(col->ClosestPoint(c.query) - c.closest), 0.0f, eps);
    // These shapes are symmetric, so the middle of the bounds lies inside the shape even when it
    // is turned. The point must come back unchanged, hence the exact comparison.
    Vec3 inside = b.center;
    EXPECT_EQ(col->ClosestPoint(inside), inside) << "a point inside is its own closest point";
}

// The queries have answers that can be read off by hand. The capsule's query at y = 1.2 is level
// with its straight part, from 0.5 to 1.5, so the closest point lies directly sideways at x = 10 +
// 0.5.
INSTANTIATE_TEST_SUITE_P(
    Colliders, GeometryTest,
    ::testing::Values(
        // Unit box, centre (0, 1, 0) scaled by (2, 1, 1): x 9..11, y 0.5..1.5.
        GeometryCase{"box_scaled", ColliderShape::Box, Vec3(2, 1, 1), Quat(1, 0, 0, 0), Vec3(9, 0.5f, -0.5f),
                     Vec3(11, 1.5f, 0.5f), Vec3(20, 1, 0), Vec3(11, 1, 0)},
        // Turned a quarter about z: the local y centre lies along -x.
        GeometryCase{"box_turned", ColliderShape::Box, Vec3(1), kQuarterZ, Vec3(8.5f, -0.5f, -0.5f),
                     Vec3(9.5f, 0.5f, 0.5f), Vec3(9, 5, 0), Vec3(9, 0.5f, 0)},
        // Radius 0.5 by the largest axis 3.
        GeometryCase{"sphere_scaled", ColliderShape::Sphere, Vec3(1, 3, 1), Quat(1, 0, 0, 0), Vec3(8.5f, 1.5f, -1.5f),
                     Vec3(11.5f, 4.5f, 1.5f), Vec3(10, 10, 0), Vec3(10, 4.5f, 0)},
        // Height 2 along y, radius 0.5: y 0..2 around the centre 1.
        GeometryCase{"capsule", ColliderShape::Capsule, Vec3(1), Quat(1, 0, 0, 0), Vec3(9.5f, 0, -0.5f),
                     Vec3(10.5f, 2, 0.5f), Vec3(13, 1.2f, 0), Vec3(10.5f, 1.2f, 0)}),
    testsupport::ParamName());

namespace {

// A right triangle in the plane z = 0 whose slanted edge is x + y = 2. It fills only half of its
// bounds, which separates a true triangle answer from a bounds answer.
MeshData TriangleMesh() {
    MeshData m;
    m.vertices = {Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(0, 2, 0)};
    m.indices = {0, 1, 2};
    return m;
}

// Three faces lie on the coordinate planes and the fourth on x + y + z = 1. The triangles are
// wound outward.
MeshData Tetrahedron() {
    MeshData m;
    m.vertices = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    m.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    return m;
}

}  // namespace

TEST_F(PhysicsTest, MeshClosestPointsFollowTheTrianglesNotTheBounds) {
    const Quat quarterZ = QuatAngleAxis(90, Vec3(0, 0, 1));
    const Quat eighthY = QuatAngleAxis(45, Vec3(0, 1, 0));
    // About 0.707, the sine and cosine of 45 degrees. The turn about y sends +x to (r, 0, -r), so
    // a query three units out along that direction lands on the face one unit out.
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* name;
        MeshData mesh;
        bool convex;
        Body body;
        Vec3 scale;
        Quat rotation;
        Vec3 query, closest;  // relative to the node's position (10, 0, 0)
    };
    // Slanted answers come from removing the excess equally from each axis. For the triangle,
    // (1.5, 1.5) exceeds x + y = 2 by 1, so each loses 0.5 and gives (1, 1). For the tetrahedron,
    // (1, 1, 1) exceeds 1 by 2, so each loses 2/3 and leaves 1/3. In the surface case the point
    // (0.1, 0.2, 0.3) is nearest to the plane x = 0, at 0.1, against about 0.23 for the slanted
    // face.
    const Case cases[] = {
        // Beside the slanted edge: the bounds would answer (1.5, 1.5, 0).
        {"triangle", TriangleMesh(), false, Body::None, Vec3(1), Quat(1, 0, 0, 0), Vec3(1.5f, 1.5f, 1), Vec3(1, 1, 0)},
        // Scaled by 2 and turned: corners (0, 0), (0, 4), (-4, 0).
        {"triangle_turned", TriangleMesh(), false, Body::None, Vec3(2), quarterZ, Vec3(-1, 1, 3), Vec3(-1, 1, 0)},
        {"triangle_corner", TriangleMesh(), false, Body::None, Vec3(2), quarterZ, Vec3(1, -1, 0), Vec3(0, 0, 0)},
        // A flat mesh marked convex is still its triangle.
        {"triangle_convex", TriangleMesh(), true, Body::None, Vec3(1), Quat(1, 0, 0, 0), Vec3(1.5f, 1.5f, 1),
         Vec3(1, 1, 0)},
        // A triangle mesh is a surface: a point inside a closed one goes to the nearest face.
        {"cube_surface", CubeMesh(0.5f), false, Body::None, Vec3(1), Quat(1, 0, 0, 0), Vec3(0.3f, 0, 0.1f),
         Vec3(0.5f, 0, 0.1f)},
        // Solids: the point inside is its own; so on a dynamic body, which collides as the hull.
        {"cube_convex_inside", CubeMesh(0.5f), true, Body::None, Vec3(1), Quat(1, 0, 0, 0), Vec3(0.1f, 0, 0.2f),
         Vec3(0.1f, 0, 0.2f)},
        {"cube_dynamic_inside", CubeMesh(0.5f), false, Body::Dynamic, Vec3(1), Quat(1, 0, 0, 0), Vec3(0.1f, 0, 0.2f),
         Vec3(0.1f, 0, 0.2f)},
        {"cube_kinematic_surface", CubeMesh(0.5f), false, Body::Kinematic, Vec3(1), Quat(1, 0, 0, 0),
         Vec3(0.3f, 0, 0.1f), Vec3(0.5f, 0, 0.1f)},
        // Scaled to 2 and turned 45 degrees: a face's middle lies at (r, 0, -r).
        {"cube_convex_turned", CubeMesh(0.5f), true, Body::None, Vec3(2), eighthY, Vec3(3 * r, 0, -3 * r),
         Vec3(r, 0, -r)},
        // Off the slanted face: the bounds would take the point as inside.
        {"tetrahedron", Tetrahedron(), true, Body::None, Vec3(1), Quat(1, 0, 0, 0), Vec3(1, 1, 1), Vec3(1.0f / 3)},
        {"tetrahedron_surface", Tetrahedron(), false, Body::None, Vec3(1), Quat(1, 0, 0, 0), Vec3(0.1f, 0.2f, 0.3f),
         Vec3(0, 0.2f, 0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = SceneObject::Create(c.name);
        o->GetTransform()->SetPosition(Vec3(10, 0, 0));
        o->GetTransform()->SetRotation(c.rotation);
        o->GetTransform()->SetLocalScale(c.scale);
        auto* mesh = o->AddComponent<MeshCollider>();
        mesh->convex = c.convex;
        mesh->SetMesh(c.mesh);
        // The kind of body matters as well as the convex flag: the same cube answers as a solid on
        // a dynamic body and as a surface on a kinematic one.
        AddBody(o, c.body);
        // No step has run, so even the dynamic case is still at its starting position.
        Vec3 got = mesh->ClosestPoint(Vec3(10, 0, 0) + c.query);
        EXPECT_NEAR(glm::length(got - (Vec3(10, 0, 0) + c.closest)), 0.0f, 1e-3f)
            << got.x << ", " << got.y << ", " << got.z;
        // All cases use the same spot, so each object goes before the next one is made.
        DestroyImmediate(o);
    }

    // Vertices without triangles: the bounds answer, and nothing breaks.
    SceneObject* points = SceneObject::Create("points");
    auto* cloud = points->AddComponent<MeshCollider>();
    MeshData loose;
    // Two opposite corners give bounds from -1 to 1 on each axis. Clamping (5, 0, 0) to them
    // yields (1, 0, 0).
    loose.vertices = {Vec3(-1), Vec3(1)};
    cloud->meshData = loose;
    EXPECT_NEAR(glm::length(cloud->ClosestPoint(Vec3(5, 0, 0)) - Vec3(1, 0, 0)), 0.0f, 1e-4f);
}
