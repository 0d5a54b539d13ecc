#pragma once
// The three commands of corvelle-pack. Each returns the process exit code:
// 0 done, 1 a file could not be read or written (message on standard error).

#include <optional>
#include <string>

namespace pack_tool {

struct KeyRange {
    long long first = 0;
    long long last = 0;
};

/// Packs DIR/KEY.json into OUT. With a range: count = range size, documents of
/// the range only, a missing key counted but not written; without: every KEY.json
/// of the folder. Entries go in ascending key order.
int Build(const std::string& dir, const std::string& out, const std::optional<KeyRange>& range);

/// Prints "count N", one "KEY BYTES" line per entry read (pack order), then the
/// reader's messages ("error TEXT"). 0 when the reader accepted the pack.
int List(const std::string& file);

/// Writes every entry of the pack to DIR/KEY.json, byte for byte.
int Extract(const std::string& file, const std::string& dir);

}  // namespace pack_tool
