// The level browser: the recycling grid, the preselected level, thumbnails,
// a cell's click that loads its level, and the change of base folder.

#include "engine/render/texture.h"
#include "engine/ui/scroll_rect.h"
#include "game/editor/editor_list_window.h"
#include "tests/game/editor/editor_fixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

// Drives the editor's level browser through injected clicks and checks the window, its cells and
// the world it loads into. OpenBrowser fills in the level panel, clicks its button and returns the
// open window, or null if none came up. The tests write the documents and thumbnails they need
// under the base folder first, then find cells by the number text they show, because a recycled
// cell has no fixed level.
class EditorBrowser : public EditorFixture {
protected:
    EditorListWindow* Browser() {
        UIManager* ui = UIManager::GetInst(true);
        return ui ? ui->GetOpenWindow<EditorListWindow>() : nullptr;
    }
    /// Opens the browser through the level panel with the range and key typed in.
    EditorListWindow* OpenBrowser(const std::string& start, const std::string& end, const std::string& key) {
        OpenMenu();
        // SetText replaces the whole text in one step, without the focus and key events that Type
        // goes through.
        Window()->levelListStartIn->SetText(start);
        Window()->levelListEndIn->SetText(end);
        Window()->levelNumIn->SetText(key);
        Click(Window()->levelListBtn->GetTransform());
        Frames();
        return Browser();
    }
    /// The visible cell showing `level`, or null.
    EditLevelItemView* CellOf(EditorListWindow* browser, int level) {
        for (const auto& cell : browser->itemList) {
            // A cell counts only while it is active in the scene, so a number left on a hidden
            // cell is not taken for a visible level.
            if (cell && cell->GetSceneObject()->ActiveInHierarchy() &&
                cell->levelNum->GetText() == std::to_string(level))
                return cell.Get();
        }
        return nullptr;
    }
    /// The cell's rect lies inside the browser's viewport.
    static bool InView(EditorListWindow* browser, EditLevelItemView* cell) {
        // This is the centre of the cell, so a cell cut off by the viewport's edge still counts as
        // long as its centre is inside.
        const eng::Vec2 c = ScreenOfUi(cell->GetTransform());
        eng::Transform* viewport = browser->GetTransform()->Find("ScrollView/Viewport");
        eng::Vec3 corners[4];
        dynamic_cast<eng::RectTransform*>(viewport)->GetWorldCorners(corners);
        // Corners 0 and 2 are opposite ends of the viewport; the UI camera turns them into the
        // same pixel space as the cell's centre.
        const eng::Vec3 lo = UIManager::GetInst()->m_UICamera->WorldToScreenPoint(corners[0]);
        const eng::Vec3 hi = UIManager::GetInst()->m_UICamera->WorldToScreenPoint(corners[2]);
        return c.x > lo.x && c.x < hi.x && c.y > lo.y && c.y < hi.y;
    }
    void SaveThumbnail(const fs::path& folder, int level) {
        // The 8-pixel width is what the first test looks for to know that the cell's texture came
        // from this file.
        auto tex = eng::AssetPtr<eng::Texture>::Make(8, 8, eng::Color(0.2f, 0.6f, 0.9f, 1));
        const std::vector<uint8_t> png = tex->EncodeToPng();
        WriteFile(folder / (std::to_string(level) + ".png"), std::string(png.begin(), png.end()));
    }
};

TEST_F(EditorBrowser, OpensOnTheSelectedLevelWithOnlyTheCellsThatFit) {
    SaveThumbnail(Base() / "LevelTexture", 1050);
    EditorListWindow* browser = OpenBrowser("1001", "1100", "1050");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(store.GetInt("LevelListStart"), 1001);
    EXPECT_EQ(store.GetInt("LevelListEnd"), 1100);
    EXPECT_EQ(browser->changePathIn->GetText(), Base().string());
    ListScrollRect* list = browser->scrollList.Get();
    // Both ends belong to the range: 1100 - 1001 + 1 = 100 levels.
    EXPECT_EQ(list->Count(), 100);
    EXPECT_LT(list->CellCount(), 40) << "cells for the viewport, not for every level";
    EXPECT_EQ(static_cast<size_t>(list->CellCount()), browser->itemList.size());

    // 1050 is 49 places after the start, so it has a visible cell only if the list opened scrolled
    // to it.
    EditLevelItemView* cell = CellOf(browser, 1050);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(InView(browser, cell));
    ASSERT_NE(cell->rawImage->GetTexture(), nullptr) << "its thumbnail";
    EXPECT_EQ(cell->rawImage->GetTexture()->Width(), 8);
    EditLevelItemView* other = CellOf(browser, 1051);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->rawImage->GetTexture(), nullptr) << "no thumbnail, an empty image";

    // Scrolling to the top re-uses the cells for the first levels.
    EditLevelItemView* reused = cell;
    auto* scroll = browser->GetTransform()->Find("ScrollView")->GetSceneObject()->GetComponent<eng::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // 1 is the top of the list and 0 the bottom.
    scroll->SetVerticalNormalizedPosition(1);
    Frames(2);
    ASSERT_NE(CellOf(browser, 1001), nullptr);
    EXPECT_TRUE(InView(browser, CellOf(browser, 1001)));
    // The pointer from before the scroll is read again: the same cell must have dropped its old
    // number.
    EXPECT_NE(reused->levelNum->GetText(), "1050");
    EXPECT_EQ(static_cast<size_t>(list->CellCount()), browser->itemList.size()) << "no new cells";
}

TEST_F(EditorBrowser, OutOfRangeOrEmptyKeysPreselectTheStart) {
    // No number at all, one below the range and one above it.
    for (const char* key : {"", "999", "2000"}) {
        EditorListWindow* browser = OpenBrowser("1001", "1100", key);
        ASSERT_NE(browser, nullptr) << key;
        EXPECT_EQ(browser->selectedId, 1001) << key;
        // An offset of 0 means that the list has not been scrolled away from its first row.
        EXPECT_FLOAT_EQ(dynamic_cast<eng::RectTransform*>(browser->scrollList->GetTransform())->AnchoredPosition().y,
                        0);
        // OpenBrowser returns whichever browser is open, so this one has to go before the next key
        // is tried.
        browser->Close();
        Frames();
    }
}

TEST_F(EditorBrowser, AClickedCellLoadsItsLevelAndCloses) {
    const std::string doc =
        R"({"ObjWidth":"2","RefreshDeathLine":"True","root":[{"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":3,"pz":0,"isGravity":0,"type":"Block"}]})";
    WriteFile(Base() / "Sigle/1003.json", doc);
    EditorListWindow* browser = OpenBrowser("1001", "1010", "");
    ASSERT_NE(browser, nullptr);
    EditLevelItemView* cell = CellOf(browser, 1003);
    ASSERT_NE(cell, nullptr);
    Click(cell->GetTransform());
    Frames();
    EXPECT_EQ(Browser(), nullptr);
    EXPECT_EQ(Window()->levelNumIn->GetText(), "1003");
    // The text is compared whole, so the document above must keep the key order and number format
    // that GetJson writes, such as 3 and not 3.0.
    EXPECT_EQ(Stage()->GetJson(), doc);
    EXPECT_TRUE(Window()->refleshDeathToggle->IsOn());
    EXPECT_EQ(Window()->widthIN->GetText(), "2");

    // A level without a document clears the edited world.
    browser = OpenBrowser("1001", "1010", "");
    // No 1004.json was written, while the Block from level 1003 still stands in the world; it must
    // be gone after this click.
    Click(CellOf(browser, 1004)->GetTransform());
    Frames();
    EXPECT_TRUE(Objects().empty());
}

TEST_F(EditorBrowser, AnotherFolderBlanksTheThumbnails) {
    SaveThumbnail(Base() / "LevelTexture", 1001);
    EditorListWindow* browser = OpenBrowser("1001", "1010", "");
    ASSERT_NE(browser, nullptr);
    // The thumbnail must be there first, or the null check after the folder change would prove
    // nothing.
    ASSERT_NE(CellOf(browser, 1001)->rawImage->GetTexture(), nullptr);
    Type(browser->changePathIn.Get(), (dir / "elsewhere").string());
    Click(browser->changePathBtn->GetTransform());
    EXPECT_EQ(EditorData::levelFilePath(), (dir / "elsewhere").string());
    // The same window is still open, so its cells must drop their images without being opened
    // again.
    EXPECT_EQ(CellOf(browser, 1001)->rawImage->GetTexture(), nullptr);

    // An emptied field changes nothing.
    browser->changePathIn->SetText("");
    Click(browser->changePathBtn->GetTransform());
    EXPECT_EQ(EditorData::levelFilePath(), (dir / "elsewhere").string());
}

}  // namespace
}  // namespace game::testing
