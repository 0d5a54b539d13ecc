// A game played after others in one process, or beside another one with their
// frames taking turns, plays frame for frame as it does first and alone: nothing
// a game keeps (the finger down, a pull half made, a lost ball, the progress
// caches) reaches another one. A player meets the levels one after another, and
// so do the long-run check and the noisy runs of the automatic player.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/replay/input_script.h"
#include "tests/game/levels/official_levels.h"
#include "tools/autoplay/lib/game_driver.h"

namespace game::testing {
namespace {

struct Game {
    std::string what;
    autoplay::LevelRun run;
    std::string script;
    double seconds;
};

// A game on its own driver, a frame at a time: the ball as it is after every
// frame, until the game ends (and 30 frames of its end play out) or `seconds` of
// game time pass.
class DriverPlay {
public:
    explicit DriverPlay(const Game& game) : game_(game), driver_(autoplay::MakeDriver()) {
        std::vector<ScriptedPointer> events;
        std::string error;
        EXPECT_TRUE(ParseInputScript(game.script, events, error)) << game.what << ": " << error;
        EXPECT_TRUE(driver_->Begin(game.run, error)) << game.what << ": " << error;
        playing_ = error.empty();
        player_ = std::make_unique<InputScriptPlayer>(std::move(events));
        // Asking the driver its clock makes its World current: the events reach this game.
        if (playing_) player_->InjectDue(driver_->Clock());
    }
    /// One frame; false once the game is over.
    bool Step() {
        if (!playing_ || driver_->Clock() > game_.seconds || after_ == 0) return playing_ = false;
        driver_->Frame();
        player_->InjectDue(driver_->Clock());
        frames.push_back(driver_->Ball());
        if (after_ > 0) --after_;
        if (after_ < 0 && frames.back().outcome != autoplay::Outcome::Playing) after_ = 30;
        return true;
    }
    std::vector<autoplay::BallView> frames;

private:
    const Game& game_;
    std::unique_ptr<autoplay::GameDriver> driver_;
    std::unique_ptr<InputScriptPlayer> player_;
    bool playing_ = false;
    int after_ = -1;
};

std::vector<autoplay::BallView> Play(const Game& game) {
    DriverPlay play(game);
    while (play.Step()) {}
    return play.frames;
}

void ExpectSamePlay(const std::vector<autoplay::BallView>& later, const std::vector<autoplay::BallView>& first,
                    const std::string& what) {
    ASSERT_EQ(later.size(), first.size()) << what;
    for (size_t f = 0; f < first.size(); ++f) {
        const autoplay::BallView& a = later[f];
        const autoplay::BallView& b = first[f];
        const bool same = a.pos == b.pos && a.vel == b.vel && a.pinned == b.pinned && a.buff == b.buff &&
                          a.outcome == b.outcome && a.deathLine == b.deathLine && a.finish == b.finish;
        ASSERT_TRUE(same) << what << ": the ball differs after frame " << f + 1 << " (y " << a.pos.y << " where it was "
                          << b.pos.y << ")";
    }
}

TEST(GameDriverTest, AGameAfterOthersInOneProcessPlaysAsItDidFirst) {
    eng::Log::SetEnabled(false);
    const std::string fixtures = std::string(CORVELLE_FIXTURES_DIR) + "/autoplay/";
    const autoplay::LevelRun boxDrop{fixtures + "box_drop.json", "1001"};
    const autoplay::LevelRun moverGap{fixtures + "mover_gap.json", "1001"};
    const std::vector<Game> compared = {
        {"the box level won", boxDrop, ReadText(fixtures + "box_drop.txt"), 20},
        // Timed: the mover goes by the game's clock.
        {"the mover level won", moverGap,
         "0.232 down 270 600\n0.332 move 270 756\n0.432 up 270 756\n1.199 down 270 600\n1.215 up 270 600\n"
         "1.432 down 270 600\n1.532 move 270 770\n1.632 up 270 770\n",
         20},
        {"row 1009 won", {OfficialDoc("1009"), "1009"}, ReadText(SolutionFile(1009)), 60},
    };
    // Games that end badly in between: a pull still held when the game is left,
    // a ball launched too weakly and lost, a finger pressed in flight and held.
    const std::vector<Game> between = {
        {"a pull left held", boxDrop, "0.2 down 270 600\n0.3 move 270 720\n", 1.0},
        {"a weak launch lost", moverGap, "0.2 down 270 600\n0.3 move 270 620\n0.4 up 270 620\n", 20},
        {"a press held in flight",
         {OfficialDoc("1009"), "1009"},
         "0.2 down 270 600\n0.3 move 270 800\n0.4 up 270 800\n0.9 down 270 600\n",
         3.0},
    };

    std::vector<std::vector<autoplay::BallView>> first;
    for (const Game& game : compared) {
        first.push_back(Play(game));
        ASSERT_FALSE(first.back().empty()) << game.what;
        EXPECT_EQ(first.back().back().outcome, autoplay::Outcome::Success) << game.what;
    }
    for (const Game& game : between) Play(game);
    for (size_t i = 0; i < compared.size(); ++i) {
        ExpectSamePlay(Play(compared[i]), first[i], compared[i].what + ", played again after the others");
    }

    {
        // All three at once, a frame of each in turn (the drivers live side by side).
        std::vector<std::unique_ptr<DriverPlay>> together;
        for (const Game& game : compared) together.push_back(std::make_unique<DriverPlay>(game));
        for (bool any = true; any;) {
            any = false;
            for (auto& play : together) any = play->Step() || any;
        }
        for (size_t i = 0; i < compared.size(); ++i) {
            ExpectSamePlay(together[i]->frames, first[i], compared[i].what + ", played beside the others");
        }
    }
    // With the drivers' Worlds gone, so that it is the switch later Worlds start from.
    eng::Log::SetEnabled(true);
}

}  // namespace
}  // namespace game::testing
