#include "tools/autoplay/lib/search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "tools/autoplay/lib/attempt_pool.h"
#include "tools/autoplay/lib/replay.h"
#include "tools/autoplay/lib/rollout.h"

namespace autoplay {

namespace {

// The release launches when the pull's return tween ends, 0.1 s after it.
constexpr int kLaunchAfterRelease = 6;
// Waits before a pull, in frames after the ball was pinned: static levels need only
// the first; levels with movers, fans or moving spikes try the others too.
const std::vector<int> kStaticWaits = {9};
const std::vector<int> kTimedWaits = {9, 24, 45, 75, 110};
// A press this many frames from the edge of its window counts as comfortable.
constexpr int kComfortFrames = 3;
constexpr float kBullseyeRing = 0.4f;
// A flight is followed until it falls this far below where it started (a pin lower
// than the start is rarely worth a pull), a fall after a box a little further.
constexpr float kFallBelowStart = 4;
constexpr float kFallFollowed = 12;
constexpr int kStaleRounds = 6;
// From this wait on, the game is kept where the finger has pressed (the pulls of
// one wait differ only from the drag on): the frames up to there are played once
// for the grid's pulls, not once for each, which is worth the copy it takes.
constexpr int kKeepPressFromWait = 24;

struct Node {
    std::vector<TimedPointer> events;
    int frame = 0;       ///< frames after which the state holds and the next input may come
    bool pinned = true;  ///< else falling after a press broke a box
    int pulls = 0;
    float x = 0, y = 0;  ///< the ball where the state was predicted
    int object = -1;     ///< what the ball is pinned on
    int buff = 0;
    float finishY = 0, finishX = 0;
    float margin = 1e9f;  ///< least press window so far, frames
    int marginPull = 0;
    float lineGap = 1e9f;
    double score = 0;
    StateId parentState = -1;  ///< the kept game of the state this one was found from
    StateId state = -1;        ///< its own kept game, once it is in the beam
};

struct Goal {
    StateId from = kStartState;
    std::vector<TimedPointer> events;
    int pulls = 0;
    int frames = 0;
    float margin = 1e9f;
    int marginPull = 0;
    float lineGap = 1e9f;
};

double Score(const Node& n, float firstFinishY, bool timed) {
    // A box broken brings the finish down for good, while the fall after it is
    // made up by the next pull, and the climb above the last box may lead nowhere:
    // the finish's drop counts three times.
    double s = (n.y - n.finishY) + 2 * (firstFinishY - n.finishY) - 0.5 * std::abs(n.x - n.finishX);
    if (n.buff == 1) s += 3;  // an armed fever launch goes further and through blocks
    s -= 0.01 * n.frame / 60.0 * (timed ? 0.5 : 1);
    if (n.margin < kComfortFrames) s -= 1.5;
    return s;
}

struct Run {
    int begin = 0, end = 0;  ///< indices into the samples, inclusive
    PressKind kind = PressKind::Nothing;
    int object = -1;
};

std::vector<Run> PressRuns(const std::vector<Sample>& samples) {
    std::vector<Run> runs;
    for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
        const Sample& s = samples[i];
        const bool usable = !s.ball.pinned && s.ball.outcome == Outcome::Playing &&
                            (s.probe.kind == PressKind::Pin || s.probe.kind == PressKind::Box);
        if (!usable) continue;
        if (!runs.empty() && runs.back().end == i - 1 && runs.back().kind == s.probe.kind &&
            runs.back().object == s.probe.object) {
            runs.back().end = i;
        } else {
            runs.push_back({i, i, s.probe.kind, s.probe.object});
        }
    }
    return runs;
}

class Searcher {
public:
    Searcher(const LevelRun& run, const SearchOptions& options)
        : run_(run), options_(options), attempts_(options.jobs > 0 ? options.jobs : DefaultJobs()) {}

    SearchResult Go() {
        SearchResult result;
        if (!attempts_.Start(run_, result.error)) return result;
        timed_ = attempts_.TimedObjectCount() > 0;
        // The start: the ball pinned where the level puts it.
        Attempt start;
        start.request.maxFrames = 3;
        RolloutResult first = PlayOne(start);
        if (!first.started) {
            result.error = first.error;
            return result;
        }
        Node root;
        root.state = kStartState;
        root.frame = 3;
        root.x = first.last.pos.x;
        root.y = first.last.pos.y;
        root.finishY = first.last.finish.y;
        root.finishX = first.last.finish.x;
        firstFinishY_ = root.finishY;
        if (!first.last.hasFinish) {
            result.error = "the level has no finish";
            return result;
        }
        std::vector<Node> beam = {root};
        double bestScore = -1e18;
        int stale = 0;
        for (int round = 0; round < options_.maxPulls * 2 && !beam.empty(); ++round) {
            result.rounds = round + 1;
            std::vector<Node> pool;
            std::vector<Goal> goals;
            Expand(beam, pool, goals);
            if (!failure_.empty()) {
                result.error = failure_;
                return result;
            }
            const size_t states = pool.size();
            if (!goals.empty()) return Finish(PickGoal(goals), result);
            beam = Select(std::move(pool));
            // Rounds that bring no state further than before end the search.
            if (!beam.empty() && beam.front().score > bestScore + 0.05) {
                bestScore = beam.front().score;
                stale = 0;
            } else if (++stale >= kStaleRounds) {
                break;
            }
            if (options_.log && !beam.empty()) {
                const Node& best = beam.front();
                std::fprintf(stderr, "round %d: %zu states, best at height %.1f (finish %.1f%s), %d attempts\n",
                             round + 1, states, best.y, best.finishY, best.pinned ? "" : ", falling", rollouts_);
            }
        }
        result.rollouts = rollouts_;
        return result;
    }

private:
    // Plays attempts (counted), each resuming from its kept game where it can.
    std::vector<RolloutResult> Play(std::vector<Attempt>& attempts, std::vector<StateId>* kept = nullptr) {
        if (!options_.resume) {
            for (Attempt& a : attempts) {
                a.from = kStartState;
                a.keepAt = -1;
            }
        }
        std::vector<RolloutResult> results = attempts_.Play(attempts, kept);
        for (const RolloutResult& r : results) {
            if (!r.started && failure_.empty()) failure_ = r.error;
        }
        return results;
    }

    RolloutResult PlayOne(Attempt attempt) {
        ++rollouts_;
        std::vector<Attempt> one = {std::move(attempt)};
        return Play(one).front();
    }

    const std::vector<int>& Waits() const { return timed_ ? kTimedWaits : kStaticWaits; }

    // One round: every state of the beam is kept in a game of its own (a pin
    // predicted after a pull must hold, pinned and in play a few frames on), then
    // every pull after every wait is played from each state (or, falling after a
    // box broke, the fall is followed for the next pin), and the flights are read
    // in that order.
    void Expand(std::vector<Node>& beam, std::vector<Node>& pool, std::vector<Goal>& goals) {
        std::vector<Attempt> keeps;
        std::vector<size_t> keptNode;
        for (size_t i = 0; i < beam.size(); ++i) {
            const Node& n = beam[i];
            if (n.state >= 0) continue;  // the start
            Attempt a;
            a.from = n.parentState;
            a.events = n.events;
            a.keepAt = n.frame;
            a.request.maxFrames = n.pinned && n.pulls > 0 ? n.frame + 2 : n.frame;
            keeps.push_back(std::move(a));
            keptNode.push_back(i);
        }
        std::vector<StateId> kept;
        const std::vector<RolloutResult> checks = Play(keeps, &kept);
        std::vector<bool> holds(beam.size(), true);
        for (size_t k = 0; k < keeps.size(); ++k) {
            Node& n = beam[keptNode[k]];
            n.state = kept[k];
            if (!n.pinned || n.pulls == 0) continue;
            ++rollouts_;
            holds[keptNode[k]] = checks[k].outcome == Outcome::Playing && checks[k].last.pinned;
        }
        // The states the beam was found from are done with.
        for (StateId s : previousStates_) attempts_.Release(s);
        previousStates_.clear();
        for (const Node& n : beam) previousStates_.push_back(n.state);

        const std::vector<StateId> pressed = KeepPresses(beam, holds);
        std::vector<Attempt> tries;
        std::vector<size_t> tryNode;
        for (size_t i = 0; i < beam.size(); ++i) {
            const Node& n = beam[i];
            if (!holds[i]) continue;
            if (!n.pinned) {
                Attempt a;
                a.from = n.state;
                a.events = n.events;
                a.request.maxFrames = n.frame + options_.flightFrames;
                a.request.recordFrom = n.frame;
                a.request.probes = true;
                a.request.stopFallingBelow = n.y - kFallFollowed;
                tries.push_back(std::move(a));
                tryNode.push_back(i);
                continue;
            }
            for (size_t w = 0; w < Waits().size(); ++w) {
                const int wait = Waits()[w];
                for (float pixels : PullGrid()) {
                    Attempt a;
                    a.from = pressed[i * Waits().size() + w] >= 0 ? pressed[i * Waits().size() + w] : n.state;
                    a.events = n.events;
                    const int press = n.frame + wait;
                    AppendPull(a.events, press, pixels);
                    a.request.maxFrames = press + kReleaseFrames + kLaunchAfterRelease + options_.flightFrames;
                    a.request.recordFrom = press + kReleaseFrames + 1;
                    a.request.probes = true;
                    a.request.stopFallingBelow = n.y - kFallBelowStart;
                    tries.push_back(std::move(a));
                    tryNode.push_back(i);
                }
            }
        }
        rollouts_ += static_cast<int>(tries.size());
        const std::vector<RolloutResult> flights = Play(tries);
        for (StateId s : pressed) attempts_.Release(s);
        for (size_t k = 0; k < tries.size(); ++k) {
            const Node& n = beam[tryNode[k]];
            Harvest(n, tries[k].events, flights[k], n.pinned ? n.pulls + 1 : n.pulls, pool, goals);
        }
    }

    // The games kept where the finger has pressed after each long wait from each
    // pinned state of the beam (-1 where none is kept), by state and wait.
    std::vector<StateId> KeepPresses(const std::vector<Node>& beam, const std::vector<bool>& holds) {
        const size_t waits = Waits().size();
        std::vector<StateId> pressed(beam.size() * waits, -1);
        std::vector<Attempt> keeps;
        std::vector<size_t> slots;
        for (size_t i = 0; i < beam.size(); ++i) {
            const Node& n = beam[i];
            if (!holds[i] || !n.pinned) continue;
            for (size_t w = 0; w < waits; ++w) {
                if (Waits()[w] < kKeepPressFromWait) continue;
                std::vector<TimedPointer> pull;
                AppendPull(pull, n.frame + Waits()[w], PullGrid().front());
                Attempt a;
                a.from = n.state;
                a.events = n.events;
                a.events.push_back(pull.front());  // the press alone
                a.keepAt = pull[1].frame;          // up to the drag
                a.request.maxFrames = a.keepAt;
                keeps.push_back(std::move(a));
                slots.push_back(i * waits + w);
            }
        }
        if (keeps.empty()) return pressed;
        std::vector<StateId> kept;
        Play(keeps, &kept);
        for (size_t k = 0; k < keeps.size(); ++k) pressed[slots[k]] = kept[k];
        return pressed;
    }

    // Reads one flight: a win becomes a goal; every usable press window gives children.
    void Harvest(const Node& parent, const std::vector<TimedPointer>& events, const RolloutResult& r, int pulls,
                 std::vector<Node>& pool, std::vector<Goal>& goals) {
        const float gap = std::min(parent.lineGap, r.lowestLineGap);
        if (r.outcome == Outcome::Success) {
            goals.push_back({parent.state, events, pulls, r.frames, parent.margin, parent.marginPull, gap});
            return;
        }
        // A flight that never left the pin (too weak a pull) gives nothing new.
        bool flew = false;
        for (const Sample& s : r.samples) flew = flew || !s.ball.pinned;
        if (!flew) return;
        for (const Run& run : PressRuns(r.samples)) {
            std::vector<int> picks;
            if (run.kind == PressKind::Box) {
                picks.push_back((run.begin + run.end) / 2);
            } else {
                int top = run.begin, comfortableTop = -1;
                for (int i = run.begin; i <= run.end; ++i) {
                    if (r.samples[i].ball.pos.y > r.samples[top].ball.pos.y) top = i;
                    const bool comfortable = i - run.begin >= kComfortFrames && run.end - i >= kComfortFrames;
                    if (comfortable &&
                        (comfortableTop < 0 || r.samples[i].ball.pos.y > r.samples[comfortableTop].ball.pos.y)) {
                        comfortableTop = i;
                    }
                }
                picks.push_back(top);
                if (comfortableTop >= 0) picks.push_back(comfortableTop);
                // On a target, the press nearest its centre (a bull's-eye arms the fever).
                int centre = -1;
                for (int i = run.begin; i <= run.end; ++i) {
                    const float d = r.samples[i].probe.bullseye;
                    if (d >= 0 && (centre < 0 || d < r.samples[centre].probe.bullseye)) centre = i;
                }
                if (centre >= 0) picks.push_back(centre);
                picks.push_back((run.begin + run.end) / 2);
            }
            std::sort(picks.begin(), picks.end());
            picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
            for (int i : picks) {
                const Sample& s = r.samples[i];
                Node child;
                child.events = events;
                AppendTap(child.events, s.frame);
                child.frame = s.frame + 2;
                child.pinned = run.kind == PressKind::Pin;
                child.pulls = pulls;
                child.x = s.ball.pos.x;
                child.y = s.ball.pos.y;
                child.object = run.object;
                // A press in the innermost ring (0.4 wide on the shipped target) arms the fever.
                child.buff = s.probe.bullseye >= 0 && s.probe.bullseye < kBullseyeRing ? 1 : s.ball.buff;
                child.finishY = s.ball.finish.y - s.probe.finishDrop;
                child.finishX = s.ball.finish.x;
                const float window = static_cast<float>(std::min(i - run.begin, run.end - i));
                child.margin = parent.margin;
                child.marginPull = parent.marginPull;
                if (window < child.margin) {
                    child.margin = window;
                    child.marginPull = pulls;
                }
                child.lineGap = gap;
                child.parentState = parent.state;
                child.score = Score(child, firstFinishY_, timed_);
                pool.push_back(std::move(child));
            }
        }
    }

    std::vector<Node> Select(std::vector<Node> pool) {
        std::sort(pool.begin(), pool.end(), [](const Node& a, const Node& b) {
            if (a.score != b.score) return a.score > b.score;
            return a.frame < b.frame;
        });
        // One state per place: the same object, height, side and fever state (and,
        // where things move, the same second) counts once.
        std::map<std::tuple<int, int, int, int, int, bool, int>, bool> seen;
        // States that differ in what they changed for good (the finish brought down
        // by boxes, an armed fever) are kept side by side: the best of each kind in
        // turn, so that a box broken on the way up is not crowded out by plain height.
        std::map<std::pair<int, int>, std::vector<Node>> kinds;
        std::vector<std::pair<int, int>> kindOrder;
        for (Node& n : pool) {
            const int finish = static_cast<int>(std::lround(n.finishY * 2));
            auto key = std::make_tuple(n.object, static_cast<int>(std::lround(n.y * 2)),
                                       static_cast<int>(std::lround(n.x * 2)), n.buff, timed_ ? n.frame / 30 : 0,
                                       n.pinned, finish);
            if (seen.count(key)) continue;
            seen[key] = true;
            const std::pair<int, int> kind(finish, n.buff);
            if (!kinds.count(kind)) kindOrder.push_back(kind);
            kinds[kind].push_back(std::move(n));
        }
        if (options_.log) {
            for (const auto& kind : kindOrder) {
                std::fprintf(stderr, "  kind finish %.1f buff %d: %zu states, best %.1f\n", kind.first / 2.0,
                             kind.second, kinds[kind].size(), kinds[kind].front().y);
            }
        }
        std::vector<Node> beam;
        for (size_t depth = 0; static_cast<int>(beam.size()) < options_.beamWidth; ++depth) {
            bool any = false;
            for (const auto& kind : kindOrder) {
                std::vector<Node>& list = kinds[kind];
                if (depth >= list.size()) continue;
                any = true;
                beam.push_back(std::move(list[depth]));
                if (static_cast<int>(beam.size()) >= options_.beamWidth) break;
            }
            if (!any) break;
        }
        return beam;
    }

    static Goal PickGoal(std::vector<Goal>& goals) {
        // Fewest pulls first (they all come from one round, but a box's fall adds none),
        // then the widest press windows (up to a comfortable 0.2 s), then the quickest.
        auto comfort = [](const Goal& g) { return std::min(g.margin, 12.0f); };
        std::sort(goals.begin(), goals.end(), [&](const Goal& a, const Goal& b) {
            if (a.pulls != b.pulls) return a.pulls < b.pulls;
            if (comfort(a) != comfort(b)) return comfort(a) > comfort(b);
            return a.frames < b.frames;
        });
        return goals.front();
    }

    SearchResult Finish(const Goal& goal, SearchResult& result) {
        Attempt again;
        again.from = goal.from;
        again.events = goal.events;
        again.request.maxFrames = goal.frames + 1;
        RolloutResult r = PlayOne(std::move(again));
        result.rollouts = rollouts_;
        if (r.outcome != Outcome::Success) {
            result.error = "the winning plan did not win when played again";
            return result;
        }
        char header[160];
        std::snprintf(header, sizeof header, "# %s row %s: %d pulls, won at %.2f s\n",
                      run_.docPath.substr(run_.docPath.find_last_of('/') + 1).c_str(), run_.levelKey.c_str(),
                      goal.pulls, r.clocks.back());
        result.script = ScriptText(goal.events, r.clocks, header);
        // The proof: the script itself, played as --input plays it.
        const ReplayResult replay = ReplayScript(run_, result.script, r.clocks.back() + 2);
        ++rollouts_;
        result.rollouts = rollouts_;
        if (replay.outcome != Outcome::Success) {
            result.error = "the winning script did not win when replayed";
            return result;
        }
        result.won = true;
        result.events = goal.events;
        result.pulls = goal.pulls;
        result.winSeconds = replay.seconds;
        result.closestCall = goal.margin >= 1e8f ? 0 : goal.margin * kFrameSeconds;
        result.closestPull = goal.marginPull;
        result.lineGap = goal.lineGap;
        return result;
    }

    LevelRun run_;
    SearchOptions options_;
    AttemptPool attempts_;
    std::vector<StateId> previousStates_;
    std::string failure_;  ///< an attempt's process failed: the search cannot go on
    bool timed_ = false;
    float firstFinishY_ = 0;
    int rollouts_ = 0;
};

}  // namespace

const std::vector<float>& PullGrid() {
    static const std::vector<float> grid = {44,  52,  60,  68,  77,  87,  98,  110, 118,
                                            125, 135, 145, 153, 160, 167, 174, 200};
    return grid;
}

SearchResult Search(const LevelRun& run, const SearchOptions& options) { return Searcher(run, options).Go(); }

}  // namespace autoplay
