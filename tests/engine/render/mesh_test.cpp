// Built-in and generated meshes: bounds, outward winding, replaceable
// vertices, instances per filter, mesh assets by path.

#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/expect_vec.h"

namespace {

using namespace eng;
using testsupport::ExpectVec;

// Exercises meshes through edits and loads, judging each by its bounds, normals and object
// identity. Geometry tests change vertices or triangles and then read the derived data back, with
// expected values small enough to work out by hand. The sharing test follows one mesh through
// filters and clones, and the asset test feeds JSON text to the resource loader in place of files.
// For the built-in shapes, winding is checked by comparing the cross product of each triangle with
// its stored normals and, on convex shapes, with the direction from the centre.
TEST(Mesh, BuiltinShapesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        const char* name;
        Vec3 size;
        bool convex;  // every face points away from the centre
    };
    const Case cases[] = {
        {"Cube", {1, 1, 1}, true},
        {"Sphere", {1, 1, 1}, true},
        {"Cylinder", {1, 2, 1}, true},
        {"Capsule", {1, 2, 1}, true},
        {"Plane", {10, 0, 10}, false},
        {"Quad", {1, 1, 0}, false},
        {"Torus", {1.3f, 0.3f, 1.3f}, false},
    };
    World world;
    for (const Case& c : cases) {
        Mesh* m = Mesh::Builtin(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        const MeshData& d = m->Data();
        ExpectVec(m->GetBounds().Size(), c.size, 1e-3f);
        ExpectVec(m->GetBounds().center, Vec3(0), 1e-3f);
        // These two are assertions because the loop below reads normals with vertex indices; a
        // short array would be read past its end.
        ASSERT_EQ(d.normals.size(), d.vertices.size()) << c.name;
        ASSERT_EQ(d.uvs.size(), d.vertices.size()) << c.name;
        int bad = 0;
        for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
            Vec3 a = d.vertices[d.indices[i]], b = d.vertices[d.indices[i + 1]], e = d.vertices[d.indices[i + 2]];
            Vec3 face = glm::cross(b - a, e - a);
            // A triangle with no area has no direction: its dot product would be about 0 and count
            // as bad.
            if (glm::length(face) < 1e-9f) continue;  // the poles' slivers
            // Only the sign of the dot product matters, so the three normals are summed without
            // normalising.
            Vec3 n = d.normals[d.indices[i]] + d.normals[d.indices[i + 1]] + d.normals[d.indices[i + 2]];
            if (glm::dot(face, n) <= 0) ++bad;
            // The shape is centred on the origin, so a triangle's centroid doubles as the outward
            // direction. The inner faces of a torus point towards the centre, and a plane through
            // the origin gives 0, so those shapes skip this check.
            if (c.convex && glm::dot(face, (a + b + e) / 3.0f) <= 0) ++bad;
        }
        EXPECT_EQ(bad, 0) << c.name;
    }
    EXPECT_EQ(Mesh::Builtin("Teapot"), nullptr);
    // The quad and the plane face a camera looking along +z and down from above.
    ExpectVec(Mesh::Builtin("Quad")->Data().normals[0], {0, 0, -1});
    ExpectVec(Mesh::Builtin("Plane")->Data().normals[0], {0, 1, 0});
}

TEST(Mesh, ReplacedVerticesMoveTheBoundsAndDropStaleChannels) {
    auto m = Mesh::Create(shapes::Cube());
    std::vector<Vec3> v = m->Vertices();
    // Corners at ±0.5 scale to ±1 and then rise by 3, which gives the centre (0, 3, 0) and
    // half-sizes of 1 expected below.
    for (Vec3& p : v) p = p * 2.0f + Vec3(0, 3, 0);
    m->SetVertices(v);
    ExpectVec(m->GetBounds().center, {0, 3, 0});
    ExpectVec(m->GetBounds().extents, {1, 1, 1});
    EXPECT_EQ(m->Data().normals.size(), v.size()) << "same count: channels kept";
    // Three vertices no longer match the stored normals and uvs, so keeping those channels would
    // pair them with the wrong points.
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(m->Data().normals.empty());
    EXPECT_TRUE(m->Data().uvs.empty());
    // The cube's indices refer to vertices that are gone, so the triangles are replaced before
    // normals are computed from them.
    m->SetTriangles({0, 1, 2});
    m->RecalculateNormals();
    ExpectVec(m->Data().normals[1], {0, 0, 1});
}

TEST(Mesh, RecalculatedNormalsAverageTheFacesAroundAVertex) {
    // A flat square of two triangles in z = 0 and a third folded up from its
    // top edge: vertices on the fold get the normalised, area-weighted sum.
    MeshData d;
    d.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {9, 9, 9}};
    // The first two triangles have the cross product (0, 0, 1) and the folded one (0, -1, 0).
    // Vertex 3 is in all three, giving (0, -1, 2); vertex 2 is in one flat and the folded one,
    // giving (0, -1, 1). Vertex 5 is in none.
    d.indices = {0, 1, 3, 0, 3, 2, 2, 3, 4};
    auto m = Mesh::Create(d);
    m->RecalculateNormals();
    const auto& n = m->Data().normals;
    ASSERT_EQ(n.size(), 6u);
    ExpectVec(n[0], {0, 0, 1});
    ExpectVec(n[3], glm::normalize(Vec3(0, -1, 2)));
    ExpectVec(n[2], glm::normalize(Vec3(0, -1, 1)));
    ExpectVec(n[4], {0, -1, 0});
    EXPECT_NEAR(glm::length(n[5]), 1, 1e-5f) << "an unused vertex still gets a unit normal";
}

// Normals asked for later are the ones RecalculateNormals gives, taken from the
// vertices the mesh has when they are read; normals set in between win.
TEST(Mesh, NormalsAskedForLaterMatchTheShapeWhenRead) {
    auto eager = Mesh::Create(shapes::Sphere());
    auto later = Mesh::Create(shapes::Sphere());
    std::vector<Vec3> bent = eager->Vertices();
    for (Vec3& p : bent) p.z += p.y * p.y;  // curved, so the normals change
    eager->SetVertices(bent);
    eager->RecalculateNormals();
    later->SetVertices(shapes::Cube().vertices);  // another count: its normals go
    later->RecalculateNormalsLater();
    // The triangles were never changed, so with the bent vertices back this mesh has the same
    // shape as the eager one, and the normals can be compared exactly.
    later->SetVertices(bent);
    later->RecalculateNormalsLater();
    // The clone is taken while the request is still pending, before anything has read the
    // original's normals, so the copy has to honour it too.
    EXPECT_EQ(later->Clone()->Data().normals, eager->Data().normals);
    EXPECT_EQ(later->Data().normals, eager->Data().normals);

    later->RecalculateNormalsLater();
    const std::vector<Vec3> up(bent.size(), Vec3(0, 1, 0));
    // The request made just above is still open here; if it survived this call, the next read
    // would overwrite these normals.
    later->SetNormals(up);
    EXPECT_EQ(later->Data().normals, up);
}

TEST(Mesh, FiltersShareUntilOneAsksForItsOwn) {
    World world;
    SceneObject* a = SceneObject::Create("A");
    auto* fa = a->AddComponent<MeshFilter>();
    fa->SetSharedMesh(AssetPtr<Mesh>::Borrow(Mesh::Builtin("Cube")));
    SceneObject* b = Instantiate(a);
    auto* fb = b->GetComponent<MeshFilter>();
    EXPECT_EQ(fa->SharedMesh(), fb->SharedMesh());
    // The first call gives the filter a mesh of its own; later calls must return that same one, or
    // edits made through an earlier pointer would be lost.
    Mesh* own = fb->GetMesh();
    EXPECT_NE(own, fa->SharedMesh());
    EXPECT_EQ(fb->GetMesh(), own) << "made once";
    // All vertices land on one point, so the bounds shrink to it and their centre tells the edited
    // mesh from the untouched cube.
    std::vector<Vec3> v(own->VertexCount(), Vec3(5));
    own->SetVertices(v);
    ExpectVec(fa->SharedMesh()->GetBounds().center, Vec3(0));  // the shared mesh is untouched
    // A clone of b shares b's instance, which outlives b.
    SceneObject* c = Instantiate(b);
    DestroyImmediate(b);
    // Read through SharedMesh, since GetMesh could hand the clone a mesh of its own and hide what
    // it shares.
    Mesh* shared = c->GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_NE(shared, nullptr);
    ExpectVec(shared->GetBounds().center, Vec3(5));
}

TEST(Mesh, AssetsByPathAndInPrefabs) {
    World world;
    // Registers the text under a resource path, so the loader takes it as the asset without a file
    // on disk.
    auto put = [&](const char* path, const std::string& text) {
        world.GetResources().SetOverride(path, Bytes(text.begin(), text.end()));
    };
    // Radius 0.05 makes the cylinder 0.1 wide. With eight segments, vertices fall on both the x
    // and z axes, so the bounds reach that full width.
    put("Meshes/Pin", R"({"assetType": "Mesh", "shape": "cylinder", "radius": 0.05, "height": 2.66, "segments": 8})");
    put("Meshes/Tri", R"({"assetType": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2]})");
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    put("Meshes/PastTheEnd", R"({"assetType": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,3]})");
    // One uv for three vertices: a channel must match the vertex count.
    put("Meshes/Ragged",
        R"({"assetType": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "uvs": [[0,0]], "indices": [0,1,2]})");
    put("Meshes/NotNumbers", R"({"assetType": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": ["a",1,2]})");
    put("Meshes/Lumpy", R"({"assetType": "Mesh", "shape": "blob"})");
    // Indices no uint32_t holds: converting them was undefined (3e40) or wrapped
    // to an index that looked valid (4294967296 to 0, -1 to the last one).
    put("Meshes/Huge", R"({"assetType": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,3e40]})");
    put("Meshes/Wraps", R"({"assetType": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [4294967296,1,2]})");
    put("Meshes/Negative", R"({"assetType": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,-1]})");
    // Cut down to a whole number this would be 1, a valid index, so the fraction itself has to be
    // refused.
    put("Meshes/Fraction", R"({"assetType": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,1.5]})");
    put("Prefabs/Block", R"({"name": "Block", "components": [
        {"type": "MeshFilter", "mesh": {"asset": "Builtin/Cube"}},
        {"type": "MeshRenderer"}]})");
    // The loader returns a general object; this test of its type is what the casts to Mesh below
    // rely on.
    auto isMesh = [](Object* o) { return dynamic_cast<Mesh*>(o) != nullptr; };
    auto* pin = static_cast<Mesh*>(world.GetResources().LoadAny("Meshes/Pin", isMesh));
    ASSERT_NE(pin, nullptr);
    ExpectVec(pin->GetBounds().Size(), {0.1f, 2.66f, 0.1f}, 1e-3f);
    auto* tri = static_cast<Mesh*>(world.GetResources().LoadAny("Meshes/Tri", isMesh));
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->Data().normals.size(), 3u) << "normals made when absent";
    // Starts after the good loads, so the messages searched below come from the bad assets. No bad
    // path is contained in another, so each match belongs to its own asset.
    rendertest::LogCapture log;
    for (const char* bad : {"Meshes/PastTheEnd", "Meshes/Ragged", "Meshes/NotNumbers", "Meshes/Lumpy", "Meshes/Huge",
                            "Meshes/Wraps", "Meshes/Negative", "Meshes/Fraction"}) {
        EXPECT_EQ(world.GetResources().LoadAny(bad, isMesh), nullptr) << bad;
        EXPECT_TRUE(log.Contains(bad)) << bad;
    }

    SceneObject* block = Instantiate(world.GetResources().LoadPrefab("Prefabs/Block"));
    ASSERT_NE(block, nullptr);
    // Compares pointers: the prefab refers to the one built-in cube and does not copy it.
    EXPECT_EQ(block->GetComponent<MeshFilter>()->SharedMesh(), Mesh::Builtin("Cube"));
    Json dump = DumpObject(block);
    // The dump names the mesh by its asset path, the same form the prefab used to refer to it.
    EXPECT_EQ(dump["components"][0]["mesh"]["asset"], "Builtin/Cube");
}

}  // namespace
