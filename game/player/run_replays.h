#pragma once
// RunReplays: the game's side of replays. Records every attempt's pointer input
// (relative to the attempt's start), keeps the recording of a win as the
// level's replay (ReplayStore), and plays a replay back when the player asks
// for one on the success panel. The in-game window calls the three moments
// below; the system does the rest once per frame.
//
// A replay starts the level again with ReplaySession active: nothing is awarded
// or saved, no analytics are sent and no advert or relive is offered (a replay
// that somehow fails goes straight to the end panel). It ends when the player
// moves on from its end panel. Replays repeat the pointer input at the game
// times it was given; with the window's own frame times the ball follows the
// winning flight closely, though not to the last bit.

#include <memory>

#include "engine/core/world.h"
#include "game/player/input_record.h"

namespace game {

class RunReplays : public eng::WorldSystem {
public:
    /// After the frame's own work: input is recorded as the frame saw it.
    int Order() const override { return 1000; }
    void EndOfFrame() override;

    /// The world's system, made on first call (call outside a frame's phases).
    static RunReplays* Of(eng::World& world);

    /// A new attempt at `level` starts now.
    static void AttemptStarted(int level);
    /// The attempt was won: its recording becomes the level's replay (unless it
    /// was itself a replay).
    static void AttemptWon();
    /// Replays the level's last win from its start; false when there is none.
    /// The caller then restarts the level as after a failure.
    static bool StartReplay(int level);

private:
    static RunReplays* Current();
    InputRecorder recorder_;
    int level_ = 0;
    bool recording_ = false;
};

}  // namespace game
