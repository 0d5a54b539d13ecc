// Damaged --input scripts: every one parses into sane events or is refused with
// a short message naming the line; odd but well-formed scripts (far-off
// positions, huge times, a storm of events) play through a whole run; a folder,
// a missing file and an empty level document are refused, not played as nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "game/replay/input_script.h"
#include "game/shell/game_app.h"
#include "tests/support/log_capture.h"
#include "tests/support/mutator.h"
#include "tests/support/sanitizer_report.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Puts broken and strange pointer scripts through the parser alone and through whole headless runs
// of the game. The first test damages this seed script 400 times and checks whichever result the
// parser gives. The run tests write their files into a temporary folder with Write and pass the
// paths to Run, which returns the exit code and leaves the captured error output in stderrText for
// the test to search. Each Run overwrites that text, so it must be read before the next one.
constexpr const char* kScript =
    "# pull and release\n0.50 down 270 700\n0.70 move 270 900\n\n0.80 up 270 900\r\n1.5 down 100.5 -3\n2 up 0 0\n";

TEST(InputScriptRobustnessTest, DamagedScriptsParseIntoSaneEventsOrNameTheLine) {
    testsupport::Mutator mutator(1999);
    for (int i = 0; i < 400; ++i) {
        const std::string text = mutator.MutateBytes(kScript);
        SCOPED_TRACE("case " + std::to_string(i));
        std::vector<ScriptedPointer> events;
        std::string error;
        // Either result is fine, since damage may still leave a well-formed script; what matters
        // is that each outcome keeps its own promises.
        if (ParseInputScript(text, events, error)) {
            for (size_t k = 0; k < events.size(); ++k) {
                const ScriptedPointer& e = events[k];
                EXPECT_TRUE(std::isfinite(e.time) && e.time >= 0 && std::isfinite(e.x) && std::isfinite(e.y));
                if (k > 0) {
                    EXPECT_LE(events[k - 1].time, e.time);
                }
            }
        } else {
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
            EXPECT_LT(error.size(), 300u) << "a long line is quoted only in part";
            // Without the cast, a quoted byte such as 0xEF is negative where char is signed, and
            // would wrongly count as a control character below 0x20.
            for (char c : error) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << "one readable line";
            EXPECT_TRUE(events.empty());
        }
    }
}

// Runs the game on a sample level with the script; the exit code.
class InputScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("corvelle-input-robustness-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    int Run(const std::string& input, const std::string& level, int frames = 90) {
        game::CommandLine options;
        options.app.headless = true;
        options.app.frames = frames;
        options.game.playDoc = level;
        options.game.input = input;
        options.app.dataDir = (dir / "data").string();
        ::testing::internal::CaptureStderr();
        const int code = eng::RunApp(options.app, MakeAppHooks(options.game));
        stderrText = ::testing::internal::GetCapturedStderr();
        // The capture keeps error output off the console, so a sanitizer's report has to be looked
        // for in the captured text.
        testsupport::ExpectNoSanitizerReport(stderrText);
        return code;
    }

    fs::path dir;
    std::string stderrText;
    const std::string sample = std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/sample_first.json";
};

TEST_F(InputScriptRunTest, OddButWellFormedScriptsPlayThrough) {
    std::string storm;
    // All 2000 events fall due at 0.1 s, cycling down, move, up while y climbs from 0 to 1999. The
    // last index, 1999, leaves remainder 1, so the storm ends on a move with no up after it.
    for (int i = 0; i < 2000; ++i)
        storm += "0.1 " +
                 std::string(i % 3 == 0   ? "down"
                             : i % 3 == 1 ? "move"
                                          : "up") +
                 " 270 " + std::to_string(i) + "\n";
    // Positions of 3e38 still fit a float, but the distance from 3e38 to -3e38 does not. The third
    // script releases before any press and never lifts its last one; in the fourth, sorting puts
    // the up first and the down lies far beyond the 90 frames run.
    const std::string scripts[] = {
        "0.1 down 3e38 -3e38\n0.2 move -3e38 3e38\n0.3 up 1e30 -1e30\n",
        "0.1 down 270 700\n0.2 move 270 3e38\n0.3 up 270 3e38\n",
        "0.1 up 270 700\n0.1 up 270 700\n0.2 move 1 1\n0.3 down 5 5\n",
        "3e38 down 270 700\n0 up 270 700\n",
        storm,
    };
    int n = 0;
    for (const std::string& script : scripts) {
        SCOPED_TRACE("script " + std::to_string(n));
        // The number is raised only here, after the trace line has used it, so script 0 is also
        // odd0.txt.
        EXPECT_EQ(Run(Write("odd" + std::to_string(n++) + ".txt", script), sample), 0) << stderrText;
    }
}

TEST_F(InputScriptRunTest, FolderMissingFileAndEmptyDocumentAreRefused) {
    const std::string script = Write("ok.txt", "0.1 down 270 700\n");
    struct Case {
        std::string input, level, message;
    };
    // Each case spoils one of the two paths and keeps the other good, so the message can only come
    // from the spoiled one.
    const Case cases[] = {
        {dir.string(), sample, "cannot read the input script"},
        {(dir / "missing.txt").string(), sample, "cannot read the input script"},
        {script, dir.string(), "cannot read the level document"},
        {script, Write("empty.json", ""), "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + " / " + c.level);
        EXPECT_NE(Run(c.input, c.level, 2), 0);
        EXPECT_NE(stderrText.find(c.message), std::string::npos) << stderrText;
    }
}

}  // namespace
}  // namespace game
