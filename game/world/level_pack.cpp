/*
 * Decodes and encodes the level pack and maps level numbers to its keys. ReadLevelPack drives a
 * PackCursor through the count and then key and document in turn; the cursor reports failures by
 * return value and the loop decides what to log, skip or keep. The format has no markers between
 * entries, so a failed read loses the position of everything after it, and the cursor is then
 * moved to the end. The writer mirrors the same byte layout.
 */
#include "game/world/level_pack.h"

#include <cstring>
#include <limits>

#include "engine/core/assert.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace game {
namespace {

constexpr const char* kEmptyKeyMessage = "<color=red>内置关卡数据读取失败:{0}</color>";
constexpr const char* kDuplicateKeyMessage = "<color=red>key 重复:{0}</color>";
constexpr const char* kEntryFailedMessage = "Length:{0}:实际长度：{1} {2}";
constexpr const char* kShortPackMessage = "<color=red>关卡包数据不足4字节，无法读取数量:{0}</color>";
constexpr const char* kDataEnded = "the data has ended";

// A cursor over the pack that reports why a read failed instead of throwing.
class PackCursor {
public:
    // The cursor only views the bytes, so they must outlive it.
    explicit PackCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Every read checks the bytes left before it advances, so pos_ stays at or below the size and
    // this subtraction cannot wrap.
    size_t Left() const { return bytes_.size() - pos_; }
    // Once a read has failed nothing after it is trusted.
    void GiveUp() { pos_ = bytes_.size(); }

    bool ReadInt32(int32_t& value) {
        if (Left() < 4) return false;
        uint32_t bits = 0;
        // Building the value byte by byte makes the result independent of the host's byte order:
        // E9 03 00 00 gives 0x3E9, which is 1001.
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }

    // Reads one string; false with `error` set when it cannot.
    bool ReadString(std::string& out, std::string& error) {
        uint32_t length = 0;
        if (!ReadLength(length, error)) return false;
        // Comparing with the bytes left, not adding length to pos_, avoids overflow, and doing it
        // before assign keeps a damaged length from causing a huge allocation.
        if (length > Left()) {
            error = eng::Format("a string of {0} bytes runs past the end of the data ({1} bytes left)", length, Left());
            return false;
        }
        const char* first = reinterpret_cast<const char*>(bytes_.data() + pos_);
        out.assign(first, length);
        pos_ += length;
        return true;
    }

private:
    bool ReadLength(uint32_t& length, std::string& error) {
        if (Left() == 0) {
            error = kDataEnded;
            return false;
        }
        uint64_t value = 0;
        // Five groups of seven bits fill at most 35 bits, so the 64-bit value cannot overflow
        // before its range check. For 80 01 the first byte adds 0 and asks for another, and the
        // second adds 1 << 7, giving 128.
        for (int i = 0; i < 5; ++i) {
            if (Left() == 0) {
                error = "the data ends inside a length prefix";
                return false;
            }
            const uint8_t byte = bytes_[pos_++];
            value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                    error = eng::Format("a length prefix of {0} exceeds 2147483647", value);
                    return false;
                }
                length = static_cast<uint32_t>(value);
                return true;
            }
        }
        error = "a length prefix runs longer than five bytes";
        return false;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

void LogEntryFailed(int32_t count, int32_t index, const std::string& description) {
    eng::Log::Error(eng::Format(kEntryFailedMessage, count, index, description));
}

}  // namespace

bool ReadLevelPack(std::span<const uint8_t> bytes, std::map<std::string, std::string>& levelDataList,
                   LevelPackReport* report) {
    if (bytes.empty()) return false;
    PackCursor cursor(bytes);
    int32_t count = 0;
    if (!cursor.ReadInt32(count)) {
        eng::Log::Error(eng::Format(kShortPackMessage, bytes.size()));
        return false;
    }
    if (report) {
        report->countRead = true;
        report->count = count;
    }

    int errorLines = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Each counted failure also ends the data, so by this point every further read would
        // report kDataEnded. With a count of 2000 and no entries, indices 0 to 999 are logged one
        // by one, and the line at i = 1000 covers the other 1000.
        if (errorLines >= kLevelPackMaxErrorLines) {
            // The data has ended and every remaining index would fail with the
            // same words: say so once instead of once per index.
            eng::Log::Error(
                eng::Format("Length:{0}:实际长度：{1} {2}, as for every index up to {3} ({4} lines left out)", count, i,
                            kDataEnded, count - 1, count - i));
            break;
        }
        std::string error;
        std::string key;
        if (!cursor.ReadString(key, error)) {
            LogEntryFailed(count, i, error);
            ++errorLines;
            cursor.GiveUp();
            continue;
        }
        std::string document;
        // The result is kept and tested only after the empty-key message, so an entry with an
        // empty key and an unreadable document logs both lines.
        const bool documentRead = cursor.ReadString(document, error);
        if (key.empty()) {
            // The document of a keyless entry is dropped rather than taken as the
            // next key, which keeps the entries after it readable.
            eng::Log::Error(eng::Format(kEmptyKeyMessage, key));
        }
        if (!documentRead) {
            LogEntryFailed(count, i, error);
            ++errorLines;
            cursor.GiveUp();
            continue;
        }
        if (key.empty()) continue;
        // The document has been read by now, so skipping a duplicate leaves the cursor at the next
        // entry. Keys that were in the list before this call count as duplicates too.
        if (levelDataList.contains(key)) {
            eng::Log::Error(eng::Format(kDuplicateKeyMessage, key));
            continue;
        }
        // The key is copied into the report before the next line moves it away.
        if (report) report->keys.push_back(key);
        levelDataList.emplace(std::move(key), std::move(document));
    }
    return true;
}

void AppendLevelPackString(std::vector<uint8_t>& out, std::string_view text) {
    ENG_ASSERT(text.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max()) &&
               "a level pack string must be shorter than 2^31 bytes");
    uint32_t length = static_cast<uint32_t>(text.size());
    // Emits the low seven bits first, with 0x80 set while more follow: 300 gives AC and then 02.
    // An empty string skips the loop and is written as the single byte 00.
    while (length >= 0x80) {
        out.push_back(static_cast<uint8_t>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
}

std::vector<uint8_t> WriteLevelPack(int32_t count, std::span<const LevelPackEntry> entries) {
    size_t size = 4;
    // The 10 covers two length prefixes of at most five bytes each, so the reservation is an upper
    // bound and the appends below do not reallocate.
    for (const LevelPackEntry& entry : entries) size += entry.key.size() + entry.document.size() + 10;
    std::vector<uint8_t> out;
    out.reserve(size);
    uint32_t bits = 0;
    // Copying the bits carries a negative count through unchanged, as ReadInt32 does in the other
    // direction.
    std::memcpy(&bits, &count, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    for (const LevelPackEntry& entry : entries) {
        AppendLevelPackString(out, entry.key);
        AppendLevelPackString(out, entry.document);
    }
    return out;
}

std::string LevelKeyFor(int level, int rowCount) {
    ENG_ASSERT(rowCount > 0 && "the level table has no rows");
    // Keeps the remainder below from dividing by zero if the assertion does not stop the program.
    if (rowCount <= 0) return std::string();
    // 64-bit so that level - 1 cannot overflow; C++ % truncates toward zero, as wanted.
    const int64_t remainder = (static_cast<int64_t>(level) - 1) % rowCount;
    // With 100 rows, level 100 leaves 99 and gives "1100"; level -250 leaves -251 % 100 = -51 and
    // gives "950".
    return std::to_string(remainder + 1001);
}

}  // namespace game
