// The property panel of the selected object: which fields it shows, typed
// values written straight into the object, and its shortcuts.

#include <algorithm>

#include "engine/render/outline.h"
#include "engine/ui/text.h"
#include "game/editor/editor_language.h"
#include "game/world/objects/move_obj.h"
#include "tests/game/editor/editor_fixture.h"

namespace game::testing {
namespace {

using EditorPanel = EditorFixture;

// Drives the property panel through real clicks and key presses, then checks the selected object,
// the panel and the saved document against each other. A click on an object opens its panel, whose
// toggles and text rows write into that object; shortcuts act on the selection unless a text field
// has the focus. RowLabels supports the first test: each row is an input field, and its caption is
// the "Text" found under the field's parent, so the captions come back in row order.
std::vector<std::string> RowLabels(EditorTransformBorder* panel) {
    std::vector<std::string> labels;
    for (const auto& row : panel->rows) {
        labels.push_back(Utils::Find<eng::Text>(row->GetTransform()->Parent(), "Text")->GetText());
    }
    return labels;
}

TEST_F(EditorPanel, GlassShowsGravityOnlyAMoverItsMovement) {
    OpenMenu();
    BaseObj* glass = AddFromPalette("Glass");
    ASSERT_NE(glass, nullptr);
    Click(ScreenOf(glass));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->propToggle->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(Panel()->rows.empty());
    EXPECT_FALSE(Panel()->useGravityToggle->IsOn());
    // Measured while the glass is still selected, because selecting the mover changes what Panel()
    // shows.
    const float glassPanelHeight = dynamic_cast<eng::RectTransform*>(Panel()->GetTransform())->Size().y;
    Click(Panel()->useGravityToggle->GetTransform());
    EXPECT_TRUE(glass->isGravity);
    EXPECT_NE(Stage()->GetJson().find(R"("isGravity":1,"type":"Glass")"), std::string::npos);
    EXPECT_TRUE(glass->rig->IsKinematic()) << "the flag is saved; the edited object does not fall";

    // A mover, moved up out of the glass's way.
    eng::Transform* camera = eng::Camera::Main()->GetTransform();
    // A new object takes the camera's height, so raising the camera by 5 before adding puts the
    // mover 5 units above the glass, and the click on it cannot land on the pane.
    camera->SetPosition(camera->Position() + eng::Vec3(0, 5, 0));
    auto* mover = dynamic_cast<MoveObj*>(AddFromPalette("Mover"));
    ASSERT_NE(mover, nullptr);
    // Set before the click that opens the panel, so the Speed row has to show 1.25 from the object
    // itself.
    mover->moveSpeed = 1.25f;
    Click(ScreenOf(mover));
    EditorTransformBorder* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->target.Get(), mover);
    EXPECT_TRUE(panel->propToggle->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(panel->propToggle->IsOn(), mover->isMove);
    EXPECT_EQ(Utils::Find<eng::Text>(panel->propToggle->GetTransform(), "Label")->GetText(), "Moves");
    // Fatal on a mismatch, since rows[0] to rows[3] are indexed below.
    ASSERT_EQ(panel->rows.size(), 4u);
    EXPECT_EQ(RowLabels(panel), (std::vector<std::string>{"Speed", "Delay", "Left end", "Right end"}));
    // The panel is as tall as its rows: the glass's holds one, the mover's six.
    const float moverPanelHeight = dynamic_cast<eng::RectTransform*>(panel->GetTransform())->Size().y;
    // The mover's six are its two toggles and four text rows. Half is a loose bound that holds for
    // one against six without fixing a row's height.
    EXPECT_LT(glassPanelHeight, moverPanelHeight * 0.5f);
    // In Chinese the same rows speak Chinese, as soon as the language changes.
    ToggleEditorLanguage();
    EXPECT_EQ(Utils::Find<eng::Text>(panel->propToggle->GetTransform(), "Label")->GetText(), "是否可以移动");
    EXPECT_EQ(RowLabels(panel), (std::vector<std::string>{"速度", "延迟", "最左边", "最右边"}));
    // The second toggle restores the language the test began with.
    ToggleEditorLanguage();
    EXPECT_EQ(panel->rows[0]->GetText(), "1.25");
    EXPECT_EQ(panel->rows[1]->GetText(), "0");
    EXPECT_EQ(panel->rows[2]->GetText(), "-3");
    EXPECT_EQ(panel->rows[3]->GetText(), "3");
    EXPECT_EQ(panel->rows[0]->contentType, eng::ContentType::DecimalNumber);

    // Typed values land in the object at once; text that is no number keeps the last value.
    Type(panel->rows[0].Get(), "2.5");
    EXPECT_FLOAT_EQ(mover->moveSpeed, 2.5f);
    // These are states a field passes through while a number is typed, such as "-" on the way to
    // "-3". None may reset the speed, which stays at the 2.5 typed before.
    for (const char* partial : {"", "-", ".", "-."}) {
        panel->rows[0]->SetText(partial);
        EXPECT_FLOAT_EQ(mover->moveSpeed, 2.5f) << '"' << partial << '"';
    }
    Type(panel->rows[3].Get(), "4.5");
    EXPECT_FLOAT_EQ(mover->end, 4.5f);
    Click(panel->propToggle->GetTransform());
    EXPECT_FALSE(mover->isMove);
    const std::string doc = Stage()->GetJson();
    // One string checks the three edits together (isMove 0, moveSpeed 2.5, end 4.5) and that the
    // untouched delay 0 and start -3 kept their values.
    EXPECT_NE(doc.find(R"("type":"Mover","isMove":0,"delay":0,"moveSpeed":2.5,"start":-3,"end":4.5)"),
              std::string::npos)
        << doc;
}

TEST_F(EditorPanel, ShortcutsCopyDeleteFocusAndEscape) {
    OpenMenu();
    BaseObj* block = AddFromPalette("Block");
    ASSERT_NE(block, nullptr);
    Click(ScreenOf(block));

    // LeftControl+D twice: two copies on top, each selectable and draggable.
    Key(eng::Key::D, {eng::Key::LeftControl});
    // A copy is not selected when it is made, so the second press copies the original again: one
    // block becomes three.
    Key(eng::Key::D, {eng::Key::LeftControl});
    std::vector<BaseObj*> objects = Objects();
    ASSERT_EQ(objects.size(), 3u);
    for (BaseObj* obj : objects)
        EXPECT_EQ(obj->GetTransform()->LocalPosition(), block->GetTransform()->LocalPosition());
    // Kept as a value because either drag may pick up the block itself, after which its position
    // no longer marks the pile.
    const eng::Vec3 spot = block->GetTransform()->Position();
    Drag(ScreenOfWorld(spot), ScreenOfWorld(spot + eng::Vec3(0, 2, 0)));
    Drag(ScreenOfWorld(spot), ScreenOfWorld(spot - eng::Vec3(0, 2, 0)));
    std::vector<float> ys;
    for (BaseObj* obj : Objects()) ys.push_back(obj->GetTransform()->Position().y);
    // Which of the stacked objects a press picks is left open, so the heights are sorted and
    // compared as a set: one 2 below, one in place, one 2 above.
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_NEAR(ys[0], spot.y - 2, 0.02f);
    EXPECT_NEAR(ys[1], spot.y, 0.02f);
    EXPECT_NEAR(ys[2], spot.y + 2, 0.02f);

    // F: the camera comes to the selected object's height, x and z unchanged.
    eng::Transform* camera = eng::Camera::Main()->GetTransform();
    // The last drag decided the selection, so the object is read from the panel instead of being
    // assumed to be the block.
    const BaseObj* selected = Panel()->target.Get();
    ASSERT_NE(selected, nullptr);
    // Starting far below at y -80 with an odd x of 0.5 shows that F changes the height and nothing
    // else.
    camera->SetPosition(eng::Vec3(0.5f, -80, -20));
    Key(eng::Key::F);
    EXPECT_EQ(camera->Position(), eng::Vec3(0.5f, selected->GetTransform()->Position().y, -20));

    // Escape: outline and panel go, the object stays.
    Key(eng::Key::Escape);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(Window()->selectObj);
    EXPECT_EQ(Objects().size(), 3u);

    // Delete removes the object: the next save no longer lists it.
    camera->SetPosition(eng::Vec3(0, spot.y, -20));
    // Escape left nothing selected, so one object must be picked again before Delete has a target.
    // The camera was first brought back to the pile's height so that the object 2 units above is
    // in view.
    Click(ScreenOfWorld(spot + eng::Vec3(0, 2, 0)));
    ASSERT_NE(Panel(), nullptr);
    Key(eng::Key::Delete);
    EXPECT_EQ(Objects().size(), 2u);
    Type(Window()->levelNumIn.Get(), "1004");
    Click(Window()->LevelSaveBtn->GetTransform());
    const std::string saved = ReadFile(Base() / "Sigle/1004.json");
    size_t blocks = 0;
    // The quotes keep the search to the type name as a whole, and restarting at at + 1 moves past
    // the match just counted. Two of the three blocks must remain.
    for (size_t at = saved.find("\"Block\""); at != std::string::npos; at = saved.find("\"Block\"", at + 1)) ++blocks;
    EXPECT_EQ(blocks, 2u);
}

TEST_F(EditorPanel, KeysTypedIntoAFieldStayInTheField) {
    OpenMenu();
    BaseObj* block = AddFromPalette("Block");
    ASSERT_NE(block, nullptr);
    Click(ScreenOf(block));
    ASSERT_NE(Panel(), nullptr);
    eng::InputField* key = Window()->levelNumIn.Get();
    Click(key->GetTransform());
    // Without the focus the keys below would be editor shortcuts, so the test stops here if the
    // click did not give it.
    ASSERT_TRUE(key->IsFocused());
    Key(eng::Key::Delete);
    Key(eng::Key::D, {eng::Key::LeftControl});
    Key(eng::Key::Escape);
    // A delete that got through would leave 0 objects and a copy would make 2. Escape changes no
    // count, so the open panel is what shows that it was held back.
    EXPECT_EQ(Objects().size(), 1u);
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(EditorPanel, SelectingAnotherObjectMovesPanelAndOutline) {
    OpenMenu();
    BaseObj* target = AddFromPalette("Target");
    ASSERT_NE(target, nullptr);
    Click(ScreenOf(target));
    // Kept to compare pointers: a panel closed and built anew for the same object would fail the
    // next check.
    EditorTransformBorder* first = Panel();
    ASSERT_NE(first, nullptr);

    // Pressing the selected object again keeps its panel.
    Click(ScreenOf(target));
    EXPECT_EQ(Panel(), first);

    eng::Transform* camera = eng::Camera::Main()->GetTransform();
    // The block is added 6 units above the target, so the click on it does not hit the target
    // again.
    camera->SetPosition(camera->Position() + eng::Vec3(0, 6, 0));
    BaseObj* block = AddFromPalette("Block");
    ASSERT_NE(block, nullptr);
    Click(ScreenOf(block));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->target.Get(), block);
    std::vector<eng::Outline*> outlines;
    // Searches the whole object tree, since a Target is made of several parts and an outline left
    // on one of them would still mark it as selected.
    target->GetSceneObject()->GetComponentsInChildren<eng::Outline>(outlines, true);
    EXPECT_TRUE(outlines.empty()) << "every outline of the target's parts is gone";
    block->GetSceneObject()->GetComponentsInChildren<eng::Outline>(outlines, true);
    EXPECT_FALSE(outlines.empty());
}

}  // namespace
}  // namespace game::testing
