#pragma once
// Replays of winning runs. The game keeps the last winning run of each level as
// a recording (input_record.h) in the data folder, "replays/level_<N>.txt", and
// plays one back through the script player on request (the success panel's
// replay button).
//
// ReplayStore: the files. A save goes through a temporary file, so a killed
// run leaves the previous replay whole; a damaged file loads as nothing (one
// log line) and is left for the next win to replace.
//
// ReplaySession: while a replay plays, the game awards nothing, sends no
// analytics, shows no advert and changes no progress: the player's money, best
// score, level and fever count stay as they were (UserData ignores writes), the
// analytics helper drops events, and the flow asks IsReplaying() before it
// offers an advert or a reward. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world_slot.h"
#include "game/replay/input_script.h"
#include "game/replay/replay_file.h"

namespace game {

/// A replay as read from its file.
struct Replay {
    ReplayHeader header;
    std::vector<ScriptedPointer> events;  ///< scaled to the current window
};

class ReplayStore {
public:
    /// "<data folder>/replays/level_<level>.txt"; "" in a run without a data
    /// folder, which keeps no replays (Save says so, Load and Has find none).
    static std::string PathFor(int level);
    /// Replaces the level's replay with `recording` (an input script). False with
    /// the reason when it cannot be written.
    static bool Save(int level, const std::string& recording, std::string& error);
    /// The level's replay, its events scaled to the current window; nothing
    /// when there is none or it is damaged (one log line says why).
    static std::optional<Replay> Load(int level);
    static bool Has(int level);
};

class ReplaySession {
public:
    /// Starts playing `replay` from game time `startTime` (the attempt's start);
    /// the player's own touches are not what moves the ball until End. Nothing
    /// plays until Release: the level is rebuilt behind a cover first.
    static void Begin(int level, Replay replay, double startTime);
    /// The attempt being replayed starts now (the level was built again): event
    /// times count from `startTime`, fixed steps from `step`; the random
    /// generator goes back to the recorded attempt's state.
    static void Rebase(double startTime, int64_t step);
    /// The cover is gone: the recorded events start to play.
    static void Release() { S().waiting_ = false; }
    static bool Waiting() { return S().active_ && S().waiting_; }
    /// Once per frame while replaying a file without fixed steps: injects the
    /// events due by `gameTime`, for the next frame.
    static void Feed(double gameTime);
    /// While replaying a file of fixed steps, after each fixed step (and at the
    /// start of each frame): applies the events due after step `step`, at once.
    static void FeedSteps(int64_t step);
    /// The replay's times are fixed steps.
    static bool OnFixedSteps() { return S().active_ && S().fixedSteps_; }
    /// Ends the replay (the level's end, or the player leaving it).
    static void End();
    static bool IsReplaying() { return S().active_; }
    static int Level() { return S().level_; }
    /// Every event has been played.
    static bool Done();

private:
    // The session of the current World (a replay in one World is no replay in another).
    struct State {
        bool active_ = false;
        int level_ = 0;
        bool waiting_ = false;
        bool fixedSteps_ = false;
        double start_ = 0;
        int64_t startStep_ = 0;
        std::optional<eng::Random::State> seed_;
        std::vector<ScriptedPointer> stepEvents_;
        size_t nextStepEvent_ = 0;
        std::unique_ptr<InputScriptPlayer> player_;
    };
    static State& S() { return state_.Get(); }
    static eng::WorldSlot<State> state_;
};

inline eng::WorldSlot<ReplaySession::State> ReplaySession::state_;

}  // namespace game
