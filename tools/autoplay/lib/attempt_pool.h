#pragma once
// Attempts played on copies of kept game states, several at once.
//
// The game keeps its live stage, ball and camera in process-wide statics, so a
// game state is kept the one way that copies all of it: a process that has
// played up to it and waits. An attempt from a kept state runs in a fork of that
// process (the fork is the copy: the assets loaded, the physics world and every
// singleton as they stand), plays on from the state's frame and sends its result
// back; the kept process stays as it was for the next attempt. An attempt may keep
// the game at one of its frames as a new state. The first state is the game just
// begun (frame 0), so every attempt can start there.
//
// Results are exactly those of the same attempts played one by one from the first
// frame in one process (ContinueRollout's contract), whatever the number of
// attempts at once: the search sees them in the order it asked for them.

#include <string>
#include <vector>

#include "tools/autoplay/lib/game_driver.h"
#include "tools/autoplay/lib/plan.h"
#include "tools/autoplay/lib/rollout.h"

namespace autoplay {

/// A kept state; the game just begun is kStartState.
using StateId = int;
constexpr StateId kStartState = 0;

struct Attempt {
    StateId from = kStartState;        ///< where it resumes (the start when the state cannot serve it)
    std::vector<TimedPointer> events;  ///< the whole plan, from the first frame
    RolloutRequest request;            ///< what to play (its `events` is set from the above)
    int keepAt = -1;                   ///< keep the game after this frame as a new state
};

class AttemptPool {
public:
    /// `jobs`: attempts played at once (at least one).
    explicit AttemptPool(int jobs);
    ~AttemptPool();
    AttemptPool(const AttemptPool&) = delete;
    AttemptPool& operator=(const AttemptPool&) = delete;

    /// Begins the game of `run` in a process of its own and keeps it as kStartState.
    bool Start(const LevelRun& run, std::string& error);
    /// The level's objects that move with time, as the game just begun counts them.
    int TimedObjectCount() const { return timedObjects_; }

    /// Plays every attempt, up to `jobs` at once, and gives their results in order.
    /// `kept` (when given) receives the state each attempt kept, -1 for none. An
    /// attempt whose process ended without a result gives a result that has not
    /// started, with an error.
    std::vector<RolloutResult> Play(std::vector<Attempt>& attempts, std::vector<StateId>* kept = nullptr);

    /// Ends a kept state's process (the start state stays while the pool lives).
    void Release(StateId state);

private:
    struct State {
        int control = -1;  ///< the socket its process takes requests on
        int frames = 0;
        std::vector<TimedPointer> prefix;  ///< its events before `frames`
    };

    int jobs_;
    int startPid_ = -1;
    int timedObjects_ = 0;
    std::vector<State> states_;
};

/// The number of attempts played at once by default: the machine's cores.
int DefaultJobs();

/// A fork copies only the thread that forks: a process that runs threads of its
/// own (a worker holding a lock, a job to wait for) cannot be copied safely.
bool RunsOneThread();

}  // namespace autoplay
