// A kill at any moment of the flow keeps every value already set: the game is
// killed (SIGKILL, no shutdown) during the success sequence and right after the
// next-level tap, and the settings store is read back.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/time.h"
#include "tests/game/support/flow_run.h"

namespace game {
namespace {

class GameFlowKillTest : public testing::FlowRunFixture {
protected:
    /// Plays win.txt in a child process and kills it with SIGKILL at `killAt` s of game time.
    void PlayAndKillAt(float killAt) {
        UsePack({{"1001", "climb.json"}, {"1002", "climb.json"}});
        CommandLine options = Options(20, Fixture("win.txt"));
        options.app.dump.clear();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Run(options, [killAt](eng::World&) {
                if (eng::Time::GameTime() >= killAt) ::kill(::getpid(), SIGKILL);
            });
            ::_exit(3);  // not killed: the run ended first
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }
};

TEST_F(GameFlowKillTest, KilledDuringTheSuccessSequenceKeepsTheCoinsAndTheBestScore) {
    // Won at 2.6 s, paid at 4.6 s, the end panel at 7.6 s: killed in between.
    PlayAndKillAt(5);
    EXPECT_EQ(StoredInt("Money", 0), 16);  // the coin on the way up and the 15 of the win
    EXPECT_EQ(StoredInt("BestScore", 0), 22);
    EXPECT_EQ(StoredInt("LatelyLevelIndex", 1), 1);
    EXPECT_EQ(StoredInt("FirstGuideShot", 1), 0);
}

TEST_F(GameFlowKillTest, KilledRightAfterTheNextLevelTapKeepsTheNewLevel) {
    // The tap of win.txt at 10 s releases a frame later.
    PlayAndKillAt(10.05f);
    EXPECT_EQ(StoredInt("LatelyLevelIndex", 1), 2);
    EXPECT_EQ(StoredInt("Money", 0), 16);
    EXPECT_EQ(StoredInt("BestScore", 0), 22);
}

}  // namespace
}  // namespace game
