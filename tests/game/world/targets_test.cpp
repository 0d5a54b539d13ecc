// Targets score their rings; the finish wins once.

#include <gtest/gtest.h>

#include "game/shell/data/player_base_setting.h"
#include "game/world/entities_factory.h"
#include "game/world/objects/target_obj.h"
#include "game/world/objects/terminus.h"
#include "tests/game/world/world_fixture.h"

namespace game::testing {
namespace {

// Checks how a target and a finish react to the ball, by calling their contact methods directly
// instead of simulating a flight. Each test starts from a fresh stage holding one target at height
// 10, so hit points are given as world positions around (0, 10). Scores and rings are read back
// from the recording window, which a test must open first if it expects points. The finish is
// created only in the test that needs it.
class TargetsTest : public WorldFixture {
protected:
    void SetUp() override {
        // The base set-up empties the catalogue, so the entries must be added after it and before
        // anything is created by name.
        WorldFixture::SetUp();
        AddEntry("Target", Obj("TargetObj"));
        AddEntry("Terminus", R"({"name":"Terminus","components":[{"type":"Terminus"},
            {"type":"Rigidbody","isKinematic":true,"useGravity":false},{"type":"BoxCollider","isTrigger":true}],
            "children":[{"name":"Won","active":false}]})");
        stage = Stage::Create("", "77");
        target = dynamic_cast<TargetObj*>(EntitiesFactory::Create("Target", stage->GameObjParent.Get()));
        target->GetTransform()->SetPosition(eng::Vec3(0, 10, 0));
    }
    Stage* stage = nullptr;
    TargetObj* target = nullptr;
};

TEST_F(TargetsTest, RingsScoreByDistanceInThePlane) {
    OpenWindow();
    PlayerBall* ball = MakeBall();
    const int unit = PlayerBaseSetting::inst()->ringCAdd;
    struct Case {
        float d;
        int ring;
    };
    // Each limit belongs to the outer ring: 0.39 is ring 1 but 0.4 is already ring 2, and from 1.2
    // on nothing scores. Ring 1 pays 3 units, ring 3 pays 1.
    for (const Case c : {Case{0.39f, 1}, Case{0.4f, 2}, Case{0.8f, 3}, Case{1.2f, 0}, Case{2, 0}}) {
        window.scores.clear();
        window.rings.clear();
        // The ball is shared by all cases; without this reset the boost from ring 1 would still
        // show in the ring 2 case.
        ball->isSpeedUp = 0;
        EXPECT_TRUE(target->OnFixed(eng::Vec3(c.d, 10, -0.5f))) << c.d;
        if (c.ring == 0) {
            EXPECT_TRUE(window.rings.empty()) << c.d;
            EXPECT_TRUE(window.scores.empty()) << c.d;
        } else {
            EXPECT_EQ(window.rings, std::vector<int>{c.ring}) << c.d;
            EXPECT_EQ(window.scores, (std::vector<RecordingWindow::Score>{{unit * (4 - c.ring), 4 - c.ring}})) << c.d;
        }
        EXPECT_EQ(ball->IsSpeedUp(), c.ring == 1 ? 1 : 0) << c.d;
    }
}

TEST_F(TargetsTest, DepthIsIgnoredAndTheBullseyeShowsItsEffect) {
    PlayerBall* ball = MakeBall();
    // Were depth counted, this point would be 5 away and miss every ring.
    EXPECT_EQ(target->RingAt(eng::Vec3(0, 10, -5)), 1);
    // No window (the editor's preview): still a boost and the effect, no points.
    target->OnFixed(eng::Vec3(0, 10, -5));
    EXPECT_EQ(ball->IsSpeedUp(), 1);
    eng::SceneObject* fx = world->FindByName("vfx_jumper_ribbon_blast(Clone)");
    ASSERT_NE(fx, nullptr);
    // The effect stands 0.1 nearer the camera than the hit: -5 becomes -5.1.
    EXPECT_NEAR(glm::distance(fx->GetTransform()->Position(), eng::Vec3(0, 10, -5.1f)), 0, 1e-5);
}

TEST_F(TargetsTest, ARefusingTargetStillScoresButDoesNotHold) {
    OpenWindow();
    target->canPrick = PrickType::NotPrick;
    EXPECT_FALSE(target->OnFixed(eng::Vec3(0.5f, 10, -0.5f)));
    EXPECT_EQ(window.rings, std::vector<int>{2});
}

TEST_F(TargetsTest, TheFinishRaisesSuccessOnceAndShowsItsChild) {
    auto* finish = dynamic_cast<Terminus*>(EntitiesFactory::Create("Terminus", stage->GameObjParent.Get()));
    ASSERT_NE(finish, nullptr);
    int wins = 0;
    stage->SuccessEvent.Add([&] { ++wins; });
    // A collider that isn't the ball's must not win.
    eng::SceneObject* rock = eng::SceneObject::Create("Rock");
    finish->OnTriggerEnter(rock->AddComponent<eng::SphereCollider>());
    EXPECT_EQ(wins, 0);
    PlayerBall* ball = MakeBall();
    eng::Collider* c = ball->GetSceneObject()->GetComponent<eng::Collider>();
    finish->OnTriggerEnter(c);
    eng::SceneObject* won = finish->GetTransform()->GetChild(0)->GetSceneObject();
    EXPECT_TRUE(won->ActiveSelf());
    // Hidden again so the second entry can prove that the child is shown anew although the win
    // isn't repeated.
    won->SetActive(false);
    finish->OnTriggerEnter(c);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(stage->gameState(), GameState::Success);
    EXPECT_TRUE(won->ActiveSelf());
}

}  // namespace
}  // namespace game::testing
