// The shipped catalogue and templates: every kind a designer needs, with the
// body the fixing ray asks for, and colliders that reach the ball where it flies
// (the plane z = -6 in front of objects standing at z = 0; glass stands in it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/effects/real_time_particle.h"
#include "game/effects/rotate_uv.h"
#include "game/player/camera_controller.h"
#include "game/player/nail.h"
#include "game/progress/user_data.h"
#include "game/world/entities_factory.h"
#include "game/world/objects/glass_block.h"
#include "game/world/objects/move_obj.h"
#include "game/world/objects/popup_obj.h"
#include "game/world/objects/target_obj.h"
#include "game/world/objects/terminus.h"
#include "game/world/objects/torus.h"
#include "game/world/objects/winnower.h"
#include "game/world/objects/wooden_box.h"
#include "tests/game/world/world_fixture.h"

namespace game::testing {
namespace {

class TemplatesTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The fixture empties the catalogue; these tests want the shipped one.
        NewWorldWithShippedCatalogue();
    }
    void NewWorldWithShippedCatalogue() {
        world.reset();
        world = std::make_unique<eng::World>();
        catalogue = ObjSetting::inst();
    }
    Stage* StageWith(const std::string& type, eng::Vec3 pos, eng::Vec3 scale = eng::Vec3(1)) {
        char record[512];
        std::snprintf(
            record, sizeof record,
            R"({"root":[{"sx":%g,"sy":%g,"sz":%g,"rx":0,"ry":0,"rz":0,"px":%g,"py":%g,"pz":%g,"type":"%s"}]})", scale.x,
            scale.y, scale.z, pos.x, pos.y, pos.z, type.c_str());
        std::string error;
        Stage* s = Stage::Create(record, "77", &error);
        EXPECT_EQ(error, "");
        return s;
    }
    // The shipped ball, pinned at its start, followed by the shipped camera rig, on
    // a stage with a pillar (front face at z -0.5) and a finish at y `finishY`.
    PlayerBall* PlayOnThePillar(float finishY = 20) {
        char doc[512];
        std::snprintf(doc, sizeof doc,
                      R"({"root":[{"sx":2,"sy":60,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":30,"pz":0,"type":"Pillar"},)"
                      R"({"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":%g,"pz":-1.5,"type":"Terminus"}]})",
                      finishY);
        std::string error;
        Stage::Create(doc, "1001", &error);  // the first level: its floor lies under the start
        EXPECT_EQ(error, "");
        eng::SceneObject* rig = eng::Resources::Get().LoadPrefab("Prefabs/MainCameraRig");
        EXPECT_NE(rig, nullptr);
        if (rig) eng::Instantiate(rig);
        PlayerBall* ball = PlayerBall::Create();
        EXPECT_NE(ball, nullptr);
        if (ball && CameraController::inst) CameraController::inst->SetPlayer(ball);
        return ball;
    }
    /// The world points of the pin's centre line from its free end (at the ball) to
    /// its wall end, one per ring of its mesh, as the mesh stands now.
    static std::vector<eng::Vec3> PinLine(const Nail& nail) {
        std::vector<std::pair<float, eng::Vec3>> sums;  // rest height -> sum of world points
        std::vector<int> counts;
        const std::vector<eng::Vec3>& now = nail.mesh->Vertices();
        for (size_t i = 0; i < nail.vects.size(); ++i) {
            const float y = nail.vects[i].y;
            size_t k = 0;
            while (k < sums.size() && std::abs(sums[k].first - y) > 1e-4f) ++k;
            if (k == sums.size()) {
                sums.push_back({y, eng::Vec3(0)});
                counts.push_back(0);
            }
            sums[k].second += nail.GetTransform()->TransformPoint(now[i]);
            ++counts[k];
        }
        std::vector<size_t> order(sums.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sums[a].first < sums[b].first; });
        std::vector<eng::Vec3> line;
        for (size_t k : order) line.push_back(sums[k].second / static_cast<float>(counts[k]));
        return line;
    }

    // A ball flying straight up in the ball's plane.
    PlayerBall* Launch(eng::Vec3 from, float speed) {
        PlayerBall* ball = MakeBall(from);
        ball->Rig()->SetConstraints(eng::kFreezePositionZ | eng::kFreezeRotation);
        ball->Rig()->SetVelocity(eng::Vec3(0, speed, 0));
        return ball;
    }
};

TEST_F(TemplatesTest, CatalogueHoldsEveryKindWithItsClassBodyAndContactRule) {
    struct Kind {
        const char* name;
        PrickType prick;
        bool (*is)(BaseObj*);
    };
    const Kind kinds[] = {
        {"Pillar", PrickType::CanPrick, [](BaseObj* o) { return std::string(o->TypeName()) == "BaseObj"; }},
        {"Block", PrickType::CanPrick, [](BaseObj* o) { return std::string(o->TypeName()) == "BaseObj"; }},
        {"MetalBlock", PrickType::NotPrick, [](BaseObj* o) { return std::string(o->TypeName()) == "BaseObj"; }},
        {"Spike", PrickType::Death, [](BaseObj* o) { return std::string(o->TypeName()) == "BaseObj"; }},
        {"Glass", PrickType::CanPrick, [](BaseObj* o) { return dynamic_cast<GlassBlock*>(o) != nullptr; }},
        {"WoodenBox", PrickType::CanPrick, [](BaseObj* o) { return dynamic_cast<WoodenBox*>(o) != nullptr; }},
        {"Coin", PrickType::CanPrick, [](BaseObj* o) { return std::string(o->TypeName()) == "MoveObj"; }},
        {"Mover", PrickType::CanPrick, [](BaseObj* o) { return std::string(o->TypeName()) == "MoveObj"; }},
        {"SpikeMover", PrickType::Death, [](BaseObj* o) { return std::string(o->TypeName()) == "MoveObj"; }},
        {"Torus", PrickType::NotPrick, [](BaseObj* o) { return dynamic_cast<Torus*>(o) != nullptr; }},
        {"Fan", PrickType::CanPrick, [](BaseObj* o) { return dynamic_cast<Winnower*>(o) != nullptr; }},
        {"Popup", PrickType::CanPrick, [](BaseObj* o) { return dynamic_cast<PopupObj*>(o) != nullptr; }},
        {"Target", PrickType::CanPrick, [](BaseObj* o) { return dynamic_cast<TargetObj*>(o) != nullptr; }},
        {"Terminus", PrickType::CanPrick, [](BaseObj* o) { return dynamic_cast<Terminus*>(o) != nullptr; }},
    };
    for (const Kind& k : kinds) {
        const GameObjData* data = catalogue->FindObjData(k.name);
        ASSERT_NE(data, nullptr) << k.name;
        ASSERT_TRUE(data->trans) << k.name;
        EXPECT_FALSE(data->EditorShowName.empty()) << k.name;
        BaseObj* obj = data->trans->GetComponent<BaseObj>();
        ASSERT_NE(obj, nullptr) << k.name;
        EXPECT_TRUE(k.is(obj)) << k.name << " is a " << obj->TypeName();
        EXPECT_EQ(obj->canPrick, k.prick) << k.name;
        auto* body = data->trans->GetComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr) << k.name;
        EXPECT_TRUE(body->isKinematic) << k.name;
    }
    EXPECT_TRUE(catalogue->HolePrefab);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, ""), 0);
}

TEST_F(TemplatesTest, BlocksThatShatterAreCentredOnTheirObjectAndGlassStandsInTheBallsPlane) {
    // Shattering cuts through the object's position: the mesh and the collider
    // must be centred there, or the pieces burst off-centre and fly at the camera.
    for (const char* name : {"Glass", "WoodenBox"}) {
        const GameObjData* data = catalogue->FindObjData(name);
        ASSERT_TRUE(data && data->trans) << name;
        auto* filter = data->trans->GetComponent<eng::MeshFilter>();
        ASSERT_TRUE(filter && filter->SharedMesh()) << name;
        EXPECT_LT(glm::length(filter->SharedMesh()->GetBounds().center), 1e-4f) << name;
        auto* box = data->trans->GetComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->Center(), eng::Vec3(0)) << name;
    }
    // The editor places a new object at its template's z: a new pane is in the ball's plane.
    EXPECT_EQ(catalogue->FindObjData("Glass")->trans->GetTransform()->LocalPosition().z, -6);
}

TEST_F(TemplatesTest, DecorationsFloorsAndEffectsExist) {
    ASSERT_GE(catalogue->decorationList.size(), 7u);
    std::set<const eng::SceneObject*> themed;
    for (int i : {1, 2, 3, 4, 6}) {
        ASSERT_TRUE(catalogue->decorationList[i]) << i;
        themed.insert(catalogue->decorationList[i].Get());
    }
    EXPECT_EQ(themed.size(), 5u);
    eng::Resources& res = eng::Resources::Get();
    for (int scene : {1, 2, 3, 4, 6}) {
        for (int variant : {1, 2, 3}) {
            const std::string path =
                "Prefabs/Floor/Plane_scene" + std::to_string(scene) + "_lain_0" + std::to_string(variant);
            eng::SceneObject* floor = res.LoadPrefab(path);
            ASSERT_NE(floor, nullptr) << path;
            EXPECT_EQ(floor->Tag(), "Plane") << path;
            EXPECT_NE(floor->GetComponent<eng::Collider>(), nullptr) << path;
        }
    }
    eng::SceneObject* water = res.LoadPrefab("Prefabs/Floor/Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->Tag(), "Water");
    EXPECT_TRUE(water->GetComponent<eng::Collider>()->isTrigger);
    for (const char* fx : {BaseObj::kMetalSparkPath, MoveObj::kCoinFlashPath, Torus::kBreakFlashPath,
                           TargetObj::kBullseyeEffectPath, "Particles/tivrel2/Vfx/vfx_ball_fall_into_water"}) {
        EXPECT_NE(res.LoadPrefab(fx), nullptr) << fx;
    }
}

TEST_F(TemplatesTest, FlashesSpawnedAtAnObjectShowWhereItsModelIs) {
    // The coin and the ring are spawned at their root, which stands in the level's
    // plane; their models (and the ball) are in front of it. A flash at the root
    // itself would burst inside the pillar, out of sight.
    eng::Resources& res = eng::Resources::Get();
    const std::pair<const char*, const char*> cases[] = {{"Coin", MoveObj::kCoinFlashPath},
                                                         {"Torus", Torus::kBreakFlashPath}};
    for (const auto& [kind, path] : cases) {
        eng::SceneObject* object = catalogue->FindObjData(kind)->trans.Get();
        const eng::MeshRenderer* model = object->GetComponentInChildren<eng::MeshRenderer>(true);
        ASSERT_NE(model, nullptr) << kind;
        eng::SceneObject* flash = res.LoadPrefab(path);
        ASSERT_NE(flash, nullptr) << path;
        const eng::ParticleSystem* burst = flash->GetComponentInChildren<eng::ParticleSystem>(true);
        ASSERT_NE(burst, nullptr) << path;
        const float modelZ = object->GetTransform()->InverseTransformPoint(model->GetTransform()->Position()).z;
        const float burstZ = flash->GetTransform()->InverseTransformPoint(burst->GetTransform()->Position()).z;
        EXPECT_NEAR(burstZ, modelZ, 1e-4) << path;
    }
}

TEST_F(TemplatesTest, TheFinishHasAnInactiveFirstChildAndAChestAnimator) {
    eng::SceneObject* finish = catalogue->FindObjData("Terminus")->trans.Get();
    ASSERT_GT(finish->GetTransform()->ChildCount(), 0u);
    EXPECT_FALSE(finish->GetTransform()->GetChild(0)->GetSceneObject()->ActiveSelf());
    eng::Animator* chest = finish->GetComponentInChildren<eng::Animator>(true);
    ASSERT_NE(chest, nullptr);
    bool open = false;
    for (const auto& s : chest->states) open |= s.name == "chestbox_open";
    EXPECT_TRUE(open);
}

TEST_F(TemplatesTest, TheFixingRayFindsTheObjectsTheBallPinsTo) {
    for (const char* name :
         {"Pillar", "Block", "MetalBlock", "Spike", "WoodenBox", "Mover", "SpikeMover", "Fan", "Target"}) {
        Stage* stage = StageWith(name, eng::Vec3(0, 5, -1), eng::Vec3(std::string(name) == "Pillar" ? 2 : 1, 1, 1));
        eng::Physics::SyncTransforms();
        eng::RaycastHit hit;
        ASSERT_TRUE(eng::Physics::Raycast(eng::Vec3(0, 5, -6), eng::Vec3(0, 0, 1), hit, 10, 1)) << name;
        ASSERT_NE(hit.rigidbody, nullptr) << name;
        EXPECT_EQ(hit.rigidbody->GetSceneObject()->GetComponent<BaseObj>(), stage->loadedObj[0].Get()) << name;
        Stage::DestroyWorld();
    }
}

TEST_F(TemplatesTest, TheMainSceneSetsTheFallBeforeAnyBallExists) {
    // Gravity is the scene's: a block that falls in the main scene falls at its
    // rate with no ball in the world.
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    ASSERT_EQ(PlayerBall::inst.Get(), nullptr);
    Stage* stage = Stage::Create(
        R"({"root":[{"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":40,"pz":-1,"isGravity":1,"type":"Block"}]})",
        "77");
    ASSERT_EQ(stage->loadedObj.size(), 1u);
    eng::Transform* block = stage->loadedObj[0]->GetTransform();
    RunFor(0.5f);
    // Half of 25 units/s² over 0.5 s, give or take the first step's start.
    EXPECT_NEAR(40 - block->Position().y, 0.5f * 25 * 0.25f, 0.4f);
}

TEST_F(TemplatesTest, ThePinReachesTheHoleItLeavesAndItsBendShowsFromTheCamera) {
    eng::Screen::Set(540, 960);
    PlayerBall* ball = PlayOnThePillar();
    ASSERT_TRUE(ball && ball->isFixed && ball->nail);
    Frames(2);  // the pin has grown to its length
    const std::vector<eng::Vec3> rest = PinLine(*ball->nail);
    ASSERT_GE(rest.size(), 3u);
    // The hole mark sits 0.1 in front of the pillar's face (z -0.5), straight behind the ball.
    EXPECT_NEAR(rest.back().x, 0, 1e-3f);
    EXPECT_NEAR(rest.back().y, 2, 1e-3f);
    EXPECT_GE(rest.back().z, -0.6f) << "the pin stops short of the hole";
    EXPECT_LE(rest.back().z, -0.1f) << "the pin runs deep into the wall";
    EXPECT_LT(rest.front().z, -5.5f);  // the free end is at the ball

    // A full pull held: the wall end stays in the hole, the free end goes down with the model.
    ball->OnPointerDown(eng::Vec2(270, 600));
    Frames(1);
    ball->OnDrag(eng::Vec2(270, 300));
    Frames(3);
    const std::vector<eng::Vec3> bent = PinLine(*ball->nail);
    EXPECT_NEAR(glm::distance(bent.back(), rest.back()), 0, 0.05f);
    EXPECT_LT(bent.front().y, rest.front().y - 1);
    // Seen from the camera the pin is a curve, not a straight stroke: it stands off
    // the line between its ends by a few pixels (a camera straight in front of the
    // ball sees the bend edge-on, as a straight line).
    eng::Camera* camera = eng::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const eng::Vec2 a(camera->WorldToScreenPoint(bent.front()));
    const eng::Vec2 b(camera->WorldToScreenPoint(bent.back()));
    const eng::Vec2 chord = glm::normalize(b - a);
    float offLine = 0;
    for (const eng::Vec3& p : bent) {
        const eng::Vec2 m(camera->WorldToScreenPoint(p));
        offLine = std::max(offLine, std::abs(chord.x * (m.y - a.y) - chord.y * (m.x - a.x)));
    }
    EXPECT_GT(offLine, 3.0f) << "the bend is edge-on to the camera";
}

TEST_F(TemplatesTest, TheFinishSwingFramesTheWholeChestAndItsGlowTurnsEvenWhenTheGameIsPaused) {
    PlayerBall* ball = PlayOnThePillar(20);
    ASSERT_TRUE(ball);
    Stage* stage = Stage::CurWorldInst.Get();
    stage->SetGameState(GameState::Success);
    RunFor(2.3f);  // the swing starts after 1 s and takes 1 s
    eng::Camera* camera = eng::Camera::Main();
    ASSERT_NE(camera, nullptr);
    eng::Transform* chest = stage->terminusTrans->Find("Chest");
    ASSERT_NE(chest, nullptr);
    std::vector<eng::MeshFilter*> parts;
    chest->GetSceneObject()->GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    // The portrait screens of today's phones, from 9:16 to 9:21.
    for (const eng::Vec2 screen : {eng::Vec2(540, 960), eng::Vec2(1080, 2340), eng::Vec2(1080, 2520)}) {
        eng::Screen::Set(static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (eng::MeshFilter* part : parts) {
            const eng::Bounds b = part->SharedMesh()->GetBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const eng::Vec3 local(corner & 1 ? b.Max().x : b.Min().x, corner & 2 ? b.Max().y : b.Min().y,
                                      corner & 4 ? b.Max().z : b.Min().z);
                const eng::Vec3 v = camera->WorldToViewportPoint(part->GetTransform()->TransformPoint(local));
                EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0)
                    << part->GetSceneObject()->Name() << " leaves the frame at " << screen.x << "x" << screen.y;
            }
        }
    }

    // The finish's rays turn; its sparkles run on real time, so a paused game
    // (the fade to the next level) does not freeze them.
    auto* rays = stage->terminusTrans->GetSceneObject()->GetComponentInChildren<RotateUV>();
    ASSERT_NE(rays, nullptr);
    EXPECT_GT(rays->m_Angle, 0);
    auto* sparkles = stage->terminusTrans->GetSceneObject()->GetComponentInChildren<RealTimeParticle>();
    ASSERT_NE(sparkles, nullptr);
    eng::ParticleSystem* system = sparkles->GetSceneObject()->GetComponent<eng::ParticleSystem>();
    ASSERT_GT(system->ParticleCount(), 0);
    const float angle = rays->m_Angle;
    eng::Time::SetTimeScale(0);
    const eng::Vec3 before = system->Particles().front().position;
    Frames(10);
    const bool moved = system->ParticleCount() == 0 || system->Particles().front().position != before;
    eng::Time::SetTimeScale(1);
    EXPECT_TRUE(moved) << "the sparkles froze with the game";
    EXPECT_EQ(rays->m_Angle, angle);  // the rays keep game time
}

TEST_F(TemplatesTest, EffectsDrawSoftRoundSpritesAndGlowsAddLight) {
    PlayerBall* ball = PlayOnThePillar(20);
    ASSERT_TRUE(ball);
    ball->AddBuffe();
    Stage::CurWorldInst->SetGameState(GameState::Success);
    Frames(2);
    // Every particle system and glow that is showing: the fever effect and the finish.
    std::vector<eng::Renderer*> renderers;
    world->ForEachObject([&](eng::SceneObject* o) {
        if (!o->ActiveInHierarchy()) return;
        if (auto* p = o->GetComponent<eng::ParticleSystem>()) renderers.push_back(p);
        if (o->Name() == "Glow" || o->Name() == "Rays") {
            if (auto* r = o->GetComponent<eng::MeshRenderer>()) renderers.push_back(r);
        }
    });
    ASSERT_GE(renderers.size(), 5u);
    for (eng::Renderer* r : renderers) {
        const std::string name = r->GetSceneObject()->Name();
        ASSERT_FALSE(r->materials.empty()) << name;
        const eng::Material* m = r->materials[0].Get();
        ASSERT_NE(m, nullptr) << name;
        ASSERT_TRUE(m->mainTexture) << name << " draws flat squares";
        const eng::Texture& t = *m->mainTexture;
        EXPECT_LT(t.GetPixel(0, 0).a, 0.02f) << name << ": the sprite has corners";
        float brightest = 0;
        for (int x = 0; x < t.Width(); ++x) brightest = std::max(brightest, t.GetPixel(x, t.Height() / 2).a);
        EXPECT_GT(brightest, 0.5f) << name << ": the sprite shows nothing";
        if (name == "Glow" || name == "Rays") {
            EXPECT_EQ(m->blend, eng::BlendMode::Additive) << name;
        }
    }
}

TEST_F(TemplatesTest, ABallFlyingUpCollectsACoin) {
    UserData::Inst().SetMoney(0);
    StageWith("Coin", eng::Vec3(0, 6, 0));
    Launch(eng::Vec3(0, 2, -6), 10);
    RunFor(1);
    EXPECT_EQ(UserData::Inst().Money(), 1);
    EXPECT_EQ(world->FindByName("Coin"), nullptr);
}

TEST_F(TemplatesTest, ABallFlyingUpWinsAtTheFinish) {
    Stage* stage = StageWith("Terminus", eng::Vec3(0, 8, -1.5));
    int wins = 0;
    stage->SuccessEvent.Add([&] { ++wins; });
    Launch(eng::Vec3(0, 2, -6), 10);
    RunFor(1);
    EXPECT_EQ(wins, 1);
}

TEST_F(TemplatesTest, ABallFlyingUpShattersGlassFallsBackAtMostOfItsSpeedAndTheShardsBurstSideways) {
    // Glass stands in the ball's plane; the world falls as in the main scene.
    eng::Physics::SetGravity(eng::Vec3(0, -25, 0));
    StageWith("Glass", eng::Vec3(0, 6, -6), eng::Vec3(4, 0.6f, 1));
    PlayerBall* ball = Launch(eng::Vec3(0, 2, -6), 10);
    int frames = 0;
    while (world->FindByName("Glass") && frames++ < 60) Frames(1);
    ASSERT_EQ(world->FindByName("Glass"), nullptr) << "the ball never broke the glass";
    // Thrown straight down at 80 % of the speed it struck with (10, no gravity on this ball).
    EXPECT_NEAR(ball->Rig()->Velocity().y, -8, 0.3f);
    EXPECT_NEAR(ball->Rig()->Velocity().x, 0, 1e-4f);

    std::vector<eng::Rigidbody*> shards;
    world->ForEachObject([&](eng::SceneObject* o) {
        if (o->Name().rfind("Glass(Clone)", 0) == 0 && !o->IsDestroying())
            shards.push_back(o->GetComponent<eng::Rigidbody>());
    });
    ASSERT_GE(shards.size(), 2u);
    RunFor(0.1f);
    for (eng::Rigidbody* shard : shards) {
        const eng::Vec3 v = shard->Velocity();
        const float towardCamera = std::max(0.0f, -v.z);
        EXPECT_LE(towardCamera, std::hypot(v.x, v.y)) << "a shard flies at the camera";
        EXPECT_LT(towardCamera, 5.0f);
    }
    RunFor(0.9f);
    for (eng::Rigidbody* shard : shards) EXPECT_LT(shard->Velocity().y, 0) << "every shard ends up falling";
}

TEST_F(TemplatesTest, ABallRisingThroughARingBreaksItAndOneRisingThroughAPopupMakesItSolid) {
    OpenWindow();
    StageWith("Torus", eng::Vec3(0, 6, 0));
    Launch(eng::Vec3(0, 2, -6), 10);
    RunFor(1);
    EXPECT_EQ(world->FindByName("Torus"), nullptr);
    EXPECT_EQ(window.scores.size(), 1u);
    Stage::DestroyWorld();
    eng::DestroyImmediate(PlayerBall::inst->GetSceneObject());

    Stage* stage = StageWith("Popup", eng::Vec3(0, 6, 0), eng::Vec3(3, 1, 1));
    Launch(eng::Vec3(0, 2, -6), 10);
    RunFor(1);
    EXPECT_FALSE(dynamic_cast<PopupObj*>(stage->loadedObj[0].Get())->IsOutline());
}

}  // namespace
}  // namespace game::testing
