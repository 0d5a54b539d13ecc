// `corvelle --editor --headless --input SCRIPT --screenshot FILE`: the editor
// opens, a click on the menu handle shows the palette, and every palette entry's
// preview shows its object (pixels other than its preview camera's backdrop).

#include "engine/render/bitmap.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "game/shell/game_app.h"
#include "game/ui/render_weapon_view.h"
#include "tests/game/editor/editor_fixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

using EditorShot = EditorFilesFixture;

/// Screen rectangles (pixels) of each palette entry's preview, by catalogue name,
/// as the editor lays them out once the menu is open.
struct PreviewRect {
    std::string name;
    eng::Vec2 lo, hi;
    eng::Color background;
};

TEST_F(EditorShot, TheScreenshotShowsThePaletteWithItsObjects) {
    const fs::path script = dir / "open-menu.txt";
    const fs::path shot = dir / "e.png";
    // The menu handle stands at the right edge, half way up.
    WriteFile(script, "0.30 down 490 480\n0.40 up 490 480\n");
    world.reset();
    ASSERT_EQ(RunGameCommandLine({"--editor", "--headless", "--frames", "40", "--input", script.string(),
                                  "--screenshot", shot.string(), "--data-dir", (dir / "data").string()}),
              0);
    const std::string bytes = ReadFile(shot);
    std::optional<eng::Bitmap> picture = eng::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(picture) << "the screenshot was written";
    ASSERT_EQ(picture->width, 540);
    ASSERT_EQ(picture->height, 960);

    // Where the previews stand: the same scene laid out again.
    eng::SettingsStore::Install(&store);
    world = std::make_unique<eng::World>();
    ASSERT_TRUE(world->LoadSceneNow("EditorScene"));
    Frames(2);
    Click(Window()->openMenu.Get());
    std::vector<PreviewRect> previews;
    for (eng::Transform* entry : Window()->scrollContent->Children()) {
        if (!entry->GetSceneObject()->ActiveSelf()) continue;
        auto* image = entry->GetSceneObject()->GetComponentInChildren<eng::RawImage>();
        auto* view = image ? image->GetSceneObject()->GetComponent<RenderWeaponView>() : nullptr;
        auto* camera = view && view->render ? view->render->GetComponentInChildren<eng::Camera>(true) : nullptr;
        ASSERT_TRUE(camera) << entry->Name() << ": a preview camera renders into the entry's image";
        eng::Vec3 corners[4];
        dynamic_cast<eng::RectTransform*>(image->GetTransform())->GetWorldCorners(corners);
        eng::Camera* ui = UIManager::GetInst()->m_UICamera.Get();
        const eng::Vec3 lo = ui->WorldToScreenPoint(corners[0]);
        const eng::Vec3 hi = ui->WorldToScreenPoint(corners[2]);
        previews.push_back({entry->Name(), eng::Vec2(lo), eng::Vec2(hi), camera->backgroundColor});
    }
    ASSERT_EQ(previews.size(), ObjSetting::inst()->gameObjData.size());

    for (const PreviewRect& p : previews) {
        int drawn = 0;
        for (int y = static_cast<int>(p.lo.y) + 1; y < static_cast<int>(p.hi.y); ++y) {
            for (int x = static_cast<int>(p.lo.x) + 1; x < static_cast<int>(p.hi.x); ++x) {
                const eng::Color c = picture->GetPixel(x, y);
                const float d = std::max(
                    {std::abs(c.r - p.background.r), std::abs(c.g - p.background.g), std::abs(c.b - p.background.b)});
                drawn += d > 0.06f;
            }
        }
        EXPECT_GE(drawn, 12) << p.name << ": its preview shows no object";
    }
}

}  // namespace
}  // namespace game::testing
