#pragma once
// GameUI: the in-game window and the conductor of play. It starts every game
// (level, stage, ball, camera), shows the level numbers, the progress towards the
// finish, the score with its new-best badge, the best score and the coins, pops up
// ring texts and points, offers the skin shop and the fever button, runs the rising
// death line on levels that have one, and decides what follows a failure (the
// relive offer or the end panel) and a success (chest, coins, best score, then the
// next level behind an interstitial).
//
// The window is never opened through the window manager: it stands under the
// window root when the main scene starts (WindowRootMount) and is reached with
// FindWindow<GameUI>(). Its first frame starts the first game.
//
// Template "UI/Prefab/GameUI" (paths relative to the window): "Top/bar" (a filled
// image), "Top/StoreBtn", "Top/level1", "Top/level2", "Top/Score" with the badge
// "Text", "Top/BestScore", "Top/money" (a canvas group) with "Text", "GameOver"
// with "Success" (holding the next-level button) and "Restart", "TextList" (ring
// texts, children 0..2 for rings 1..3), "ScoreList" (points popups, children 0..2
// for score levels 1..3), "FeverVideo" (a button whose child 0 is the video badge),
// "CoinFly" (the coin that flies to the counter when a win pays) and "ReplayBar"
// (the badge and skip of a replay). "GameOver" carries the EndPanel.
//
// The displayed score is hight + score. Delays run on scaled time and belong to the
// window (hiding the window for the skin shop cancels them). Main thread only.

#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_slot.h"
#include "engine/math/math.h"
#include "game/flow/first_tips.h"
#include "game/ui/base_view.h"
#include "game/world/world_links.h"

namespace eng {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class GameUI : public BaseView, public InGameWindow {
    ENG_TYPE(GameUI)
public:
    /// World units between death-line cut heights.
    static constexpr int perShatter = 2;
    /// The ball must be more than this above the next cut height before it is made.
    static constexpr int ShatterOffsetY = 5;
    /// Seconds the coin counter stays after a change.
    static constexpr float GoldShowTime = 5;
    /// Coins paid for a won level.
    static constexpr int kSuccessCoins = 15;

    // ---- nodes found on creation ----
    eng::Ref<eng::Image> bar;
    eng::Ref<eng::Button> skinStoreBtn;
    eng::Ref<eng::Text> levelText1;
    eng::Ref<eng::Text> levelText2;
    eng::Ref<eng::Transform> gameOverTrans;
    eng::Ref<eng::Transform> successTrans;
    eng::Ref<eng::Button> successBtn;
    eng::Ref<eng::Button> gameOverBtn;
    eng::Ref<eng::Text> scoreText;
    eng::Ref<eng::SceneObject> newHighScoreText;
    eng::Ref<eng::Transform> textList;
    eng::Ref<eng::Transform> scoreList;
    eng::Ref<eng::Text> moneyText;
    eng::Ref<eng::CanvasGroup> goldCanvasGroup;
    eng::Ref<eng::Button> feverVideoBtn;
    eng::Ref<eng::Text> bestText;

    // ---- state ----
    int shatterCount = 1;     ///< index of the next death-line step
    int hight = 0;            ///< highest whole height the ball reached in this game
    int score = 0;            ///< points collected; carried over after successes
    bool canContinue = true;  ///< a relive is still available in this game
    float goldTimeDetla = 0;  ///< seconds left before the coin counter fades
    int scoreListCount = 0;   ///< points popups queued and not yet shown

    // ---- called by other parts ----
    /// The first launch of an attempt: hides the store and fever buttons, ends the shot guide.
    void BallShot() override;
    void ShowRingTest(int ring) override;
    void ShowScore(int score, int scoreLevel) override;
    /// Restarts the current level (after the interstitial, if one shows).
    void RestartGame(eng::Button* btn);
    /// Revives the ball at the relive point; the game goes on.
    void ContinueGame();

    // ---- the flow ----
    void StartGame();
    void ScucessRestartGame(eng::Button* btn);
    void ResetGameData();
    void ShowFeverBtn();
    void FeverVideoBtnClick();
    void GameOver();
    void GameSuccess();
    void MoneyUpdate(int delta);
    void ShatterLevel();
    void PostSplit(eng::SceneObject* piece);

    /// What the next game starts plays instead of the pack's document for the
    /// player's level, when set: level tools run a document through the whole flow
    /// (relive offer, rising death line, end panels) this way. Kept per World.
    struct LevelOverride {
        std::string document;
        std::string levelKey;
        /// Why the document did not build, the first time it did not ("" while it did).
        std::string buildError;
    };
    static eng::WorldSlot<std::optional<LevelOverride>> levelOverride;

    /// Removes the in-game window of the loaded main scene (test-play runs the
    /// level without the game's flow). Nothing when there is none.
    static void RemoveFromScene();

    /// The message of the last level document that could not be built ("" after a
    /// good one): the window logged it and showed the "@LevelBroken" hint.
    const std::string& LastBuildError() const { return lastBuildError_; }

    /// The first-encounter tips of this window's games.
    FirstTips& Tips() { return tips_; }

    void Reflect(eng::Reflector& r) override;
    void Awake() override;
    /// Replaces the base first-frame step: the first game starts here.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AttachEvent();
    void GrantFever();
    void ShowEndPanel(bool success);
    /// The win's coins fly from the world point `from` (the finish) to the counter.
    void FlyWinCoins(const eng::Vec3& from);
    void ShowBestBadge();
    void ResetScoreLook();

    eng::Ref<eng::RectTransform> scoreRect_;
    uint64_t moneyToken_ = 0;
    bool moneySubscribed_ = false;
    std::string lastBuildError_;
    FirstTips tips_;
    int bestAtStart_ = 0;  // the best score when this game began: beaten means a new best
    // The total with the ball still where the game put it: only a rise above it is
    // the player's own, so a best of 0 is not "beaten" by the starting height.
    int totalAtStart_ = -1;
    float reached_ = 0;    // the highest share of the way to the finish in this game, 0..1
    int shownScore_ = -1;  // the number now in scoreText, so an unchanged score costs nothing
};

inline eng::WorldSlot<std::optional<GameUI::LevelOverride>> GameUI::levelOverride;

}  // namespace game
