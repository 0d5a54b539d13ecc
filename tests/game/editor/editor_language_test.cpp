// The editor in the player's language: its labels in English or Chinese, its
// messages on the screen (in plain text, while the log keeps its own words),
// play-test telling why a level cannot start, and a folder of level documents
// such as the shipped levels worked on in place.

#include "game/editor/editor_language.h"
#include "engine/ui/text.h"
#include "game/editor/editor_list_window.h"
#include "game/shell/game_app.h"
#include "game/ui/quick_hint.h"
#include "game/ui/strings_config.h"
#include "tests/game/editor/editor_fixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

using EditorLanguage = EditorFixture;

// Matches a whole toast, not a part of one, so a leftover tag or an extra word makes it false.
// Only lines still active on the screen count, since Toasts() skips the others.
bool Shows(std::string_view text) {
    for (const std::string& toast : Toasts())
        if (toast == text) return true;
    return false;
}

// Looks the node up from the editor window's transform. A wrong path records a failure and yields
// an empty string instead of a crash; a node without a label also yields an empty string, which
// matches no expected label in the table below.
std::string LabelAt(const std::string& path) {
    eng::Transform* node = EditorUIWindow::Find()->GetTransform()->Find(path);
    EXPECT_NE(node, nullptr) << path;
    auto* label = node ? node->GetSceneObject()->GetComponentInChildren<eng::Text>(true) : nullptr;
    return label ? label->GetText() : std::string();
}

TEST_F(EditorLanguage, LabelsAreEnglishAndChineseIsASetting) {
    struct Case {
        const char* path;
        const char* english;
        const char* chinese;
    };
    // Paths go by node names, which stay the same in both languages, so one path serves both
    // columns: the SpikeMover entry is found under that name while its label reads "Sweeper" or
    // "移动尖刺".
    const Case cases[] = {
        {"editorOrPlay", "Play", "试玩"},
        {"openMenu", "Menu", "菜单"},
        {"Content/levelLoadPanel/saveBtn", "Save", "保存"},
        {"Content/levelLoadPanel/levelList/ShowBtn", "Levels", "关卡列表"},
        {"Content/Toggle/@EditorDeathLine", "Death line", "死亡线"},
        {"Content/AddVec/Button", "Move", "平移"},
        {"Content/ScrollView/Viewport/Content/Pillar", "Pillar", "主柱"},
        {"Content/ScrollView/Viewport/Content/SpikeMover", "Sweeper", "移动尖刺"},
    };
    // Nothing has written the language key yet, as each test gets a new store, so this is what the
    // editor shows without a setting.
    for (const Case& c : cases) EXPECT_EQ(LabelAt(c.path), c.english) << c.path;

    OpenMenu();
    Click(Window()->content->Find("LanguageBtn"));
    EXPECT_EQ(store.GetString(StringsConfig::kLanguageKey), "zh");
    // Read from the same scene without loading it again: the switch has to rewrite labels that
    // already exist.
    for (const Case& c : cases) EXPECT_EQ(LabelAt(c.path), c.chinese) << c.path;
    EXPECT_EQ(StaticUtils::Language("@Restart"), "RESTART") << "rows without Chinese stay English";

    // The setting is kept: the editor opens in Chinese next time.
    world = std::make_unique<eng::World>();
    // The store belongs to the fixture and not to the World, so the language key written by the
    // click is still there when the new World loads the scene.
    ASSERT_TRUE(world->LoadSceneNow("EditorScene"));
    Frames(2);
    for (const Case& c : cases) EXPECT_EQ(LabelAt(c.path), c.chinese) << c.path;
}

TEST_F(EditorLanguage, MessagesShowOnTheScreenWithoutTagsAndTheLogKeepsItsWords) {
    OpenMenu();
    // The level number is still empty here, which is what makes the save fail.
    Click(Window()->LevelSaveBtn->GetTransform());
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, EditorUIWindow::kEmptyKeyMessage), 1);
    EXPECT_TRUE(Shows("Type a level number first"));

    Window()->levelNumIn->SetText("1005");
    AddFromPalette("Pillar");
    Click(Window()->LevelSaveBtn->GetTransform());
    // The log line carries the full path of the document, while the toast checked next gives only
    // the level number.
    EXPECT_EQ(CountLogs(eng::LogLevel::Info,
                        std::string(EditorData::kSavedMessage) + (Base() / "Sigle" / "1005.json").string()),
              1);
    EXPECT_TRUE(Shows("Level 1005 saved"));

    Click(Window()->LevelSaveAllBtn->GetTransform());
    bool exported = false;
    // Only the start of the toast is compared, so what follows the folder name is left open. The
    // count is 1 because the test's folder began empty and 1005 is the one level saved in it.
    for (const std::string& toast : Toasts())
        exported = exported || toast.starts_with("Levels exported: 1, in OfficialJson");
    EXPECT_TRUE(exported);

    Window()->levelNumIn->SetText("1007");
    Click(Window()->LevelLoadBtn->GetTransform());
    EXPECT_TRUE(Shows("Level 1007 has no file yet"));

    ToggleEditorLanguage();
    Window()->levelNumIn->SetText("1005");
    Click(Window()->LevelLoadBtn->GetTransform());
    // The tagged text goes to the log, and the toast is the same sentence with the colour tags
    // taken off.
    EXPECT_EQ(CountLogs(eng::LogLevel::Info, "<color=green>1005加载成功！</color>"), 1);
    EXPECT_TRUE(Shows("1005加载成功！"));
    for (const std::string& toast : Toasts()) EXPECT_EQ(toast.find('<'), std::string::npos) << toast;
}

TEST_F(EditorLanguage, TheBrowserOpensAtTheTopAndSumsUpTheMissingFilesOnce) {
    // The one document in the range asked for below: 1001 to 1040 is 40 levels with both ends
    // counted, so 39 are missing.
    WriteFile(Base() / "Sigle" / "1002.json", R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[]})");
    OpenMenu();
    Window()->levelListStartIn->SetText("1001");
    Window()->levelListEndIn->SetText("1040");
    Click(Window()->levelListBtn->GetTransform());
    Frames(3);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, EditorData::kMissingMessage), 39) << "each one in the log";
    // Comparing the whole list also proves that the 39 log errors did not each raise a toast.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"39 of 40 levels have no file yet"});

    EditorListWindow* browser = UIManager::GetInst()->GetOpenWindow<EditorListWindow>();
    ASSERT_NE(browser, nullptr);
    auto* content = dynamic_cast<eng::RectTransform*>(browser->scrollList->GetTransform());
    EXPECT_EQ(content->AnchoredPosition().y, 0) << "the first row at the top";
    // Level 1001 has no file, yet it still gets its row.
    EXPECT_EQ(browser->itemList.front()->levelNum->GetText(), "1001");
}

TEST_F(EditorLanguage, PlayTestSaysWhyALevelCannotStart) {
    const std::string official = EditorFixture::ReadFile(fs::path(CORVELLE_SOURCE_DIR) / "levels/official/1001.json");
    ASSERT_FALSE(official.empty());
    // The same level without its finish.
    const size_t finish = official.find(R"("type":"Terminus")");
    ASSERT_NE(finish, std::string::npos);
    // Cuts from the comma before the finish object to its closing brace, so the list stays valid:
    // [{A},{finish},{B}] becomes [{A},{B}]. This needs the finish not to come first in the list
    // and to hold no nested braces.
    const size_t from = official.rfind(",{", finish), to = official.find('}', finish) + 1;
    const std::string noFinish = official.substr(0, from) + official.substr(to);
    struct Case {
        const char* name;
        std::string document;
        const char* says;  // "" : nothing to say
    };
    const Case cases[] = {
        {"empty", R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[]})",
         "The ball has nothing to pin to: put a pillar behind it (x 0, height 2)"},
        {"no finish", noFinish, "This level has no finish: it cannot be won"},
        {"playable", official, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Window()->LoadWorld(c.document)) << c.name;
        Frames();
        // Drops toasts left from loading or from the previous case, so that the list read below
        // holds only what starting the play-test says.
        if (QuickHint::slef) eng::DestroyImmediate(QuickHint::slef->GetSceneObject());
        Click(Window()->editorOrPlay->GetTransform());
        // Play starts in all three cases: the message is a warning and does not keep the level
        // from running.
        ASSERT_TRUE(Window()->IsPlaying()) << c.name;
        const std::vector<std::string> toasts = Toasts();
        if (*c.says) EXPECT_EQ(toasts, std::vector<std::string>{c.says}) << c.name;
        else EXPECT_TRUE(toasts.empty()) << c.name << ": " << (toasts.empty() ? "" : toasts[0]);
        // The same button leaves play, so the next document is loaded into the editor and not into
        // a running game.
        Click(Window()->editorOrPlay->GetTransform());
        ASSERT_FALSE(Window()->IsPlaying());
    }
}

TEST_F(EditorLanguage, ALevelsFolderIsLoadedAndSavedInPlaceByteForByte) {
    // A copy of the shipped levels: every document saves back exactly as it was.
    const fs::path levels = dir / "official";
    fs::create_directories(levels);
    for (const auto& entry : fs::directory_iterator(fs::path(CORVELLE_SOURCE_DIR) / "levels/official"))
        if (entry.path().extension() == ".json") fs::copy_file(entry.path(), levels / entry.path().filename());
    EditorData::SetDocumentFolder(levels.string());
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(levels)) {
        const std::string key = entry.path().stem().string();
        const std::string before = ReadFile(entry.path());
        Window()->levelNumIn->SetText(key);
        // The handlers are called directly, so this test needs no open menu.
        Window()->LoadBtnClick();
        Frames();
        ASSERT_GT(Objects().size(), 0u) << key;
        // With the file gone, the text read back can only come from the save. If nothing were
        // written, ReadFile would return an empty string and the comparison would fail.
        fs::remove(entry.path());
        Window()->SaveBtnClick();
        EXPECT_EQ(ReadFile(entry.path()), before) << key;
        ++checked;
    }
    EditorData::SetDocumentFolder("");
    // Keeps the test from passing on an empty or nearly empty folder, where the loop would check
    // little or nothing.
    EXPECT_GE(checked, 30);
    EXPECT_FALSE(fs::exists(Base() / "Sigle")) << "documents went to the levels folder only";
    // Working in a levels folder must not be remembered as the editor's own file path in the
    // settings.
    EXPECT_FALSE(store.HasKey(EditorData::kLevelFilePathKey));
}

TEST(EditorLevelsOption, RefusesWhatItCannotUse) {
    const std::string missing = (fs::temp_directory_path() / "corvelle-no-such-levels").string();
    EXPECT_NE(RunGameCommandLine({"--editor", "--headless", "--frames", "1", "--levels", missing}), 0);
    // This folder exists, so the refusal comes from the absent --editor and not from a bad path.
    EXPECT_NE(RunGameCommandLine({"--headless", "--frames", "1", "--levels", CORVELLE_SOURCE_DIR}), 0)
        << "--levels is the editor's";
    // Here --levels is the last argument and has no folder after it.
    EXPECT_NE(RunGameCommandLine({"--editor", "--headless", "--levels"}), 0);
}

}  // namespace
}  // namespace game::testing
