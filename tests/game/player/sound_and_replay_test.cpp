// Whole test-play runs heard through the sound player's log (`--sound-log`):
// which clip played at which game time for the launch, the pin, the glass and
// the finish, with the effects switch on and off; and `--record`, whose
// recording replays to the same trace, byte for byte, and presses the same
// places in a window of another size.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/audio/sound_entity.h"
#include "game/audio/voice.h"
#include "game/flow/game_ui.h"
#include "game/progress/user_data.h"
#include "game/replay/input_record.h"
#include "game/shell/game_app.h"
#include "tests/game/support/trace_states.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct Heard {
    double time = 0;
    std::string kind, clip;
};

class SoundAndReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("corvelle-sound-replay-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir, ignored);
        fs::create_directories(dir / "data", ignored);
    }
    void TearDown() override { fs::remove_all(dir, ignored); }

    static std::string Fixture(const std::string& name) {
        return std::string(CORVELLE_FIXTURES_DIR) + "/player/" + name;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    /// Runs a headless test-play; returns its standard output (the trace).
    std::string Play(const std::string& level, const std::string& script, CommandLine options = {}) {
        options.app.headless = true;
        if (options.app.frames < 0) options.app.frames = 240;
        options.app.dataDir = (dir / "data").string();
        options.game.playDoc = Fixture(level);
        options.game.input = script;
        options.game.trace = true;
        // One process runs several games here; a real one starts with fresh sound state.
        Voice::ResetClassState();
        SoundEntity::ResetClassState();
        const bool logWasOn = eng::Log::Enabled();
        ::testing::internal::CaptureStdout();
        const int code = eng::RunApp(options.app, MakeAppHooks(options.game));
        std::string out = ::testing::internal::GetCapturedStdout();
        eng::Log::SetEnabled(logWasOn);
        EXPECT_EQ(code, 0);
        return out;
    }
    std::vector<Heard> SoundLog() const {
        std::vector<Heard> heard;
        std::ifstream in(dir / "sounds.txt");
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string head;
            Heard h;
            words >> head >> h.time >> h.kind >> h.clip;
            heard.push_back(h);
        }
        return heard;
    }
    static double FirstTime(const std::vector<Heard>& heard, const std::string& clip) {
        for (const Heard& h : heard)
            if (h.clip == clip) return h.time;
        return -1;
    }

    fs::path dir;
    std::error_code ignored;
};

TEST_F(SoundAndReplayTest, MusicAndEffectsPlayAtTheirMomentsAndTheEffectsSwitchSilencesOnlyEffects) {
    CommandLine options;
    options.game.soundLog = Path("sounds.txt");
    Play("climb.json", Fixture("climb_to_finish.txt"), options);
    std::vector<Heard> heard = SoundLog();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().kind, "music");
    EXPECT_EQ(heard.front().clip, "bg");
    EXPECT_DOUBLE_EQ(heard.front().time, 0.0) << "the music starts with the first frame";
    // Released at 0.8 s; the model springs back for 0.1 s and the ball leaves.
    EXPECT_NEAR(FirstTime(heard, "sling"), 0.9, 0.02);
    // The press at 1.6 s pins the ball in flight.
    EXPECT_NEAR(FirstTime(heard, "plate"), 1.6, 0.03);
    EXPECT_GT(FirstTime(heard, "cheer"), 2.0) << "the second flight reaches the finish";

    Play("glass.json", Fixture("full_pull.txt"), options);
    heard = SoundLog();
    const double glass = FirstTime(heard, "glass");
    EXPECT_GT(glass, FirstTime(heard, "sling")) << "the pane breaks after the launch";
    EXPECT_DOUBLE_EQ(FirstTime(heard, "spring"), glass) << "and throws the ball back with a boing";

    // Effects off: the music alone.
    {
        eng::SettingsStore store((dir / "data" / "settings.db").string());
        store.SetInt(Voice::voice, 0);
        store.Save();
    }
    Play("climb.json", Fixture("climb_to_finish.txt"), options);
    heard = SoundLog();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].clip, "bg");
}

TEST_F(SoundAndReplayTest, ARecordedRunReplaysToTheSameTrace) {
    CommandLine record;
    record.app.seed = 7;
    record.game.record = Path("run.txt");
    const std::string original = Play("glass.json", Fixture("full_pull.txt"), record);
    ASSERT_GT(original.size(), 1000u);

    std::ifstream in(Path("run.txt"));
    std::stringstream text;
    text << in.rdbuf();
    eng::Vec2 window;
    ASSERT_TRUE(ReadScriptWindowSize(text.str(), window));
    EXPECT_EQ(window, eng::Vec2(540, 960));
    EXPECT_NE(text.str().find(" down 270 600\n"), std::string::npos);

    CommandLine replay;
    replay.app.seed = 7;
    // Recording the replay as well: a recording of a recording is the same file.
    replay.game.record = Path("again.txt");
    EXPECT_EQ(Play("glass.json", Path("run.txt"), replay), original);
    std::ifstream again(Path("again.txt"));
    std::stringstream againText;
    againText << again.rdbuf();
    EXPECT_EQ(againText.str(), text.str());
}

TEST_F(SoundAndReplayTest, AReplayInAnotherWindowSizePressesTheSamePlaces) {
    std::vector<ScriptedPointer> events(1);
    events[0].x = 270;
    events[0].y = 600;
    ScaleScriptToWindow(events, eng::Vec2(540, 960), eng::Vec2(1080, 2340));
    EXPECT_FLOAT_EQ(events[0].x, 540);
    EXPECT_FLOAT_EQ(events[0].y, 1462.5f);

    eng::Vec2 size;
    EXPECT_FALSE(ReadScriptWindowSize("0.5 down 1 2\n", size)) << "no window line";
    EXPECT_FALSE(ReadScriptWindowSize("# window -3 nope\n", size)) << "a damaged window line";
    ScaleScriptToWindow(events, eng::Vec2(0, 960), eng::Vec2(540, 960));  // ignored
    EXPECT_FLOAT_EQ(events[0].x, 540);

    // A recording made in a window twice as wide replays in a 540 x 960 one.
    std::ofstream(Path("wide.txt")) << "# corvelle input recording\n# window 1080 1920\n"
                                       "0.5 down 540 1200\n0.6 move 540 1400\n0.7 move 540 1700\n0.8 up 540 1700\n";
    std::ofstream(Path("narrow.txt")) << "0.5 down 270 600\n0.6 move 270 700\n0.7 move 270 850\n0.8 up 270 850\n";
    CommandLine options;
    EXPECT_EQ(Play("climb.json", Path("wide.txt"), options), Play("climb.json", Path("narrow.txt"), options));
}

TEST_F(SoundAndReplayTest, TheSuccessPanelReplaysTheWinAndTheReplayAwardsNothing) {
    // Win level 1 through the game's flow, then press REPLAY on the success panel.
    std::ifstream win(std::string(CORVELLE_FIXTURES_DIR) + "/flow/win.txt");
    std::ofstream script(Path("replay.txt"));
    for (std::string line; std::getline(win, line);) {
        if (line.find(" tap ") == std::string::npos) script << line << "\n";
    }
    script << "10.00 tap GameUI/GameOver/Success/ReplayBtn\n";
    script.close();
    CommandLine options;
    options.app.frames = 1500;
    options.game.flow = true;
    options.game.soundLog = Path("sounds.txt");
    const std::string trace = Play("../flow/climb.json", Path("replay.txt"), options);
    EXPECT_TRUE(fs::exists(dir / "data" / "replays" / "level_1.txt")) << "the win is kept";
    EXPECT_EQ(testing::TraceStates(trace), (std::vector<std::string>{"Starting", "Success", "Starting", "Success"}))
        << "the replay wins again";
    // The chest and its coins came once: the replay's win pays nothing.
    int awards = 0;
    for (const Heard& h : SoundLog()) awards += h.clip == "award" ? 1 : 0;
    EXPECT_EQ(awards, 2) << "the chest opens on both wins (its sound), yet:";
    eng::SettingsStore store((dir / "data" / "settings.db").string());
    EXPECT_EQ(store.GetInt(UserData::kMoneyKey, 0), 1 + GameUI::kSuccessCoins)
        << "the coin and the first win's pay only";
}

TEST_F(SoundAndReplayTest, AnUnwritableRecordingOrSoundLogIsReportedAndTheRunStillEnds) {
    CommandLine options;
    options.game.record = Path("no-such-folder/run.txt");
    options.game.soundLog = Path("no-such-folder/sounds.txt");
    ::testing::internal::CaptureStderr();
    Play("climb.json", Fixture("full_pull.txt"), options);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("cannot write the recording"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cannot write the sound log"), std::string::npos) << errors;
}

}  // namespace
}  // namespace game
