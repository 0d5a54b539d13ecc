// The shipped catalogue and templates: every kind a designer needs, with the
// body the fixing ray asks for, and colliders that reach the ball where it flies
// (the plane z = -6 in front of objects standing at z = 0).

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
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
        std::snprintf(record, sizeof record,
                      R"({"root":[{"sx":%g,"sy":%g,"sz":%g,"rx":0,"ry":0,"rz":0,"px":%g,"py":%g,"pz":%g,"type":"%s"}]})",
                      scale.x, scale.y, scale.z, pos.x, pos.y, pos.z, type.c_str());
        std::string error;
        Stage* s = Stage::Create(record, "77", &error);
        EXPECT_EQ(error, "");
        return s;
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
            const std::string path = "Prefabs/Floor/Plane_scene" + std::to_string(scene) + "_lain_0" + std::to_string(variant);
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
    const std::pair<const char*, const char*> cases[] = {{"Coin", MoveObj::kCoinFlashPath}, {"Torus", Torus::kBreakFlashPath}};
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
    for (const char* name : {"Pillar", "Block", "MetalBlock", "Spike", "WoodenBox", "Mover", "SpikeMover", "Fan", "Target"}) {
        Stage* stage = StageWith(name, eng::Vec3(0, 5, -1), eng::Vec3(std::string(name) == "Pillar" ? 2 : 1, 1, 1));
        eng::Physics::SyncTransforms();
        eng::RaycastHit hit;
        ASSERT_TRUE(eng::Physics::Raycast(eng::Vec3(0, 5, -6), eng::Vec3(0, 0, 1), hit, 10, 1)) << name;
        ASSERT_NE(hit.rigidbody, nullptr) << name;
        EXPECT_EQ(hit.rigidbody->GetSceneObject()->GetComponent<BaseObj>(), stage->loadedObj[0].Get()) << name;
        Stage::DestroyWorld();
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

TEST_F(TemplatesTest, ABallFlyingUpShattersGlassAndFallsBack) {
    StageWith("Glass", eng::Vec3(0, 6, -1), eng::Vec3(4, 0.6f, 1));
    PlayerBall* ball = Launch(eng::Vec3(0, 2, -6), 10);
    RunFor(0.6f);
    EXPECT_EQ(world->FindByName("Glass"), nullptr);
    EXPECT_LT(ball->Rig()->Velocity().y, 0);
    EXPECT_LT(ball->GetTransform()->Position().y, 6);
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
