// The stage: creation order, decorations, the pillar rule, floor and light, the
// game state and its events, the finish moving down, the scenery crumbling, and
// the base contact rule that reaches the stage.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/json/number_text.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "game/ui/touch_relay.h"
#include "game/world/objects/terminus.h"
#include "tests/game/world/world_fixture.h"

namespace game::testing {
namespace {

// Builds levels from small JSON documents and checks the running stage they produce. Record writes
// one object and Doc wraps the records with the level's settings; the type names refer to
// templates that the fixture registers before each test. Build passes the text to Stage::Create
// and expects no error, while tests of bad documents call Create directly. The live stage is
// shared through Stage::CurWorldInst, so tests that build a second level normally destroy the
// first one before that. Whatever a stage looks up while it is created, such as the light or the
// touch relay, has to exist before the build.
std::string Record(const char* type, eng::Vec3 pos, eng::Vec3 scale = eng::Vec3(1), const char* extra = "") {
    std::string r = "{";
    r += "\"sx\":" + eng::FormatGeneral(scale.x) + ",\"sy\":" + eng::FormatGeneral(scale.y) +
         ",\"sz\":" + eng::FormatGeneral(scale.z) + ",\"rx\":0,\"ry\":0,\"rz\":0";
    r += ",\"px\":" + eng::FormatGeneral(pos.x) + ",\"py\":" + eng::FormatGeneral(pos.y) +
         ",\"pz\":" + eng::FormatGeneral(pos.z) + ",\"isGravity\":0,\"type\":\"" + type + "\"";
    // The extra text is pasted in behind the type as it stands, so it has to bring its own leading
    // comma.
    r += extra;
    return r + "}";
}

// The width and the death line switch are written as JSON strings, "1" and "True", not as a number
// and a boolean.
std::string Doc(const std::vector<std::string>& records, const char* width = "1", bool deathLine = false) {
    std::string d = std::string("{\"ObjWidth\":\"") + width + "\",\"RefreshDeathLine\":\"" +
                    (deathLine ? "True" : "False") + "\",\"root\":[";
    // A comma goes before each record except the first, so an empty list gives a valid empty
    // array.
    for (size_t i = 0; i < records.size(); ++i) d += (i ? "," : "") + records[i];
    return d + "]}";
}

class StageTest : public WorldFixture {
protected:
    void SetUp() override {
        // The base class has to run first, since the entries below are added to the world and
        // catalogue it provides.
        WorldFixture::SetUp();
        AddEntry("Terminus", Obj("Terminus"));
        AddEntry("Pillar", Obj("BaseObj"));
        // Scenery has one visible child a unit above it and one inactive child, so the crumbling
        // test can tell how each kind is treated.
        AddEntry(
            "Scenery",
            R"({"name":"T","components":[{"type":"BaseObj"},{"type":"Rigidbody","isKinematic":true,"useGravity":false},
            {"type":"BoxCollider"},{"type":"MeshFilter","mesh":"Builtin/Cube"},{"type":"MeshRenderer"}],
            "children":[{"name":"Leaf","transform":{"position":[0,1,0]},"components":[{"type":"MeshFilter","mesh":"Builtin/Cube"},{"type":"MeshRenderer"}]},
                        {"name":"Hidden","active":false,"components":[{"type":"MeshFilter","mesh":"Builtin/Cube"},{"type":"MeshRenderer"}]}]})");
        // back() is the entry added just before, so each of these settings must directly follow
        // its own AddEntry.
        catalogue->gameObjData.back().trans->GetComponent<BaseObj>()->isAssorted = true;
        AddEntry("Spike", Obj("BaseObj"));
        catalogue->gameObjData.back().trans->GetComponent<BaseObj>()->canPrick = PrickType::Death;
        AddEntry("Metal", Obj("BaseObj"));
        catalogue->gameObjData.back().trans->GetComponent<BaseObj>()->canPrick = PrickType::NotPrick;
        eng::SceneObject* deco = Template(R"({"name":"Tree","children":[{"name":"Leaves"}]})");
        catalogue->decorationList = {nullptr, deco, deco, deco, deco, deco, deco};
    }
    // The default key belongs to a level with a configuration row and a floor. Key "77", used in
    // other tests, has no row, which leaves out floor and decorations.
    Stage* Build(const std::string& json, const char* key = "1001") {
        std::string error;
        Stage* s = Stage::Create(json, key, &error);
        // A failed build is reported here but the stage is still returned, so the test goes on
        // with whatever was built.
        EXPECT_EQ(error, "");
        return s;
    }
    // World positions in the order of creation. A stage without a decoration parent gives an empty
    // list, just like one whose parent has no children.
    std::vector<eng::Vec3> DecorationPositions(Stage* s) {
        std::vector<eng::Vec3> out;
        if (!s->decorationListTrans) return out;
        for (eng::Transform* c : s->decorationListTrans->Children()) out.push_back(c->Position());
        return out;
    }
};

TEST_F(StageTest, BuildsTheSceneStructure) {
    Stage* s = Build(Doc({Record("Pillar", {0, 30, 0}, {2, 60, 1}), Record("Terminus", {0, 25, 0})}));
    EXPECT_EQ(Stage::CurWorldInst.Get(), s);
    EXPECT_EQ(s->GetSceneObject()->Name(), "Stage");
    EXPECT_EQ(s->GameObjParent->GetSceneObject()->Name(), "GameObjParent");
    EXPECT_EQ(s->GameObjParent->Parent(), s->GetTransform());
    ASSERT_EQ(s->loadedObj.size(), 2u);
    EXPECT_EQ(s->loadedObj[0]->GetSceneObject()->Name(), "Pillar");
    EXPECT_EQ(s->terminusTrans.Get(), s->loadedObj[1]->GetTransform());
    EXPECT_EQ(s->gameState(), GameState::Starting);
    EXPECT_EQ(s->levelKey, "1001");
    ASSERT_NE(s->levelConfig, nullptr);
    // The list of crumbling objects is absent, not merely empty, unless the document switches the
    // death line on.
    EXPECT_FALSE(s->SubHightObj.has_value());
    // Floor of level 1001 under the stage's root.
    bool floor = false;
    // The floor's name depends on the level, so it is recognised by its tag among the direct
    // children of the stage.
    for (eng::Transform* c : s->GetTransform()->Children()) floor |= c->GetSceneObject()->CompareTag("Plane");
    EXPECT_TRUE(floor);

    Stage::DestroyWorld();
    // No frame runs before these checks: DestroyWorld takes the stage out of the world at once.
    EXPECT_EQ(Stage::CurWorldInst.Get(), nullptr);
    EXPECT_EQ(world->FindByName("Stage"), nullptr);
}

TEST_F(StageTest, DecorationsAlternateSidesUpToTheFinish) {
    Stage* s = Build(Doc({Record("Terminus", {0, 95, 0})}));
    std::vector<eng::Vec3> pos = DecorationPositions(s);
    ASSERT_EQ(pos.size(), 18u);  // n = 9
    for (int i = 1; i <= 9; ++i) {
        // Row i puts its +x decoration at 10i - 5 and its -x one at 10i. The first row gives 5 and
        // 10, the ninth 85 and 90, which is the last that fits below 95.
        EXPECT_NEAR(pos[2 * i - 2].y, 10.0f * i - 5, 1e-4);
        EXPECT_NEAR(pos[2 * i - 2].x, 2.25f, 1e-4);
        EXPECT_NEAR(pos[2 * i - 1].y, 10.0f * i, 1e-4);
        EXPECT_NEAR(pos[2 * i - 1].x, -2.25f, 1e-4);
    }
    // The +x column is turned half way round.
    EXPECT_NEAR(s->decorationListTrans->GetChild(0)->EulerAngles().y, 180, 1e-3);
    EXPECT_NEAR(s->decorationListTrans->GetChild(1)->EulerAngles().y, 0, 1e-3);
}

TEST_F(StageTest, DecorationsFollowThePillarAndTheWidth) {
    Stage* s = Build(Doc({Record("Pillar", {2, 30, 0}, {2, 60, 1}), Record("Terminus", {2, 25, 0})}, "2"));
    std::vector<eng::Vec3> pos = DecorationPositions(s);
    // A finish at 25 has room for two full rows, so four decorations.
    ASSERT_EQ(pos.size(), 4u);
    // The offset of 2.25 grows with the width to 4.5 and is measured from the pillar at x = 2: 2 +
    // 4.5 = 6.5 and 2 - 4.5 = -2.5.
    EXPECT_NEAR(pos[0].x, 6.5f, 1e-4);
    EXPECT_NEAR(pos[1].x, -2.5f, 1e-4);
}

TEST_F(StageTest, NoDecorationsBelowOneIntervalOrWithoutARow) {
    // 9.9 / 10 rounds down to no rows at all.
    EXPECT_TRUE(DecorationPositions(Build(Doc({Record("Terminus", {0, 9.9f, 0})}))).empty());
    Stage::DestroyWorld();
    Stage* noRow = Build(Doc({Record("Terminus", {0, 50, 0})}), "77");
    EXPECT_FALSE(noRow->decorationListTrans);
    EXPECT_EQ(noRow->levelConfig, nullptr);
    EXPECT_FLOAT_EQ(noRow->DeathHight, 0);
    for (eng::Transform* c : noRow->GetTransform()->Children()) EXPECT_FALSE(c->GetSceneObject()->CompareTag("Plane"));
}

TEST_F(StageTest, TheLaterOfTwoFinishesWins) {
    Stage* s = Build(Doc({Record("Terminus", {0, 95, 0}), Record("Terminus", {0, 40, 0})}));
    EXPECT_NEAR(s->terminusTrans->Position().y, 40, 1e-4);
    // Four rows of two for the finish at 40. The first finish would have given 18, so decorations
    // are placed only once all records are loaded.
    EXPECT_EQ(DecorationPositions(s).size(), 8u);
}

// The x position serves as the label of each record. The pillar passes from x = 2 (height 60) to x
// = 4 (height 80); the tallest record of all, at x = 5, is left out for its width of 1.5.
TEST_F(StageTest, PillarRule) {
    Stage* s = Build(Doc({
        Record("Pillar", {0, 0, 0}, {1.5f, 100, 1}),  // never considered
        Record("Pillar", {1, 0, 0}, {2, 40, 1}),      // not tall enough to be the first
        Record("Pillar", {2, 0, 0}, {2, 60, 1}),      // the first pillar
        Record("Pillar", {3, 0, 0}, {2, 40, 1}),      // lower: stays
        Record("Pillar", {4, 0, 0}, {2, 80, 1}),      // taller: takes over
        Record("Pillar", {5, 0, 0}, {1.5f, 200, 1}),  // never considered
    }));
    ASSERT_TRUE(s->mainPillar);
    EXPECT_FLOAT_EQ(s->mainPillar->LocalPosition().x, 4);
}

TEST_F(StageTest, StateEventsAreRaisedOncePerChange) {
    Stage* s = Build(Doc({}));
    int fails = 0, wins = 0;
    s->GameFailEvent.Add([&] {
        ++fails;
        // The new state is already in place when the handlers run, so a handler can rely on
        // gameState().
        EXPECT_EQ(s->gameState(), GameState::Fail);
    });
    s->SuccessEvent.Add([&] { ++wins; });
    s->SetGameState(GameState::Fail);
    // Setting the state it already has must not raise the event again.
    s->SetGameState(GameState::Fail);
    EXPECT_EQ(fails, 1);
    s->SetGameState(GameState::Success);
    EXPECT_EQ(wins, 1);
    // Going back to Starting raises neither counter, but it makes the next Fail a change again, so
    // that event fires a second time.
    s->SetGameState(GameState::Starting);
    EXPECT_EQ(s->gameState(), GameState::Starting);
    s->SetGameState(GameState::Fail);
    EXPECT_EQ(fails, 2);
    EXPECT_EQ(wins, 1);
}

// The success event runs each subscription, doubles included, and skips one
// unsubscribed by an earlier handler of the same call (the listener list's rule).
TEST_F(StageTest, SuccessHandlersRunPerSubscriptionAndSkipOnesRemovedMidCall) {
    Stage* s = Build(Doc({}));
    std::string log;
    // Declared before the handlers because the second one captures it by reference. It gets its
    // value only when the camera handler is added, which is still before the event runs.
    ED_Void::Token camera = 0;
    auto ball = [&] { log += "b"; };
    s->SuccessEvent.Add(ball);
    s->SuccessEvent.Add([&] {
        log += "w";
        s->SuccessEvent.Remove(camera);
    });
    camera = s->SuccessEvent.Add([&] { log += "c"; });
    s->SuccessEvent.Add(ball);  // subscribed again, as after a relive
    s->SetGameState(GameState::Success);
    // The ball's handler logs b, the next logs w and removes the camera's, which is then skipped,
    // and the second subscription of the ball logs b again.
    EXPECT_EQ(log, "bwb");
}

TEST_F(StageTest, EmptyDocumentBuildsNothingNotEvenTheFloor) {
    Stage* s = Build("");
    EXPECT_EQ(s->GetTransform()->ChildCount(), 1u);  // GameObjParent only
    EXPECT_FLOAT_EQ(s->DeathHight, 0);
}

TEST_F(StageTest, WaterLevelAndTheLightOfItsFloor) {
    eng::SceneObject* light = eng::SceneObject::Create("Light");
    // The stage finds the light by this tag, so it has to be in the world before the build.
    light->SetTag("Light");
    light->AddComponent<eng::Light>();
    Stage* s = Build(Doc({Record("Terminus", {0, 30, 0})}), "1025");
    EXPECT_FLOAT_EQ(s->DeathHight, -70);
    eng::SceneObject* floor = nullptr;
    for (eng::Transform* c : s->GetTransform()->Children()) {
        // This level's floor carries the tag "Water" where the other levels here have "Plane".
        if (c->GetSceneObject()->CompareTag("Water")) floor = c->GetSceneObject();
    }
    ASSERT_NE(floor, nullptr);
    EXPECT_NE(floor->Name().find("Water"), std::string::npos);
    const eng::Quat expected = eng::QuatFromEuler(eng::Vec3(49.8f, -12.7f, -3.3f));
    // A quaternion and its negative describe the same rotation, so only the size of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(light->GetTransform()->Rotation(), expected)), 1, 1e-5);
    Stage::DestroyWorld();

    // The same light is turned again for the new floor; the rotation left by the first level must
    // not remain.
    Build(Doc({}), "1026");  // a scene-6 floor
    const eng::Quat scene6 = eng::QuatFromEuler(eng::Vec3(15, 8, 0));
    EXPECT_NEAR(std::abs(glm::dot(light->GetTransform()->Rotation(), scene6)), 1, 1e-5);
}

TEST_F(StageTest, AnEmptyKeyFallsBackToTheFirstLevelsFloor) {
    Stage* s = Build(Doc({}), "");
    EXPECT_EQ(s->levelKey, "1001");
    bool floor = false;
    for (eng::Transform* c : s->GetTransform()->Children()) floor |= c->GetSceneObject()->CompareTag("Plane");
    EXPECT_TRUE(floor);
}

TEST_F(StageTest, MoveTerminusLowersTheFinishAndDropsDecorationsAboveIt) {
    Stage* s = Build(Doc({Record("Terminus", {0, 95, 0})}));
    ASSERT_EQ(s->decorationListTrans->ChildCount(), 18u);
    // The highest decoration is at 90, so a finish at 91 is still above all of them and none is
    // dropped.
    s->MoveTerminus(4);
    EXPECT_NEAR(s->terminusTrans->Position().y, 91, 1e-4);
    Frames(1);
    EXPECT_EQ(s->decorationListTrans->ChildCount(), 18u);
    s->MoveTerminus(16);
    EXPECT_NEAR(s->terminusTrans->Position().y, 75, 1e-4);
    EXPECT_EQ(s->decorationListTrans->ChildCount(), 18u);  // removed at the end of the frame
    Frames(1);
    // Decorations stand at every multiple of 5 up to 90. With the finish at 75 those at 80, 85 and
    // 90 go, while the one exactly at 75 stays: 18 - 3 = 15.
    EXPECT_EQ(s->decorationListTrans->ChildCount(), 15u);
    // Below the floor every decoration goes.
    s->MoveTerminus(100);
    Frames(1);
    EXPECT_EQ(s->decorationListTrans->ChildCount(), 0u);
}

TEST_F(StageTest, AFinishOutOfReachGetsNoDecorationsButTheLevelStillBuilds) {
    Stage* s = Build(Doc({Record("Terminus", {0, 1e9f, 0})}));
    // The parent is still created, so MoveTerminus further down has an empty list to go through.
    EXPECT_EQ(s->decorationListTrans->ChildCount(), 0u);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "too high for side decorations"), 1);
    bool floor = false;
    for (eng::Transform* c : s->GetTransform()->Children()) floor |= c->GetSceneObject()->CompareTag("Plane");
    EXPECT_TRUE(floor);
    s->MoveTerminus(1);  // nothing to drop, nothing to overflow
    Frames(1);
}

// Rows of scenery are capped at the object limit of a level: one row per 10
// units of height, two decorations a row.
TEST_F(StageTest, DecorationRowsStopAtTheObjectLimit) {
    struct Case {
        float finishY;
        size_t decorations;
    };
    // A finish at 10000 needs exactly as many rows as the limit allows. One row more and the level
    // gets none at all: the rows are refused as a whole, not cut off at the limit.
    for (const Case& c : {Case{10000, 2 * BaseStage::kMaxObjects}, Case{10010, 0}, Case{99990, 0}}) {
        SCOPED_TRACE(c.finishY);
        // The log keeps the errors of earlier cases, so only the difference belongs to this one.
        const int errorsBefore = CountLogs(eng::LogLevel::Error, "too high for side decorations");
        Stage* s = Build(Doc({Record("Terminus", {0, c.finishY, 0})}));
        EXPECT_EQ(s->decorationListTrans->ChildCount(), c.decorations);
        EXPECT_EQ(CountLogs(eng::LogLevel::Error, "too high for side decorations") - errorsBefore,
                  c.decorations ? 0 : 1);
        Stage::DestroyWorld();
    }
}

TEST_F(StageTest, TouchIsOnWhileAStageRuns) {
    eng::SceneObject* relay = eng::SceneObject::Create("TouchEvent");
    // The relay starts switched off, so finding it on after the build shows that the stage did it.
    relay->SetActive(false);
    TouchRelay::Register(relay);
    Build(Doc({}));
    EXPECT_TRUE(relay->ActiveSelf());
    Stage::DestroyWorld();
    EXPECT_FALSE(relay->ActiveSelf());
    // A document that cannot be built never gets that far.
    std::string error;
    // The record has a type but no position or scale, so the build stops with an error before
    // touch is switched on.
    Stage::Create("{\"root\":[{\"type\":\"Pillar\"}]}", "1001", &error);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(relay->ActiveSelf());
    // The registration is static and would otherwise still point to this test's object after its
    // world is gone.
    TouchRelay::Register(nullptr);
}

TEST_F(StageTest, SubHightEventCrumblesOnlyWhatIsBelow) {
    // Key 77 gives no decorations, so the two scenery objects are the only entries in the list.
    Stage* s = Build(Doc({Record("Scenery", {0, 4, 0}), Record("Scenery", {0, 8, 0})}, "1", true), "77");
    ASSERT_TRUE(s->SubHightObj.has_value());
    ASSERT_EQ(s->SubHightObj->size(), 2u);
    // The event clears the list's entry, so the object has to be remembered beforehand.
    eng::SceneObject* low = (*s->SubHightObj)[0].Get();
    s->SubHightEvent(6);
    EXPECT_FALSE((*s->SubHightObj)[0]);
    EXPECT_TRUE((*s->SubHightObj)[1]);
    // Fallen entries are cleared in place and not erased, so the positions of the others in the
    // list do not shift.
    EXPECT_EQ(s->SubHightObj->size(), 2u);
    EXPECT_EQ(low->Layer(), 9);
    ASSERT_NE(low->GetComponent<eng::Rigidbody>(), nullptr);
    // Every shown part falls on its own from where it stood, pushed backwards.
    eng::SceneObject* leaf = world->FindByName("Leaf");
    ASSERT_NE(leaf, nullptr);
    // The leaf is taken out of its object and hung under GameObjParent. Its world height must not
    // change with that: 4 for the object plus 1 for the leaf.
    EXPECT_EQ(leaf->GetTransform()->Parent(), s->GameObjParent.Get());
    EXPECT_NEAR(leaf->GetTransform()->Position().y, 5, 1e-4);
    EXPECT_EQ(leaf->Layer(), 9);
    ASSERT_NE(leaf->GetComponent<eng::Rigidbody>(), nullptr);
    // The velocity is read after a physics step, so that the push has taken effect.
    Frames(1);
    EXPECT_LT(leaf->GetComponent<eng::Rigidbody>()->Velocity().z, 0);
    // A hidden part stays with its object and goes with it.
    eng::Transform* hidden = low->GetTransform()->Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetSceneObject()->Layer(), 9);
    EXPECT_EQ(hidden->GetSceneObject()->GetComponent<eng::Rigidbody>(), nullptr);
    // The object standing higher is untouched.
    EXPECT_EQ((*s->SubHightObj)[1]->Layer(), 0);
    // The fallen parts live for three seconds; the higher object is then the only child left.
    RunFor(3.1f);
    EXPECT_EQ(s->GameObjParent->ChildCount(), 1u);  // the crumbled object and its parts are gone
}

TEST_F(StageTest, DecorationsJoinTheCrumblingSceneryOnDeathLineLevels) {
    Stage* s = Build(Doc({Record("Terminus", {0, 30, 0})}, "1", true));
    ASSERT_TRUE(s->SubHightObj.has_value());
    // Three rows up to 30 make six decorations. The finish itself is not in the list.
    EXPECT_EQ(s->SubHightObj->size(), 6u);
    s->SubHightEvent(12);  // decorations at 5, 10 fall; 15, 20, 25, 30 stay
    int gone = 0;
    for (auto& e : *s->SubHightObj) gone += !e;
    EXPECT_EQ(gone, 2);
}

TEST_F(StageTest, RefusingObjectSparksWhereTheTipHit) {
    Stage* s = Build(Doc({Record("Metal", {1, 2, 0})}));
    BaseObj* metal = s->loadedObj[0].Get();
    // The count before the hit is also the index of the child added next, which is how the spark
    // is fetched below.
    const size_t before = s->GameObjParent->ChildCount();
    EXPECT_FALSE(metal->OnFixed(eng::Vec3(1, 2, 0)));
    ASSERT_EQ(s->GameObjParent->ChildCount(), before + 1);
    eng::Transform* spark = s->GameObjParent->GetChild(before);
    EXPECT_NE(spark->GetSceneObject()->Name().find("vfx_jumper_metal_blast"), std::string::npos);
    // The spark sits 0.1 in front of the point of the hit, towards negative z.
    EXPECT_NEAR(glm::distance(spark->Position(), eng::Vec3(1, 2, -0.1f)), 0, 1e-5);
}

TEST_F(StageTest, DeadlyObjectKillsTheBallAndSetsTheRelivePoint) {
    Stage* s = Build(Doc({Record("Spike", {0, 12, 0}), Record("Pillar", {0, 0, 0})}));
    MakeBall();
    int fails = 0;
    s->GameFailEvent.Add([&] { ++fails; });
    // Refusing the tip and failing the game happen inside this one call; no frame is needed in
    // between.
    EXPECT_FALSE(s->loadedObj[0]->OnFixed(eng::Vec3(0, 12, -0.5f)));
    EXPECT_EQ(s->gameState(), GameState::Fail);
    EXPECT_EQ(fails, 1);
    // The relive height is 12, the height of both the spike and the hit.
    EXPECT_FLOAT_EQ(s->RevievHight, 12);
    // A harmless object still accepts the tip although the game has already failed.
    EXPECT_TRUE(s->loadedObj[1]->OnFixed(eng::Vec3(0)));  // CanPrick: sticks, nothing else
    Stage::DestroyWorld();
    // Without a stage (the editor) a deadly object does nothing.
    EXPECT_EQ(Stage::CurWorldInst.Get(), nullptr);
}

TEST_F(StageTest, MalformedDocumentAbortsAfterTheStageIsLive) {
    std::string error;
    // The middle record has only a type. The one before it stays loaded and the one after it is
    // never reached.
    Stage* s = Stage::Create(Doc({Record("Pillar", {0, 1, 0}), R"({"type":"Pillar"})", Record("Pillar", {0, 2, 0})}),
                             "1001", &error);
    EXPECT_NE(error.find("lacks"), std::string::npos) << error;
    // A failed build is not rolled back: the stage stays current and has to be destroyed like a
    // complete one.
    EXPECT_EQ(Stage::CurWorldInst.Get(), s);
    EXPECT_EQ(s->loadedObj.size(), 1u);  // the build stopped at the bad record
    Stage::DestroyWorld();
    // Even text that is not JSON yields a stage, just without objects, so a returned pointer says
    // nothing about success. The error text tells.
    Stage* bad = Stage::Create("{not json", "1001", &error);
    EXPECT_NE(error.find("JSON"), std::string::npos);
    EXPECT_EQ(bad->loadedObj.size(), 0u);
}

TEST_F(StageTest, UnknownTypesAreSkippedWithTheirError) {
    // An unknown type is no build error, since Build would report one. It goes to the log, and
    // loading continues with the next record.
    Stage* s = Build(Doc({Record("Nope", {0, 1, 0}), Record("Pillar", {0, 2, 0})}));
    EXPECT_EQ(s->loadedObj.size(), 1u);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "Nope not find at ObjSetting"), 1);
}

TEST_F(StageTest, DumpListsTheStageFieldsAndEveryObjectWhereItStands) {
    Stage* s = Build(Doc({Record("Pillar", {2, 30, 0}, {2, 60, 1}), Record("Terminus", {2, 25, -1.5f})}), "1025");
    s->SetGameState(GameState::Fail);
    const eng::Json dump = eng::DumpObject(s->GetSceneObject());
    // Both pointers refer into the dump, which therefore has to live as long as they are used.
    const eng::Json* fields = nullptr;
    for (const eng::Json& c : dump["components"]) {
        if (c.value("type", "") == "Stage") fields = &c;
    }
    ASSERT_NE(fields, nullptr);
    EXPECT_FLOAT_EQ((*fields)["DeathHight"].get<float>(), -70);
    EXPECT_FLOAT_EQ((*fields)["RevievHight"].get<float>(), 0);
    EXPECT_EQ((*fields)["levelKey"], "1025");
    // The state is written as its number, so Fail appears as 2 and reordering the enum would
    // change the dump.
    EXPECT_EQ((*fields)["gameState"], 2);

    const eng::Json* objects = nullptr;
    for (const eng::Json& c : dump["children"]) {
        if (c["name"] == "GameObjParent") objects = &c["children"];
    }
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->size(), 2u);
    EXPECT_EQ((*objects)[0]["name"], "Pillar");
    // These values have exact float forms, so the arrays can be compared as a whole.
    EXPECT_EQ((*objects)[0]["position"], eng::Json::parse("[2.0,30.0,0.0]"));
    EXPECT_EQ((*objects)[0]["scale"], eng::Json::parse("[2.0,60.0,1.0]"));
    EXPECT_EQ((*objects)[1]["name"], "Terminus");
    EXPECT_NEAR((*objects)[1]["position"][2].get<float>(), -1.5f, 1e-6);
}

}  // namespace
}  // namespace game::testing
