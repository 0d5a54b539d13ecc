#include "tools/pack/pack_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/platform/files/user_files.h"
#include "game/world/level_check.h"
#include "game/world/level_pack.h"

namespace pack_tool {
namespace {

namespace fs = std::filesystem;

// Missing keys of a range listed one by one before the rest is summed up.
constexpr long long kMaxMissingListed = 100;

// Collects the pack reader's log lines while alive, so they can be printed after
// the listing instead of interleaved with it.
class LogCapture {
public:
    // The sink holds this object's address, so the capture must stay in place until its destructor
    // puts the previous sink back. The level's number indexes kNames, so the names must follow the
    // order of eng::LogLevel.
    LogCapture() {
        previous_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
            static const char* kNames[] = {"info", "warning", "error"};
            lines_.push_back(std::string(kNames[static_cast<int>(level)]) + " " + std::string(text));
        });
        // The old setting is saved before logging is switched on, so the destructor can restore
        // it.
        wasEnabled_ = eng::Log::Enabled();
        eng::Log::SetEnabled(true);
    }
    ~LogCapture() {
        eng::Log::SetSink(std::move(previous_));
        eng::Log::SetEnabled(wasEnabled_);
    }
    // A copy would restore the sink and the setting a second time, while the installed sink still
    // wrote to the original object.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Print(std::FILE* to) const {
        for (const std::string& line : lines_) std::fprintf(to, "%s\n", line.c_str());
    }

private:
    eng::LogSink previous_;
    bool wasEnabled_ = true;
    std::vector<std::string> lines_;
};

// The game's bounded reader: a file larger than its kind's cap is refused unread.
bool ReadFileBytes(const fs::path& path, eng::UserFileKind kind, std::vector<uint8_t>& bytes, std::string& error) {
    std::string text;
    if (!eng::UserFiles::Read(path.string(), kind, text, error)) return false;
    bytes.assign(text.begin(), text.end());
    return true;
}

bool WriteFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    // An empty vector may have a null data pointer, so fwrite is skipped and an empty file
    // results.
    const bool wrote = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!wrote) error = std::strerror(errno);
    // Buffered bytes may reach the disk only at fclose, so a full disk can first show up here. The
    // file is closed after a failed write too, and that write's error text is kept.
    const bool closed = std::fclose(file) == 0;
    if (wrote && !closed) error = std::strerror(errno);
    return wrote && closed;
}

// A level key as file names carry it: decimal digits without a leading zero.
std::optional<long long> ParseKey(std::string_view stem) {
    // Eighteen digits reach at most 999999999999999999, which fits a long long, so the loop below
    // cannot overflow.
    if (stem.empty() || stem.size() > 18) return std::nullopt;
    // Each number has one spelling: "0" and "7" pass, "07" does not. Two files therefore cannot
    // claim the same key, and std::to_string gives the file's stem back.
    if (stem.size() > 1 && stem[0] == '0') return std::nullopt;
    long long value = 0;
    for (char c : stem) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Keys come from a file that may be damaged or hostile: only plain names are
// written, never paths that climb out of the target folder.
bool IsSafeFileName(std::string_view key) {
    if (key.empty() || key == "." || key == "..") return false;
    for (char c : key) {
        // fopen takes a C string, so a name with a NUL inside would end there and lose its
        // ".json".
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

void Fail(const std::string& message) { std::fprintf(stderr, "corvelle-pack: %s\n", message.c_str()); }

// The level check of every document packed, as warnings: the pack is still
// written (the game plays what it holds), but a designer sees what will not work.
void CheckDocuments(const std::vector<game::LevelPackEntry>& entries) {
    const bool logging = eng::Log::Enabled();
    // The check names unknown kinds itself; the factory's own line would repeat it.
    eng::Log::SetEnabled(false);  // before the World, which starts from it
    int failing = 0;
    {
        eng::World world;
        const game::LevelCheckRules rules = game::GameLevelCheckRules();
        for (const game::LevelPackEntry& entry : entries) {
            const std::vector<game::LevelProblem> problems = game::CheckLevelDocument(entry.document, rules);
            if (problems.empty()) continue;
            ++failing;
            const std::string lines = game::FormatLevelProblems(problems);
            size_t from = 0;
            for (size_t end; (end = lines.find('\n', from)) != std::string::npos; from = end + 1) {
                std::fprintf(stderr, "corvelle-pack: %s.json: %s\n", entry.key.c_str(),
                             lines.substr(from, end - from).c_str());
            }
        }
    }
    if (failing > 0) {
        std::fprintf(stderr, "corvelle-pack: %d of %zu documents fail the level check (packed all the same)\n", failing,
                     entries.size());
    }
    eng::Log::SetEnabled(logging);  // with the World gone: the tool's own switch again
}

// Reads a pack file with the game's reader; false (after a message) when the
// file is unreadable or holds no pack.
bool ReadPack(const std::string& file, std::map<std::string, std::string>& documents, game::LevelPackReport& report,
              LogCapture& log) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadFileBytes(file, eng::UserFileKind::LevelPack, bytes, error)) {
        Fail(error);
        return false;
    }
    if (!game::ReadLevelPack(bytes, documents, &report)) {
        log.Print(stderr);
        Fail(file + " is not a level pack (" + std::to_string(bytes.size()) + " bytes)");
        return false;
    }
    return true;
}

}  // namespace

int Build(const std::string& dir, const std::string& out, const std::optional<KeyRange>& range) {
    std::error_code code;
    if (!fs::is_directory(dir, code)) {
        Fail("cannot read folder " + dir + ": " + (code ? code.message() : std::string("not a folder")));
        return 1;
    }
    std::map<long long, fs::path> found;
    for (fs::directory_iterator it(dir, code), end; !code && it != end; it.increment(code)) {
        const fs::path& path = it->path();
        if (path.extension() != ".json") continue;
        const std::optional<long long> key = ParseKey(path.stem().string());
        if (!key) {
            std::fprintf(stderr, "corvelle-pack: skipping %s: its name is not a level key\n", path.filename().c_str());
            continue;
        }
        found.emplace(*key, path);
    }
    if (code) {
        Fail("cannot read folder " + dir + ": " + code.message());
        return 1;
    }

    long long count = static_cast<long long>(found.size());
    if (range) {
        count = range->last - range->first + 1;
        long long missing = 0;
        for (auto it = found.begin(); it != found.end();) {
            it = (it->first < range->first || it->first > range->last) ? found.erase(it) : std::next(it);
        }
        // Walk the range only as far as the listing goes; the rest is arithmetic.
        for (long long key = range->first; key <= range->last && missing < kMaxMissingListed; ++key) {
            if (!found.contains(key)) {
                std::fprintf(stderr, "corvelle-pack: missing %lld.json: counted, not written\n", key);
                ++missing;
            }
        }
        const long long totalMissing = count - static_cast<long long>(found.size());
        if (totalMissing > missing) {
            std::fprintf(stderr, "corvelle-pack: %lld more keys of the range have no document\n",
                         totalMissing - missing);
        }
    }

    std::vector<game::LevelPackEntry> entries;
    entries.reserve(found.size());
    for (const auto& [key, path] : found) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadFileBytes(path, eng::UserFileKind::LevelDocument, bytes, error)) {
            Fail(error);
            return 1;
        }
        std::string text(bytes.begin(), bytes.end());
        // A byte-order mark is not part of the document (the editor writes none).
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        if (!eng::ParseJson(text, &error)) {
            Fail(path.string() + " is not a JSON document: " + error);
            return 1;
        }
        entries.push_back({std::to_string(key), std::move(text)});
    }

    CheckDocuments(entries);
    const std::vector<uint8_t> pack = game::WriteLevelPack(static_cast<int32_t>(count), entries);
    std::string error;
    if (!WriteFileBytes(out, pack, error)) {
        Fail("cannot write " + out + ": " + error);
        return 1;
    }
    std::printf("wrote %s: count %lld, %zu documents, %zu bytes\n", out.c_str(), count, entries.size(), pack.size());
    return 0;
}

int List(const std::string& file) {
    LogCapture log;
    std::map<std::string, std::string> documents;
    game::LevelPackReport report;
    if (!ReadPack(file, documents, report, log)) return 1;
    std::printf("count %d\n", report.count);
    // The order comes from report.keys because the map is sorted as text, which would put "10"
    // before "2".
    for (const std::string& key : report.keys) std::printf("%s %zu\n", key.c_str(), documents[key].size());
    log.Print(stdout);
    return 0;
}

int Extract(const std::string& file, const std::string& dir) {
    LogCapture log;
    std::map<std::string, std::string> documents;
    game::LevelPackReport report;
    if (!ReadPack(file, documents, report, log)) return 1;
    log.Print(stderr);
    std::error_code code;
    fs::create_directories(dir, code);
    // An existing folder is no error for create_directories, so extracting into one works and
    // overwrites files of the same name.
    if (code || !fs::is_directory(dir)) {
        Fail("cannot create folder " + dir + (code ? ": " + code.message() : std::string()));
        return 1;
    }
    // A failed entry does not stop the others; it is counted, and a single failure makes the exit
    // code 1.
    int failures = 0;
    size_t written = 0;
    for (const std::string& key : report.keys) {
        if (!IsSafeFileName(key)) {
            Fail("skipping the key \"" + key + "\": not usable as a file name");
            ++failures;
            continue;
        }
        // The extension is appended to the key, not substituted, so a key "a.b" becomes a.b.json.
        const fs::path path = fs::path(dir) / (key + ".json");
        const std::string& text = documents[key];
        std::string error;
        if (!WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()), error)) {
            Fail("cannot write " + path.string() + ": " + error);
            ++failures;
            continue;
        }
        ++written;
    }
    std::printf("extracted %zu documents to %s\n", written, dir.c_str());
    return failures == 0 ? 0 : 1;
}

}  // namespace pack_tool
