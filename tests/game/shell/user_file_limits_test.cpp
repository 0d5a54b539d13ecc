// Files the user hands the game, at their worst: a 2 GB document, script or
// replay is refused at once with the cap named; a broken document ends a
// --flow run as it ends a plain test-play.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/data_folder.h"
#include "game/replay/replay_store.h"
#include "game/shell/game_app.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder named after the process id and the test, so tests running at the
// same time do not share files.
class UserFileLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("corvelle-file-limits-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, so the data folder starts
        // empty.
        fs::remove_all(dir, ignored);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir, ignored); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Sparse(const std::string& name) const {
        // The temporary stream closes at the end of this statement, so the one byte is in the file
        // before it is resized.
        std::ofstream(Path(name), std::ios::binary).put('{');
        // Growing the file writes no content, so where the file system keeps sparse files the 2
        // GiB take almost no disk space. The ull suffix matters: 2 << 30 is 2147483648, one more
        // than a 32-bit int holds.
        fs::resize_file(Path(name), 2ull << 30);
        return Path(name);
    }
    /// Runs the game's command line; returns its exit code and standard error.
    int Run(std::vector<std::string> args, std::string& errors) {
        // The shared options go in front of the test's own. The frame count bounds a run that is
        // not refused, and the data folder keeps it inside the test's directory.
        args.insert(args.begin(), {"--headless", "--frames", "5", "--data-dir", Path("data")});
        ::testing::internal::CaptureStderr();
        const int code = RunGameCommandLine(args);
        // This also ends the capture, so it must follow each captured run before the next one
        // starts.
        errors = ::testing::internal::GetCapturedStderr();
        return code;
    }

    fs::path dir;
    std::error_code ignored;
};

TEST_F(UserFileLimitsTest, TwoGigabyteDocumentsAndScriptsAreRefusedNamingTheCap) {
    // A level that is in order, so the third run below can fail on its script alone.
    const std::string level = std::string(CORVELLE_FIXTURES_DIR) + "/flow/climb.json";
    std::string errors;
    EXPECT_EQ(Run({"--play-doc", Sparse("huge.json")}, errors), 1);
    EXPECT_NE(errors.find("huge.json is larger than the 4 MiB a level document may be"), std::string::npos) << errors;
    // The file made for the run above is still there, so Path is enough and the same document goes
    // through --flow.
    EXPECT_EQ(Run({"--play-doc", Path("huge.json"), "--flow"}, errors), 1);
    EXPECT_NE(errors.find("4 MiB"), std::string::npos) << errors;
    EXPECT_EQ(Run({"--play-doc", level, "--input", Sparse("huge.txt")}, errors), 1);
    EXPECT_NE(errors.find("huge.txt is larger than the 16 MiB an input script may be"), std::string::npos) << errors;
}

TEST_F(UserFileLimitsTest, ATwoGigabyteReplayIsNotPlayed) {
    eng::DataFolder::Set(Path("data"));
    fs::create_directories(dir / "data" / "replays");
    // PathFor is asked after the data folder is set and its replays folder made; the rename needs
    // that folder to exist.
    fs::rename(Sparse("huge"), ReplayStore::PathFor(1));
    testsupport::LogCapture log;
    EXPECT_FALSE(ReplayStore::Load(1));
    EXPECT_TRUE(log.Contains("is larger than the 2 MiB a replay may be", eng::LogLevel::Warning));
    eng::DataFolder::Set("");
}

TEST_F(UserFileLimitsTest, ABrokenDocumentEndsAFlowRunAsItEndsATestPlay) {
    const struct {
        const char* name;
        // The first text ends inside an object. The second is complete but holds NaN, which JSON
        // has no literal for.
        const char* text;
    } documents[] = {{"cut.json", "{"}, {"nan.json", R"({"root":[{"sx":NaN}]})"}};
    for (const auto& d : documents) {
        std::ofstream(Path(d.name)) << d.text;
        std::string plain, flow;
        EXPECT_EQ(Run({"--play-doc", Path(d.name)}, plain), 1) << d.name;
        EXPECT_EQ(Run({"--play-doc", Path(d.name), "--flow"}, flow), 1) << d.name;
        EXPECT_NE(plain.find("level document is not valid JSON"), std::string::npos) << plain;
        // Both runs read the same path, so the whole of standard error can be compared, not just
        // the phrase.
        EXPECT_EQ(flow, plain) << "the same message";
    }
}

}  // namespace
}  // namespace game
