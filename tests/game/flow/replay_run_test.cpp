// REPLAY on the success panel, through the real main scene: a win replays as a
// win however soon its first touch came after the level's start and whatever
// the frame times of the win and of the replay; a replay kept for another level
// or another version of the level is refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "game/player/player_ball.h"
#include "game/replay/input_script.h"
#include "game/replay/replay_store.h"
#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"
#include "game/world/stage.h"
#include "tests/game/support/flow_fixture.h"
#include "tests/game/support/flow_run.h"
#include "tests/game/support/replay_data_folder.h"
#include "tests/game/support/trace_states.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReplayButton = "GameUI/GameOver/Success/ReplayBtn";

/// Two full pulls that carry the ball from the start of climb.json to its
/// finish, the second from where a press pinned it in flight.
std::string Climb(float t) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "%.2f down 270 600\n%.2f move 270 700\n%.2f move 270 850\n%.2f up 270 850\n"
                  "%.2f down 270 600\n%.2f move 270 700\n%.2f move 270 850\n%.2f up 270 850\n",
                  t, t + 0.1f, t + 0.2f, t + 0.3f, t + 1.1f, t + 1.2f, t + 1.3f, t + 1.4f);
    return buffer;
}

const std::vector<std::string> kWonTwice{"Starting", "Success", "Starting", "Success"};

class ReplayRunTest : public testing::FlowRunFixture {
protected:
    testing::FlowRun WinAndReplay(float firstPress, std::function<void(eng::World&)> afterFrame = {}) {
        UsePack({{"1001", "climb.json"}});
        CommandLine options = Options(25, Script(Climb(firstPress) + "10.00 tap " + std::string(kReplayButton) + "\n"));
        options.game.trace = true;
        options.app.log = true;
        return Run(options, std::move(afterFrame));
    }
};

TEST_F(ReplayRunTest, AWinReplaysAsAWinHoweverSoonItsFirstPressCame) {
    // The cover of the replay's fade used to swallow the touches of the
    // replay's first 0.45 s.
    for (float firstPress : {0.05f, 0.2f, 0.4f}) {
        const testing::FlowRun run = WinAndReplay(firstPress);
        EXPECT_EQ(testing::TraceStates(run.stdoutText), kWonTwice) << "first press at " << firstPress << " s";
        std::error_code ignored;
        fs::remove_all(DataDir(), ignored);
    }
}

TEST_F(ReplayRunTest, AReplayKeptForAnotherLevelOrAnotherVersionOfItOrDamagedIsRefusedOnScreen) {
    struct Case {
        const char* what;
        std::regex line;
        const char* replacement;
        const char* logged;
    } cases[] = {
        {"another level", std::regex("# level 1001"), "# level 1007", "is not played: it was recorded on"},
        {"another document", std::regex("# document [0-9a-f]+"), "# document 0123456789abcdef",
         "is not played: it was recorded on"},
        {"damaged", std::regex("[0-9.]+ (down|up|move) "), "x$1 ", "it is not played"},
    };
    for (const Case& c : cases) {
        bool edited = false;
        std::string hinted;
        ::testing::internal::CaptureStderr();
        const testing::FlowRun run = WinAndReplay(0.5f, [&](eng::World&) {
            if (QuickHint* hint = QuickHint::slef.Get(); hint && hint->last) hinted = hint->last->Content();
            // Once the win is kept, make it a replay of something else.
            const std::string path = ReplayStore::PathFor(1);
            if (edited || !fs::exists(path)) return;
            const std::string text = ReadFile(path);
            std::ofstream(path, std::ios::trunc) << std::regex_replace(text, c.line, c.replacement);
            edited = true;
        });
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(edited) << c.what;
        EXPECT_EQ(testing::TraceStates(run.stdoutText), (std::vector<std::string>{"Starting", "Success"})) << c.what;
        EXPECT_NE(errors.find(c.logged), std::string::npos) << c.what << "\n" << errors;
        // The tap is answered on screen, not only in the log.
        EXPECT_EQ(hinted, StaticUtils::Language("@ReplayUnavailable")) << c.what;
        std::error_code ignored;
        fs::remove_all(DataDir(), ignored);
    }
}

// The same through a World stepped by hand at uneven frame times: the win at
// one rhythm, the replay at another, pinned in flight at the same place.
class UnevenFrameReplayTest : public testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        replays.emplace("uneven-replay");
    }
    void TearDown() override {
        replays.reset();
        FlowFixture::TearDown();
    }

    /// Runs `seconds` of frames whose lengths cycle through `rhythm`, applying
    /// `script`'s events at the first frame that starts at or after their time
    /// (as the script player does). Returns where the ball was pinned, each
    /// time it was (the last is the press in flight).
    std::vector<eng::Vec3> Play(const std::vector<ScriptedPointer>& script, const std::vector<float>& rhythm,
                                float seconds, GameState& endState) {
        std::vector<eng::Vec3> pins;
        const double start = world->GetClock().time;
        size_t next = 0, beat = 0;
        bool wasFixed = true;
        while (world->GetClock().time - start < seconds) {
            const double now = world->GetClock().time - start;
            while (next < script.size() && script[next].time <= now + 1e-6) {
                const ScriptedPointer& e = script[next++];
                eng::Input::InjectPointer(e.action, e.x, e.y);
            }
            ads.DeliverPending();
            world->Frame(rhythm[beat++ % rhythm.size()]);
            PlayerBall* ball = PlayerBall::inst.Get();
            if (ball && ball->isFixed && !wasFixed) pins.push_back(ball->GetTransform()->Position());
            wasFixed = ball && ball->isFixed;
        }
        Stage* stage = Stage::CurWorldInst.Get();
        endState = stage ? stage->gameState() : GameState::Starting;
        return pins;
    }
    void TapReplay() {
        eng::Vec2 at;
        std::string error;
        ASSERT_TRUE(ResolveTapTarget(kReplayButton, at, error)) << error;
        eng::Input::InjectPointerScreen(eng::PointerAction::Down, at);
        Frames(1);
        eng::Input::InjectPointerScreen(eng::PointerAction::Up, at);
        Frames(1);
    }

    std::optional<testing::ReplayDataFolder> replays;
};

TEST_F(UnevenFrameReplayTest, AWinAtUnevenFrameTimesReplaysAsAWinAtOthers) {
    ASSERT_NE(StartGame(), nullptr);
    std::vector<ScriptedPointer> script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(Climb(0.3f), script, error)) << error;

    GameState won = GameState::Starting;
    const std::vector<eng::Vec3> pinned = Play(script, {1 / 60.f, 1 / 24.f, 1 / 144.f, 0.05f, 1 / 90.f}, 9, won);
    ASSERT_EQ(won, GameState::Success);
    ASSERT_EQ(pinned.size(), 1u) << "one press pinned the ball in flight";
    ASSERT_TRUE(ReplayStore::Has(1));

    TapReplay();
    ASSERT_TRUE(ReplaySession::IsReplaying());
    GameState replayed = GameState::Starting;
    const std::vector<eng::Vec3> again = Play({}, {1 / 30.f, 1 / 75.f, 0.07f, 1 / 200.f, 1 / 50.f}, 9, replayed);
    EXPECT_EQ(replayed, GameState::Success);
    ASSERT_FALSE(again.empty());
    // The press comes on the step it came in the win. The spring-back after a
    // release runs on frame time, so the flight may leave a step apart: close,
    // not equal (a press fed on the frame was 0.11 off here).
    EXPECT_NEAR(again.back().y, pinned.back().y, 0.05f) << "pinned in flight where the win was";
}

}  // namespace
}  // namespace game
