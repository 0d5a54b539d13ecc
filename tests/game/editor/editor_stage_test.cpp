// The editor world: documents in and out, and the pointer on empty space
// (selection dropped, camera scrolled vertically by drag and wheel).

#include <cmath>

#include "game/player/player_ball.h"
#include "game/world/level_document.h"
#include "game/world/objects/move_obj.h"
#include "game/world/stage.h"
#include "tests/game/editor/editor_fixture.h"

namespace game::testing {
namespace {

using EditorWorld = EditorFixture;

constexpr const char* kTwoObjects =
    R"({"ObjWidth":"2.5","RefreshDeathLine":"True","root":[)"
    R"({"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":1,"py":5,"pz":0,"isGravity":0,"type":"Block"},)"
    R"({"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":9,"pz":0,"isGravity":0,"type":"NoSuchThing"},)"
    R"({"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":-1,"py":12,"pz":0,"isGravity":1,"type":"Mover","isMove":1,"delay":0,"moveSpeed":3,"start":-2,"end":2}]})";

TEST_F(EditorWorld, DocumentsGoInAndComeOutAsTheObjectsStand) {
    EXPECT_EQ(Stage()->GetJson(), R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[]})");

    std::vector<BaseObj*> made = Stage()->CreateNew(kTwoObjects);
    ASSERT_EQ(made.size(), 2u) << "the unknown type is skipped";
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "NoSuchThing not find at ObjSetting"), 1);
    EXPECT_FLOAT_EQ(Stage()->ObjWidth(), 2.5f);
    EXPECT_TRUE(Stage()->refreshDeathLine);
    EXPECT_EQ(made[0]->Name(), "Block");
    EXPECT_EQ(made[1]->Name(), "Mover");

    // Edited objects stand still: a mover with gravity neither falls nor moves.
    for (BaseObj* obj : made) EditorStage::Freeze(obj);
    Frames(60);
    EXPECT_EQ(made[1]->GetTransform()->Position(), eng::Vec3(-1, 12, 0));
    const std::string doc = Stage()->GetJson();
    EXPECT_NE(doc.find(R"("px":-1,"py":12,"pz":0,"isGravity":1,"type":"Mover","isMove":1)"), std::string::npos) << doc;

    // An empty text removes the objects and keeps width and death line.
    EXPECT_TRUE(Stage()->CreateNew("").empty());
    EXPECT_EQ(Stage()->GetJson(), R"({"ObjWidth":"2.5","RefreshDeathLine":"True","root":[]})")
        << "objects destroyed this frame are no longer part of the level";
    Frames();
    EXPECT_TRUE(Objects().empty());

    EXPECT_THROW(Stage()->CreateNew("{not json"), LevelDocumentError);
}

TEST_F(EditorWorld, APressOnEmptySpaceDropsTheSelectionAndScrollsOnlyVertically) {
    OpenMenu();
    BaseObj* block = AddFromPalette("Block");
    ASSERT_NE(block, nullptr);
    Click(ScreenOf(block));
    ASSERT_NE(Panel(), nullptr);
    ASSERT_TRUE(Window()->selectObj);

    eng::Transform* camera = eng::Camera::Main()->GetTransform();
    const eng::Vec3 before = camera->Position();
    const eng::Vec2 empty(150, 500);  // beside the pillar axis, above the panels
    MoveTo(empty);                    // a mouse comes to the press: no jump in the press's frame
    Press(empty);
    EXPECT_FALSE(Window()->selectObj) << "the selection is dropped on the press";
    EXPECT_EQ(Panel(), nullptr);
    MoveTo(empty + eng::Vec2(40, 100));
    MoveTo(empty + eng::Vec2(80, 200));
    Release(empty + eng::Vec2(80, 200));
    const eng::Vec3 after = camera->Position();
    // Dragging up moves the camera down: the level's plane follows the pointer.
    const float unitsPerPixel = 2 * 20 * std::tan(30 * eng::kDeg2Rad) / 960;
    EXPECT_NEAR(after.y, before.y - 200 * unitsPerPixel, 1e-3f);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.z, before.z);
    EXPECT_FALSE(Stage()->isClickObj);

    // A press that starts on an object does not scroll until the button is up.
    const eng::Vec2 onBlock = ScreenOf(block);
    Press(onBlock);
    EXPECT_TRUE(Stage()->isClickObj);
    const float held = camera->Position().y;
    MoveTo(onBlock + eng::Vec2(0, 60));
    EXPECT_FLOAT_EQ(camera->Position().y, held);
    Release(onBlock + eng::Vec2(0, 60));
    EXPECT_FALSE(Stage()->isClickObj);

    // A drag that starts on the editor's panels leaves the camera too.
    const float y = camera->Position().y;
    Drag(ScreenOfUi(PaletteEntry("Coin")), ScreenOfUi(PaletteEntry("Coin")) + eng::Vec2(0, 80));
    EXPECT_FLOAT_EQ(camera->Position().y, y);
    // ... and a drag across the palette adds nothing, even one that comes back to its entry.
    const eng::Vec2 coin = ScreenOfUi(PaletteEntry("Coin"));
    Press(coin);
    MoveTo(coin + eng::Vec2(30, 0));
    MoveTo(coin + eng::Vec2(2, 0));
    Release(coin);
    EXPECT_EQ(Objects().size(), 1u);

    // The wheel scrolls the camera like the drag: up shows what is above.
    // (over the panels it is theirs).
    eng::Input::InjectWheel(eng::Vec2(0, 2));
    Frames();
    EXPECT_FLOAT_EQ(camera->Position().y, y);
    MoveTo(empty);
    eng::Input::InjectWheel(eng::Vec2(0, 2));
    Frames();
    EXPECT_FLOAT_EQ(camera->Position().y, y + 2 * EditorStage::kWheelStep);
}

TEST_F(EditorWorld, TheMenuHandleFollowsItsDragAndOpensTheMenuOnAClick) {
    eng::Transform* handle = Window()->openMenu.Get();
    const eng::Vec2 from = ScreenOfUi(handle);
    Drag(from, from + eng::Vec2(-120, 200));
    const eng::Vec2 now = ScreenOfUi(handle);
    EXPECT_NEAR(now.x, from.x - 120, 1.0f);
    EXPECT_NEAR(now.y, from.y + 200, 1.0f);
    EXPECT_TRUE(handle->GetSceneObject()->ActiveSelf()) << "a drag is no click";
    EXPECT_FALSE(Window()->scrollTrans->GetSceneObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(eng::Camera::Main()->GetTransform()->Position().y, 8) << "dragging the handle leaves the camera";

    Click(now);
    EXPECT_FALSE(handle->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(Window()->scrollTrans->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(Window()->levelLoadUI->GetSceneObject()->ActiveSelf());
}

TEST_F(EditorWorld, NewObjectsStandAtTheCameraHeight) {
    eng::Transform* camera = eng::Camera::Main()->GetTransform();
    camera->SetPosition(eng::Vec3(0, 42, -20));
    OpenMenu();
    BaseObj* mover = AddFromPalette("Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->GetTransform()->Position().y, 42);
    Frames(60);
    EXPECT_FLOAT_EQ(mover->GetTransform()->Position().x, 0) << "a mover waits while it is edited";
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(EditorWorld, PlayingAgainResetsTheSameBallOnAFreshStage) {
    OpenMenu();
    AddFromPalette("Block");
    eng::Toggle* toggle = Window()->editorOrPlay.Get();
    PlayerBall* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        Click(toggle->GetTransform());
        ASSERT_TRUE(game::Stage::CurWorldInst) << round;
        EXPECT_EQ(game::Stage::CurWorldInst->loadedObj.size(), 1u);
        ASSERT_TRUE(PlayerBall::inst);
        if (!first) first = PlayerBall::inst.Get();
        EXPECT_EQ(PlayerBall::inst.Get(), first) << "one ball, reset for every play";
        EXPECT_TRUE(first->GetSceneObject()->ActiveInHierarchy());
        Frames(20);
        Click(toggle->GetTransform());
        EXPECT_FALSE(game::Stage::CurWorldInst);
        EXPECT_FALSE(first->GetSceneObject()->ActiveSelf());
    }
    EXPECT_EQ(Objects().size(), 1u);
}

}  // namespace
}  // namespace game::testing
