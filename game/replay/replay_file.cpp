/*
 * Turns a replay's header into text and back, and tells whether a replay fits a level. ParseReplay
 * goes over the text twice: first for the header lines, then through ParseInputScript for the
 * events. ReplayHeaderLines writes the keys that ReadHeaderLine reads, so the two have to change
 * together. ReplayMismatch then compares the parsed header with the level key and document hash
 * its caller holds.
 */
#include "game/replay/replay_file.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "engine/core/format.h"

namespace game {

namespace {

bool ParseHex(std::string_view word, uint64_t& out) {
    if (word.empty() || word.size() > 16) return false;
    // from_chars stops without an error at the first character that is no hex digit, so the end is
    // compared too: "12xy" would otherwise pass as 0x12.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out, 16);
    return ec == std::errc() && end == word.data() + word.size();
}

std::string Hex(uint64_t v) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

// One "# key value..." line into the header; false when the key is ours and the
// value is damaged. Other comments are no business of the header.
bool ReadHeaderLine(const std::vector<std::string>& words, ReplayHeader& header) {
    // Words are split at white space, so "#level 1001" without the space after '#' counts as a
    // plain comment.
    if (words.size() < 2 || words[0] != "#") return true;
    const std::string& key = words[1];
    if (key == "level") {
        if (words.size() != 3) return false;
        header.levelKey = words[2];
    } else if (key == "document") {
        uint64_t hash = 0;
        if (words.size() != 3 || !ParseHex(words[2], hash)) return false;
        header.documentHash = hash;
    } else if (key == "seed") {
        eng::Random::State state{};
        // Six words are "#", "seed" and the four parts. They go into a local state first, so a
        // damaged part never leaves a half-read seed in the header.
        if (words.size() != 6) return false;
        for (int i = 0; i < 4; ++i)
            if (!ParseHex(words[2 + i], state[i])) return false;
        header.seed = state;
    } else if (key == "steps") {
        // Recorded on the engine's fixed step; another step length is a file we cannot play.
        if (words.size() != 3 || words[2] != "0.02") return false;
        header.fixedSteps = true;
    }
    return true;
}

}  // namespace

uint64_t LevelDocumentHash(std::string_view document) {
    uint64_t hash = 0xcbf29ce484222325ull;
    // The byte has to be unsigned: a negative char would be widened with its sign and change the
    // upper bits, so text beyond ASCII would hash differently from one platform to another.
    for (unsigned char c : document) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string ReplayHeaderLines(const ReplayHeader& header) {
    std::string out;
    if (!header.levelKey.empty()) out += "# level " + header.levelKey + "\n";
    // The test is whether there is a hash, not its value, so a hash of 0 is written too.
    if (header.documentHash) out += "# document " + Hex(*header.documentHash) + "\n";
    if (header.seed) {
        out += "# seed";
        for (uint64_t part : *header.seed) out += " " + Hex(part);
        out += "\n";
    }
    // ReadHeaderLine compares this value as text, so "0.020" would be refused; it also has to
    // agree with kReplayStep.
    if (header.fixedSteps) out += "# steps 0.02\n";
    return out;
}

bool ParseReplay(std::string_view text, ReplayHeader& header, std::vector<ScriptedPointer>& events,
                 std::string& error) {
    header = ReplayHeader{};
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string w; split >> w;) words.push_back(w);
        // Header lines count wherever they stand, even between events, and a repeated key takes
        // its last value.
        if (!ReadHeaderLine(words, header)) {
            error = "line " + std::to_string(lineNumber) + ": a damaged header line (\"" + eng::ShortForMessage(line) +
                    "\")";
            return false;
        }
    }
    if (!ParseInputScript(text, events, error)) return false;
    for (const ScriptedPointer& e : events) {
        if (e.tapPath.empty()) continue;
        // Events are sorted by time, so this names the earliest tap in game time, which need not
        // be the first one in the file.
        error = "line " + std::to_string(e.line) + ": a replay holds only pointer events, not taps";
        events.clear();
        return false;
    }
    return true;
}

std::string ReplayMismatch(const ReplayHeader& header, std::string_view levelKey, uint64_t documentHash) {
    // A key or hash the file does not give is not compared. The key goes first, so a replay of
    // another level is reported as that and not as a changed document.
    if (!header.levelKey.empty() && header.levelKey != levelKey)
        return "it was recorded on level " + eng::ShortForMessage(header.levelKey) + ", not on level " +
               std::string(levelKey);
    if (header.documentHash && *header.documentHash != documentHash)
        return "it was recorded on another version of level " + std::string(levelKey);
    return {};
}

}  // namespace game
