// Closing the skin shop gives back what it took: the preview models, the icon
// rigs and their render textures, the skin templates nothing else uses; and
// opening and closing it again and again leaves nothing behind.

#include <malloc.h>

#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "game/ui/render_tex_manager.h"
#include "tests/game/progress/shop_fixture.h"
#include "tests/support/alloc_counter.h"

namespace game::testing {
namespace {

using ShopRelease = ShopFixture;

TEST_F(ShopRelease, ClosingFreesThePreviewsAtTheEndOfTheFrame) {
    SkinPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    Frames(2);
    eng::RenderTexturePool& pool = eng::RenderSystem::Current().TexturePool();
    EXPECT_EQ(pool.InUse(), 10u) << "nine icons and the preview";
    EXPECT_TRUE(eng::Resources::Get().IsCached("Prefabs/Skins/main_jumper_bear_01"));
    eng::Ref<eng::SceneObject> stage = shop->renderGO;

    shop->Close();
    Frames(1);
    EXPECT_FALSE(stage) << "the preview stage goes with the shop";
    EXPECT_EQ(RenderTexManager::GetInstance()->GetTransform()->ChildCount(), 0u) << "the icon rigs go";
    EXPECT_EQ(pool.Size(), 0u) << "the render textures are freed, not kept for later";
    EXPECT_FALSE(eng::Resources::Get().IsCached("Prefabs/Skins/main_jumper_bear_01"));
    EXPECT_FALSE(eng::Resources::Get().IsCached(SkinPanel::kRenderStagePath));
    EXPECT_GT(world->LastUnload().templates, 10u);
}

TEST_F(ShopRelease, FiftyOpenAndCloseCyclesLeaveNothingBehind) {
    auto cycle = [&] {
        SkinPanel* shop = Open();
        Frames(2);
        shop->Close();
        Frames(2);
    };
    for (int i = 0; i < 5; ++i) cycle();  // caches and pools reach their working size
    const int64_t blocks = testsupport::LiveBlocks();
    const size_t heap = mallinfo2().uordblks;
    for (int i = 0; i < 50; ++i) cycle();
    const int64_t blockGrowth = testsupport::LiveBlocks() - blocks;
    const long heapGrowth = static_cast<long>(mallinfo2().uordblks) - static_cast<long>(heap);
    RecordProperty("blockGrowth", std::to_string(blockGrowth));
    RecordProperty("heapGrowth", std::to_string(heapGrowth));
    // The count wanders by a block or two as queues (the free preview slots) move
    // through their chunks; one block left per cycle would show 50.
    EXPECT_LE(blockGrowth, 4) << "heap blocks after 50 cycles";
    EXPECT_LT(heapGrowth, 16 * 1024) << "bytes in use after 50 cycles";
    EXPECT_EQ(logs.Lines(eng::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::testing
