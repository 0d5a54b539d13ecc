// corvelle-pack, run as a program the way level designers run it: build, list,
// extract and the messages and exit codes of bad invocations.
//
// The binary is looked up beside this test executable (both land in bin/).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using tooltest::Quote;
using tooltest::ReadText;
using tooltest::RunResult;

// Runs the corvelle-pack binary on real files and judges it by exit code, printed text and the
// files it leaves. Each test gets its own scratch folder: Document fills docs with sources named
// by level key, and Run quotes the arguments and starts the tool. Most tests then chain commands,
// where build writes a pack and list or extract reads it back. A failed build therefore ends its
// test at once, since the later checks would have nothing to work on.
fs::path PackTool() { return tooltest::ToolBesideTest("corvelle-pack"); }

// Binary mode rules out newline translation, so the file holds exactly text.size() bytes, which
// the size and byte-for-byte checks rely on. The temporary stream closes before the function
// returns, so the tool sees the whole file.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A final newline adds no empty entry: "a\nb\n" gives two lines. Tests can therefore compare the
// whole vector or its size with what the tool printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class PackToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(PackTool())) << PackTool() << " is missing: build the corvelle-pack target";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id separates runs that overlap, the test name separates the tests of one
        // run.
        dir_ = fs::temp_directory_path() / ("corvelle-pack-test-" + std::to_string(getpid()) + "-" + info->name());
        // A process id can come round again after a run that never reached TearDown; documents
        // left in docs would then end up in this test's pack.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "docs");
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at its assertion and dir_ is still empty. The
        // error_code form keeps a failed removal from throwing.
        std::error_code code;
        fs::remove_all(dir_, code);
    }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    void Document(int key, const std::string& text) {
        WriteText(dir_ / "docs" / (std::to_string(key) + ".json"), text);
    }

    // Quotes each argument separately, so a path with spaces stays one word. An empty vector gives
    // an empty string, which runs the tool with no arguments.
    RunResult Run(const std::vector<std::string>& args) const {
        std::string words;
        for (const std::string& arg : args) words += " " + Quote(arg);
        return tooltest::RunTool(PackTool(), words, dir_);
    }

    fs::path dir_;
};

const std::string kDoc1 = R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[]})";
// The two Chinese characters take three bytes each in UTF-8, so size() is 84 although the text has
// 80 characters. A listing that counted characters would not match.
const std::string kDoc2 = R"({"ObjWidth":"1","RefreshDeathLine":"True","root":[{"type":"Glass","name":"玻璃"}]})";
const std::string kDoc3 = R"({"ObjWidth":"2","RefreshDeathLine":"False","root":[{"type":"Wood"}]})";

// The documents are written out of key order on purpose of the check: the list must still come out
// ascending by key.
TEST_F(PackToolTest, BuildThenListShowsTheCountAndEveryKey) {
    Document(1003, kDoc3);
    Document(1001, kDoc1);
    Document(1002, kDoc2);
    const RunResult build = Run({"build", (dir_ / "docs").string(), Path("pack.bytes").string()});
    ASSERT_EQ(build.exitCode, 0) << build.err;

    const RunResult list = Run({"list", Path("pack.bytes").string()});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // Comparing the whole vector also catches surplus lines. The sample texts differ in length
    // (53, 84 and 68 bytes), so a document stored under the wrong key shows up as a wrong size.
    EXPECT_EQ(Lines(list.out), (std::vector<std::string>{"count 3", "1001 " + std::to_string(kDoc1.size()),
                                                         "1002 " + std::to_string(kDoc2.size()),
                                                         "1003 " + std::to_string(kDoc3.size())}));
}

// Findings of the level check are only reported: the build still exits with 0 and writes the pack.
// The first document fails over its coin, object 1 after the Pillar at 0; the second has an empty
// root and so no finish, which makes 2 of 2.
TEST_F(PackToolTest, BuildRunsTheLevelCheckOnEveryDocumentAndStillPacks) {
    Document(
        1001,
        R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[)"
        R"({"sx":2,"sy":30,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":15,"pz":0,"isGravity":0,"type":"Pillar"},)"
        R"({"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":10,"pz":4,"isGravity":0,"type":"Coin"},)"
        R"({"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":36,"pz":-1.5,"isGravity":0,"type":"Terminus"}]})");
    Document(1002, kDoc1);
    const RunResult build = Run({"build", (dir_ / "docs").string(), Path("pack.bytes").string()});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    EXPECT_NE(build.err.find("corvelle-pack: 1001.json: object 1 (Coin): the ball must pick the coin up"),
              std::string::npos)
        << build.err;
    EXPECT_NE(build.err.find("1002.json: level: the level has no finish"), std::string::npos) << build.err;
    EXPECT_NE(build.err.find("2 of 2 documents fail the level check"), std::string::npos) << build.err;
    EXPECT_TRUE(fs::exists(Path("pack.bytes")));
}

TEST_F(PackToolTest, RangeWithAMissingKeyCountsItAndTheListShowsOneErrorLine) {
    Document(1001, kDoc1);
    Document(1003, kDoc3);
    Document(1004, kDoc2);  // outside the range: left out
    const RunResult build =
        Run({"build", (dir_ / "docs").string(), Path("pack.bytes").string(), "--first", "1001", "--last", "1003"});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    // A gap in the range is mentioned on standard error but does not fail the build.
    EXPECT_NE(build.err.find("1002.json"), std::string::npos) << build.err;

    const RunResult list = Run({"list", Path("pack.bytes").string()});
    EXPECT_EQ(list.exitCode, 0);
    const std::vector<std::string> lines = Lines(list.out);
    // Fatal, because the lines are indexed below. Four are expected: the count, the two documents
    // present and one error line.
    ASSERT_EQ(lines.size(), 4u) << list.out;
    EXPECT_EQ(lines[0], "count 3");
    EXPECT_EQ(lines[1], "1001 " + std::to_string(kDoc1.size()));
    EXPECT_EQ(lines[2], "1003 " + std::to_string(kDoc3.size()));
    // The count covers the whole range, 1001 to 1003, so it says 3 while only 2 documents follow,
    // and the error line gives both numbers. Searching backwards from position 0 makes this a
    // prefix test; the rest of the line is left open.
    EXPECT_EQ(lines[3].rfind("error Length:3:实际长度：2 ", 0), 0u) << lines[3];
}

TEST_F(PackToolTest, ExtractWritesTheDocumentsBackByteForByte) {
    Document(1001, kDoc1);
    Document(1002, kDoc2);
    ASSERT_EQ(Run({"build", (dir_ / "docs").string(), Path("pack.bytes").string()}).exitCode, 0);
    // Neither out nor out/nested exists yet, so the tool has to create both levels.
    const RunResult extract = Run({"extract", Path("pack.bytes").string(), Path("out/nested").string()});
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    EXPECT_EQ(ReadText(Path("out/nested/1001.json")), kDoc1);
    EXPECT_EQ(ReadText(Path("out/nested/1002.json")), kDoc2);
}

TEST_F(PackToolTest, ExtractNeverWritesOutsideItsFolder) {
    // A hand-made pack: count 2, then ("../evil", "{}") and ("1001", "{}").
    std::string pack = std::string("\x02\x00\x00\x00", 4);
    for (const std::string& text :
         {std::string("../evil"), std::string("{}"), std::string("1001"), std::string("{}")}) {
        // One byte is enough for these short lengths: "../evil" is preceded by 7, "1001" by 4 and
        // "{}" by 2.
        pack += static_cast<char>(text.size());
        pack += text;
    }
    WriteText(Path("evil.bytes"), pack);
    const RunResult extract = Run({"extract", Path("evil.bytes").string(), Path("out").string()});
    // The bad entry must make the command fail and be named, while the good entry beside it is
    // still written.
    EXPECT_NE(extract.exitCode, 0);
    EXPECT_NE(extract.err.find("../evil"), std::string::npos) << extract.err;
    // Joined to the out folder, "../evil" would land here, one level up in the scratch folder.
    EXPECT_FALSE(fs::exists(Path("evil.json")));
    EXPECT_TRUE(fs::exists(Path("out/1001.json")));
}

TEST_F(PackToolTest, BadInvocationsExplainThemselvesAndFail) {
    Document(1001, kDoc1);
    fs::create_directories(Path("baddocs"));
    WriteText(Path("baddocs/1001.json"), "{\"root\": [");
    // Two bytes are fewer than the four that hold a pack's count.
    WriteText(Path("tiny.bytes"), "\x01\x02");
    const std::string docs = (dir_ / "docs").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;  // expected in standard error
    };
    // Exit code 2 marks a wrong command line, 1 a well-formed command whose input is missing or
    // unusable. Messages are matched in part, so their exact wording around these words may
    // change.
    const Case cases[] = {
        {{}, 2, "usage:"},
        {{"shuffle"}, 2, "unknown command shuffle"},
        {{"build", docs}, 2, "usage:"},
        {{"build", docs, Path("p.bytes").string(), "--first", "1001"}, 2, "--first and --last go together"},
        {{"build", docs, Path("p.bytes").string(), "--first", "1003", "--last", "1001"}, 2, "below --first"},
        {{"build", docs, Path("p.bytes").string(), "--first", "abc", "--last", "1001"}, 2, "needs a level key"},
        {{"build", docs, Path("p.bytes").string(), "--level", "3"}, 2, "unknown option --level"},
        {{"build", Path("nowhere").string(), Path("p.bytes").string()}, 1, "cannot read folder"},
        {{"build", Path("baddocs").string(), Path("bad.bytes").string()}, 1, "is not a JSON document"},
        {{"list"}, 2, "usage:"},
        {{"list", Path("missing.bytes").string()}, 1, "cannot read"},
        {{"list", Path("tiny.bytes").string()}, 1, "is not a level pack"},
        {{"extract", Path("missing.bytes").string(), Path("x").string()}, 1, "cannot read"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args) joined += " " + arg;
        const RunResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << joined;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << joined << "\n" << result.err;
    }
    // This is the output path of the baddocs case, whose broken JSON, unlike a failed level check,
    // stops the build.
    EXPECT_FALSE(fs::exists(Path("bad.bytes"))) << "a failed build writes no pack";
}

}  // namespace
