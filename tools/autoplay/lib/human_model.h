#pragma once
// A human playing a plan: not frame-perfect, but watching the ball. The plan is
// read off a winning script as steps (where the ball is pinned, how long the
// player waits, how far they pull, and the heights at which they press in the
// flight). The human presses and releases each pull within a few frames of the
// plan and pulls within a few pixels of its length; in flight they press when
// the ball reaches the planned height, again within a few frames. When the ball
// ends up somewhere the plan did not say, they go on from the plan's step
// nearest to where it is, or press at the top of the flight over anything that
// holds. The share of such runs that win is the row's win-under-noise rate.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/autoplay/lib/game_driver.h"
#include "tools/autoplay/lib/plan.h"

namespace autoplay {

/// A press in flight as the plan has it: where the ball is when it comes.
struct PlannedPress {
    float y = 0;
    float vy = 0;  ///< the ball's upward speed then: on the way up, near the top or falling
    PressKind kind = PressKind::Pin;
    int object = -1;
    int shift = 0;  ///< frames after the moment the ball gets there (a widened plan's own)
};

/// One pull of the plan and the presses of its flight.
struct PlanStep {
    float x = 0, y = 0;     ///< the ball, pinned, before the pull
    int object = -1;        ///< what it is pinned on
    int wait = 9;           ///< frames from the pin to the press of the pull
    int pressFrame = 0;     ///< frame of that press in the plan's own run
    int releaseAfter = 12;  ///< frames from the press to the release
    float pixels = 0;       ///< drag of the pull
    std::vector<PlannedPress> presses;
};

struct HumanPlan {
    std::vector<PlanStep> steps;
    bool timed = false;  ///< things move with time: the human waits for the plan's moment
    bool won = false;    ///< the script itself wins
    int winFrame = 0;
};

/// Reads the plan of a winning input script by playing it once. False with a
/// message when the script cannot be read or the level not played.
bool ReadHumanPlan(const LevelRun& run, const std::string& script, HumanPlan& plan, std::string& error);

/// How far the human strays: uniformly within these, independently per gesture.
struct HumanNoise {
    int frames = 3;     ///< each press and each release, earlier or later
    float pixels = 15;  ///< each pull, shorter or longer
};

struct HumanRun {
    Outcome outcome = Outcome::Playing;
    int frames = 0;
    int replans = 0;                   ///< times the ball was somewhere the plan did not say
    std::vector<TimedPointer> events;  ///< what the human pressed, by frame
    std::vector<double> clocks;        ///< game time after f frames, f = 0 … frames
};

/// One run of the plan by a human straying as `noise` says; `seed` picks the strays.
HumanRun PlayHuman(const LevelRun& run, const HumanPlan& plan, const HumanNoise& noise, uint64_t seed,
                   double maxSeconds);

struct NoiseRate {
    int runs = 0;
    int wins = 0;
    double Rate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0; }
};

/// `runs` noisy runs of the plan (seeds 1 … runs), `jobs` at once in processes of
/// their own (the game lives in statics); the count is the same for any `jobs`.
NoiseRate WinUnderNoise(const LevelRun& run, const HumanPlan& plan, const HumanNoise& noise, int runs, int jobs = 1);

/// The runs a row's win-under-noise rate is measured over.
constexpr int kNoiseRuns = 100;

}  // namespace autoplay
