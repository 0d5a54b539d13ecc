// Scripted pointer input (--input) and the trace lines (--trace).

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "game/replay/input_script.h"
#include "tests/game/support/game_fixture.h"

namespace game {
namespace {

// Checks that script text becomes timed pointer events and that these reach the input state at the
// right moment. The parser tests give text to ParseInputScript and look at the events or the error
// it fills in. The player tests hand parsed events to InputScriptPlayer: InjectDue takes the clock
// and returns how many events it injected, and a world frame runs before eng::Input is asked about
// them. The last test reads the trace text of a game without a ball.
TEST(InputScriptTest, ParsesTimedEventsInTimeOrder) {
    std::vector<ScriptedPointer> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript("# a full pull\n0.80 up 270 900\n\n0.50 down 270 700\r\n  0.70 move 270.5 900\n",
                                 events, error))
        << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].action, eng::PointerAction::Down);
    EXPECT_FLOAT_EQ(events[0].time, 0.5f);
    // Line numbers count the comment and the blank line, and sorting keeps them: this event stands
    // fourth in the text though it plays first.
    EXPECT_EQ(events[0].line, 4);
    EXPECT_EQ(events[1].action, eng::PointerAction::Move);
    EXPECT_FLOAT_EQ(events[1].x, 270.5f);
    EXPECT_EQ(events[2].action, eng::PointerAction::Up);
    EXPECT_FLOAT_EQ(events[2].y, 900);
}

TEST(InputScriptTest, SkipsAByteOrderMarkAndQuotesLongLinesInPart) {
    std::vector<ScriptedPointer> events;
    std::string error;
    // The mark needs a string literal of its own: a hex escape takes in every hex digit that
    // follows, so \xBF would swallow the 0 of 0.5.
    ASSERT_TRUE(
        ParseInputScript("\xEF\xBB\xBF"
                         "0.5 down 1 2\n0.6 up 1 2\n",
                         events, error))
        << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].time, 0.5f);

    const std::string path(200000, 'x');
    EXPECT_FALSE(ParseInputScript("1.0 tap " + path + " extra\n", events, error));
    EXPECT_LT(error.size(), 300u) << "a 200 kB line is quoted by its start";
    EXPECT_NE(error.find("line 1:"), std::string::npos);

    // A 200 kB tap path that hits nothing when it is due is named by its start.
    ASSERT_TRUE(ParseInputScript("1.0 tap GameUI/" + path + "\n", events, error)) << error;
    eng::World world;
    InputScriptPlayer player(events);
    ::testing::internal::CaptureStderr();
    // A tap path is looked up only when its event falls due, so the parser accepts a name that
    // matches nothing and the message appears here.
    player.InjectDue(1.0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("input script line 1: tap GameUI/xxx"), std::string::npos) << said.substr(0, 300);
    EXPECT_LT(said.size(), 400u);
}

TEST(InputScriptTest, RejectsMalformedLinesNamingThem) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"0.5 down 1 2\n0.6 press 1 2\n", "line 2: unknown action press"},
        {"abc down 1 2\n", "line 1: the time"},
        {"-1 down 1 2\n", "line 1: the time"},
        {"0.5 down 1\n", "line 1: expected"},
        {"0.5 down 1 2 3\n", "line 1: expected"},
        {"0.5 up 1 y\n", "line 1: the position"},
        {"0.5 up 1 2x\n", "line 1: the position"},
        // Numbers that are numbers, out of the range a script may use: said so, with the range.
        {"1e300 down 1 2\n", "line 1: the time is out of range: seconds from 0 to 3.4e38"},
        {"-1 down 1 2\n", "seconds from 0 to 3.4e38"},
        {"0.5 up 1 -1e39\n", "line 1: the position is out of range: window pixels from -3.4e38 to 3.4e38"},
        // A byte-order mark is skipped only where editors write one.
        {"0.5 down 1 2\n\xEF\xBB\xBF"
         "0.6 up 1 2\n",
         "line 2: the time is not a number"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptedPointer> events;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, events, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        // The first case has a good line before its bad one; that event must not be left behind
        // when the parse fails.
        EXPECT_TRUE(events.empty());
    }
}

class InputScriptPlayerTest : public testing::GameFixture {};

TEST_F(InputScriptPlayerTest, InjectsEachEventOnceWhenItsTimeHasCome) {
    eng::Screen::Set(540, 960);
    std::vector<ScriptedPointer> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript("0 down 270 700\n0.5 move 270 800\n0.5 up 270 900\n", events, error));
    InputScriptPlayer player(std::move(events));
    EXPECT_EQ(player.InjectDue(0), 1);
    world->Frame(1.0f / 60);
    EXPECT_TRUE(eng::Input::PointerDownThisFrame());
    // The script counts y down from the top of the window, eng::Input counts it up from the
    // bottom, so 700 becomes 960 - 700 = 260.
    EXPECT_EQ(eng::Input::PointerPosition(), eng::Vec2(270, 960 - 700));
    // Being 0.0001 s early is too early, while the 0.00000003 s of the next call is forgiven, so
    // the player's tolerance must stay between the two.
    EXPECT_EQ(player.InjectDue(0.4999), 0);
    EXPECT_EQ(player.InjectDue(0.49999997), 2);  // a float clock a hair short of 0.5
    EXPECT_TRUE(player.Done());
    world->Frame(1.0f / 60);
    ASSERT_EQ(eng::Input::FramePointerEvents().size(), 2u);
    EXPECT_TRUE(eng::Input::PointerUpThisFrame());
    EXPECT_EQ(player.InjectDue(10), 0);
}

TEST_F(InputScriptPlayerTest, TraceWithoutABallOrStageStillSaysTheState) {
    EXPECT_EQ(BallTraceLine(3, 0.06), "trace 3 t 0.060 pos - vel - state Starting");
    EXPECT_EQ(FinalStateLine(), "state Starting");
}

}  // namespace
}  // namespace game
