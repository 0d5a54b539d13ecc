// The skin shop's purchases: the coin-paid lottery, coins and colours for
// rewarded videos, and the coin counter that counts towards the new value.

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/audio/game_sounds.h"
#include "game/progress/skin_panel.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics.h"
#include "game/services/analytics_events.h"
#include "game/shell/data/game_setting.h"
#include "game/ui/static_utils.h"
#include "game/ui/utils.h"

namespace game {

namespace {

int ShownNumber(const eng::Text* text) {
    if (!text) return 0;
    const std::string& shown = text->GetText();
    int value = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return value;
}

int ColorCount(const SkinsConfig& skin) {
    int count = 1;
    for (char c : skin.color) count += c == '+' ? 1 : 0;
    return count;
}

}  // namespace

// ---- coins for a video -------------------------------------------------------------

void SkinPanel::VideoBtnClick() {
    AnalyticsEventHelper::TrackEvent(AnalyticsEvents::click_coin);
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_freecoin,
                          [] { UserData::Inst().AddMoney(GameSetting::inst()->WatchVideoGetMoney); });
}

// ---- a colour for a video ----------------------------------------------------------

void SkinPanel::NewColorBtnClick() {
    SkinItem* selected = selectSkin.Get();
    if (!selected || !selected->skin) return;
    const SkinsConfig* skin = selected->skin;
    AnalyticsEventHelper::TrackEvent(AnalyticsEvents::WithNumber(AnalyticsEvents::click_color_m, skin->index));
    eng::Ref<SkinPanel> self(this);
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_freecolor, [self, skin] {
        // The reward is the player's even if the shop closed while the video ran.
        const int visible = self ? static_cast<int>(self->selectColorTrans.size()) : ColorCount(*skin);
        const int colors = std::min(visible, ColorCount(*skin));
        for (int i = 0; i < colors; ++i) {
            if (UserData::IsOwnGoodsColor(skin->key, i)) continue;
            UserData::BuyColor(skin->key, i);
            UserData::SetUsedSkinColor(i);
            if (self) {
                self->ColorBtnsSelectState(skin->key, i);
                self->ShowBall();
            }
            return;
        }
    });
}

// ---- the lottery -------------------------------------------------------------------

void SkinPanel::GoldBuyBtnClick() {
    AnalyticsEventHelper::TrackEvent(AnalyticsEvents::click_unlock);
    UserData& data = UserData::Inst();
    const int price = GameSetting::inst()->BuySkinMoney;
    if (data.Money() < price) {
        ShowShortOfCoins();
        return;
    }
    // The button hides once everything is owned; a tap that still gets here (a
    // second tap in the frame the last skin was won) has nothing to draw.
    if (unLockList.empty() || IsDrawing()) return;
    if (mask) mask->GetSceneObject()->SetActive(true);
    Lottery();
    data.AddMoney(-price);
}

void SkinPanel::Lottery() {
    const int n = static_cast<int>(unLockList.size());
    if (n == 0) return;
    lotteryIndex_ = Utils::RandomIndex(weightList);
    lotteryCount_ = LotteryWaits(lotteryIndex_, n);
    lotteryStep_ = 1;
    // The winner is the player's from the moment the coins go: a draw cut short (the
    // game killed while the highlight runs) must not cost coins for nothing.
    if (SkinItem* winner = unLockList[static_cast<size_t>(lotteryIndex_)].Get(); winner && winner->skin) {
        UserData::BuyGoods(winner->skin->key);
    }
    SetHighlight(0, true);
    lotteryRunning_ = true;
    LotteryStep();
}

void SkinPanel::LotteryStep() {
    if (lotteryStep_ > lotteryCount_) {
        FinishLottery();
        return;
    }
    eng::Ref<SkinPanel> self(this);
    lotteryRoutine_ = StaticUtils::DelayToDo(this, kLotteryStep, [self] {
        SkinPanel* shop = self.Get();
        if (!shop) return;
        const size_t n = shop->unLockList.size();
        const size_t i = static_cast<size_t>(shop->lotteryStep_);
        shop->SetHighlight((i - 1) % n, false);
        shop->SetHighlight(i % n, true);
        PlayGameSound(GameSound::LotteryTick);
        ++shop->lotteryStep_;
        shop->LotteryStep();
    });
    if (!lotteryRoutine_) FinishLottery();  // an inactive shop cannot wait: settle at once
}

void SkinPanel::SetHighlight(size_t cell, bool on) {
    if (cell >= unLockList.size()) return;
    if (SkinItem* locked = unLockList[cell].Get()) locked->ChangeSelect(on);
}

void SkinPanel::FinishLottery() {
    lotteryRunning_ = false;
    lotteryRoutine_ = {};
    if (mask) mask->GetSceneObject()->SetActive(false);
    const size_t index = static_cast<size_t>(lotteryIndex_);
    if (index >= unLockList.size()) return;
    SkinItem* winner = unLockList[index].Get();
    if (winner && winner->skin) {
        UserData::BuyGoods(winner->skin->key);
        UserData::SetUsedSkinKey(winner->skin->key);
        winner->Unlock();
        Select(winner);
        ShowNewSkin();
    }
    unLockList.erase(unLockList.begin() + static_cast<std::ptrdiff_t>(index));
    weightList.erase(weightList.begin() + static_cast<std::ptrdiff_t>(index));
    ChangeBtnsState();
}

// ---- the coin counter --------------------------------------------------------------

void SkinPanel::MoneyUpdate(int delta) {
    RefreshLotteryState();
    eng::Text* text = moneyText.Get();
    if (!text) return;
    moneyTween_.Kill();
    eng::Ref<eng::Text> label(text);
    moneyTween_ = eng::Tween::Value(static_cast<float>(ShownNumber(text)), static_cast<float>(UserData::Inst().Money()),
                                    kMoneyTweenSeconds,
                                    [label](float value) {
                                        if (label) label->SetText(std::to_string(static_cast<int>(value)));
                                    })
                      .SetTarget(text);
}

}  // namespace game
