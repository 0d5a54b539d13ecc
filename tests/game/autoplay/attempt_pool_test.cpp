// Attempts resumed from kept games end exactly as the same attempts played from
// the first frame, and a search finds the same script whatever the number of
// attempts played at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/game/levels/official_levels.h"
#include "tools/autoplay/lib/attempt_pool.h"
#include "tools/autoplay/lib/rollout.h"
#include "tools/autoplay/lib/search.h"

namespace game::testing {
namespace {

using autoplay::Attempt;
using autoplay::AttemptPool;
using autoplay::RolloutResult;

class QuietLog : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetEnabled(false); }
    void TearDown() override { eng::Log::SetEnabled(true); }
};

void ExpectSameBall(const autoplay::BallView& a, const autoplay::BallView& b, const std::string& where) {
    EXPECT_EQ(a.pos, b.pos) << where;
    EXPECT_EQ(a.vel, b.vel) << where;
    EXPECT_EQ(a.pinned, b.pinned) << where;
    EXPECT_EQ(a.buff, b.buff) << where;
    EXPECT_EQ(a.outcome, b.outcome) << where;
    EXPECT_EQ(a.deathLine, b.deathLine) << where;
    EXPECT_EQ(a.finish, b.finish) << where;
}

void ExpectSameRollout(const RolloutResult& resumed, const RolloutResult& fresh, const std::string& what) {
    ASSERT_TRUE(resumed.started) << what << ": " << resumed.error;
    EXPECT_EQ(resumed.outcome, fresh.outcome) << what;
    EXPECT_EQ(resumed.frames, fresh.frames) << what;
    EXPECT_EQ(resumed.clocks, fresh.clocks) << what;
    EXPECT_EQ(resumed.lowestLineGap, fresh.lowestLineGap) << what;
    EXPECT_EQ(resumed.lostToRisingLine, fresh.lostToRisingLine) << what;
    ExpectSameBall(resumed.last, fresh.last, what + ", last frame");
    ASSERT_EQ(resumed.samples.size(), fresh.samples.size()) << what;
    for (size_t i = 0; i < fresh.samples.size(); ++i) {
        const std::string where = what + ", sample " + std::to_string(i);
        EXPECT_EQ(resumed.samples[i].frame, fresh.samples[i].frame) << where;
        ExpectSameBall(resumed.samples[i].ball, fresh.samples[i].ball, where);
        EXPECT_EQ(resumed.samples[i].probe.kind, fresh.samples[i].probe.kind) << where;
        EXPECT_EQ(resumed.samples[i].probe.object, fresh.samples[i].probe.object) << where;
    }
}

using KeptGameTest = QuietLog;

// A level with movers and moving spikes under the rising line: what is kept is
// the whole game (moving objects, physics, the line), not only the ball.
TEST_F(KeptGameTest, AttemptsFromAKeptGameEndAsFromTheFirstFrame) {
    const autoplay::LevelRun run{OfficialDoc("1014"), "1014"};
    AttemptPool pool(2);
    std::string error;
    ASSERT_TRUE(pool.Start(run, error)) << error;

    // The first pull, kept where its flight is under way.
    std::vector<autoplay::TimedPointer> pull;
    autoplay::AppendPull(pull, 12, 125);
    constexpr int kKeepAt = 40;
    std::vector<Attempt> keep(1);
    keep[0].events = pull;
    keep[0].keepAt = kKeepAt;
    keep[0].request.maxFrames = kKeepAt + 5;
    std::vector<autoplay::StateId> kept;
    const std::vector<RolloutResult> first = pool.Play(keep, &kept);
    ASSERT_TRUE(first[0].started) << first[0].error;
    ASSERT_GE(kept[0], 0);

    struct Case {
        std::string what;
        int tapAt;       ///< a press in flight, -1 for none
        int recordFrom;  ///< the kept frame itself is looked at, or frames after it
        int maxFrames;
    };
    const std::vector<Case> cases = {
        {"the flight followed from the kept frame", -1, kKeepAt, 400},
        {"a press later in the flight, then the game on", 52, kKeepAt + 3, 700},
        {"a press at once", kKeepAt, kKeepAt + 1, 300},
        {"a short look", -1, kKeepAt + 2, kKeepAt + 2},
        // Looks at frames before the kept one: played from the start instead.
        {"frames before the kept one", 52, 20, 300},
    };
    std::vector<Attempt> attempts;
    for (const Case& c : cases) {
        Attempt a;
        a.from = kept[0];
        a.events = pull;
        if (c.tapAt >= 0) autoplay::AppendTap(a.events, c.tapAt);
        a.request.recordFrom = c.recordFrom;
        a.request.maxFrames = c.maxFrames;
        a.request.probes = true;
        a.request.stopFallingBelow = -40;
        attempts.push_back(std::move(a));
    }
    const std::vector<RolloutResult> resumed = pool.Play(attempts);
    for (size_t i = 0; i < cases.size(); ++i) {
        autoplay::RolloutRequest request = attempts[i].request;
        request.events = &attempts[i].events;
        ExpectSameRollout(resumed[i], autoplay::Rollout(run, request), cases[i].what);
    }
}

TEST_F(KeptGameTest, AGameThatCannotBeginGivesItsMessage) {
    AttemptPool pool(1);
    std::string error;
    EXPECT_FALSE(pool.Start({OfficialDir() + "/no-such-level.json", "1001"}, error));
    EXPECT_NE(error.find("no-such-level.json"), std::string::npos) << error;
}

using SearchJobsTest = QuietLog;

// Wooden boxes (states that fall after a box breaks are kept and resumed too) and
// a mover across a gap (the level is timed: every wait is tried, and the game is
// kept where the finger has pressed after the long ones).
TEST_F(SearchJobsTest, OneJobFourJobsAndNoKeptGamesFindTheSameScript) {
    const std::vector<autoplay::LevelRun> levels = {
        {OfficialDoc("1004"), "1004"},
        {std::string(CORVELLE_FIXTURES_DIR) + "/autoplay/mover_gap.json", "1001"},
    };
    struct Setup {
        int jobs;
        bool resume;
    };
    for (const autoplay::LevelRun& run : levels) {
        std::vector<autoplay::SearchResult> results;
        for (const Setup setup : {Setup{1, true}, Setup{4, true}, Setup{4, false}}) {
            autoplay::SearchOptions options;
            options.jobs = setup.jobs;
            options.resume = setup.resume;
            results.push_back(autoplay::Search(run, options));
            ASSERT_TRUE(results.back().won) << run.docPath << ": " << results.back().error;
        }
        for (size_t i = 1; i < results.size(); ++i) {
            EXPECT_EQ(results[i].script, results[0].script) << run.docPath << ", setup " << i;
            EXPECT_EQ(results[i].rollouts, results[0].rollouts) << run.docPath << ", setup " << i;
            EXPECT_EQ(results[i].closestCall, results[0].closestCall) << run.docPath << ", setup " << i;
        }
    }
}

}  // namespace
}  // namespace game::testing
