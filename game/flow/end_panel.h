#pragma once
// EndPanel: the end-of-game panel ("GameOver" of the in-game window). Both
// endings share one card, drawn over the level with only a light dim, so the
// open chest (or the spot where the ball fell) stays in view; the card's button
// stands where the old full-screen panels had theirs, at the part's centre.
//
//   success  "Success": "Score/Value", "Best/Value" with the badge "Best/New",
//            "Reward/Amount" (the coins paid) or, when nothing was paid (a
//            replay), "Reward/NoCoins" in its place. "Fail" and "Restart" hide.
//   failure  "Fail": "Reach/Value" ("63%", how far up the level the ball came),
//            the filled image "Reach/Bar" and "Score/Value". "Restart" shows.
//
// Numbers count up when the panel opens (scaled time). Main thread only.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
class Text;
class Transform;
}  // namespace eng

namespace game {

class EndPanel : public eng::Behaviour {
    ENG_TYPE(EndPanel)
public:
    /// Seconds the numbers take to count up.
    static constexpr float kCountSeconds = 0.6f;

    EndPanel() { wantsUpdates = false; }

    struct Won {
        int score = 0;
        int best = 0;
        bool newBest = false;
        int coins = 0;  ///< coins paid for the win; 0 when nothing was (a replay)
    };
    void ShowSuccess(const Won& won);
    /// `reached`: the highest share of the way to the finish, 0..1.
    void ShowFailure(float reached, int score);

    void Awake() override;

private:
    eng::Ref<eng::Transform> success_, fail_, restart_;
    eng::Ref<eng::Text> score_, best_, amount_, reach_, failScore_;
    eng::Ref<eng::Transform> newBest_, noCoins_, amountRow_;
    eng::Ref<eng::Image> reachBar_;
};

}  // namespace game
