#pragma once
// The level pack: every official level document in one byte resource
// ("OfficialJson"), written by the level editor and by corvelle-pack.
//
// Byte format (integers little-endian):
//     int32 count                   entries announced (may exceed the entries present)
//     count x { string key, string document }
// where a string is its UTF-8 byte length as an unsigned 7-bit varint (low group
// first, 0x80 on every byte but the last; 127 -> 7F, 128 -> 80 01; at most five
// bytes) followed by that many bytes, without terminator or byte-order mark.
// Writers put entries in ascending key order; the reader does not depend on it.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelPackEntry {
    std::string key;       ///< decimal level document key, "1001"
    std::string document;  ///< the whole level document text (UTF-8)
};

/// What a read found besides the documents (for listings such as corvelle-pack list).
struct LevelPackReport {
    bool countRead = false;         ///< the four count bytes were present
    int32_t count = 0;              ///< the announced count
    std::vector<std::string> keys;  ///< keys added to the list, in pack order
};

/// Most "Length:" error lines one read logs; the rest of a count far beyond the
/// data is summed up in one further line ("..., as for every index up to N (M
/// lines left out)"), so a damaged count of two billion costs no more than this.
inline constexpr int kLevelPackMaxErrorLines = 1000;

/// Reads a level pack into `levelDataList` (document key -> document text),
/// logging damage through eng::Log::Error and keeping every entry read before it:
/// - an empty key logs "<color=red>内置关卡数据读取失败:</color>"; the document
///   after it is read and dropped, so the entries that follow stay aligned;
/// - a key already in the list logs "<color=red>key 重复:KEY</color>" and keeps
///   the document already there;
/// - an entry that cannot be read (data ends early, a length prefix longer than
///   five bytes or beyond 2^31 - 1, a string running past the end) logs
///   "Length:COUNT:实际长度：INDEX DESCRIPTION". Nothing after the first such
///   failure can be trusted, so the rest of the data counts as ended and every
///   further index fails the same way (up to kLevelPackMaxErrorLines lines).
/// Bytes are copied as they are; invalid UTF-8 is not repaired.
/// Returns true when the count could be read (also when entries failed or the
/// count is 0 or negative); false for empty data (no message) or fewer than four
/// bytes ("<color=red>关卡包数据不足4字节，无法读取数量:N</color>"). The list is
/// added to, not cleared. Never throws; any byte sequence is safe.
bool ReadLevelPack(std::span<const uint8_t> bytes, std::map<std::string, std::string>& levelDataList,
                   LevelPackReport* report = nullptr);

/// Encodes a pack: `count` as announced (the editor writes the size of the
/// exported level range, which may exceed entries.size()), then the entries in
/// the order given. Every string must be shorter than 2^31 bytes.
std::vector<uint8_t> WriteLevelPack(int32_t count, std::span<const LevelPackEntry> entries);

/// Appends one string in the pack's form: varint byte length, then the bytes.
void AppendLevelPackString(std::vector<uint8_t>& out, std::string_view text);

/// Level key of a level number: the decimal text of ((level - 1) mod rowCount) + 1001,
/// with the remainder truncated toward zero so that its sign follows level - 1:
/// 1 -> "1001", 100 -> "1100", 101 -> "1001", 0 -> "1000", -250 -> "950".
/// `rowCount` is the level table's row count and must be positive.
std::string LevelKeyFor(int level, int rowCount);

}  // namespace game
