// Undo and redo of every change to the level, the object limit, and typed
// numbers that do not parse.

#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"
#include "tests/game/editor/editor_fixture.h"

namespace game::testing {
namespace {

using EditorUndo = EditorFixture;

// Held modifiers for the second argument of Key; the redo by Ctrl+Shift+Z passes its own pair
// instead.
const std::vector<eng::Key> kCtrl{eng::Key::LeftControl};

// Nine changes give ten snapshots: states[0] is the level before the first change and states[i]
// the level after change i. Walking the history backwards and forwards must meet exactly these
// snapshots, so a change that recorded two undo steps, or none, would shift every later
// comparison.
TEST_F(EditorUndo, EveryKindOfChangeGoesBackAndForth) {
    OpenMenu();
    std::vector<std::string> states{Stage()->GetJson()};
    // Call once after each complete change, since the index in states stands for the number of
    // undo steps.
    auto step = [&] { states.push_back(Stage()->GetJson()); };

    BaseObj* block = AddFromPalette("Block");  // add
    ASSERT_NE(block, nullptr);
    step();
    Drag(ScreenOf(block), ScreenOf(block) + eng::Vec2(0, 60));  // drag (one step for the whole drag)
    step();
    Key(eng::Key::D, kCtrl);  // copy
    step();
    Type(Window()->widthIN.Get(), "2.25");  // width (one step for the typing)
    step();
    Click(Window()->refleshDeathToggle->GetTransform());  // death line
    EXPECT_TRUE(Stage()->refreshDeathLine);
    step();
    // Typing the amount is no step of its own; the level changes with the click on the button, so
    // one snapshot covers both.
    Type(Utils::Find<eng::InputField>(Window()->GetTransform(), "AddVec/X"), "1.5");  // nudge
    Click(Window()->addVecBtn->GetTransform());
    step();
    Click(Panel()->useGravityToggle->GetTransform());  // property
    step();
    Key(eng::Key::Delete);  // delete
    step();
    WriteFile(Base() / "Sigle/1009.json", R"({"ObjWidth":"3","RefreshDeathLine":"False","root":[]})");
    Type(Window()->levelNumIn.Get(), "1009");
    Click(Window()->LevelLoadBtn->GetTransform());  // load
    Frames();
    step();
    // Neighbouring snapshots must differ, or an undo that did nothing would pass the comparisons
    // below.
    for (size_t i = 1; i < states.size(); ++i)
        ASSERT_NE(states[i], states[i - 1]) << "step " << i << " changed the level";

    // The test comes before the decrement, so with ten states the body sees i = 8 down to 0 and
    // the unsigned index never wraps inside it.
    for (size_t i = states.size() - 1; i-- > 0;) {
        Key(eng::Key::Z, kCtrl);
        EXPECT_EQ(Stage()->GetJson(), states[i]) << "undo to state " << i;
    }
    // An undo on an empty history must also leave the redo steps alone, because the next loop
    // starts from states[1].
    Key(eng::Key::Z, kCtrl);
    EXPECT_EQ(Stage()->GetJson(), states[0]) << "nothing left to undo";
    // Redo with Ctrl+Y and with Ctrl+Shift+Z.
    for (size_t i = 1; i < states.size(); ++i) {
        // Odd steps use Ctrl+Y and even ones Ctrl+Shift+Z, so both shortcuts have to work on the
        // same redo history.
        if (i % 2) Key(eng::Key::Y, kCtrl);
        else Key(eng::Key::Z, {eng::Key::LeftControl, eng::Key::LeftShift});
        EXPECT_EQ(Stage()->GetJson(), states[i]) << "redo to state " << i;
    }
    // The width field and the toggle follow the level they show.
    EXPECT_EQ(Window()->widthIN->GetText(), "3");
    // This takes back the load, from width 3 with the death line off to the typed 2.25 with it on.
    Key(eng::Key::Z, kCtrl);
    EXPECT_EQ(Window()->widthIN->GetText(), "2.25");
    EXPECT_TRUE(Window()->refleshDeathToggle->IsOn());

    // A new change after an undo drops the redo steps.
    AddFromPalette("Coin");
    // Taken after the Coin is added: the load undone above was still waiting to be redone, and
    // Ctrl+Y must no longer bring it back.
    const std::string now = Stage()->GetJson();
    Key(eng::Key::Y, kCtrl);
    EXPECT_EQ(Stage()->GetJson(), now);
}

// A failed load still counts as one undo step. If it did not, the single Ctrl+Z would take away
// the Block and the comparison with `before` would fail.
TEST_F(EditorUndo, ADamagedLevelFileIsReportedAndUndoBringsTheLevelBack) {
    OpenMenu();
    AddFromPalette("Block");
    const std::string before = Stage()->GetJson();
    // Three kinds of damage: JSON that breaks off, a position that is text instead of a number,
    // and a root that is not an array.
    for (const char* damaged : {"{\"root\":[", R"({"root":[{"type":"Block","px":"x"}]})", R"({"root":7})"}) {
        // Cleared for each document, so the counts below belong to one load.
        logs.lines.clear();
        WriteFile(Base() / "Sigle/1010.json", damaged);
        Type(Window()->levelNumIn.Get(), "1010");
        Click(Window()->LevelLoadBtn->GetTransform());
        EXPECT_EQ(CountLogs(eng::LogLevel::Error, "<color=red>关卡数据错误:</color>"), 1) << damaged;
        EXPECT_EQ(CountLogs(eng::LogLevel::Info, "加载成功"), 0) << "a failed load is not reported as loaded";
        Key(eng::Key::Z, kCtrl);
        EXPECT_EQ(Stage()->GetJson(), before) << damaged;
    }
}

TEST_F(EditorUndo, ALevelStopsAtTheObjectLimitWithAHint) {
    std::string doc = R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[)";
    // Coins stacked one unit apart at x = z = 0, so coin i stands at height i; the comma goes
    // before each entry but the first.
    for (size_t i = 0; i < BaseStage::kMaxObjects; ++i) {
        if (i) doc += ",";
        doc += R"({"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":)" + std::to_string(i) +
               R"(,"pz":0,"isGravity":0,"type":"Coin"})";
    }
    doc += "]}";
    Window()->LoadWorld(doc);
    Frames();
    ASSERT_EQ(Objects().size(), BaseStage::kMaxObjects);
    OpenMenu();
    Click(PaletteEntry("Block"));
    EXPECT_EQ(Objects().size(), BaseStage::kMaxObjects);
    // Looking for the number in the text shows that the limit was filled in, which comparing two
    // equally wrong texts would not.
    const std::string hint = StaticUtils::Language(EditorUIWindow::kObjectLimitKey, BaseStage::kMaxObjects);
    EXPECT_NE(hint.find("1000"), std::string::npos) << hint;
    ASSERT_TRUE(QuickHint::slef);
    ASSERT_TRUE(QuickHint::slef->last);
    EXPECT_EQ(QuickHint::slef->last->text->GetText(), hint);

    // Copying stops there too.
    eng::Camera::Main()->GetTransform()->SetPosition(eng::Vec3(0, 500, -20));
    // Coin 500 stands at this point. Clicking it opens the panel, so the copy below has a selected
    // object to work on and is refused for the limit alone.
    Click(ScreenOfWorld(eng::Vec3(0, 500, 0)));
    ASSERT_NE(Panel(), nullptr);
    Key(eng::Key::D, kCtrl);
    EXPECT_EQ(Objects().size(), BaseStage::kMaxObjects);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, StaticUtils::kMissingKeyMessage), 0);
}

TEST_F(EditorUndo, NumbersThatDoNotParseChangeNothing) {
    OpenMenu();
    BaseObj* block = AddFromPalette("Block");
    ASSERT_NE(block, nullptr);
    Click(ScreenOf(block));
    const std::string before = Stage()->GetJson();
    // Counted after the Block is added and selected, so a difference at the end can come only from
    // the refused inputs.
    const size_t steps = Window()->history.UndoCount();

    // Each text is the beginning of a number such as "-.5", and none may reach the width, which
    // stays at 1.
    for (const char* text : {"-", ".", "-."}) Window()->widthIN->SetText(text);
    EXPECT_FLOAT_EQ(Stage()->objWidth, 1);

    // A nudge with one bad input moves nothing (empty inputs count as 0).
    Utils::Find<eng::InputField>(Window()->GetTransform(), "AddVec/X")->SetText("2");
    // X holds a valid 2, yet the Block must not move by it: one bad input refuses the whole
    // vector.
    Utils::Find<eng::InputField>(Window()->GetTransform(), "AddVec/Y")->SetText("-");
    Click(Window()->addVecBtn->GetTransform());
    // The browser's range and an export with bad numbers store nothing and open nothing.
    Window()->levelListStartIn->SetText("-");
    Click(Window()->levelListBtn->GetTransform());
    EXPECT_FALSE(store.HasKey(EditorData::kLevelListStartKey));
    Window()->levelNumIn->SetText("-");
    Click(Window()->LevelSaveAllBtn->GetTransform());
    Click(Window()->LevelSaveBtn->GetTransform());
    // The count covers both clicks above, so just one of them reports the key this way.
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "<color=red>无效的 level key:</color>-"), 1);
    // Not even the empty folders may be created for a refused key.
    EXPECT_FALSE(std::filesystem::exists(Base() / "OfficialJson"));
    EXPECT_FALSE(std::filesystem::exists(Base() / "Sigle"));

    EXPECT_EQ(Stage()->GetJson(), before);
    EXPECT_EQ(Window()->history.UndoCount(), steps) << "no step for changes that did not happen";
    // A lower bound, because "-" went into several inputs and the exact number of warnings is left
    // open.
    EXPECT_GE(CountLogs(eng::LogLevel::Warning, "<color=red>不是数字:</color>-"), 3);

    // Empty keys: the two messages of save and export; load stays silent.
    Window()->levelNumIn->SetText("");
    Click(Window()->LevelSaveBtn->GetTransform());
    Click(Window()->LevelSaveAllBtn->GetTransform());
    Click(Window()->LevelLoadBtn->GetTransform());
    // One message each over three clicks; a load that complained about the empty key in either way
    // would raise a count to 2.
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "<color=red>level key 不能为空！！</color>"), 1);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "<color=red>请输入一个终止ID！！</color>"), 1);
    EXPECT_EQ(Stage()->GetJson(), before);
}

}  // namespace
}  // namespace game::testing
