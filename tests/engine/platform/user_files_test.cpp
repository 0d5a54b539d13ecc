// The bounded reader and the durable writer of the player's and the user's files.

#include "engine/platform/files/user_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Exercises UserFiles against real files, folders, a device and a pipe: reading within a cap for
// each kind of file, replacing a file as a whole, and making folders. Each test gets a fresh
// folder of its own, removed again afterwards, and builds its paths with Path. Failures are judged
// by the returned bool together with the text left in error, which has to name the path, the limit
// or the reason.
class UserFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep apart both parallel runs and the tests of one
        // run.
        dir = fs::temp_directory_path() / ("corvelle-user-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir, ignored);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir, ignored); }
    std::string Path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
    std::error_code ignored;
};

TEST_F(UserFilesTest, AFileOverItsKindsCapIsRefusedUnreadWithTheCapNamed) {
    // 2 GB of nothing on the disk: a reader that tried would take seconds and gigabytes.
    const std::string sparse = Path("huge");
    {
        std::ofstream(sparse, std::ios::binary).put('x');
        // 2ull << 30 is 2147483648 bytes, 32 times the largest cap below (64 MiB), so one file
        // serves all the cases. The ull matters: the value does not fit a 32-bit int.
        fs::resize_file(sparse, 2ull << 30);
    }
    struct Case {
        UserFileKind kind;
        const char* said;
    } cases[] = {{UserFileKind::LevelDocument, "larger than the 4 MiB a level document may be"},
                 {UserFileKind::InputScript, "larger than the 16 MiB an input script may be"},
                 {UserFileKind::Replay, "larger than the 2 MiB a replay may be"},
                 {UserFileKind::LevelPack, "larger than the 64 MiB a level pack may be"}};
    for (const Case& c : cases) {
        // Both strings are new in each round, so a message from the case before cannot satisfy the
        // checks on error.
        std::string text = "left over", error;
        EXPECT_FALSE(UserFiles::Read(sparse, c.kind, text, error));
        EXPECT_NE(error.find(sparse), std::string::npos) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

TEST_F(UserFilesTest, StreamsWithoutASizeAreReadOnlyUpToTheCapAndFoldersNotAtAll) {
    std::string text, error;
    // The device reports no useful size and never ends, so the reader has to count what it takes
    // in and stop by itself.
    EXPECT_FALSE(UserFiles::Read("/dev/zero", UserFileKind::Replay, text, error));
    EXPECT_NE(error.find("2 MiB"), std::string::npos) << error;
    // What was read before the refusal is not handed back.
    EXPECT_TRUE(text.empty());

    EXPECT_FALSE(UserFiles::Read(dir.string(), UserFileKind::LevelDocument, text, error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    EXPECT_FALSE(UserFiles::Read(Path("none"), UserFileKind::LevelDocument, text, error));
    EXPECT_NE(error.find("cannot read the level document"), std::string::npos) << error;

    // Exactly at the cap is still a file of its kind.
    std::ofstream(Path("full"), std::ios::binary) << std::string(UserFiles::Cap(UserFileKind::Replay), 'a');
    EXPECT_TRUE(UserFiles::Read(Path("full"), UserFileKind::Replay, text, error)) << error;
    // The limit is inclusive, and a file that just fits comes back whole rather than cut short.
    EXPECT_EQ(text.size(), UserFiles::Cap(UserFileKind::Replay));
}

TEST_F(UserFilesTest, AnAtomicWriteReplacesTheWholeFileOrNothing) {
    std::string error, text;
    ASSERT_TRUE(UserFiles::WriteAtomic(Path("level.json"), "old", error)) << error;
    // The second write meets an existing file, so this is the replacing case; the first one only
    // creates it.
    ASSERT_TRUE(UserFiles::WriteAtomic(Path("level.json"), "the new level", error)) << error;
    ASSERT_TRUE(UserFiles::Read(Path("level.json"), UserFileKind::EditorFile, text, error));
    EXPECT_EQ(text, "the new level");
    EXPECT_FALSE(fs::exists(Path("level.json.part")));

    // WriteAtomic makes no parent folders, not even on the way to failing; a caller who needs them
    // calls MakeFolders first.
    EXPECT_FALSE(UserFiles::WriteAtomic(Path("missing/level.json"), "x", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(Path("missing")));
    // A folder in the way of the new file: the write fails and the folder stays.
    fs::create_directories(dir / "taken");
    EXPECT_FALSE(UserFiles::WriteAtomic(Path("taken"), "x", error));
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_FALSE(fs::exists(Path("taken.part")));
}

TEST_F(UserFilesTest, APipeOrDeviceNamedAsTheTargetIsWrittenIntoNotReplaced) {
    // `--dump /dev/stdout`: there is no folder entry to replace, and replacing
    // one would put a plain file where the stream was.
    const std::string pipe = Path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for writing normally waits until someone opens it for reading, so the reader
    // needs its own thread. It reads until the writer closes its end.
    std::thread reader([&] {
        std::ifstream in(pipe, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    std::string error;
    // EXPECT rather than ASSERT: returning here would destroy a thread not yet joined, which ends
    // the whole program.
    EXPECT_TRUE(UserFiles::WriteAtomic(pipe, "through the pipe", error)) << error;
    // received belongs to the reader thread until this join; only then may it be compared.
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_FALSE(fs::exists(Path("pipe.part")));
}

TEST_F(UserFilesTest, FoldersAreMadeWithTheirParentsUnlessAFileIsInTheWay) {
    std::string error;
    EXPECT_TRUE(UserFiles::MakeFolders(Path("a/b/c"), error)) << error;
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
    EXPECT_TRUE(UserFiles::MakeFolders(Path("a/b"), error)) << error;  // already there

    ASSERT_TRUE(UserFiles::WriteAtomic(Path("file"), "x", error)) << error;
    // file is a plain file, so no folder can be made beneath it, and the error names the full path
    // asked for.
    EXPECT_FALSE(UserFiles::MakeFolders(Path("file/sub"), error));
    EXPECT_NE(error.find("cannot make the folder " + Path("file/sub")), std::string::npos) << error;
}

}  // namespace
}  // namespace eng
