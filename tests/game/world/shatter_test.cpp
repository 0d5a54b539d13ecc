// Breaking: cuts and generations of ShatterObj, the pieces and their fate,
// Subsection keeping the larger part of a pillar, glass and wooden boxes.

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/split/split_plane.h"
#include "engine/split/world_uv_mapper.h"
#include "game/world/objects/glass_block.h"
#include "game/world/objects/shatter_obj.h"
#include "game/world/objects/subsection.h"
#include "game/world/objects/wooden_box.h"
#include "tests/game/world/world_fixture.h"

namespace game::testing {
namespace {

// Breaks blocks, pillars, glass and boxes apart in the fixture's world and checks what is left.
// Each test builds its target, adds the breaking component, and then either cuts with planes of
// its own through Split, calls Shatter with a point, or delivers a contact message by hand. Pieces
// are found afterwards by their cloned name or collected through PostSplit. A broken object is
// only marked for destruction at first, so tests that look for it by name run a frame in between.
// Expected heights and counts follow from the sizes given at the top of each test.
class ShatterTest : public WorldFixture {
protected:
    // A live unit cube block with a body and a collider.
    eng::SceneObject* Block(const eng::Vec3& pos = eng::Vec3(0), const char* name = "Block") {
        eng::SceneObject* o = eng::SceneObject::Create(name);
        o->GetTransform()->SetPosition(pos);
        // The builtin cube is centred on its origin with sides of 1, so a block at y = 10 with a y
        // scale of 20 stands from 0 to 20.
        o->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::AssetPtr<eng::Mesh>::Borrow(eng::Mesh::Builtin("Cube")));
        o->AddComponent<eng::MeshRenderer>();
        auto* body = o->AddComponent<eng::Rigidbody>();
        // Kinematic, so that gravity does not carry the block away from the planes during the
        // frames a test runs.
        body->SetKinematic(true);
        o->AddComponent<eng::BoxCollider>();
        return o;
    }
    // A pillar whose mesh stands from y = 0 to y = height.
    eng::SceneObject* Pillar(float height) {
        // The pillar is never moved or scaled, so its mesh coordinates are also world coordinates
        // and the tests can compare mesh bounds directly with the height of a cut.
        eng::SceneObject* o = eng::SceneObject::Create("Pillar");
        eng::MeshData box = eng::shapes::Cube(eng::Vec3(2, height, 2));
        // The cube comes centred on the origin. For a height of 20 it spans -10 to 10, and adding
        // 10 to every vertex makes that 0 to 20.
        for (eng::Vec3& v : box.vertices) v.y += height * 0.5f;
        // The bounds still describe the centred box until this call; the tests read GetBounds to
        // tell the parts of a cut apart.
        box.RecalculateBounds();
        o->AddComponent<eng::MeshFilter>()->SetMesh(eng::Mesh::Create(box));
        o->AddComponent<eng::MeshRenderer>();
        o->AddComponent<eng::Rigidbody>()->SetKinematic(true);
        return o;
    }
    // Matches the whole name, which tells generations apart: each break of a ShatterObj adds one
    // more "(Clone)".
    std::vector<eng::SceneObject*> Named(const std::string& name) {
        std::vector<eng::SceneObject*> out;
        world->ForEachObject([&](eng::SceneObject* o) {
            // An object marked for destruction can still be met in the walk until its frame ends,
            // and would otherwise be counted as a piece.
            if (o->Name() == name && !o->IsDestroying()) out.push_back(o);
        });
        return out;
    }
};

// The component lives on the stack without a scene object, so the setters have to work unattached.
// Both zero and negative values are raised to 1.
TEST_F(ShatterTest, PropertiesKeepAtLeastOne) {
    ShatterObj s;
    s.SetCuts(0);
    EXPECT_EQ(s.Cuts(), 1);
    s.SetCuts(-4);
    EXPECT_EQ(s.Cuts(), 1);
    s.SetGenerationLimit(0);
    EXPECT_EQ(s.GenerationLimit(), 1);
    // The generation is not pulled down to the limit: 5 with a limit of 1 still counts as the last
    // generation, and no longer as the first.
    s.SetGeneration(5);
    EXPECT_TRUE(s.IsLastGeneration());
    EXPECT_FALSE(s.IsFirstGeneration());
}

TEST_F(ShatterTest, ThreeCutsMakeAtMostEightPiecesEachOnOneSideOfEveryPlane) {
    eng::SceneObject* block = Block(eng::Vec3(3, 1, 0));
    auto* shatter = block->AddComponent<ShatterObj>();
    // The planes are given in world space around the block at (3, 1, 0). They are slightly tilted
    // and off centre, so no cut runs along a face or exactly through the middle. Each plane can at
    // most double the pieces: 2 x 2 x 2 = 8.
    const eng::SplitPlane planes[] = {
        eng::SplitPlane::FromPointNormal(eng::Vec3(3.1f, 1, 0), eng::Vec3(1, 0.2f, 0)),
        eng::SplitPlane::FromPointNormal(eng::Vec3(3, 1.1f, 0), eng::Vec3(0, 1, 0.3f)),
        eng::SplitPlane::FromPointNormal(eng::Vec3(3, 1, 0.1f), eng::Vec3(0.1f, 0, 1)),
    };
    shatter->Split(planes);
    Frames(1);
    EXPECT_FALSE(world->FindByName("Block"));  // the block itself is gone
    std::vector<eng::SceneObject*> clones = Named("Block(Clone)");
    ASSERT_GE(clones.size(), 2u);
    EXPECT_LE(clones.size(), 8u);
    for (eng::SceneObject* piece : clones) {
        const eng::Mesh* mesh = piece->GetComponent<eng::MeshFilter>()->SharedMesh();
        ASSERT_NE(mesh, nullptr);
        for (const eng::SplitPlane& plane : planes) {
            // The range starts inverted, so the first vertex sets both ends.
            float lo = 1e9f, hi = -1e9f;
            for (const eng::Vec3& v : mesh->Vertices()) {
                // Mesh vertices are local to the piece while the planes are in world space, so
                // each vertex is transformed before it is measured.
                const float d = plane.SignedDistance(piece->GetTransform()->TransformPoint(v));
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            // A piece on one side has its lowest distance at about zero or above, or its highest
            // at about zero or below. A range of -0.3 to 0.2 fails both. The tolerance lets the
            // vertices on the cut face itself be slightly off the plane.
            EXPECT_TRUE(lo > -1e-4f || hi < 1e-4f) << "piece straddles a plane";
        }
        // Without a PostSplit the pieces stay in the default layer, full clones of the block.
        EXPECT_EQ(piece->Layer(), 0);
        EXPECT_NE(piece->GetComponent<eng::BoxCollider>(), nullptr);
        // Split leaves the generation as it was; it is Shatter that raises it, as the next test
        // shows with 2 after its first break.
        EXPECT_EQ(piece->GetComponent<ShatterObj>()->Generation(), 1);
    }
}

TEST_F(ShatterTest, GenerationsLimitHowOftenALineageBreaks) {
    // Shatter is given a point but no planes. The fixed seed makes its random choice repeat, so
    // pieces[0] is the same shape on every run.
    eng::Random::Seed(7);
    eng::SceneObject* block = Block();
    auto* shatter = block->AddComponent<ShatterObj>();
    shatter->Shatter(eng::Vec3(0));
    Frames(1);
    std::vector<eng::SceneObject*> pieces = Named("Block(Clone)");
    ASSERT_FALSE(pieces.empty());
    ShatterObj* second = pieces[0]->GetComponent<ShatterObj>();
    EXPECT_EQ(second->Generation(), 2);
    // The break is aimed at the middle of the piece itself, because the block's old centre need
    // not lie inside it.
    second->Shatter(second->Center());
    Frames(1);
    std::vector<eng::SceneObject*> third = Named("Block(Clone)(Clone)");
    ASSERT_FALSE(third.empty());
    ShatterObj* last = third[0]->GetComponent<ShatterObj>();
    EXPECT_EQ(last->Generation(), 3);
    // Counted before the attempt, so the check is that nothing was added. Generation 3 is the last
    // under the default limit, and Shatter then leaves the piece whole.
    const size_t before = Named("Block(Clone)(Clone)(Clone)").size();
    last->Shatter(last->Center());
    Frames(1);
    EXPECT_EQ(Named("Block(Clone)(Clone)(Clone)").size(), before);
    EXPECT_TRUE(third[0]->GetComponent<ShatterObj>());  // not destroyed
}

TEST_F(ShatterTest, PiecesHandedToPostSplitGoToLayerNineAndVanishAfterThreeSeconds) {
    eng::SceneObject* block = Block();
    auto* shatter = block->AddComponent<ShatterObj>();
    int calls = 0;
    // Setting PostSplit changes what becomes of the pieces: they move to layer 9 and get a limited
    // life, whereas the pieces of the plain Split above stay in layer 0.
    shatter->PostSplit = [&](eng::SceneObject*) { ++calls; };
    shatter->SetCuts(2);
    shatter->Shatter(eng::Vec3(0));
    Frames(1);
    std::vector<eng::SceneObject*> pieces = Named("Block(Clone)");
    // The callback runs once for each piece. With two cuts that is at most four.
    EXPECT_EQ(static_cast<int>(pieces.size()), calls);
    for (eng::SceneObject* p : pieces) EXPECT_EQ(p->Layer(), 9);
    // Together with the frame above this stays just short of three seconds; the 0.4 further down
    // carries the pieces past it.
    RunFor(2.8f);
    EXPECT_EQ(Named("Block(Clone)").size(), pieces.size());
    RunFor(0.4f);
    EXPECT_TRUE(Named("Block(Clone)").empty());
}

TEST_F(ShatterTest, NothingHappensWithoutPlanesOrHull) {
    eng::SceneObject* block = Block();
    auto* shatter = block->AddComponent<ShatterObj>();
    shatter->Split({});
    // With isIntact cleared, even a plane through the middle of the block must leave it alone.
    shatter->isIntact = false;
    const eng::SplitPlane plane = eng::SplitPlane::FromPointNormal(eng::Vec3(0), eng::Vec3(0, 1, 0));
    shatter->Split(std::span(&plane, 1));
    Frames(1);
    EXPECT_TRUE(world->FindByName("Block"));
    eng::SceneObject* bare = eng::SceneObject::Create("Bare");
    auto* noMesh = bare->AddComponent<ShatterObj>();
    // Without a MeshFilter there is no mesh to build a hull from. Adding the component has to
    // survive that, and Shatter then returns without touching the object.
    EXPECT_FALSE(noMesh->hull);
    noMesh->Shatter(eng::Vec3(0));
    Frames(1);
    EXPECT_TRUE(world->FindByName("Bare"));
}

TEST_F(ShatterTest, SubsectionKeepsTheLargerPartAndLetsTheRestFall) {
    eng::SceneObject* pillar = Pillar(20);
    // A second material (say an overlay) stays with the pillar; the piece shows the first.
    auto& materials = pillar->GetComponent<eng::MeshRenderer>()->materials;
    materials = {eng::Material::Create(), eng::Material::Create()};
    auto* cut = pillar->AddComponent<Subsection>();
    std::vector<eng::SceneObject*> handed;
    cut->PostSplit = [&](eng::SceneObject* piece) { handed.push_back(piece); };
    // The cut at 5 leaves 5 units below and 15 above, so the upper part stays in the pillar and
    // the lower one is handed out.
    const eng::SplitPlane plane = eng::SplitPlane::FromPointNormal(eng::Vec3(0, 5, 0), eng::Vec3(0, 1, 0));
    cut->Split(std::span(&plane, 1));
    // No frame has run since Split, so the piece was handed over during the call.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0]->Name(), "Pillar");
    EXPECT_EQ(handed[0]->Layer(), 9);
    EXPECT_EQ(handed[0]->GetComponent<eng::Collider>(), nullptr);
    const auto& pieceMaterials = handed[0]->GetComponent<eng::MeshRenderer>()->materials;
    ASSERT_EQ(pieceMaterials.size(), 1u);
    EXPECT_EQ(pieceMaterials[0].Get(), materials[0].Get());
    EXPECT_NEAR(handed[0]->GetComponent<eng::MeshFilter>()->SharedMesh()->GetBounds().Max().y, 5, 1e-3);
    // The pillar keeps its scene object and only its mesh is replaced, which is why the same
    // pointer can be measured after the cut.
    const eng::Bounds kept = pillar->GetComponent<eng::MeshFilter>()->SharedMesh()->GetBounds();
    EXPECT_NEAR(kept.Min().y, 5, 1e-3);
    EXPECT_NEAR(kept.Max().y, 20, 1e-3);
    EXPECT_EQ(pillar->Layer(), 0);
    EXPECT_TRUE(pillar->GetComponent<eng::Rigidbody>()->IsKinematic());
    // The next cut works on what remains.
    const eng::SplitPlane higher = eng::SplitPlane::FromPointNormal(eng::Vec3(0, 8, 0), eng::Vec3(0, 1, 0));
    cut->Split(std::span(&higher, 1));
    ASSERT_EQ(handed.size(), 2u);
    // The pillar now spans 5 to 20, so a cut at 8 frees the 3 units from 5 to 8. A lowest point of
    // 0 would mean the original mesh had been cut again.
    EXPECT_NEAR(handed[1]->GetComponent<eng::MeshFilter>()->SharedMesh()->GetBounds().Min().y, 5, 1e-3);
}

TEST_F(ShatterTest, SubsectionCutsAPlacedAndScaledPillarAtTheWorldHeight) {
    // As levels place it: a unit cube stretched to 2 x 20 x 1, standing from y = 0 to 20.
    eng::SceneObject* pillar = Block(eng::Vec3(1, 10, 0), "Pillar");
    // With this scale a world height of 3 is (3 - 10) / 20 = -0.35 in the mesh. A plane used
    // without conversion would miss the cube, which ends at 0.5.
    pillar->GetTransform()->SetLocalScale(eng::Vec3(2, 20, 1));
    auto* cut = pillar->AddComponent<Subsection>();
    std::vector<eng::SceneObject*> handed;
    cut->PostSplit = [&](eng::SceneObject* piece) { handed.push_back(piece); };
    const eng::SplitPlane plane = eng::SplitPlane::FromPointNormal(eng::Vec3(0, 3, 0), eng::Vec3(0, 1, 0));
    cut->Split(std::span(&plane, 1));
    ASSERT_EQ(handed.size(), 1u);
    // Transforming a corner of the local bounds gives the true world height only because the
    // pillar is not rotated.
    auto worldY = [](eng::SceneObject* o, bool top) {
        const eng::Bounds b = o->GetComponent<eng::MeshFilter>()->SharedMesh()->GetBounds();
        return o->GetTransform()->TransformPoint(top ? b.Max() : b.Min()).y;
    };
    EXPECT_NEAR(worldY(handed[0], false), 0, 1e-3);
    EXPECT_NEAR(worldY(handed[0], true), 3, 1e-3);
    EXPECT_NEAR(worldY(pillar, false), 3, 1e-3);
    EXPECT_NEAR(worldY(pillar, true), 20, 1e-3);
    EXPECT_EQ(handed[0]->GetTransform()->LocalScale(), eng::Vec3(2, 20, 1));
    EXPECT_EQ(cut->Generation(), 0);  // lowered by every cut, never tested
}

TEST_F(ShatterTest, SubsectionDropsAShortRemainder) {
    struct Case {
        float cutAt;
        bool drops;
    };
    // Pillar 0..3: the part above the cut is the larger and stays in the pillar.
    for (const Case c : {Case{0.95f, true}, Case{0.94f, false}}) {
        eng::SceneObject* pillar = Pillar(3);
        auto* cut = pillar->AddComponent<Subsection>();
        const eng::SplitPlane plane = eng::SplitPlane::FromPointNormal(eng::Vec3(0, c.cutAt, 0), eng::Vec3(0, 1, 0));
        cut->Split(std::span(&plane, 1));
        // Layer and body have to change together: a remainder that falls is in layer 9 and no
        // longer kinematic, one that stands is neither.
        EXPECT_EQ(pillar->Layer() == 9, c.drops) << c.cutAt;
        EXPECT_EQ(!pillar->GetComponent<eng::Rigidbody>()->IsKinematic(), c.drops) << c.cutAt;
        eng::DestroyImmediate(pillar);
    }
}

TEST_F(ShatterTest, SubsectionWithEqualHalvesKeepsTheLastOne) {
    eng::SceneObject* pillar = Pillar(20);
    auto* cut = pillar->AddComponent<Subsection>();
    int handed = 0;
    cut->PostSplit = [&](eng::SceneObject*) { ++handed; };
    const eng::SplitPlane plane = eng::SplitPlane::FromPointNormal(eng::Vec3(0, 10, 0), eng::Vec3(0, 1, 0));
    cut->Split(std::span(&plane, 1));
    // In a tie PostSplit is called for neither half.
    EXPECT_EQ(handed, 0);
    // Positive (upper) first, then negative: the lower half ends up in the pillar.
    EXPECT_NEAR(pillar->GetComponent<eng::MeshFilter>()->SharedMesh()->GetBounds().Max().y, 10, 1e-3);
}

TEST_F(ShatterTest, GlassThrowsTheBallDownAndBurstsIntoThrownPieces) {
    Stage::Create("", "77");
    eng::SceneObject* glass = Block(eng::Vec3(0, 5, 0), "Glass");
    glass->AddComponent<GlassBlock>();
    // The ball is below the glass, yet it is still thrown downwards: the direction does not depend
    // on where it struck.
    PlayerBall* ball = MakeBall(eng::Vec3(0, 4, 0));
    // As the message arrives: the solver has stopped the ball; the pair's relative
    // velocity before the step still says how fast it struck.
    ball->Rig()->SetVelocity(eng::Vec3(0));
    eng::Collision hit;
    hit.sceneObject = ball->GetSceneObject();
    hit.rigidbody = ball->Rig();
    // The length of (-3, -4, 0) is 5, and 80 % of that is 4. The sideways part counts towards the
    // speed but not towards the new direction.
    hit.relativeVelocity = eng::Vec3(-3, -4, 0);
    glass->GetComponent<GlassBlock>()->OnCollisionEnter(hit);
    EXPECT_NEAR(glm::distance(ball->Rig()->Velocity(), eng::Vec3(0, -4, 0)), 0, 1e-4);  // 80 % of 5
    EXPECT_TRUE(glass->IsDestroying());
    Frames(1);
    std::vector<eng::SceneObject*> pieces = Named("Glass(Clone)");
    ASSERT_GE(pieces.size(), 2u);
    for (eng::SceneObject* p : pieces) {
        EXPECT_EQ(p->Layer(), 9);
        auto* body = p->GetComponent<eng::Rigidbody>();
        // The glass block was kinematic; its pieces must not be, or they could not be thrown.
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_FLOAT_EQ(body->Mass(), 1);
        EXPECT_NE(p->GetComponent<eng::WorldUvMapper>(), nullptr);
    }
}

TEST_F(ShatterTest, GlassIgnoresOthersAndNeedsAStage) {
    eng::SceneObject* glass = Block(eng::Vec3(0, 5, 0), "Glass");
    auto* block = glass->AddComponent<GlassBlock>();
    PlayerBall* ball = MakeBall();
    // The same call succeeds further down once a stage exists, so the missing stage is what stops
    // it here.
    block->OnTriggerEnter(ball->GetSceneObject()->GetComponent<eng::Collider>());  // no stage
    EXPECT_FALSE(glass->IsDestroying());
    Stage::Create("", "77");
    eng::SceneObject* rock = eng::SceneObject::Create("Rock");
    block->OnTriggerEnter(rock->AddComponent<eng::SphereCollider>());
    EXPECT_FALSE(glass->IsDestroying());
    ball->Rig()->SetVelocity(eng::Vec3(0, 30, 0));  // the boosted ball passes through
    block->OnTriggerEnter(ball->GetSceneObject()->GetComponent<eng::Collider>());
    EXPECT_TRUE(glass->IsDestroying());
    // Compared exactly, because the trigger path must not write the velocity at all, unlike the
    // collision path of the test above.
    EXPECT_EQ(ball->Rig()->Velocity(), eng::Vec3(0, 30, 0));
    EXPECT_EQ(block->canPrick, PrickType::CanPrick);
}

TEST_F(ShatterTest, WoodenBoxLowersTheFinishByItsHeightWhateverItsTurn) {
    AddEntry("Terminus", Obj("Terminus"));
    Stage* stage = Stage::Create(
        R"({"root":[{"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":50,"pz":0,"type":"Terminus"}]})", "77");
    eng::SceneObject* box = Block(eng::Vec3(0, 10, 0), "Box");
    box->GetTransform()->SetLocalScale(eng::Vec3(1, 2.5f, 1));
    // The turn would change the height of the box's world bounds. The finish still drops by the y
    // scale alone: 50 - 2.5 = 47.5.
    box->GetTransform()->SetEulerAngles(eng::Vec3(30, 0, 60));
    auto* wooden = box->AddComponent<WoodenBox>();
    EXPECT_FALSE(wooden->OnFixed(eng::Vec3(0, 10, -0.5f)));
    EXPECT_NEAR(stage->terminusTrans->Position().y, 47.5f, 1e-4);
    EXPECT_TRUE(box->IsDestroying());
    Frames(1);
    std::vector<eng::SceneObject*> pieces = Named("Box(Clone)");
    ASSERT_FALSE(pieces.empty());
    for (eng::SceneObject* p : pieces) EXPECT_EQ(p->GetComponent<eng::Rigidbody>()->Constraints(), 0);
    // No spark: the base rule is not applied.
    EXPECT_EQ(stage->GameObjParent->ChildCount(), 1u);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(ShatterTest, BoxPiecesShrinkAwaySoonAndAtOnceWhenTheyComeAtTheCamera) {
    eng::Physics::SetGravity(eng::Vec3(0, -25, 0));
    eng::SceneObject* box = Block(eng::Vec3(0, 10, -1), "Box");
    box->GetTransform()->SetLocalScale(eng::Vec3(2.4f, 3, 1));
    box->AddComponent<WoodenBox>()->OnFixed(eng::Vec3(0, 10, -1.5f));
    Frames(1);
    std::vector<eng::SceneObject*> pieces = Named("Box(Clone)");
    ASSERT_GE(pieces.size(), 2u);
    // One piece is sent straight at the camera, past the ball's plane.
    eng::SceneObject* atCamera = pieces[0];
    atCamera->GetTransform()->SetPosition(eng::Vec3(0, 10, -6.4f));
    // At 10 units a second the piece covers 2.5 units in the quarter second below, from z = -6.4
    // to about -8.9.
    atCamera->GetComponent<eng::Rigidbody>()->SetVelocity(eng::Vec3(0, 0, -10));
    RunFor(0.25);
    EXPECT_TRUE(Named("Box(Clone)").size() == pieces.size() - 1) << "the piece at the camera is still there";
    // Pieces keep the scale of the box they came from, so an untouched one still has a y scale of
    // 3.
    for (eng::SceneObject* p : Named("Box(Clone)"))
        EXPECT_NEAR(p->GetTransform()->LocalScale().y, 3, 1e-4f) << "a piece shrank before its time";
    RunFor(0.75);
    EXPECT_TRUE(Named("Box(Clone)").empty()) << "pieces outlive a second";
}

}  // namespace
}  // namespace game::testing
