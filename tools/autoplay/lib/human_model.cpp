#include "tools/autoplay/lib/human_model.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "game/replay/input_script.h"
#include "tools/autoplay/lib/attempt_pool.h"
#include "tools/autoplay/lib/plan.h"

namespace autoplay {

namespace {

// Faster than this upward, the ball is on its way up; slower, at its top or falling.
constexpr float kRisingSpeed = 2;
// Near its top the ball slows by about this much per second (the main scene's gravity).
constexpr float kGravityGuess = 25;
// Shortest wait after a pin before a pull (the search's own first wait).
constexpr int kMinWait = 9;
// A pull that has not launched the ball this long after its release is pulled again.
constexpr int kLaunchGrace = 10;
// A press over something that holds, when the plan has none left, at most this often.
constexpr int kFallbackGap = 10;
// A step this near to where the ball is pinned is where the plan goes on.
constexpr float kOnPlan = 1.5f;

float Distance(const PlanStep& step, const BallView& ball, int object) {
    return std::abs(step.y - ball.pos.y) + 0.5f * std::abs(step.x - ball.pos.x) + (step.object == object ? 0 : 3);
}

struct Gesture {
    int frame = 0;
    BallView ball;
    PressProbe probe;
    bool dragged = false;
    float pixels = 0;
    int pinnedSince = 0;
};

class HumanPlayer {
public:
    HumanPlayer(const HumanPlan& plan, const HumanNoise& noise, uint64_t seed)
        : plan_(plan), noise_(noise), random_(seed) {}

    HumanRun Play(const LevelRun& run, double maxSeconds) {
        std::unique_ptr<GameDriver> driver = MakeDriver();
        std::string error;
        if (!driver->Begin(run, error)) return HumanRun{};
        return PlayOn(*driver, maxSeconds);
    }

    // Plays on `driver`, a game just begun.
    HumanRun PlayOn(GameDriver& driver, double maxSeconds) {
        HumanRun result;
        if (plan_.steps.empty()) return result;
        const int maxFrames = static_cast<int>(maxSeconds / kFrameSeconds);
        result.clocks.push_back(driver.Clock());
        for (int frame = 0; frame < maxFrames; ++frame) {
            const BallView ball = driver.Ball();
            if (ball.outcome != Outcome::Playing) {
                result.outcome = ball.outcome;
                break;
            }
            if (frame > 0) Decide(frame, ball, driver);
            while (!pending_.empty() && pending_.front().frame <= frame) {
                driver.Pointer(pending_.front().action, pending_.front().x, pending_.front().y);
                result.events.push_back(pending_.front());
                pending_.pop_front();
            }
            driver.Frame();
            result.frames = frame + 1;
            result.clocks.push_back(driver.Clock());
        }
        if (result.outcome == Outcome::Playing) result.outcome = driver.Ball().outcome;
        result.replans = replans_;
        return result;
    }

private:
    int FrameNoise() {
        return noise_.frames > 0 ? std::uniform_int_distribution<int>(-noise_.frames, noise_.frames)(random_) : 0;
    }
    float PixelNoise() {
        return noise_.pixels > 0 ? std::uniform_real_distribution<float>(-noise_.pixels, noise_.pixels)(random_) : 0;
    }

    void Queue(int frame, eng::PointerAction action, float y) {
        TimedPointer e{frame, action, kFingerX, y};
        auto at = std::upper_bound(pending_.begin(), pending_.end(), e,
                                   [](const TimedPointer& a, const TimedPointer& b) { return a.frame < b.frame; });
        pending_.insert(at, e);
    }

    // A tap `lead` frames from now, strayed as the noise says (never before now).
    void Tap(int frame, int lead) {
        const int at = std::max(frame, frame + lead + FrameNoise());
        Queue(at, eng::PointerAction::Down, kFingerY);
        Queue(at + 1, eng::PointerAction::Up, kFingerY);
        busyUntil_ = at + 2;
    }

    // The step the plan goes on with from where the ball is pinned: the next one
    // when the ball is where it says, else the nearest ahead, else any.
    int StepFor(const BallView& ball, int object) const {
        int best = -1;
        float bestDistance = 1e30f;
        for (int i = step_ + 1; i < static_cast<int>(plan_.steps.size()); ++i) {
            const float d = Distance(plan_.steps[i], ball, object);
            if (d < bestDistance) best = i, bestDistance = d;
        }
        if (best >= 0 && bestDistance < 3) return best;
        for (int i = 0; i < static_cast<int>(plan_.steps.size()); ++i) {
            const float d = Distance(plan_.steps[i], ball, object);
            if (d < bestDistance) best = i, bestDistance = d;
        }
        return best;
    }

    void Decide(int frame, const BallView& ball, const GameDriver& driver) {
        // When the ball was first seen pinned counts even while a gesture is under way.
        if (!ball.pinned) pinnedAt_ = -1;
        else if (pinnedAt_ < 0) pinnedAt_ = frame;
        if (frame < busyUntil_) return;
        if (ball.pinned) {
            if (launching_ && frame <= launchBy_) return;
            launching_ = false;
            if (!stepChosen_) {
                stepChosen_ = true;
                const int object = driver.ProbePress().object;
                const int next = StepFor(ball, object);
                if (next != step_ + 1 || Distance(plan_.steps[next], ball, object) > kOnPlan) ++replans_;
                step_ = next;
                const PlanStep& s = plan_.steps[step_];
                const int planned = plan_.timed ? std::max(s.pressFrame, pinnedAt_ + kMinWait) : pinnedAt_ + s.wait;
                pressAt_ = std::max(frame, planned + FrameNoise());
            }
            if (frame < pressAt_) return;
            const PlanStep& s = plan_.steps[step_];
            const float pixels = std::max(1.0f, s.pixels + PixelNoise());
            const int release = std::max(kDragFrames + 1, s.releaseAfter + FrameNoise());
            Queue(frame, eng::PointerAction::Down, kFingerY);
            Queue(frame + kDragFrames, eng::PointerAction::Move, kFingerY + pixels);
            Queue(frame + release, eng::PointerAction::Up, kFingerY + pixels);
            busyUntil_ = frame + release + 1;
            launching_ = true;
            launchBy_ = frame + release + kLaunchGrace;
            nextPress_ = 0;
            lastFallback_ = -kFallbackGap;
            return;
        }
        stepChosen_ = false;
        launching_ = false;
        if (step_ < 0) return;
        const PlanStep& s = plan_.steps[step_];
        if (nextPress_ < s.presses.size()) {
            const PlannedPress& p = s.presses[nextPress_];
            // The human looks ahead by as much as they may press early (and by a
            // widened press's own lead), then presses after as much again.
            const float lead = static_cast<float>(noise_.frames + std::max(0, -p.shift));
            const float ahead = ball.pos.y + ball.vel.y * kFrameSeconds * lead;
            // Watching the ball: on the way up, as it comes to the planned height
            // (or at its top, if it will not get there); near the top, as it slows
            // to the planned speed; on the way down, as it comes down to the height.
            const float aheadSpeed = ball.vel.y - kGravityGuess * kFrameSeconds * lead;
            bool due = false;
            if (p.vy > kRisingSpeed) due = ball.vel.y <= 0 || ahead >= p.y;
            else if (p.vy >= -kRisingSpeed) due = aheadSpeed <= p.vy;
            else due = ball.vel.y < 0 && ahead <= p.y;
            if (due) {
                Tap(frame, noise_.frames + std::max(0, p.shift));
                ++nextPress_;
            }
            return;
        }
        // Off the plan and falling: press over anything that holds.
        if (ball.vel.y <= 0 && frame - lastFallback_ >= kFallbackGap && driver.ProbePress().kind == PressKind::Pin) {
            Tap(frame, noise_.frames);
            lastFallback_ = frame;
            ++replans_;
        }
    }

    const HumanPlan& plan_;
    HumanNoise noise_;
    std::mt19937_64 random_;
    std::deque<TimedPointer> pending_;
    int step_ = -1;
    size_t nextPress_ = 0;
    int pinnedAt_ = -1;        ///< frame the ball was first seen pinned, -1 in flight
    bool stepChosen_ = false;  ///< the step for this pin is chosen
    int pressAt_ = 0;
    int busyUntil_ = 0;
    bool launching_ = false;
    int launchBy_ = 0;
    int lastFallback_ = 0;
    int replans_ = 0;
};

}  // namespace

bool ReadHumanPlan(const LevelRun& run, const std::string& script, HumanPlan& plan, std::string& error) {
    std::vector<game::ScriptedPointer> events;
    if (!game::ParseInputScript(script, events, error)) return false;
    std::unique_ptr<GameDriver> driver = MakeDriver();
    if (!driver->Begin(run, error)) return false;
    plan = HumanPlan{};
    plan.timed = driver->TimedObjectCount() > 0;
    game::InputScriptPlayer player(events);
    size_t next = 0;
    Gesture gesture;
    int pinnedSince = -1;
    for (int frame = 0; driver->Clock() < 180; ++frame) {
        const BallView ball = driver->Ball();
        if (ball.outcome != Outcome::Playing) {
            plan.won = ball.outcome == Outcome::Success;
            plan.winFrame = frame;
            break;
        }
        if (frame > 0) {
            if (!ball.pinned) pinnedSince = -1;
            else if (pinnedSince < 0) pinnedSince = frame;
        }
        const PressProbe probe = driver->ProbePress();
        const int due = player.InjectDue(driver->Clock());
        for (int i = 0; i < due && next < events.size(); ++i, ++next) {
            const game::ScriptedPointer& e = events[next];
            if (!e.tapPath.empty()) continue;
            if (e.action == eng::PointerAction::Down) {
                gesture = Gesture{frame, ball, probe, false, 0, pinnedSince};
            } else if (e.action == eng::PointerAction::Move) {
                gesture.dragged = true;
                gesture.pixels = e.y - kFingerY;
            } else if (gesture.dragged && gesture.ball.pinned) {
                PlanStep step;
                step.x = gesture.ball.pos.x;
                step.y = gesture.ball.pos.y;
                step.object = gesture.probe.object;
                step.wait = std::max(0, gesture.frame - std::max(gesture.pinnedSince, 1));
                step.pressFrame = gesture.frame;
                step.releaseAfter = frame - gesture.frame;
                step.pixels = gesture.pixels;
                plan.steps.push_back(step);
            } else if (!gesture.dragged && !gesture.ball.pinned && !plan.steps.empty()) {
                plan.steps.back().presses.push_back(
                    {gesture.ball.pos.y, gesture.ball.vel.y, gesture.probe.kind, gesture.probe.object});
            }
        }
        driver->Frame();
    }
    if (plan.steps.empty()) {
        error = "the script pulls nothing";
        return false;
    }
    return true;
}

HumanRun PlayHuman(const LevelRun& run, const HumanPlan& plan, const HumanNoise& noise, uint64_t seed,
                   double maxSeconds) {
    return HumanPlayer(plan, noise, seed).Play(run, maxSeconds);
}

namespace {

// Exit codes of a run played in a copy of a begun game.
constexpr int kRunWon = 10;
constexpr int kRunLost = 11;

// The wins of the runs `first`, `first + step` … up to `runs`, in a process that
// begins the game once and plays each run in a fork of it (a copy of the game
// just begun is the game a new driver begins: the set-up is paid once, not once
// a run). -1 when the game cannot be begun or a copy cannot be made or fails.
int WinsFromOneStart(const LevelRun& run, const HumanPlan& plan, const HumanNoise& noise, int first, int step, int runs,
                     double maxSeconds) {
    std::unique_ptr<GameDriver> driver = MakeDriver();
    std::string error;
    if (!driver->Begin(run, error) || !RunsOneThread()) return -1;
    std::fflush(nullptr);  // nothing buffered may be written twice
    int won = 0;
    for (int i = first; i <= runs; i += step) {
        const pid_t pid = ::fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            const HumanRun r = HumanPlayer(plan, noise, static_cast<uint64_t>(i)).PlayOn(*driver, maxSeconds);
            ::_exit(r.outcome == Outcome::Success ? kRunWon : kRunLost);
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) return -1;
        }
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != kRunWon && WEXITSTATUS(status) != kRunLost)) return -1;
        won += WEXITSTATUS(status) == kRunWon;
    }
    return won;
}

}  // namespace

NoiseRate WinUnderNoise(const LevelRun& run, const HumanPlan& plan, const HumanNoise& noise, int runs, int jobs) {
    // Long enough for the slowest plan and the replans of a strayed run.
    const double maxSeconds = plan.winFrame * kFrameSeconds * 2 + 20;
    auto wins = [&](int first, int step) {
        int won = 0;
        for (int i = first; i <= runs; i += step) {
            won += PlayHuman(run, plan, noise, static_cast<uint64_t>(i), maxSeconds).outcome == Outcome::Success;
        }
        return won;
    };
    NoiseRate rate;
    rate.runs = runs;
    jobs = std::clamp(jobs, 1, std::max(runs, 1));
    if (!RunsOneThread()) {
        rate.wins = wins(1, 1);
        return rate;
    }
    // Each process (one, for one job) plays every jobs-th seed from a game it
    // begins once and writes its count; the seeds of a process that fails to
    // start or to answer are played here.
    struct Worker {
        int first = 0;
        pid_t pid = -1;
        int fd = -1;
    };
    std::fflush(nullptr);
    std::vector<Worker> workers;
    for (int k = 1; k <= jobs; ++k) {
        Worker w{k};
        int fds[2];
        if (::pipe(fds) == 0) {
            w.pid = ::fork();
            if (w.pid == 0) {
                ::close(fds[0]);
                const int won = WinsFromOneStart(run, plan, noise, k, jobs, runs, maxSeconds);
                const bool sent = won >= 0 && ::write(fds[1], &won, sizeof won) == static_cast<ssize_t>(sizeof won);
                ::_exit(sent ? 0 : 1);
            }
            ::close(fds[1]);
            w.fd = fds[0];
        }
        workers.push_back(w);
    }
    for (const Worker& w : workers) {
        int won = 0;
        bool got = false;
        if (w.pid > 0) {
            got = ::read(w.fd, &won, sizeof won) == static_cast<ssize_t>(sizeof won);
            int status = 0;
            ::waitpid(w.pid, &status, 0);
        }
        if (w.fd >= 0) ::close(w.fd);
        rate.wins += got ? won : wins(w.first, jobs);
    }
    return rate;
}

}  // namespace autoplay
