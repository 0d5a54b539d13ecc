// The shop in a whole run of the game (`corvelle --headless --input S --dump F
// --screenshot P`): the HUD's store button opens it over level 1, with its nine
// cells, and the picture shows it; its back button brings the game back.

#include <cstdlib>

#include "engine/render/bitmap.h"
#include "tests/game/support/flow_run.h"

namespace game::testing {
namespace {

using ShopRun = FlowRunFixture;

TEST_F(ShopRun, TheStoreButtonOfTheHudOpensTheShop) {
    UsePack({{"1001", "climb.json"}});
    CommandLine options = Options(2.0f, Script("1.00 tap GameUI/Top/StoreBtn\n"));
    options.app.screenshot = (dir_ / "shop.png").string();
    const FlowRun run = Run(options);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.events, (std::vector<std::string>{"click_start_level1", "click_skin"}));

    const std::string shop = kWindowRoot + "/SkinPanel(Clone)";
    ASSERT_TRUE(run.Active(shop)) << "the shop stands open over the game";
    const eng::Json* content = run.Node(shop + "/ScrollView/Viewport/Content");
    ASSERT_NE(content, nullptr);
    int cells = 0;
    for (const eng::Json& child : (*content)["children"]) cells += child.value("activeInHierarchy", false) ? 1 : 0;
    EXPECT_EQ(cells, 9);
    EXPECT_EQ(run.Text(shop + "/money/Text"), "0");
    EXPECT_EQ(run.Text(shop + "/@SkinShopTitle"), "SKINS");

    // The picture (when this machine renders at all): the shop over the screen.
    std::string error;
    const auto png = std::filesystem::exists(options.app.screenshot) ? ReadFile(options.app.screenshot) : std::string();
    if (png.empty()) GTEST_SKIP() << "no screenshot: no offscreen GL here";
    auto picture = eng::DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
    if (const char* keep = std::getenv("CORVELLE_SHOT_DIR"))
        eng::WritePngFile(std::string(keep) + "/run_shop.png", *picture);
}

TEST_F(ShopRun, TheBackButtonBringsTheGameBack) {
    UsePack({{"1001", "climb.json"}});
    const FlowRun run = Run(Options(2.0f, Script("1.00 tap GameUI/Top/StoreBtn\n1.50 tap SkinPanel/BackBtn\n")));
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Node(kWindowRoot + "/SkinPanel(Clone)"), nullptr) << "the shop is gone";
    EXPECT_TRUE(run.Active(kGameUI));
    EXPECT_EQ(run.Node("SkinRender(Clone)"), nullptr) << "and its preview stage with it";
}

}  // namespace
}  // namespace game::testing
