#pragma once
// RunReplays: the game's side of replays. Records every attempt's pointer input
// on the fixed physics step it reached the game (relative to the attempt's
// start), keeps the recording of a win as the level's replay (ReplayStore,
// format in replay_file.h), and plays a replay back when the player asks for
// one on the success panel. The in-game window calls the three moments below;
// the system does the rest in each frame and each fixed step.
//
// A replay starts the level again with ReplaySession active: nothing is awarded
// or saved, no analytics are sent and no advert or relive is offered (a replay
// that somehow fails goes straight to the end panel). It ends when the player
// moves on from its end panel. Each recorded event is applied right after the
// fixed step it was recorded on, and the random generator starts where the
// attempt's did, so the ball is pinned and launched on the same steps whatever
// the frame times of the win and of the replay.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace game {

class RunReplays : public eng::WorldSystem {
public:
    /// After the input system and the UI in a frame's start, after the physics in
    /// a fixed step, after the frame's own work at its end.
    int Order() const override { return 1000; }
    void PreFrame() override;
    void FixedStep(float dt) override;
    void EndOfFrame() override;

    /// The world's system, made on first call (call outside a frame's phases).
    static RunReplays* Of(eng::World& world);

    /// A new attempt at `level` (key `levelKey`, on `document`) starts now.
    static void AttemptStarted(int level, std::string_view levelKey, std::string_view document);
    /// The attempt was won: its recording becomes the level's replay (unless it
    /// was itself a replay).
    static void AttemptWon();
    /// Readies the replay of the level's last win; false (with a log line saying
    /// why) when there is none, it is damaged, or it was recorded on another
    /// level or document than the attempt just played. The caller then restarts
    /// the level behind the cover and calls ReplaySession::Release once it is gone.
    static bool StartReplay(int level);

    /// The recording so far (tests).
    std::string RecordingText() const;

private:
    static RunReplays* Current();
    int64_t steps_ = 0;          // fixed steps run in this world
    int64_t attemptStep_ = 0;    // steps_ when the attempt started
    int64_t attemptFrame_ = -1;  // the frame that started it: its input came before
    int level_ = 0;
    std::string levelKey_;
    uint64_t documentHash_ = 0;
    eng::Random::State seed_{};
    float windowWidth_ = 0, windowHeight_ = 0;
    std::vector<std::string> lines_;
    bool recording_ = false;
};

}  // namespace game
