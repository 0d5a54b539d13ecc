// The level pack: string prefixes, the writer/reader round trip, the reader's
// tolerance of damage and its messages, and the level key arithmetic.

#include "game/world/level_pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/shell/data/level_config.h"
#include "tests/support/log_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Documents = std::map<std::string, std::string>;
using game::LevelPackEntry;

// Captures every log line (error lines only matter here) for the test's lifetime.
class LevelPackTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture object for each test, so the capture starts anew there.
    // Within one test the lines pile up, which is why tests that call the reader repeatedly clear
    // it between calls.
    testsupport::LogCapture logs;
};

// Builds the four-byte entry count that opens a pack, low byte first: 300 becomes 2C 01 00 00.
// Going through uint32_t keeps the shifts well defined for negative counts, so -5 becomes FB FF FF
// FF.
Bytes Count(int32_t count) {
    const auto bits = static_cast<uint32_t>(count);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 24)};
}

// Takes the left operand by value, so a chain such as Count(1) + Str(key) + encoded extends its
// own temporary and leaves the named vectors untouched.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Encodes with the production writer, so packs built from it share that writer's prefix format.
// The first test pins the format against literal bytes; the other tests can then lean on it.
Bytes Str(const std::string& text) {
    Bytes out;
    game::AppendLevelPackString(out, text);
    return out;
}

// The int list lets character literals and values above 0x7F stand side by side without narrowing
// errors; each value is cut to its low eight bits.
Bytes Raw(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Each prefix byte carries seven bits, low group first, with the top bit set while more follow.
// For 300 the low group is 44, stored as 0xAC, and the remaining 2 is stored as 0x02. The lengths
// sit on both sides of the points where the prefix grows: 127 and 128, 16383 and 16384.
TEST_F(LevelPackTest, LengthPrefixIsASevenBitVarintOfTheByteCount) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, Raw({0x00})},
        {1, Raw({0x01})},
        {127, Raw({0x7F})},
        {128, Raw({0x80, 0x01})},
        {300, Raw({0xAC, 0x02})},
        {16383, Raw({0xFF, 0x7F})},
        {16384, Raw({0x80, 0x80, 0x01})},
        {2097152, Raw({0x80, 0x80, 0x80, 0x01})},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'a');
        const Bytes encoded = Str(text);
        // Must stop the test on a mismatch: the next line slices off the prefix and would run past
        // the end of a shorter encoding.
        ASSERT_EQ(encoded.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(encoded.begin(), encoded.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;

        Documents documents;
        const std::string key = "key" + std::to_string(c.length);
        // The same bytes go back through the reader as the document of a one-entry pack. Length 0
        // must still produce an entry, holding an empty document.
        ASSERT_TRUE(game::ReadLevelPack(Count(1) + Str(key) + encoded, documents));
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_EQ(documents.begin()->first, key);
        EXPECT_EQ(documents.begin()->second, text);
    }
    // The log is not cleared inside the loop, so this covers all the lengths at once.
    EXPECT_TRUE(logs.Errors().empty());
}

// The entries vary what could upset the format: multi-byte text, documents needing two-byte and
// three-byte prefixes, an empty document and an embedded nul.
TEST_F(LevelPackTest, WriterAndReaderRoundTripByteExact) {
    std::vector<LevelPackEntry> entries;
    // Non-ASCII text counts UTF-8 bytes: "玻璃" is 2 characters and 6 bytes.
    entries.push_back({"1001", R"({"ObjWidth":"1","root":[{"name":"玻璃","note":"é ✓ 😀"}]})"});
    entries.push_back({"1002", std::string(128, 'x')});
    entries.push_back({"1003", std::string(20000, 'y')});
    entries.push_back({"1004", ""});
    entries.push_back({"1005", std::string("nul\0inside", 10)});
    // The explicit length of 10 keeps the nul and what follows it; without it the string would end
    // after three characters.
    const Bytes pack = game::WriteLevelPack(5, entries);

    // The count takes 4 bytes and the key 1 + 4, so the first document's prefix is at offset 9.
    // That document is shorter than 128 bytes, so its prefix is a single byte that can be compared
    // with the size directly.
    const Bytes firstEntry = Count(5) + Str("1001");
    EXPECT_EQ(pack[firstEntry.size()], entries[0].document.size()) << "prefix = UTF-8 byte count";

    Documents documents;
    game::LevelPackReport report;
    ASSERT_TRUE(game::ReadLevelPack(pack, documents, &report));
    EXPECT_TRUE(report.countRead);
    EXPECT_EQ(report.count, 5);
    EXPECT_EQ(report.keys, (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005"}));
    // Size and keys are checked before the lookups below, because operator[] inserts an empty
    // document for a missing key and would let entry 1004 pass by accident.
    ASSERT_EQ(documents.size(), entries.size());
    for (const LevelPackEntry& entry : entries) EXPECT_EQ(documents[entry.key], entry.document) << entry.key;
    EXPECT_TRUE(logs.Errors().empty());
}

// The writer stores the count it is given, not the number of entries, which is how a short pack is
// made here. The second number in the message is the zero-based index that could not be read: with
// count 3 and two entries that is index 2. The read still returns true.
TEST_F(LevelPackTest, ShortPackKeepsTheEntriesAndLogsEachMissingIndex) {
    const std::vector<LevelPackEntry> entries = {{"1001", "{}"}, {"1003", "[]"}};
    Documents documents;
    ASSERT_TRUE(game::ReadLevelPack(game::WriteLevelPack(3, entries), documents));
    EXPECT_EQ(documents, (Documents{{"1001", "{}"}, {"1003", "[]"}}));
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_EQ(logs.Errors()[0], "Length:3:实际长度：2 the data has ended");

    // Both are emptied so that the second read is judged on its own lines and documents.
    logs.Clear();
    documents.clear();
    ASSERT_TRUE(game::ReadLevelPack(game::WriteLevelPack(5, entries), documents));
    EXPECT_EQ(documents.size(), 2u);
    EXPECT_EQ(logs.Errors(), (std::vector<std::string>{"Length:5:实际长度：2 the data has ended",
                                                       "Length:5:实际长度：3 the data has ended",
                                                       "Length:5:实际长度：4 the data has ended"}));
}

// The repeated entry is read through but not stored, and its key does not appear a second time in
// the report.
TEST_F(LevelPackTest, DuplicateKeyKeepsTheFirstDocumentAndIsLoggedOnce) {
    const std::vector<LevelPackEntry> entries = {{"1001", "first"}, {"1002", "b"}, {"1001", "second"}};
    Documents documents;
    game::LevelPackReport report;
    ASSERT_TRUE(game::ReadLevelPack(game::WriteLevelPack(3, entries), documents, &report));
    EXPECT_EQ(documents, (Documents{{"1001", "first"}, {"1002", "b"}}));
    EXPECT_EQ(report.keys, (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(logs.Errors(), (std::vector<std::string>{"<color=red>key 重复:1001</color>"}));
}

// The document behind an empty key has to be consumed too. If the reader skipped the key alone,
// "orphan" would be taken as the next key and "1003" as its document.
TEST_F(LevelPackTest, EmptyKeyIsLoggedAndItsDocumentDroppedSoLaterEntriesStayAligned) {
    const std::vector<LevelPackEntry> entries = {{"1001", "a"}, {"", "orphan"}, {"1003", "c"}};
    Documents documents;
    ASSERT_TRUE(game::ReadLevelPack(game::WriteLevelPack(3, entries), documents));
    EXPECT_EQ(documents, (Documents{{"1001", "a"}, {"1003", "c"}}));
    EXPECT_EQ(logs.Errors(), (std::vector<std::string>{"<color=red>内置关卡数据读取失败:</color>"}));
}

// The result is false only when the four count bytes are not there. Damage further on returns
// true, keeps the entries already read and logs the index that failed.
TEST_F(LevelPackTest, DamagedDataKeepsWhatCameBeforeTheDamage) {
    const Bytes good = Str("1001") + Str("doc");
    struct Case {
        const char* what;
        Bytes bytes;
        bool result;
        size_t documents;
        // Compared as a whole, so an empty list demands silence, as for a pack with no bytes.
        std::vector<std::string> errors;
    };
    // The bytes FF FF FF FF 0F hold four groups of seven set bits plus four more, which gives
    // 4294967295. The six-byte case differs in its fifth byte, which still announces a successor.
    // Once a prefix is damaged the reader does not look for the next entry, so the intact one
    // behind it is not read and its index reports ended data.
    const Case cases[] = {
        {"no bytes at all", {}, false, 0, {}},
        {"too short for the count",
         Raw({0x01, 0x00, 0x00}),
         false,
         0,
         {"<color=red>关卡包数据不足4字节，无法读取数量:3</color>"}},
        {"count 0 ignores what follows", Count(0) + good, true, 0, {}},
        {"negative count reads nothing", Count(-5) + good, true, 0, {}},
        {"document longer than the data",
         Count(2) + good + Str("1002") + Raw({0x0A, 'a', 'b', 'c'}),
         true,
         1,
         {"Length:2:实际长度：1 a string of 10 bytes runs past the end of the data (3 bytes left)"}},
        {"data ends inside a length prefix",
         Count(2) + good + Raw({0x80}),
         true,
         1,
         {"Length:2:实际长度：1 the data ends inside a length prefix"}},
        {"prefix of six bytes",
         Count(2) + good + Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
         true,
         1,
         {"Length:2:实际长度：1 a length prefix runs longer than five bytes"}},
        {"prefix beyond 2^31 - 1",
         Count(2) + good + Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
         true,
         1,
         {"Length:2:实际长度：1 a length prefix of 4294967295 exceeds 2147483647"}},
        {"damage is final: later indices fail the same way",
         Count(3) + good + Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}) + good,
         true,
         1,
         {"Length:3:实际长度：1 a length prefix runs longer than five bytes",
          "Length:3:实际长度：2 the data has ended"}},
        {"key without its document", Count(1) + Str("1001"), true, 0, {"Length:1:实际长度：0 the data has ended"}},
    };
    for (const Case& c : cases) {
        // Without this the exact comparison below would also see the lines of earlier cases.
        logs.Clear();
        Documents documents;
        EXPECT_EQ(game::ReadLevelPack(c.bytes, documents), c.result) << c.what;
        EXPECT_EQ(documents.size(), c.documents) << c.what;
        EXPECT_EQ(logs.Errors(), c.errors) << c.what;
    }
}

// Index 0 is read and every later index fails, so one line per index would mean over two billion
// lines. After the limit a single closing line covers the rest: indices 1001 to 2147483646, which
// is 2147482646 lines left out.
TEST_F(LevelPackTest, HugeCountWithFewBytesLogsABoundedNumberOfLines) {
    Documents documents;
    ASSERT_TRUE(game::ReadLevelPack(Count(INT32_MAX) + Str("1001") + Str("doc"), documents));
    EXPECT_EQ(documents.size(), 1u);
    ASSERT_EQ(logs.Errors().size(), static_cast<size_t>(game::kLevelPackMaxErrorLines) + 1);
    EXPECT_EQ(logs.Errors().front(), "Length:2147483647:实际长度：1 the data has ended");
    EXPECT_EQ(logs.Errors().back(),
              "Length:2147483647:实际长度：1001 the data has ended, as for every index up to 2147483646 "
              "(2147482646 lines left out)");
}

// Cutting a valid pack at any byte keeps exactly the entries that end before the cut.
TEST_F(LevelPackTest, EveryTruncationKeepsTheCompleteEntries) {
    std::vector<LevelPackEntry> entries;
    // The documents are 100, 140, 180 and so on up to 300 bytes long, so prefixes of one and of
    // two bytes occur and some cuts fall inside a prefix.
    for (int k = 0; k < 6; ++k) entries.push_back({std::to_string(1001 + k), std::string(40 * k + 100, 'a' + k)});
    const Bytes pack = game::WriteLevelPack(6, entries);
    std::vector<size_t> entryEnds;
    // Starts behind the four count bytes. The first entry adds 5 bytes for its key and 101 for its
    // document, so it ends at 110.
    size_t offset = 4;
    for (const LevelPackEntry& entry : entries) {
        offset += Str(entry.key).size() + Str(entry.document).size();
        entryEnds.push_back(offset);
    }
    // Starts at 4 because a shorter pack has no readable count and returns false; the last pass
    // reads the whole pack and expects no errors.
    for (size_t cut = 4; cut <= pack.size(); ++cut) {
        logs.Clear();
        Documents documents;
        ASSERT_TRUE(game::ReadLevelPack(std::span<const uint8_t>(pack.data(), cut), documents)) << cut;
        // Counts the entries that end at or before the cut: a cut at 109 leaves none, a cut at 110
        // leaves one.
        size_t complete = 0;
        while (complete < entryEnds.size() && entryEnds[complete] <= cut) ++complete;
        ASSERT_EQ(documents.size(), complete) << cut;
        for (size_t k = 0; k < complete; ++k) EXPECT_EQ(documents[entries[k].key], entries[k].document);
        EXPECT_EQ(logs.Errors().size(), entries.size() - complete) << cut;
    }
}

// Random bytes behind a plausible count: the reader must finish, keep its promises
// and never read outside the data (run under the sanitizers in CI).
TEST_F(LevelPackTest, RandomBytesNeverBreakTheReader) {
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        // Gives counts from -4 to 59, so negative and zero counts are exercised as well. The four
        // bytes are complete, which is why the read must return true however odd the rest is.
        Bytes bytes = Count(static_cast<int32_t>(random() % 64) - 4);
        const size_t length = random() % 200;
        for (size_t i = 0; i < length; ++i) {
            // Mostly small bytes, so that some length prefixes fit and entries are read.
            bytes.push_back(static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 8));
        }
        logs.Clear();
        Documents documents;
        game::LevelPackReport report;
        ASSERT_TRUE(game::ReadLevelPack(bytes, documents, &report));
        EXPECT_EQ(report.keys.size(), documents.size());
        // At most an empty-key line and a failure line per index.
        EXPECT_LE(logs.Errors().size(), 2 * static_cast<size_t>(std::max(report.count, 0)));
    }
}

// The expected keys follow 1000 + (level - 1) % rows + 1, with the remainder taking the sign of
// level - 1. Level 250 gives 49 + 1, so 1050; level -1 gives -2 + 1, so 999. For INT_MIN, level -
// 1 does not fit in 32 bits; the expected 952 comes from the exact value, whose remainder is -49.
TEST(LevelKey, WrapsLevelNumbersOntoTheTableWithTruncatingRemainder) {
    struct Case {
        int level;
        const char* key;
    };
    const Case cases[] = {
        {1, "1001"},   {2, "1002"},   {100, "1100"}, {101, "1001"},     {250, "1050"},
        {0, "1000"},   {-1, "999"},   {-98, "902"},  {-99, "1001"},     {-100, "1000"},
        {-250, "950"}, {200, "1100"}, {201, "1001"}, {INT_MAX, "1047"}, {INT_MIN, "952"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::LevelKeyFor(c.level, 100), c.key) << c.level;
    EXPECT_EQ(game::LevelKeyFor(7, 5), "1002");

    // Uses the real table's size instead of a fixed 100, so a gap in its keys makes a lookup below
    // return null.
    const int rows = static_cast<int>(game::LevelConfig::Dic().size());
    for (int level = 1; level <= 300; ++level) {
        EXPECT_NE(game::LevelConfig::Tem(game::LevelKeyFor(level, rows)), nullptr) << level;
    }
    // Level 0 maps to "1000", one below the first key, and has no row.
    EXPECT_EQ(game::LevelConfig::Tem(game::LevelKeyFor(0, rows)), nullptr);
}

}  // namespace
