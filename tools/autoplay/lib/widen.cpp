/*
 * Moves the pulls and presses of a winning plan towards the middle of the ranges that still win.
 * Go first swaps the plan for what its own script reads back as, then takes the steps in order,
 * the strength before the presses of its flight. Edge finds each range by noise-free plays of
 * changed copies of plan_, so a move written into plan_ counts in the probes after it. A step's
 * moves stand or fall together: they stay only if the rewritten plan wins at least as many noisy
 * runs as the last one kept.
 */
#include "tools/autoplay/lib/widen.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace autoplay {

namespace {

// The drags the game tells apart: less is no launch, more is no stronger.
constexpr float kLeastPull = 40;
constexpr float kMostPull = 200;

class Widener {
public:
    Widener(const LevelRun& run, const HumanPlan& plan, int jobs) : run_(run), plan_(plan), jobs_(jobs) {
        // Twice the plan's own winning time plus 20 s: a plan that wins at 10 s gets 40 s.
        maxSeconds_ = plan.winFrame * kFrameSeconds * 2 + 20;
    }

    WidenResult Go(const std::string& header) {
        WidenResult result;
        result.plan = plan_;
        HumanPlan start;
        if (!Written(plan_, start)) return Done(result);
        plan_ = start;
        int sampleWins = Sample(plan_);
        for (size_t i = 0; i < plan_.steps.size(); ++i) {
            const HumanPlan before = plan_;
            const int movedBefore = result.pullsMoved, pressesBefore = result.pressesMoved;
            // This refers into plan_, so it must not be used once plan_ is assigned at the end of
            // the pass.
            PlanStep& step = plan_.steps[i];
            // The strength: offsets of kWidenPullStep that still win, outward from the plan's own.
            const float base = step.pixels;
            const int reach = static_cast<int>(kWidenPullReach / kWidenPullStep);
            const int lo = Edge(-1, reach, [&](int k) {
                const float pixels = base + k * kWidenPullStep;
                // A strength out of bounds counts as a loss without being played, which ends the
                // walk.
                return pixels >= kLeastPull && pixels <= kMostPull &&
                       WinsWith([&](HumanPlan& p) { p.steps[i].pixels = pixels; });
            });
            const int hi = Edge(+1, reach, [&](int k) {
                const float pixels = base + k * kWidenPullStep;
                return pixels >= kLeastPull && pixels <= kMostPull &&
                       WinsWith([&](HumanPlan& p) { p.steps[i].pixels = pixels; });
            });
            // With lo = -2 and hi = 4 the strength goes up by one step, then to a whole pixel.
            const float middle = std::round(base + (lo + hi) * 0.5f * kWidenPullStep);
            if (middle != base) {
                step.pixels = middle;
                ++result.pullsMoved;
            }
            // Then each press of its flight, a frame at a time.
            for (size_t j = 0; j < step.presses.size(); ++j) {
                const int own = step.presses[j].shift;
                auto wins = [&](int k) {
                    return WinsWith([&](HumanPlan& p) { p.steps[i].presses[j].shift = own + k; });
                };
                const int early = Edge(-1, kWidenPressReach, wins);
                const int late = Edge(+1, kWidenPressReach, wins);
                // The division drops the fraction towards zero: early -4 and late 1 give a shift
                // of -1.
                const int shift = own + (early + late) / 2;
                if (shift != own) {
                    step.presses[j].shift = shift;
                    ++result.pressesMoved;
                }
            }
            if (result.pullsMoved == movedBefore && result.pressesMoved == pressesBefore) continue;
            HumanPlan written;
            // The -1 is below any count of wins, so a plan that fails Written is always undone.
            const int wins = Written(plan_, written) ? Sample(written) : -1;
            if (wins >= sampleWins) {
                sampleWins = wins;
                plan_ = written;
            } else {
                plan_ = before;
                result.pullsMoved = movedBefore;
                result.pressesMoved = pressesBefore;
            }
        }
        HumanRun last = Play(plan_);
        if (last.outcome != Outcome::Success) return Done(result);  // never expected: every move kept a win
        result.won = true;
        result.plan = plan_;
        result.plan.winFrame = last.frames;
        result.script = ScriptText(last.events, last.clocks, header);
        return Done(result);
    }

private:
    WidenResult& Done(WidenResult& result) {
        result.plays = plays_;
        return result;
    }

    HumanRun Play(const HumanPlan& plan) {
        ++plays_;
        return PlayHuman(run_, plan, HumanNoise{0, 0}, 1, maxSeconds_);
    }

    // The plan as the script of its run reads back (what is written and measured
    // later), when that run wins and keeps the plan's steps.
    bool Written(const HumanPlan& plan, HumanPlan& out) {
        const HumanRun r = Play(plan);
        if (r.outcome != Outcome::Success) return false;
        std::string error;
        ++plays_;
        // The step count must match because Go goes on indexing by step after taking the plan read
        // back. On false, `out` may be partly filled and is not to be used.
        return ReadHumanPlan(run_, ScriptText(r.events, r.clocks, "#\n"), out, error) && out.won &&
               out.steps.size() == plan.steps.size();
    }

    int Sample(const HumanPlan& plan) {
        plays_ += kWidenSampleRuns;
        return WinUnderNoise(run_, plan, HumanNoise{}, kWidenSampleRuns, jobs_).wins;
    }

    bool WinsWith(const std::function<void(HumanPlan&)>& change) {
        HumanPlan tried = plan_;
        change(tried);
        return Play(tried).outcome == Outcome::Success;
    }

    // The farthest k in `direction` (1 … reach steps) up to which every step still wins.
    static int Edge(int direction, int reach, const std::function<bool(int)>& wins) {
        // The walk stops at the first loss: if 1 and 2 win and 3 loses, the edge is 2 whatever 4
        // would do. Offset 0 is taken as winning, unplayed.
        int edge = 0;
        for (int k = 1; k <= reach; ++k) {
            if (!wins(direction * k)) break;
            edge = direction * k;
        }
        return edge;
    }

    LevelRun run_;
    HumanPlan plan_;
    int jobs_ = 1;
    double maxSeconds_ = 60;
    int plays_ = 0;
};

}  // namespace

WidenResult Widen(const LevelRun& run, const HumanPlan& plan, const std::string& header, int jobs) {
    return Widener(run, plan, jobs).Go(header);
}

}  // namespace autoplay
