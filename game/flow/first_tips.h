#pragma once
// FirstTips: when the in-game window shows a first-encounter tip (TipGuide).
//
//   Pin     level 1, while the ball flies after a launch; gone once it is pinned
//           again or the attempt ends.
//   Glass   the first level holding glass, while the ball rests before a pull;
//   Boxes   the same for wooden boxes; both go with the next launch.
//   Finish  the first time the finish comes down (a box burst); gone after a few
//           seconds.
//
// Each is stored as shown the moment it shows, so it never comes back, and each
// can be skipped. None shows while the shot or fever guide is open, during a
// replay, or within kQuietSeconds of a relive or of an advert closing: a player
// back from a video gets the game first.
//
// Owned by the in-game window, which hands it the moments of its flow. Counts on
// scaled game time. Main thread only.

#include "engine/core/ref.h"
#include "game/flow/tip_guide.h"

namespace game {

class Stage;

class FirstTips {
public:
    /// Seconds after a relive or an advert in which no tip shows.
    static constexpr float kQuietSeconds = 3;
    /// Seconds the Finish tip stays.
    static constexpr float kFinishTipSeconds = 3.5f;

    /// Stored as not yet shown ("GuideTip..." absent or 1).
    static bool IsDue(Tip tip);

    /// A game starts on `stage` (the level `level`): which level tips apply.
    void GameStarted(const Stage* stage, int level);
    /// The ball was revived: nothing new for a while.
    void Relived();
    /// Every frame of the in-game window.
    void Update();

    /// The tip now showing, or null.
    TipGuide* Open() const { return open_.Get(); }

private:
    bool Show(Tip tip);
    void CloseOpen();
    /// Whether the open tip's moment has passed.
    bool OpenTipIsOver() const;

    eng::Ref<TipGuide> open_;
    float openedAt_ = 0;
    float quietUntil_ = -1;
    int level_ = 0;
    bool levelHasGlass_ = false;
    bool levelHasBoxes_ = false;
    float finishStartY_ = 0;
    bool hasFinish_ = false;
};

}  // namespace game
