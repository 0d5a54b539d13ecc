// The ball's creation from its template, its skin, its reset and relive
// placement, and the fixing step.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/fixed_joint.h"
#include "engine/render/trail_renderer.h"
#include "game/progress/user_data.h"
#include "game/shell/data/obj_setting.h"
#include "game/shell/data/skins_config.h"
#include "tests/game/support/player_fixture.h"

namespace game {
namespace {

using testing::kFrame;

// Builds the ball in a live scene and checks how it is dressed, pinned and placed again. Creation
// tries to pin the ball at once, so tests that want it pinned make the block before MakeBall, and
// tests that want it free make the block afterwards. Free-ball tests then drive the fixing step
// through Insertion or a press. Relive tests set the stage's RevievHight first and then call
// Reset(true). Skin tests choose through UserData, which Reskin reads.
class PlayerBallTest : public testing::PlayerFixture {};

TEST_F(PlayerBallTest, CreateBuildsThePinnedBallFromItsTemplate) {
    // Centred at y 10 and 30 high, the wall spans -5 to 25, so it lies behind the start height of
    // 2.
    BaseObj* wall = MakeObject(eng::Vec3(0, 10, 0), eng::Vec3(3, 30, 1), PrickType::CanPrick, "Pillar");
    ASSERT_TRUE(MakeBall());

    EXPECT_EQ(PlayerBall::inst.Get(), ball);
    EXPECT_TRUE(ball->GetSceneObject()->CompareTag("Player"));
    ASSERT_TRUE(ball->mode);
    // The model node is found as the ball's first child, so the child order in the template
    // matters.
    EXPECT_EQ(ball->mode.Get(), ball->GetTransform()->GetChild(0));
    EXPECT_FLOAT_EQ(ball->Rig()->MaxAngularVelocity(), 13);
    EXPECT_EQ(ball->Rig()->Constraints(), eng::kFreezePositionZ);
    EXPECT_FALSE(ball->Rig()->IsKinematic());
    EXPECT_EQ(ball->GetTransform()->Position(), setting->BallFirstPos);

    EXPECT_TRUE(ball->isFixed);
    EXPECT_TRUE(ball->isFrist);
    ASSERT_TRUE(ball->joint);
    // The joint component sits on the wall's object and names the ball as its connected body, not
    // the other way round.
    EXPECT_EQ(ball->joint->GetSceneObject(), wall->GetSceneObject());
    EXPECT_EQ(ball->joint->ConnectedBody(), ball->Rig());
    ASSERT_TRUE(ball->nail);
    EXPECT_TRUE(ball->nail->go->ActiveSelf());

    // Held by the joint: the ball stays where it was pinned.
    Frames(30);
    EXPECT_NEAR(ball->GetTransform()->Position().y, setting->BallFirstPos.y, 0.05f);
}

TEST_F(PlayerBallTest, DefaultSkinUsesTheBallsOwnTrail) {
    ASSERT_TRUE(MakeBall());
    ASSERT_TRUE(ball->skinTrans);
    EXPECT_EQ(ball->skinTrans->Parent(), ball->mode.Get());
    EXPECT_EQ(ball->skinTrans->GetSceneObject()->Name(), "1(Clone)");
    EXPECT_FALSE(ball->trailEffect);
    auto* trail = ball->mode->GetSceneObject()->GetComponent<eng::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->IsEnabled());
    ASSERT_NE(ball->curSkinsConfig, nullptr);
    EXPECT_EQ(ball->curSkinsConfig->key, "101");
}

TEST_F(PlayerBallTest, ReskinPutsOnTheChosenModelAndItsTrailEffect) {
    ASSERT_TRUE(MakeBall());
    UserData::SetUsedSkinKey("109");
    UserData::SetUsedSkinColor(0);
    // The key and colour must be stored before this call, because Reskin takes its choice from
    // UserData.
    ball->Reskin();
    EXPECT_EQ(ball->skinTrans->GetSceneObject()->Name(), "main_jumper_bear_01(Clone)");
    ASSERT_TRUE(ball->trailEffect);
    EXPECT_EQ(ball->trailEffect->Name(), "main_jumpershadow_bear_1(Clone)");
    EXPECT_EQ(ball->trailEffect->GetTransform()->Parent(), ball->mode.Get());
    EXPECT_FALSE(ball->mode->GetSceneObject()->GetComponent<eng::TrailRenderer>()->IsEnabled());

    UserData::SetUsedSkinKey("101");
    // Colour indices start at 0 while model names start at 1, so index 2 puts on model 3.
    UserData::SetUsedSkinColor(2);
    ball->Reskin();
    EXPECT_EQ(ball->skinTrans->GetSceneObject()->Name(), "3(Clone)");
    // Key 101 uses the ball's own trail only with colour 0; its other colours bring a trail
    // effect.
    ASSERT_TRUE(ball->trailEffect);
    EXPECT_EQ(ball->trailEffect->Name(), "main_jumpershadow_glassball(Clone)");
}

TEST_F(PlayerBallTest, EverySkinColourHasItsModelAndTrailEffect) {
    for (const SkinsConfig& row : SkinsConfig::Dic()) {
        int colours = 1;
        // Colours are separated by '+', so two signs mean three colours, and a row without one
        // still counts as one.
        for (char c : row.color) colours += c == '+';
        for (int i = 0; i < colours; ++i) {
            UserData::SetUsedSkinKey(row.key);
            UserData::SetUsedSkinColor(i);
            EXPECT_NE(eng::Resources::Get().LoadPrefab(UserData::UsedSkinPath()), nullptr) << UserData::UsedSkinPath();
            // The default skin in its first colour draws the ball's own trail, so there is no
            // effect prefab to look up.
            if (row.key == "101" && i == 0) continue;
            std::string name;
            // Each '#' becomes an underscore and the one-based colour number: with i = 1, "name#"
            // turns into "name_2". Other characters are copied unchanged.
            for (char c : row.trailEffect) name += c == '#' ? "_" + std::to_string(i + 1) : std::string(1, c);
            EXPECT_NE(eng::Resources::Get().LoadPrefab(PlayerBall::feverEffectPath + name), nullptr) << name;
        }
    }
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, ""), 0);
}

TEST_F(PlayerBallTest, WobbleAmplitudeGrowsWithTheArrivalSpeed) {
    ASSERT_TRUE(MakeBall());  // nothing behind the start: the ball is free
    ASSERT_FALSE(ball->isFixed);
    // Made after the ball, so creation found nothing to pin to; it spans y -1 to 5 and covers the
    // ball at 2.
    MakeObject(eng::Vec3(0, 2, 0), eng::Vec3(6, 6, 1), PrickType::CanPrick);

    struct Case {
        float speed, amplitude;
    };
    // Doubling the speed from 50 to 100 doubles the amplitude, but 400 gives 1.2, not the 2.4 that
    // proportion would give. The falling case shows that the sign of the speed is dropped.
    for (const Case c : {Case{100, 0.6f}, Case{400, 1.2f}, Case{-50, 0.3f}}) {
        // The previous row left the ball pinned; the joint and the flag are both cleared so that
        // each row starts from a free ball.
        if (ball->joint) eng::DestroyImmediate(ball->joint.Get());
        ball->isFixed = false;
        ball->Rig()->SetVelocity(eng::Vec3(0, c.speed, 0));
        ball->Insertion();
        EXPECT_TRUE(ball->isFixed);
        EXPECT_NEAR(ball->fixedShake.y, c.amplitude, 1e-5f) << c.speed;
        EXPECT_EQ(ball->fixedShake.x, 0);
        EXPECT_EQ(ball->Rig()->Velocity(), eng::Vec3(0));
    }
}

TEST_F(PlayerBallTest, PressesInFrontOfEmptySpaceScheduleOnePinRemoval) {
    ASSERT_TRUE(MakeBall());
    // Without gravity the ball keeps its place in front of empty space while the frames run.
    ball->Rig()->SetUseGravity(false);
    Frames(10);  // the removal of the creation's own flash has run
    ASSERT_TRUE(ball->nailIsClear);
    EXPECT_FALSE(ball->nail->go->ActiveSelf());

    const size_t routines = world->GetScheduler().Count();
    ball->OnPointerDown(eng::Vec2(270, 700));
    EXPECT_FALSE(ball->nailIsClear);
    EXPECT_TRUE(ball->nail->go->ActiveSelf());
    EXPECT_EQ(world->GetScheduler().Count(), routines + 1);
    // One short frame leaves the first removal still pending, so the second press must not
    // schedule another.
    world->Frame(0.02f);
    ball->OnPointerDown(eng::Vec2(270, 700));
    EXPECT_EQ(world->GetScheduler().Count(), routines + 1);

    Frames(5);
    EXPECT_TRUE(ball->nailIsClear);
    EXPECT_FALSE(ball->nail->go->ActiveSelf());
    EXPECT_FALSE(ball->isFixed);
}

TEST_F(PlayerBallTest, RefusingObjectStopsTheBallAndHidesThePin) {
    ASSERT_TRUE(MakeBall());
    ball->Rig()->SetVelocity(eng::Vec3(2, 8, 0));
    MakeObject(eng::Vec3(0, 2, 0), eng::Vec3(6, 6, 1), PrickType::NotPrick, "Metal");
    ball->Insertion();
    EXPECT_FALSE(ball->isFixed);
    EXPECT_FALSE(ball->joint);
    // A refusal still takes away all speed, unlike a hit on something that is no level object,
    // which leaves the velocity as it was.
    EXPECT_EQ(ball->Rig()->Velocity(), eng::Vec3(0));
    Frames(6);  // 0.02 s, then the 0.02 s shrink (after the creation's own flash)
    EXPECT_FALSE(ball->nail->go->ActiveSelf());
}

TEST_F(PlayerBallTest, FixingRayOnSomethingThatIsNoLevelObjectLeavesTheBallAlone) {
    ASSERT_TRUE(MakeBall());  // nothing behind the start: the ball is free
    ball->Rig()->SetUseGravity(false);
    struct Case {
        const char* name;
        bool body;
        int errors;  // only a collider without a body is worth a log line
    };
    for (const Case c : {Case{"Backdrop", false, 1}, Case{"Crate", true, 0}}) {
        // Created directly rather than through MakeObject, so the ray meets a collider that has no
        // BaseObj behind it.
        auto* o = eng::SceneObject::Create(c.name, stage->GameObjParent.Get());
        o->GetTransform()->SetPosition(eng::Vec3(0, 2, 0));
        o->GetTransform()->SetLocalScale(eng::Vec3(6, 6, 1));
        o->AddComponent<eng::BoxCollider>();
        if (c.body) o->AddComponent<eng::Rigidbody>()->SetKinematic(true);
        ball->Rig()->SetVelocity(eng::Vec3(1, 4, 0));
        const int before = CountLogs(eng::LogLevel::Error, "");
        ball->Insertion();
        EXPECT_FALSE(ball->isFixed) << c.name;
        EXPECT_FALSE(ball->joint) << c.name;
        EXPECT_EQ(ball->Rig()->Velocity(), eng::Vec3(1, 4, 0)) << c.name;
        EXPECT_EQ(CountLogs(eng::LogLevel::Error, "") - before, c.errors) << c.name;
        // Filtering by name shows that the logged error names the object that was hit.
        EXPECT_EQ(CountLogs(eng::LogLevel::Error, c.name), c.errors) << c.name;
        // Removed at once, or the next row's ray could meet this box instead of its own.
        eng::DestroyImmediate(o);
    }
}

TEST_F(PlayerBallTest, FixingLeavesAHoleOfFixedWorldSizeOnTheHitObject) {
    auto* hole = eng::SceneObject::Create("Hole");
    // The template is itself a scene object, so it is parked far from the ball and the wall.
    hole->GetTransform()->SetPosition(eng::Vec3(100, 100, 100));
    ObjSetting::inst()->HolePrefab = hole;
    // The list is optional; emplace gives it an empty vector, so the size checked below counts
    // this hole alone.
    stage->SubHightObj.emplace();
    BaseObj* wall = MakeObject(eng::Vec3(0, 10, 0), eng::Vec3(4, 25, 1), PrickType::CanPrick);
    ASSERT_TRUE(MakeBall());

    eng::Transform* wallNode = wall->GetTransform();
    ASSERT_EQ(wallNode->ChildCount(), 1u);
    eng::Transform* decal = wallNode->GetChild(0);
    EXPECT_EQ(decal->GetSceneObject()->Name(), "Hole(Clone)");
    const eng::Vec3 p = decal->Position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    // The hole sits at the ball's height, not at the wall's centre of 10.
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, -0.6f, 1e-4f);  // the wall's face at -0.5, 0.1 in front
    // The decal is a child of a wall scaled 4 by 25, so its local scale must be about 0.05 by
    // 0.008 to come out as 0.2 in the world.
    EXPECT_NEAR(decal->LossyScale().x, 0.2f, 1e-5f);
    EXPECT_NEAR(decal->LossyScale().y, 0.2f, 1e-5f);
    ASSERT_EQ(stage->SubHightObj->size(), 1u);
    EXPECT_EQ((*stage->SubHightObj)[0].Get(), decal->GetSceneObject());
    // ObjSetting is shared, so the prefab is taken out again to keep holes out of later tests.
    ObjSetting::inst()->HolePrefab.Reset();
}

TEST_F(PlayerBallTest, ReliveAboveARefusingBlockStartsJustOverIt) {
    ASSERT_TRUE(MakeBall());
    MakeObject(eng::Vec3(0, 12, 0), eng::Vec3(4, 2, 1), PrickType::NotPrick);
    stage->RevievHight = 10;  // the relive point (0, 12, -6) lies in front of the block
    ball->Reset(true);
    const eng::Vec3 p = ball->GetTransform()->Position();
    EXPECT_NEAR(p.x, setting->BallFirstPos.x, 1e-5f);
    // The block spans 11 to 13; the ball starts 0.5 above its top.
    EXPECT_NEAR(p.y, 13.5f, 1e-5f);
    EXPECT_NEAR(p.z, setting->BallFirstPos.z, 1e-5f);
    EXPECT_TRUE(ball->isFrist);
}

TEST_F(PlayerBallTest, ReliveInFrontOfAnAcceptingObjectPinsThere) {
    ASSERT_TRUE(MakeBall());
    MakeObject(eng::Vec3(0, 20, 0), eng::Vec3(4, 4, 1), PrickType::CanPrick);
    // The relive point is this height plus the start's 2, so 18 gives 20, the middle of the block.
    stage->RevievHight = 18;
    ball->Reset(true);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 20, 1e-5f);
    EXPECT_TRUE(ball->isFixed);
}

TEST_F(PlayerBallTest, ReliveWithNothingBehindGoesBackToTheStartOrUnderTheNextObject) {
    ASSERT_TRUE(MakeBall());
    // The relive point is now at y 22, with no object behind it.
    stage->RevievHight = 20;
    ball->Reset(true);
    EXPECT_EQ(ball->GetTransform()->Position(), setting->BallFirstPos);

    // Death-line levels: the ball restarts under the first object above the relive height.
    stage->refreshDeathLine = true;
    MakeObject(eng::Vec3(3, 30, 0), eng::Vec3(10, 1, 2), PrickType::CanPrick);
    ball->Reset(true);
    const eng::Vec3 p = ball->GetTransform()->Position();
    // The x comes from the block's centre, not from the start position, whose x is 0.
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 30, 1e-4f);  // the block's bottom at 29.5, plus 0.5
    EXPECT_NEAR(p.z, setting->BallFirstPos.z, 1e-5f);
    EXPECT_TRUE(ball->isFixed);
}

TEST_F(PlayerBallTest, EveryResetSubscribesTheFinishAgain) {
    MakeObject(eng::Vec3(0, 10, 0), eng::Vec3(3, 30, 1), PrickType::CanPrick);
    ASSERT_TRUE(MakeBall());
    const size_t afterCreate = stage->SuccessEvent.Count();
    ball->Reset(true);
    // Compared with the count after creation, one Reset leaves exactly one more subscription; the
    // earlier ones stay.
    EXPECT_EQ(stage->SuccessEvent.Count(), afterCreate + 1);
    EXPECT_TRUE(ball->isFixed);
    EXPECT_TRUE(ball->isFrist);
}

}  // namespace
}  // namespace game
