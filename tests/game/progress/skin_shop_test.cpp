// The skin shop on a fresh data folder: what it shows when it opens, picking
// skins and colours, the coin lottery, coins and colours for videos, and what
// closing does to the ball.

#include <string>

#include "engine/assets/prefab.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "game/player/player_ball.h"
#include "game/shell/data/game_layers.h"
#include "game/shell/data/game_setting.h"
#include "game/ui/render_tex_manager.h"
#include "game/ui/render_weapon_view.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"
#include "game/ui/utils.h"
#include "tests/game/progress/shop_fixture.h"

namespace game::testing {
namespace {

using Shop = ShopFixture;

// Nothing is bought before opening, so this pins what the shop derives from an empty store: skin
// "101" in colour 0 in use and the other eight cells locked. Later tests index the cells by this
// table order, for instance cells[0] for "101" and cells[2] for "103".
TEST_F(Shop, OpensWithNineCellsTheFirstSkinSelectedAndEightLocked) {
    SkinPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    std::vector<SkinItem*> cells = Cells(shop);
    ASSERT_EQ(cells.size(), 9u);
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i]->skin->key);
        EXPECT_EQ(cells[i]->skin, &SkinsConfig::Dic()[i]) << "table order";
        EXPECT_TRUE(Shown(cells[i])) << "the clone of the hidden template shows";
        const bool first = i == 0;
        EXPECT_EQ(Shown(cells[i]->selectTrans.Get()), first);
        EXPECT_EQ(Shown(cells[i]->lockBtn.Get()), !first);
        EXPECT_EQ(Shown(cells[i]->lockBg.Get()), !first);
        EXPECT_NE(cells[i]->iconImg->GetSceneObject()->GetComponent<RenderWeaponView>(), nullptr) << "a live icon";
    }
    EXPECT_EQ(shop->selectSkin.Get(), cells[0]);
    // The locked cells keep table order, so entry i here is cells[i + 1], and weightList runs
    // parallel to it with one falling weight per locked cell. The lottery tests rely on both
    // facts.
    ASSERT_EQ(shop->unLockList.size(), 8u);
    EXPECT_EQ(shop->unLockList.front().Get(), cells[1]);
    EXPECT_EQ(shop->weightList, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2}));
    // Skin key "101" followed by colour 0 in one string, so a change of colour alone also makes it
    // differ.
    EXPECT_EQ(shop->openSkinkey, "1010");
    EXPECT_EQ(shop->moneyText->GetText(), "0");

    // "101" has three colours: the first owned and enlarged, the others locked.
    ASSERT_GE(shop->selectColorTrans.size(), 3u);
    // The loop stops at three because the shop may hold more swatches than this skin has colours.
    // A scale of 1.1 marks the colour in use; being interactable marks one that is owned.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(shop->selectColorTrans[i].Get()));
        EXPECT_EQ(SwatchButton(shop, i)->interactable, i == 0);
        EXPECT_FLOAT_EQ(shop->selectColorTrans[i]->LocalScale().x, i == 0 ? 1.1f : 1.0f);
    }
    // Colour channels run from 0 to 1, so 0xBF becomes 191 / 255, about 0.749. The tolerance of
    // 1e-4 is far below one 8-bit step (about 0.0039), so a neighbouring value would fail.
    auto* swatch = shop->selectColorTrans[0]->GetSceneObject()->GetComponent<eng::Image>();
    EXPECT_NEAR(swatch->color.r, 0xBF / 255.0f, 1e-4);
    EXPECT_NEAR(swatch->color.b, 0x2F / 255.0f, 1e-4);
    EXPECT_TRUE(Shown(shop->newColorBtn.Get()));
    EXPECT_TRUE(Shown(shop->goldBuyBtn.Get()));
    EXPECT_FALSE(Shown(shop->mask.Get()));

    // The preview: the stage far from the level, the ball of the skin in use on
    // its turntable, everything on the preview layer, turning once every 2 s.
    ASSERT_TRUE(shop->renderGO);
    EXPECT_EQ(shop->renderPos->Position(), eng::Vec3(200, 0, 0));
    ASSERT_TRUE(shop->renderSkinBall);
    EXPECT_EQ(shop->renderSkinBall->Parent(), shop->renderPos.Get());
    EXPECT_EQ(shop->renderSkinBall->Name(), "1(Clone)");
    EXPECT_EQ(shop->renderSkinBall->GetSceneObject()->Layer(), kPreviewLayer);
    EXPECT_EQ(shop->rawImage->GetTexture(),
              shop->rawImage->GetSceneObject()->GetComponent<RenderWeaponView>()->Texture());
    // Thirty frames of the default 1/60 s make 0.5 s; at 360 degrees in 2 s that is 90 degrees,
    // with one degree allowed for the stepping.
    Frames(30);
    EXPECT_NEAR(shop->renderPos->LocalEulerAngles().y, 90, 1.0) << "a quarter turn in half a second";
    // The logs are read last so that lines written while opening and during the thirty frames
    // count too.
    EXPECT_EQ(logs.Lines(eng::LogLevel::Warning), std::vector<std::string>{});
    EXPECT_EQ(logs.Lines(eng::LogLevel::Error), std::vector<std::string>{}) << "the shipped templates are complete";
}

TEST_F(Shop, PickingSkinsAndColours) {
    // Ownership is set before the shop opens, so the cells and swatches are built from it. Colour
    // 1 of "101" is left out on purpose: it keeps the new-colour button showing for the first
    // skin, while "103" has both of its colours.
    UserData::BuyGoods("103");
    UserData::BuyColor("103", 1);
    UserData::BuyColor("101", 2);
    SkinPanel* shop = Open();
    std::vector<SkinItem*> cells = Cells(shop);

    // Another colour of the selected skin.
    shop->ColorBtnCilck(2);
    // Colours count from 0 but the model names of this skin count from 1, so colour 2 shows the
    // model "3".
    EXPECT_EQ(UserData::UsedSkinColor(), 2);
    EXPECT_EQ(shop->renderSkinBall->Name(), "3(Clone)");
    EXPECT_FLOAT_EQ(shop->selectColorTrans[2]->LocalScale().x, 1.1f);
    EXPECT_FLOAT_EQ(shop->selectColorTrans[0]->LocalScale().x, 1.0f);
    EXPECT_TRUE(Shown(shop->newColorBtn.Get())) << "colour 1 is still to win";

    // The selected cell again: nothing changes, the colour stays.
    cells[0]->selectBtn->Press();
    EXPECT_EQ(UserData::UsedSkinColor(), 2);
    EXPECT_EQ(shop->selectSkin.Get(), cells[0]);

    // Another owned skin: colour 0 even though its colour 1 is owned too.
    cells[2]->selectBtn->Press();
    EXPECT_EQ(UserData::UsedSkinKey(), "103");
    EXPECT_EQ(UserData::UsedSkinColor(), 0);
    EXPECT_EQ(shop->selectSkin.Get(), cells[2]);
    EXPECT_TRUE(Shown(cells[2]->selectTrans.Get()));
    EXPECT_FALSE(Shown(cells[0]->selectTrans.Get())) << "the old frame goes off";
    EXPECT_EQ(shop->renderSkinBall->Name(), "main_jumper_dog_01(Clone)");
    EXPECT_FALSE(Shown(shop->selectColorTrans[2].Get())) << "two colours: the third swatch hides";
    EXPECT_TRUE(SwatchButton(shop, 1)->interactable);
    EXPECT_FALSE(Shown(shop->newColorBtn.Get())) << "both colours owned";

    // A locked cell ignores the finger: its lock covers the icon.
    Frames(2);
    // Tap sends a real pointer press through the UI, so whatever lies on top at that point
    // receives it. Calling Press() on the cell's button would bypass the lock that this check is
    // about.
    Tap(cells[8]->GetTransform());
    EXPECT_EQ(UserData::UsedSkinKey(), "103");
    // An owned one takes it.
    Tap(cells[0]->GetTransform());
    EXPECT_EQ(UserData::UsedSkinKey(), "101");
}

TEST_F(Shop, BothSwatchesOfTheEmojiSkinShowTheSameYellow) {
    // The skin is bought and put in use before opening, because the swatches show the colours of
    // the selected skin.
    UserData::BuyGoods("105");
    UserData::SetUsedSkinKey("105");
    SkinPanel* shop = Open();
    auto colour = [&](size_t i) {
        return shop->selectColorTrans[i]->GetSceneObject()->GetComponent<eng::Image>()->color;
    };
    EXPECT_EQ(colour(0), colour(1));
    EXPECT_NEAR(colour(0).b, 0x47 / 255.0f, 1e-4);
    EXPECT_FALSE(Shown(shop->selectColorTrans[2].Get()));
}

TEST_F(Shop, TheLotteryWithOneCoinTooFewOnlyHints) {
    // The price is 200, so this leaves 199 coins, the largest balance that must still be refused.
    UserData::Inst().SetMoney(GameSetting::inst()->BuySkinMoney - 1);
    SkinPanel* shop = Open();
    shop->goldBuyBtn->Press();
    // The click is reported even though the draw is refused; the event counts presses, not draws.
    EXPECT_EQ(events, (std::vector<std::string>{"click_unlock"}));
    EXPECT_EQ(LastHint(), "Not Enough Money");
    EXPECT_EQ(UserData::Inst().Money(), 199);
    EXPECT_FALSE(Shown(shop->mask.Get()));
    EXPECT_EQ(shop->unLockList.size(), 8u);
    EXPECT_EQ(UserData::UsedSkinKey(), "101");
}

TEST_F(Shop, ShortAndLockedStatesLookSoAndAnswerATap) {
    UserData::Inst().SetMoney(GameSetting::inst()->BuySkinMoney - 1);
    SkinPanel* shop = Open();
    // Grey is a matter of which material the button's image holds, so comparing it with the shared
    // grey material is enough and nothing has to be rendered.
    auto grey = [shop] {
        return shop->goldBuyBtn->GetSceneObject()->GetComponent<eng::Image>()->material == UIManager::UIGrayMat();
    };
    EXPECT_TRUE(grey()) << "RANDOM SKIN is grey while the coins fall short";
    // No frame runs between adding the coin and the check, so the button has to react to the
    // change of balance itself and not wait for a frame update.
    UserData::Inst().AddMoney(1);
    EXPECT_FALSE(grey()) << "and in colour once they reach its price";

    // The finger on a locked cell lands on its lock: it says how the skin is won.
    Frames(2);  // the grid lays its cells out
    Tap(Cells(shop)[1]->lockBtn->GetTransform());
    EXPECT_EQ(LastHint(), StaticUtils::Language("@SkinLocked"));
    EXPECT_EQ(UserData::UsedSkinKey(), "101") << "a locked skin is not picked";

    // A colour not owned wears a lock that answers the same way.
    EXPECT_FALSE(Shown(shop->selectColorTrans[0]->Find("Lock")));
    eng::Transform* lock = shop->selectColorTrans[1]->Find("Lock");
    // Shown is false for a null node too, so a swatch without a "Lock" child stops the test here,
    // before Tap uses it.
    ASSERT_TRUE(Shown(lock));
    Tap(lock);
    EXPECT_EQ(LastHint(), StaticUtils::Language("@ColorLocked"));
    EXPECT_EQ(UserData::UsedSkinColor(), 0);
}

/// The first seed from 1 up whose draw over the fresh shop's weights wins `index`.
uint64_t SeedWinning(int index) {
    // These must equal the weightList of a shop with eight locked skins, which the opening test
    // pins. If the shop's weights change, the seeds found here no longer pick the intended winner.
    const std::vector<int> weights{9, 8, 7, 6, 5, 4, 3, 2};
    for (uint64_t seed = 1; seed < 100000; ++seed) {
        // Each try reseeds the shared generator and uses it for a draw, so the caller has to seed
        // again with the returned value before the shop draws.
        eng::Random::Seed(seed);
        if (Utils::RandomIndex(weights) == index) return seed;
    }
    // Zero means that no seed below 100000 won this index; the search starts at 1, so it cannot be
    // mistaken for a result.
    return 0;
}

TEST_F(Shop, TheDrawRunsTwoLapsAndStopsOnTheWinner) {
    struct Case {
        int index;
        int waits;
    };
    // With eight locked cells, two laps take 16 waits and the winner's index is added: 16 + 0 =
    // 16, 16 + 3 = 19, 16 + 7 = 23. The cases cover the first cell, one in the middle and the
    // last.
    for (Case c : {Case{0, 16}, Case{3, 19}, Case{7, 23}}) {
        SCOPED_TRACE(c.index);
        UserData::Inst().SetMoney(200);
        SkinPanel* shop = Open();
        const uint64_t seed = SeedWinning(c.index);
        ASSERT_NE(seed, 0u);
        // Seeding comes after opening the shop and after the search, so that the press below
        // starts from the same generator state in which the search found its winner.
        eng::Random::Seed(seed);
        // A copy, because the win removes a cell from unLockList. The loop below must go on
        // looking at all eight cells, the winner included.
        std::vector<eng::Ref<SkinItem>> locked = shop->unLockList;
        const std::string winner = locked[static_cast<size_t>(c.index)]->skin->key;
        events.clear();
        shop->goldBuyBtn->Press();
        EXPECT_EQ(events, (std::vector<std::string>{"click_unlock"}));
        EXPECT_TRUE(Shown(shop->mask.Get())) << "the mask blocks the shop";
        EXPECT_EQ(UserData::Inst().Money(), 0) << "the coins go as the draw starts";
        // A second store opened on the same file sees what has been written to disk, not what the
        // live store holds in memory. No frame has run since the press, so the winner is settled
        // and saved before the highlight moves; the laps are for show.
        eng::SettingsStore onDisk((folder / "settings.db").string());
        EXPECT_EQ(onDisk.GetInt(UserData::GoodsKey(winner)), 1) << "a draw cut short never costs coins for nothing";
        EXPECT_TRUE(Shown(locked[0]->selectTrans.Get())) << "the highlight starts on the first locked cell";

        // One wait per 0.1 s frame; the highlight stands on exactly one locked cell.
        int waits = 0;
        // The limit of 40 lies well above the longest case of 23, so a draw that never ends fails
        // the count below instead of hanging the test.
        while (shop->IsDrawing() && waits < 40) {
            Frames(1, SkinPanel::kLotteryStep);
            ++waits;
            int lit = 0;
            for (auto& cell : locked) lit += Shown(cell->selectTrans.Get()) ? 1 : 0;
            EXPECT_EQ(lit, 1);
            // On the frame that ends the draw the winner becomes the selected skin and the first
            // cell loses its frame, so this holds just while the draw runs.
            if (shop->IsDrawing()) {
                EXPECT_TRUE(Shown(Cells(shop)[0]->selectTrans.Get())) << "the skin in use keeps its frame";
            }
        }
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(SkinPanel::LotteryWaits(c.index, 8), c.waits);
        EXPECT_TRUE(Shown(shop->GetTransform()->Find("NewSkin"))) << "the win's moment";
        EXPECT_FALSE(Shown(shop->mask.Get()));
        EXPECT_TRUE(UserData::IsOwnGoods(winner));
        EXPECT_EQ(UserData::UsedSkinKey(), winner);
        EXPECT_EQ(UserData::UsedSkinColor(), 0);
        EXPECT_EQ(shop->selectSkin->skin->key, winner);
        EXPECT_TRUE(Shown(shop->selectSkin->selectTrans.Get()));
        EXPECT_FALSE(Shown(shop->selectSkin->lockBtn.Get()));
        EXPECT_EQ(shop->selectSkin->selectTrans->GetSiblingIndex(), 0);
        EXPECT_FALSE(Shown(Cells(shop)[0]->selectTrans.Get())) << "the old skin's frame goes off";
        // The winner leaves both lists together; were their lengths to differ, a drawn index could
        // point at the wrong cell.
        EXPECT_EQ(shop->unLockList.size(), 7u);
        EXPECT_EQ(shop->weightList.size(), 7u);
        const std::string& modePath = SkinsConfig::Tem(winner)->modePath;
        // The model's name is what follows the last slash of modePath, plus "1" for colour 0: a
        // path ending in "/main_jumper_dog_0" gives "main_jumper_dog_01(Clone)".
        EXPECT_EQ(shop->renderSkinBall->Name(), modePath.substr(modePath.rfind('/') + 1) + "1(Clone)");

        // The store on disk has it: a new run still owns the skin.
        eng::SettingsStore reopened((folder / "settings.db").string());
        EXPECT_EQ(reopened.GetInt(UserData::GoodsKey(winner)), 1);

        // The next case starts afresh.
        shop->Close();
        Frames(2);
        // Wiping the store locks the eight skins again, which the weights and waits of the next
        // case assume. The shop is closed first, so no open window still shows the old state.
        store->DeleteAll();
    }
}

TEST_F(Shop, WinningTheLastSkinHidesTheLotteryAndCentresTheVideoButton) {
    for (const SkinsConfig& row : SkinsConfig::Dic()) {
        if (row.key != "109") UserData::BuyGoods(row.key);
    }
    // After paying 200 the remaining 250 would cover another draw, so the button can't be hidden
    // for lack of coins, just for lack of locked skins.
    UserData::Inst().SetMoney(450);
    SkinPanel* shop = Open();
    ASSERT_EQ(shop->unLockList.size(), 1u);
    // Kept from before the draw, since centring may change x alone.
    const float y = eng::GetRect(shop->videoBtn.Get())->AnchoredPosition().y;
    EXPECT_NE(eng::GetRect(shop->videoBtn.Get())->AnchoredPosition().x, 0);
    Frames(2);
    shop->goldBuyBtn->Press();
    // The mask takes every touch while the highlight runs: the back button too.
    Tap(shop->GetTransform()->Find("BackBtn"));
    EXPECT_EQ(UIManager::GetInst()->GetOpenWindow<SkinPanel>(), shop);
    Frames(3, SkinPanel::kLotteryStep);  // one locked cell: 0 + 2 waits
    EXPECT_FALSE(shop->IsDrawing());
    EXPECT_TRUE(UserData::IsOwnGoods("109"));
    EXPECT_EQ(UserData::Inst().Money(), 250);
    EXPECT_FALSE(Shown(shop->goldBuyBtn.Get()));
    EXPECT_EQ(eng::GetRect(shop->videoBtn.Get())->AnchoredPosition(), eng::Vec2(0, y));

    // Opened with everything owned, the shop never offers the draw.
    shop->Close();
    Frames(2);
    shop = Open();
    EXPECT_TRUE(shop->unLockList.empty());
    EXPECT_FALSE(Shown(shop->goldBuyBtn.Get()));
    EXPECT_EQ(eng::GetRect(shop->videoBtn.Get())->AnchoredPosition().x, 0);
}

TEST_F(Shop, CoinsForAVideoCountUpOnTheCounter) {
    UserData::Inst().SetMoney(30);
    SkinPanel* shop = Open();
    shop->videoBtn->Press();
    EXPECT_EQ(events, (std::vector<std::string>{"click_coin"}));
    ASSERT_EQ(ShownVideos(), (std::vector<std::string>{"reward_freecoin"}));
    EXPECT_EQ(UserData::Inst().Money(), 30) << "nothing before the video ends";
    FinishVideo();
    // The balance jumps by the 50 coins at once; the text on the counter catches up over the
    // following frames.
    EXPECT_EQ(UserData::Inst().Money(), 80);
    Frames(36);  // 0.6 s of the 1.2 s count
    const int midway = std::stoi(shop->moneyText->GetText());
    EXPECT_GT(midway, 30);
    EXPECT_LT(midway, 80);
    // Together with the 36 frames before, this makes 76 frames or about 1.27 s, just past the end
    // of the count.
    Frames(40);
    EXPECT_EQ(shop->moneyText->GetText(), "80");

    // Without a video ready: the hint, and no reward ever.
    ads.rewardedReady = false;
    shop->videoBtn->Press();
    EXPECT_EQ(LastHint(), "Ads are not ready yet. Please try again in a few seconds.");
    EXPECT_EQ(ShownVideos().size(), 1u);
    // A reward reported when the shop has no video of its own running must pay nothing, so the
    // balance stays at 80.
    ads.FireRewardGiven("reward_freecoin");
    ads.DeliverPending();
    EXPECT_EQ(UserData::Inst().Money(), 80);
}

TEST_F(Shop, EachColourVideoUnlocksTheNextColourOfTheSelectedSkin) {
    SkinPanel* shop = Open();
    for (int colour = 1; colour <= 2; ++colour) {
        SCOPED_TRACE(colour);
        // Events pile up over the whole test, so they are cleared for each pass to see its own
        // click alone.
        events.clear();
        shop->newColorBtn->Press();
        EXPECT_EQ(events, (std::vector<std::string>{"click_color_m1"}));
        ASSERT_EQ(ShownVideos().back(), "reward_freecolor");
        FinishVideo();
        EXPECT_TRUE(UserData::IsOwnGoodsColor("101", colour));
        // The won colour is also put on straight away, without a tap on its swatch.
        EXPECT_EQ(UserData::UsedSkinColor(), colour);
        EXPECT_TRUE(SwatchButton(shop, static_cast<size_t>(colour))->interactable);
        EXPECT_FLOAT_EQ(shop->selectColorTrans[static_cast<size_t>(colour)]->LocalScale().x, 1.1f);
        EXPECT_EQ(shop->renderSkinBall->Name(), std::to_string(colour + 1) + "(Clone)");
    }
    EXPECT_FALSE(Shown(shop->newColorBtn.Get())) << "every colour owned";
    eng::SettingsStore reopened((folder / "settings.db").string());
    EXPECT_EQ(reopened.GetInt(UserData::GoodsColorKey("101", 2)), 1);
}

TEST_F(Shop, ClosingReDressesTheBallOnlyWhenTheChoiceChanged) {
    UserData::BuyColor("101", 1);
    PlayerBall* ball = PlayerBall::Create();
    ASSERT_NE(ball, nullptr);
    int closedCalls = 0;

    SkinPanel* shop = Open();
    shop->CloseCallBack = [&] { ++closedCalls; };
    // The Ref turns false once the model it points to is destroyed, so it tells whether the ball
    // kept its old model or was dressed anew.
    eng::Ref<eng::Transform> skin = ball->skinTrans;
    Frames(2);
    Tap(shop->GetTransform()->Find("BackBtn"));
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(UIManager::GetInst()->GetOpenWindow<SkinPanel>(), nullptr);
    EXPECT_TRUE(skin) << "the same model: no re-dress";

    shop = Open();
    // "101" stays in use and just its colour moves from 0 to 1, so comparing skin keys alone would
    // miss this change.
    shop->ColorBtnCilck(1);
    shop->Close();
    // The old model is looked at after a frame has run, which gives its removal time to take
    // effect.
    Frames(1);
    EXPECT_FALSE(skin) << "only the colour changed: the ball is dressed again";
    ASSERT_TRUE(ball->skinTrans);
    EXPECT_EQ(ball->skinTrans->Name(), "2(Clone)");
}

}  // namespace
}  // namespace game::testing
