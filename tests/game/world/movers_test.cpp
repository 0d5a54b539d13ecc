// Moving obstacles: the mover's path, delay and turns; coins; rings; fans; pop-up blocks.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/physics/collision.h"
#include "engine/render/line_renderer.h"
#include "game/progress/user_data.h"
#include "game/shell/data/player_base_setting.h"
#include "game/world/entities_factory.h"
#include "game/world/objects/collider_trigger.h"
#include "game/world/objects/move_obj.h"
#include "game/world/objects/popup_obj.h"
#include "game/world/objects/torus.h"
#include "game/world/objects/winnower.h"
#include "tests/game/world/world_fixture.h"

namespace game::testing {
namespace {

class MoversTest : public WorldFixture {
protected:
    // The base fixture is set up before the stage is created. The ring and popup helpers hang
    // their objects under the current stage and dereference it without a check.
    void SetUp() override {
        WorldFixture::SetUp();
        Stage::Create("", "77");
    }
    // Sets the fields right after adding the component, before a frame has run. The ends of the
    // path are not set here, so the tests rely on the component's own, at x = -2 and x = 2. The
    // object gets no stage parent.
    MoveObj* Mover(float x, float speed, float delay = 0, const char* name = "Mover") {
        eng::SceneObject* o = eng::SceneObject::Create(name);
        o->GetTransform()->SetPosition(eng::Vec3(x, 3, 0));
        auto* m = o->AddComponent<MoveObj>();
        m->isMove = true;
        m->moveSpeed = speed;
        m->delay = delay;
        return m;
    }
    // Lets the tests call the contact handlers directly with the ball's collider, without steering
    // the ball into a real contact.
    eng::Collider* BallCollider(PlayerBall* ball) { return ball->GetSceneObject()->GetComponent<eng::Collider>(); }
};

TEST_F(MoversTest, SwingsBetweenItsEndsStartingTowardsStart) {
    MoveObj* m = Mover(0, 2);
    float minX = 0, maxX = 0;
    // A negative value means not turned yet; the loop then records the first turn and leaves it
    // alone afterwards.
    float turnedBackAt = -1;
    for (int step = 0; step < 60 * 7 / 2; ++step) {
        world->Frame(1.0f / 60);
        const float x = m->GetTransform()->Position().x;
        if (step == 5) {
            EXPECT_LT(x, 0);  // first towards start
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        if (turnedBackAt < 0 && m->Direction().x > 0) turnedBackAt = static_cast<float>(world->GetClock().time);
    }
    EXPECT_LT(minX, -2);
    // A physics step of 0.02 seconds moves it 0.04, so a turn made on the first step past the end
    // stays inside 2.05.
    EXPECT_GT(minX, -2.05f);  // overshoot of at most one step
    EXPECT_GT(maxX, 2);
    EXPECT_LT(maxX, 2.05f);
    EXPECT_NEAR(turnedBackAt, 1.04f, 0.04f);  // the first step past -2
    EXPECT_FLOAT_EQ(m->GetTransform()->Position().y, 3);
}

// The way from -2 to 2 is 4 units, which takes 2 seconds at speed 2. The first run ends shortly
// after the turn at about 1 second, and the assertion makes sure the timing starts from there.
TEST_F(MoversTest, ReachesTheFarEndAboutTwoSecondsAfterTurning) {
    MoveObj* m = Mover(0, 2);
    RunFor(1.1f);  // past -2: turned
    ASSERT_GT(m->Direction().x, 0);
    RunFor(2.0f);
    EXPECT_NEAR(m->GetTransform()->Position().x, 2, 0.1f);
}

// The first leg leads towards start, and here the mover is already on it: its direction stays zero
// and it is not sent on to the other end.
TEST_F(MoversTest, AMoverStandingAtStartNeverMoves) {
    MoveObj* m = Mover(-2, 2);
    RunFor(1);
    EXPECT_FLOAT_EQ(m->GetTransform()->Position().x, -2);
    EXPECT_EQ(m->Direction(), eng::Vec3(0));
}

// Samples just before and just after the 1.5 seconds, at 1.45 and 1.65, so a delay that is ignored
// or much too long is noticed.
TEST_F(MoversTest, DelayHoldsItStill) {
    MoveObj* m = Mover(0, 2, 1.5f);
    RunFor(1.45f);
    EXPECT_FLOAT_EQ(m->GetTransform()->Position().x, 0);
    RunFor(0.2f);
    EXPECT_LT(m->GetTransform()->Position().x, 0);
}

// The stage goes away before the first frame. The mover is not parented to it, so its position can
// still be read afterwards.
TEST_F(MoversTest, NothingMovesWithoutAStage) {
    MoveObj* m = Mover(0, 2);
    Stage::DestroyWorld();
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(m->GetTransform()->Position().x, 0);
}

// Destruction is pending rather than immediate, so the coin can still be handed a second contact.
// The money must go from 10 to 11, not 12.
TEST_F(MoversTest, ACoinIsCollectedOnceForOneCoin) {
    UserData::Inst().SetMoney(10);
    MoveObj* coin = Mover(0, 0, 0, "Coin");
    PlayerBall* ball = MakeBall();
    coin->OnTriggerEnter(BallCollider(ball));
    coin->OnTriggerEnter(BallCollider(ball));  // a second contact in the same step
    EXPECT_EQ(UserData::Inst().Money(), 11);
    EXPECT_TRUE(coin->GetSceneObject()->IsDestroying());
    EXPECT_TRUE(world->FindByName("vfx_coin_flash(Clone)"));

    // Set up like the coin except for its object name. It ignores the rock and goes when the ball
    // touches it, but pays nothing, so the money stays at 11.
    MoveObj* other = Mover(0, 0, 0, "Mover");
    eng::SceneObject* rock = eng::SceneObject::Create("Rock");
    other->OnTriggerEnter(rock->AddComponent<eng::SphereCollider>());
    EXPECT_FALSE(other->GetSceneObject()->IsDestroying());
    other->OnTriggerEnter(BallCollider(ball));
    EXPECT_TRUE(other->GetSceneObject()->IsDestroying());
    EXPECT_EQ(UserData::Inst().Money(), 11);
}

class RingTest : public MoversTest {
protected:
    // The root carries a solid and a trigger collider for the rim, while the opening is the child
    // "Box" with its own trigger and relay. The cast gives null if the created object has no Torus
    // to return, which the first ring test asserts against.
    Torus* Ring() {
        AddEntry("Torus", R"({"name":"Torus","components":[
            {"type":"Torus"},{"type":"Rigidbody","isKinematic":true,"useGravity":false},
            {"type":"BoxCollider","center":[1,0,0]},{"type":"BoxCollider","isTrigger":true,"center":[1,0,0]},
            {"type":"Animation","clip":"Anim/ring_break","playAutomatically":false}],
          "children":[{"name":"Box","components":[{"type":"ColliderTrigger"},{"type":"BoxCollider","isTrigger":true}]}]})");
        return dynamic_cast<Torus*>(EntitiesFactory::Create("Torus", Stage::CurWorldInst->GameObjParent.Get()));
    }
    // Counts the object's own colliders and not those of its children; the tests below count the
    // ring and its box separately.
    static int EnabledColliders(eng::SceneObject* o) {
        std::vector<eng::Collider*> cs;
        o->GetComponents(cs);
        int n = 0;
        for (auto* c : cs) n += c->IsEnabled();
        return n;
    }
};

// Enters through the relay on the child, so it also proves that the ring has subscribed to it. The
// colliders go off at once, which keeps the ring from being struck again while it lingers; the
// object itself disappears between 0.25 and 0.35 seconds later.
TEST_F(RingTest, PassingThroughTheOpeningBreaksItForPoints) {
    Torus* ring = Ring();
    ASSERT_NE(ring, nullptr);
    OpenWindow();
    PlayerBall* ball = MakeBall();
    auto* box = ring->GetTransform()->GetChild(0)->GetSceneObject()->GetComponent<ColliderTrigger>();
    box->OnTriggerEnter(BallCollider(ball));
    EXPECT_EQ(EnabledColliders(ring->GetSceneObject()), 0);
    EXPECT_EQ(window.scores, (std::vector<RecordingWindow::Score>{{PlayerBaseSetting::inst()->circleAdd, 3}}));
    EXPECT_TRUE(world->FindByName("vfx_obstacle_circle_flash(Clone)"));
    RunFor(0.25f);
    EXPECT_TRUE(world->FindByName("Torus"));
    RunFor(0.1f);
    EXPECT_FALSE(world->FindByName("Torus"));
}

// The ring loses its colliders but the opening keeps its own. The wait of 0.5 seconds is longer
// than a broken ring lasts, so finding it afterwards shows that it was not broken.
TEST_F(RingTest, SomethingElseInTheOpeningOnlyDisablesTheRing) {
    Torus* ring = Ring();
    OpenWindow();
    eng::SceneObject* rock = eng::SceneObject::Create("Rock");
    auto* box = ring->GetTransform()->GetChild(0)->GetSceneObject()->GetComponent<ColliderTrigger>();
    box->OnTriggerEnter(rock->AddComponent<eng::SphereCollider>());
    EXPECT_EQ(EnabledColliders(ring->GetSceneObject()), 0);
    EXPECT_EQ(EnabledColliders(box->GetSceneObject()), 1);
    EXPECT_TRUE(window.scores.empty());
    RunFor(0.5f);
    EXPECT_TRUE(world->FindByName("Torus"));
}

TEST_F(RingTest, TheRimThrowsAnUnboostedBallDownAndABoostedOneBreaksIt) {
    Torus* ring = Ring();
    OpenWindow();
    PlayerBall* ball = MakeBall();
    ball->Rig()->SetVelocity(eng::Vec3(0, 10, 0));
    ring->OnTriggerEnter(BallCollider(ball));
    // The upward speed of 10 comes back reversed at four fifths, which is -8.
    EXPECT_NEAR(glm::distance(ball->Rig()->Velocity(), eng::Vec3(0, -8, 0)), 0, 1e-4);
    EXPECT_TRUE(window.scores.empty());

    // The ball strikes the solid rim at 5 and the solver stops it: the end of the
    // contact throws it down at four fifths of the speed it struck with.
    eng::Collision touch;
    touch.sceneObject = ball->GetSceneObject();
    touch.rigidbody = ball->Rig();
    touch.relativeVelocity = eng::Vec3(0, 5, 0);
    ring->OnCollisionEnter(touch);
    // Clearing the contact speed and leaving the ball at 0.2 makes the source of the result
    // visible: -4 can come only from the 5 remembered when the contact began, since 0.2 would give
    // -0.16.
    touch.relativeVelocity = eng::Vec3(0);
    ball->Rig()->SetVelocity(eng::Vec3(0, 0.2f, 0));
    ring->OnCollisionExit(touch);  // no impulse: nothing
    EXPECT_NEAR(ball->Rig()->Velocity().y, 0.2f, 1e-4);
    touch.impulse = eng::Vec3(0, -0.3f, 0);
    ring->OnCollisionExit(touch);
    EXPECT_NEAR(ball->Rig()->Velocity().y, -4, 1e-4);

    // With the boost the same trigger contact breaks the ring and scores, where before it turned
    // the ball round.
    ball->AddBuffe();
    ring->OnTriggerEnter(BallCollider(ball));
    EXPECT_EQ(window.scores.size(), 1u);
    EXPECT_EQ(window.scores[0].level, 3);
}

// Subscribe adds a listener and returns an id that removes just that one, while Init replaces
// whatever is subscribed. The recorded order follows: both listeners, then b alone, then the one
// given to Init.
TEST_F(MoversTest, TheTriggerRelayPassesEntriesToItsCurrentSubscribers) {
    eng::SceneObject* o = eng::SceneObject::Create("Box");
    auto* relay = o->AddComponent<ColliderTrigger>();
    eng::Collider* rock = eng::SceneObject::Create("Rock")->AddComponent<eng::SphereCollider>();
    relay->OnTriggerEnter(rock);  // nobody listens: nothing
    std::vector<std::string> seen;
    const uint64_t a = relay->Subscribe([&](eng::Collider* c) { seen.push_back("a:" + c->GetSceneObject()->Name()); });
    relay->Subscribe([&](eng::Collider*) { seen.push_back("b"); });
    relay->OnTriggerEnter(rock);
    relay->Unsubscribe(a);
    relay->OnTriggerEnter(rock);
    relay->Init([&](eng::Collider*) { seen.push_back("only"); });
    relay->OnTriggerEnter(rock);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:Rock", "b", "b", "only"}));
}

TEST_F(MoversTest, FanTurnsAboutWorldZ) {
    eng::SceneObject* o = eng::SceneObject::Create("Fan");
    auto* fan = o->AddComponent<Winnower>();
    fan->speed = 90;
    eng::SceneObject* still = eng::SceneObject::Create("Still");
    still->AddComponent<Winnower>()->speed = 0;
    // Fifty steps of 0.02 seconds turn the fan by 90 degrees. The extra hundredth keeps rounding
    // from losing the last step.
    RunFor(1.01f);  // 50 steps
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(o->GetTransform()->Rotation(), eng::QuatAngleAxis(90, eng::Vec3(0, 0, 1)))), 1, 1e-4);
    EXPECT_NEAR(std::abs(still->GetTransform()->Rotation().w), 1, 1e-6);
}

class PopupTest : public MoversTest {
protected:
    // The block starts as an outline, with its cube and solid collider inactive. The cube's
    // template scale of 2, 1, 4 is the size it must grow to.
    PopupObj* Popup() {
        AddEntry("Popup", R"({"name":"Popup","components":[
            {"type":"PopupObj"},{"type":"Rigidbody","isKinematic":true,"useGravity":false},
            {"type":"BoxCollider","isTrigger":true}],
          "children":[
            {"name":"Outline","components":[{"type":"LineRenderer","materials":["Materials/World/Dash"],"positions":[[0,0,0],[1,0,0]]}]},
            {"name":"Cube","active":false,"transform":{"scale":[2,1,4]}},
            {"name":"Collider","active":false,"components":[{"type":"BoxCollider"}]}]})");
        return dynamic_cast<PopupObj*>(EntitiesFactory::Create("Popup", Stage::CurWorldInst->GameObjParent.Get()));
    }
};

// The ball's upward speed on leaving the trigger decides: exactly 1 is not enough, 6 is. The
// switch activates the cube and the collider at once, while the cube starts flat and grows over
// the following frames.
TEST_F(PopupTest, RisingThroughItMakesTheBlockGrowIntoPlace) {
    PopupObj* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOutline());
    PlayerBall* ball = MakeBall();
    ball->Rig()->SetVelocity(eng::Vec3(0, 1, 0));  // not faster than 1
    popup->OnTriggerExit(BallCollider(ball));
    EXPECT_TRUE(popup->IsOutline());
    ball->Rig()->SetVelocity(eng::Vec3(0, 6, 0));
    popup->OnTriggerExit(BallCollider(ball));
    EXPECT_FALSE(popup->IsOutline());
    eng::Transform* cube = popup->GetTransform()->Find("Cube");
    EXPECT_TRUE(cube->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(popup->GetTransform()->Find("Collider")->GetSceneObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(cube->LocalScale().z, 0);
    RunFor(0.1f);
    // Taken partway through the growth. The centre has to move as the depth changes: at a depth of
    // 1 it is at 1.5, so the cube spans 1 to 2, and at the full depth of 4 it is back at 0.
    const float z = cube->LocalScale().z;
    EXPECT_GT(z, 0);
    EXPECT_LT(z, 4);
    // The far face stays at local z = 2 while it grows.
    EXPECT_NEAR(cube->LocalPosition().z + z * 0.5f, 2, 1e-4);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(cube->LocalScale().z, 4);
    EXPECT_NEAR(cube->LocalPosition().z, 0, 1e-5);
    EXPECT_EQ(cube->LocalScale().x, 2);
}

// Two blocks from the same template show whether they share a material. After half a second the
// offset must be half a texture width along x, with y untouched.
TEST_F(PopupTest, TheDashesScrollOneTextureWidthPerSecondOnTheirOwnMaterial) {
    PopupObj* popup = Popup();
    PopupObj* other = Popup();
    auto* line = popup->GetSceneObject()->GetComponentInChildren<eng::LineRenderer>(true);
    auto* otherLine = other->GetSceneObject()->GetComponentInChildren<eng::LineRenderer>(true);
    RunFor(0.5f);
    EXPECT_NEAR(line->GetMaterial(0)->GetTextureOffset("_MainTex").x, 0.5f, 1e-3);
    EXPECT_NEAR(line->GetMaterial(0)->GetTextureOffset("_MainTex").y, 0, 1e-6);
    // Each block scrolls its own copy; the template's material stays put.
    EXPECT_NE(line->GetMaterial(0), otherLine->GetMaterial(0));
    // Scrolling the loaded asset itself would move the dashes of everything that uses it, so its
    // offset must still be zero.
    const auto* shared = eng::Resources::Get().LoadAsset<eng::Material>("Materials/World/Dash");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), eng::Vec2(0));
}

// The speed of 6 is the one that raises the block on the way up, so the direction counts and not
// just the magnitude.
TEST_F(PopupTest, FallingThroughLeavesTheOutline) {
    PopupObj* popup = Popup();
    PlayerBall* ball = MakeBall();
    ball->Rig()->SetVelocity(eng::Vec3(0, -6, 0));
    popup->OnTriggerExit(BallCollider(ball));
    EXPECT_TRUE(popup->IsOutline());
}

}  // namespace
}  // namespace game::testing
