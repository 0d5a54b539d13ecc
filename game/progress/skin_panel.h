#pragma once
// SkinPanel: the skin shop, a view opened over the game from the in-game
// window's store button. It lists every skin of the skin table as a cell
// (SkinItem) with a live icon, shows a slowly turning preview of the ball in the
// skin and colour in use, lets the player pick an owned skin and one of its
// owned colours, wins a random locked skin in a lottery paid with coins,
// unlocks further colours by rewarded video and grants coins for a video. On
// closing it re-dresses the ball when the choice changed and, at the end of the
// frame, frees the preview models and textures nothing uses any more.
//
// Template "UI/Prefab/SkinPanel" (paths from the view's root): "BackBtn",
// "ScrollView/Viewport/Content" holding the inactive cell template "Item",
// "RawImage" (the preview), "GoldBuy" and "VideoBuy" (buttons), "Mask" (a
// touch blocker, inactive at rest), "money/Text" (the coin counter),
// "SelectColor" (swatches in colour-index order, each an image with a button,
// at least three) and "NewColorBtn". Optional labels "GoldBuy/Price" and
// "VideoBuy/Amount" show the lottery's price and the video's coins; "NewSkin"
// (inactive) is the banner of a draw's win, and each swatch's "Lock" child covers
// a colour not owned.
// The preview stage "Prefabs/SkinRender" has the turntable "Pos" and a camera
// that sees the preview layer. Persisted facts all go through UserData.
// Main thread only.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/progress/skin_item.h"
#include "game/progress/user_data.h"
#include "game/ui/base_view.h"

namespace eng {
class Button;
class Camera;
class RawImage;
class Text;
}  // namespace eng

namespace game {

class SkinPanel : public BaseView {
    ENG_TYPE(SkinPanel)
public:
    static constexpr const char* kRenderStagePath = "Prefabs/SkinRender";
    /// Far from the level, and from the icon rigs at (100, 100, 0) and beyond.
    static constexpr float kRenderStageX = 200;
    /// Seconds of one full turn of the preview.
    static constexpr float kTurnSeconds = 2;
    /// Seconds the highlight stands on one locked cell during the lottery.
    static constexpr float kLotteryStep = 0.1f;
    /// Seconds the coin counter takes to reach a new value.
    static constexpr float kMoneyTweenSeconds = 1.2f;

    /// The cell template "Item" inside the list content.
    eng::Ref<eng::Transform> item;
    /// "ScrollView/Viewport/Content".
    eng::Ref<eng::Transform> content;
    /// "RawImage": shows the ball preview.
    eng::Ref<eng::RawImage> rawImage;
    /// The clone of "Prefabs/SkinRender".
    eng::Ref<eng::SceneObject> renderGO;
    /// The preview stage's child "Pos": the turntable the preview ball stands on.
    eng::Ref<eng::Transform> renderPos;
    /// The current preview ball, or none.
    eng::Ref<eng::Transform> renderSkinBall;
    /// The selected cell.
    eng::Ref<SkinItem> selectSkin;
    /// "GoldBuy": the coin-paid lottery.
    eng::Ref<eng::Button> goldBuyBtn;
    /// "VideoBuy": coins for a rewarded video.
    eng::Ref<eng::Button> videoBtn;
    /// "Mask": blocks every touch on the shop during the lottery.
    eng::Ref<eng::Transform> mask;
    /// "money/Text": the coin counter.
    eng::Ref<eng::Text> moneyText;
    /// The children of "SelectColor" in order: swatch i shows colour index i.
    std::vector<eng::Ref<eng::Transform>> selectColorTrans;
    /// "NewColorBtn": unlock a colour by rewarded video.
    eng::Ref<eng::Button> newColorBtn;
    /// Cells of the skins not owned, in table order.
    std::vector<eng::Ref<SkinItem>> unLockList;
    /// Their lottery weights, same order.
    std::vector<int> weightList;
    /// The used skin key followed by the used colour index, as the shop opened.
    std::string openSkinkey;

    void Awake() override;
    void Init(const ViewArgs& args) override;
    /// Closes the view (CloseCallBack, destruction), re-dresses the ball if the
    /// skin or colour changed and frees unused assets at the end of the frame.
    void Close() override;
    void OnDestroy() override;

    /// Makes `selected` the selected cell in colour 0 (UsedSkinKey is set by the caller).
    void Select(SkinItem* selected);
    /// Replaces the preview ball with the model of the skin and colour in use.
    void ShowBall();
    /// Colours the swatches from the row's colours; hides the ones beyond them.
    void ColorBtnsState(const SkinsConfig& config);
    /// Owned swatches tappable, `index` enlarged; the new-colour button shows while
    /// a visible swatch is not owned.
    void ColorBtnsSelectState(const std::string& skinKey, int index);
    /// With every skin owned: the lottery button hides and the video button stands
    /// alone in the middle.
    void ChangeBtnsState();

    void GoldBuyBtnClick();
    void VideoBtnClick();
    void NewColorBtnClick();
    void ColorBtnCilck(int index);
    /// Counts the shown coins to the current Money (the delta is ignored).
    void MoneyUpdate(int delta);
    /// The coin-paid draw: a highlight runs two laps over the locked cells and
    /// stops on the winner, drawn by weight.
    void Lottery();

    /// The used skin key followed by the used colour index ("101" and 0 give "1010").
    static std::string SkinKeyWithColor();
    /// Number of waits of a draw with `lockedCount` locked cells won at `index`.
    static int LotteryWaits(int index, int lockedCount) { return index + 2 * lockedCount; }
    /// True while a draw runs.
    bool IsDrawing() const { return lotteryRunning_; }

    // ---- what the player sees of the shop's states (skin_panel_states.cpp) ----
    /// Seconds the "NEW SKIN!" banner stays after a draw.
    static constexpr float kNewSkinSeconds = 1.8f;
    /// RANDOM SKIN drawn grey while the coins do not reach its price.
    void RefreshLotteryState();
    /// A tap on RANDOM SKIN without the coins: the hint, a shake, the counter in red.
    void ShowShortOfCoins();
    /// A tap on a locked cell: how it is won, and RANDOM SKIN pulses.
    void LockedSkinTapped(SkinItem* cell);
    /// A tap on a locked colour: how it is unlocked, and NEW COLOR pulses.
    void LockedColorTapped(int index);
    /// The draw's winner: the "NEW SKIN!" banner over the preview.
    void ShowNewSkin();
    /// Whether RANDOM SKIN shows as affordable.
    bool LotteryAffordable() const { return lotteryAffordable_; }

private:
    /// While the shop is open, the cameras drawing to the screen (the level
    /// behind its opaque backdrop) draw only on request; false gives them back.
    void HoldScreenCameras(bool hold);
    std::vector<eng::Ref<eng::Camera>> heldCameras_;

    void BindButtons();
    void LotteryStep();
    void FinishLottery();
    void SetHighlight(size_t cell, bool on);
    /// Turns a "#RRGGBB" text into a colour; false for anything else.
    static bool ParseHtmlColor(std::string_view text, eng::Color& out);

    MoneyChangeEvent::Token moneyToken_ = 0;
    eng::TweenHandle moneyTween_;
    eng::RoutineHandle lotteryRoutine_;
    bool lotteryRunning_ = false;
    // The draw in progress: the winning position, the number of waits and the waits done.
    int lotteryIndex_ = 0;
    int lotteryCount_ = 0;
    int lotteryStep_ = 0;
    bool lotteryAffordable_ = true;  // as RANDOM SKIN is drawn now
    eng::Ref<eng::Transform> newSkinBanner_;
};

}  // namespace game
