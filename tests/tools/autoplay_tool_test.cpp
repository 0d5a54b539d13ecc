// corvelle-autoplay as a designer runs it: a search on a small level writes a
// script that wins it, and bad command lines or documents get a clear message.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ReadText;
using tooltest::RunResult;

// Runs the corvelle-autoplay binary and judges it by exit code, captured output and the script
// file it leaves. SetUp finds the binary and makes a scratch folder, Run starts the tool with one
// argument string, and TearDown deletes the folder. Run passes its string on unchanged, so the
// tests put the single quotes around paths themselves. Within a test the order can matter: the
// noise run replays the script that the search wrote just before.
class AutoplayToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = tooltest::ToolBesideTest("corvelle-autoplay");
        // A fatal failure in SetUp makes googletest skip the test body, so a missing binary gives
        // this one message instead of a series of puzzling exit codes.
        ASSERT_TRUE(fs::exists(tool_)) << tool_ << " is missing: build the corvelle-autoplay target";
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process reuse the name, which works because TearDown empties the place between them.
        dir_ = fs::temp_directory_path() / ("corvelle-autoplay-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error_code, remove_all reports trouble there instead of throwing, so a failed
        // cleanup does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    RunResult Run(const std::string& args) const { return tooltest::RunTool(tool_, args, dir_); }
    fs::path tool_;
    fs::path dir_;
};

TEST_F(AutoplayToolTest, FindsAWinAndWritesItsScript) {
    const std::string level = std::string(CORVELLE_FIXTURES_DIR) + "/player/climb.json";
    const fs::path script = dir_ / "climb.txt";
    const RunResult run = Run("'" + level + "' --level 1 --out '" + script.string() + "'");
    // Fatal, because the noise run below needs the script that this run writes.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("level 1001: won in "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("closest call"), std::string::npos) << run.out;
    const std::string text = ReadText(script);
    EXPECT_NE(text.find(" down 270 600"), std::string::npos) << text;

    // A person who strays by a few frames and pixels still wins this plain climb.
    const RunResult noisy = Run("'" + level + "' --level 1 --noise '" + script.string() + "' --runs 6 --jobs 2");
    EXPECT_EQ(noisy.exitCode, 0) << noisy.err;
    EXPECT_NE(noisy.out.find("level 1001: the script wins; won 6 of 6 runs under noise"), std::string::npos)
        << noisy.out;

    // The naive player wins this plain climb too.
    const RunResult naive = Run("'" + level + "' --naive --out '" + (dir_ / "naive.txt").string() + "'");
    EXPECT_EQ(naive.exitCode, 0) << naive.err;
    EXPECT_NE(naive.out.find("naive: won"), std::string::npos) << naive.out;
}

TEST_F(AutoplayToolTest, TheLevelCheckNamesTheObjectThatCannotWork) {
    const std::string good = std::string(CORVELLE_FIXTURES_DIR) + "/player/climb.json";
    const fs::path bad = dir_ / "behind.json";
    // A pane behind the ball's plane: the ball flies past it.
    std::ofstream(bad)
        << R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[)"
        << R"({"sx":2,"sy":30,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":15,"pz":0,"isGravity":0,"type":"Pillar"},)"
        << R"({"sx":2.4,"sy":0.6,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":20,"pz":-1,"isGravity":0,"type":"Glass"},)"
        << R"({"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":36,"pz":-1.5,"isGravity":0,"type":"Terminus"}]})";
    // Both documents go into one command: the bad one turns the exit code to 1, yet the good one
    // must still get its own "passes" line.
    const RunResult run = Run("--check '" + good + "' '" + bad.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.out.find("climb.json: passes"), std::string::npos) << run.out;
    // Objects count from zero in document order: the Pillar is 0, so the Glass is object 1.
    EXPECT_NE(run.out.find("behind.json: 1 problem\nobject 1 (Glass): the ball must strike the pane"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Run("--check '" + good + "'").exitCode, 0);
    EXPECT_EQ(Run("--check").exitCode, 2);
}

TEST_F(AutoplayToolTest, BadCommandLinesAndDocumentsAreRefusedWithAMessage) {
    const std::string level = std::string(CORVELLE_FIXTURES_DIR) + "/player/climb.json";
    const std::string out = " --out '" + (dir_ / "x.txt").string() + "'";
    const fs::path broken = dir_ / "broken.json";
    // The text stops inside the first object, so parsing itself fails. The temporary stream closes
    // at the end of the statement, so the file is complete before the tool reads it.
    std::ofstream(broken) << "{\"ObjWidth\":\"1\",\"root\":[{\"sx\":1";
    struct Case {
        std::string args;
        int exitCode;
        std::string message;
    };
    // Exit code 2 stands for a command line the tool cannot use, 1 for a document it cannot read
    // or parse. The cases about other faults carry a valid --out, so that its absence is not what
    // gets reported.
    const std::vector<Case> cases = {
        {"", 2, "usage"},
        {"'" + level + "'", 2, "--out SCRIPT is needed"},
        {"'" + level + "' --level 0" + out, 2, "--level needs a positive whole number"},
        {"'" + level + "' --level seven" + out, 2, "not \"seven\""},
        {"'" + level + "' --frobnicate" + out, 2, "unknown option --frobnicate"},
        {"'" + (dir_ / "missing.json").string() + "'" + out, 1, "cannot read the level document"},
        {"'" + broken.string() + "'" + out, 1, "broken.json: level document is not valid JSON"},
        {"'" + broken.string() + "' --naive" + out, 1, "broken.json: level document is not valid JSON"},
    };
    for (const Case& c : cases) {
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
    }
}

}  // namespace
