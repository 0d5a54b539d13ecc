// The skin shop drawn for real (offscreen GL): every cell shows its own skin,
// and the preview shows the ball. Set CORVELLE_SHOT_DIR to keep the pictures.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/platform/offscreen_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/data/game_setting.h"
#include "game/ui/render_weapon_view.h"
#include "game/ui/ui_manager.h"
#include "tests/game/progress/shop_fixture.h"

namespace game::testing {
namespace {

class ShopPicture : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        std::string error;
        if (!eng::EnsureOffscreenContext(&error)) GTEST_SKIP() << "no offscreen GL: " << error;
    }
    static eng::Bitmap Pixels(eng::RawImage* image) {
        auto* view = image->GetSceneObject()->GetComponent<RenderWeaponView>();
        return view && view->Texture() ? view->Texture()->ReadPixels() : eng::Bitmap();
    }
    /// The share of pixels that the model covers (not the clear colour).
    static double Coverage(const eng::Bitmap& b) {
        size_t covered = 0;
        for (size_t i = 3; i < b.rgba.size(); i += 4) covered += b.rgba[i] > 128 ? 1 : 0;
        return static_cast<double>(covered) / static_cast<double>(b.width * b.height);
    }
    /// Mean absolute difference of two pictures of the same size, 0..255.
    static double Difference(const eng::Bitmap& a, const eng::Bitmap& b) {
        double sum = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        return sum / static_cast<double>(a.rgba.size());
    }
    void Keep(const std::string& name, const eng::Bitmap& picture) {
        if (const char* dir = std::getenv("CORVELLE_SHOT_DIR"))
            eng::WritePngFile(std::string(dir) + "/" + name, picture);
    }
};

TEST_F(ShopPicture, NineDifferentIconsAndThePreviewShowTheirBalls) {
    UserData::BuyGoods("104");
    SkinPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    Frames(20);
    std::string error;
    eng::Bitmap screen = eng::RenderWorldOffscreen(*world, 540, 960, &error);
    ASSERT_FALSE(screen.Empty()) << error;
    Keep("shop.png", screen);

    std::vector<eng::Bitmap> icons;
    for (SkinItem* cell : Cells(shop)) {
        icons.push_back(Pixels(cell->iconImg.Get()));
        ASSERT_FALSE(icons.back().Empty());
        EXPECT_GT(Coverage(icons.back()), 0.08) << cell->skin->key << ": the ball fills the icon";
        Keep("icon_" + cell->skin->key + ".png", icons.back());
    }
    for (size_t i = 0; i < icons.size(); ++i) {
        for (size_t j = i + 1; j < icons.size(); ++j) {
            EXPECT_GT(Difference(icons[i], icons[j]), 2.0) << "icons " << i << " and " << j << " look alike";
        }
    }
    eng::Bitmap preview = Pixels(shop->rawImage.Get());
    Keep("preview.png", preview);
    EXPECT_GT(Coverage(preview), 0.15) << "the preview shows the ball on its stand";

    // A taller phone: the preview gets the extra room, the title row clears the notch.
    shop->Close();
    Frames(2);
    eng::Screen::Set(540, 1170);
    ASSERT_NE(Open(), nullptr);
    Frames(2);
    eng::Bitmap tall = eng::RenderWorldOffscreen(*world, 540, 1170, &error);
    ASSERT_FALSE(tall.Empty()) << error;
    Keep("shop_tall.png", tall);
}

// The icons stand still and the level behind the opaque shop is hidden: after
// the first frame only the turning preview is drawn, an icon again when its cell
// changes, and the level once the shop has closed.
TEST_F(ShopPicture, OnlyThePreviewIsDrawnEveryFrameWhileTheShopIsOpen) {
    auto* level = eng::SceneObject::Create("Main Camera")->AddComponent<eng::Camera>();
    level->GetSceneObject()->SetTag("MainCamera");
    auto camerasDrawn = [&] {
        std::string error;
        EXPECT_FALSE(eng::RenderWorldOffscreen(*world, 540, 960, &error).Empty()) << error;
        return eng::RenderSystem::Of(*world).LastFrameStats().cameras;
    };
    UIManager::GetInst();  // with its own camera
    const int screenCameras = camerasDrawn();
    SkinPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    Frames(2);
    EXPECT_GE(camerasDrawn(), 10) << "the first frame draws the nine icons and the preview";
    EXPECT_EQ(camerasDrawn(), 1);
    const std::vector<SkinItem*> cells = Cells(shop);
    cells[3]->Unlock();
    EXPECT_EQ(camerasDrawn(), 2) << "the changed cell's icon is drawn again";
    const eng::Bitmap icon = Pixels(cells[3]->iconImg.Get());
    EXPECT_GT(Coverage(icon), 0.08) << "and still shows its ball";
    EXPECT_EQ(camerasDrawn(), 1);
    shop->Close();
    Frames(2);
    EXPECT_EQ(camerasDrawn(), screenCameras) << "the level is drawn again";
    EXPECT_FALSE(level->drawOnRequest);
}

// The states a player meets, as drawn: RANDOM SKIN grey while the coins fall
// short and in colour once they reach its price, the answer to a tap on a locked
// skin, and the "NEW SKIN!" moment of a draw.
TEST_F(ShopPicture, ShortLockedAndWonStatesAreDrawn) {
    UserData::Inst().SetMoney(0);
    SkinPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    Frames(20);
    std::string error;
    // How colourful RANDOM SKIN's face is, below its label (max - min channel, 0..1).
    auto lotteryColour = [&](const eng::Bitmap& screen) {
        eng::Vec3 corners[4];
        eng::GetRect(shop->goldBuyBtn.Get())->GetWorldCorners(corners);
        const eng::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        const eng::Vec3 p = UIManager::GetInst()->m_UICamera->WorldToScreenPoint(centre);
        const eng::Color c = screen.GetPixel(static_cast<int>(p.x) - 75, static_cast<int>(p.y) - 25);
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    };
    eng::Bitmap shortOfCoins = eng::RenderWorldOffscreen(*world, 540, 960, &error);
    ASSERT_FALSE(shortOfCoins.Empty()) << error;
    Keep("shop_short.png", shortOfCoins);
    EXPECT_LT(lotteryColour(shortOfCoins), 0.08f) << "grey while the coins fall short";
    shop->goldBuyBtn->Press();
    Frames(3);
    Keep("shop_not_enough.png", eng::RenderWorldOffscreen(*world, 540, 960, &error));
    Frames(120);  // the hint goes

    Tap(Cells(shop)[4]->lockBtn->GetTransform());
    Frames(10);
    Keep("shop_locked_tap.png", eng::RenderWorldOffscreen(*world, 540, 960, &error));

    UserData::Inst().AddMoney(GameSetting::inst()->BuySkinMoney);
    Frames(90);  // the hint fades, the counter counts up
    eng::Bitmap affordable = eng::RenderWorldOffscreen(*world, 540, 960, &error);
    Keep("shop_affordable.png", affordable);
    EXPECT_GT(lotteryColour(affordable), 0.5f) << "in colour once they reach its price";

    shop->goldBuyBtn->Press();
    for (int i = 0; i < 30 && shop->IsDrawing(); ++i) Frames(1, SkinPanel::kLotteryStep);
    Frames(20);
    ASSERT_TRUE(Shown(shop->GetTransform()->Find("NewSkin")));
    Keep("shop_new_skin.png", eng::RenderWorldOffscreen(*world, 540, 960, &error));
}

}  // namespace
}  // namespace game::testing
