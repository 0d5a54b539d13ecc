#pragma once
// The file of a replay: a recording of one winning attempt, in the input-script
// format (input_script.h) with header lines that say what it replays:
//     # corvelle input recording
//     # window 540 960
//     # level 1001
//     # document 5d1c0a9e2f6b7c31
//     # seed 0123456789abcdef 0123456789abcdef 0123456789abcdef 0123456789abcdef
//     # steps 0.02
//     0.18 down 270 600
// "level" is the level key, "document" a hash of the level document's text,
// "seed" the random generator's whole state when the attempt started (the
// replay starts from it, so every draw comes again) and "steps" says that each
// time is a fixed physics step of the attempt (0.18 s: after its 9th step). A
// replay plays each event right after that step, whatever the frame times of
// either run, so the ball is pinned and launched on the same steps.
//
// Files written before these lines existed (only "# window") still play as
// they always did: each event after the first frame that ends at its time.
// A replay holds only pointer events; a "tap" line is refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "game/replay/input_script.h"

namespace game {

/// The fixed step a replay's times count (the engine's physics step).
constexpr double kReplayStep = 0.02;

/// The hash a replay keeps of its level document (64-bit FNV-1a of the text).
uint64_t LevelDocumentHash(std::string_view document);

struct ReplayHeader {
    std::string levelKey;                    ///< "" when the file does not say
    std::optional<uint64_t> documentHash;    ///< nothing when the file does not say
    std::optional<eng::Random::State> seed;  ///< nothing when the file does not say
    bool fixedSteps = false;                 ///< times are fixed steps ("# steps 0.02")
};

/// The header of what is being recorded, as lines ending in '\n' (after the
/// "# window" line).
std::string ReplayHeaderLines(const ReplayHeader& header);

/// Parses a replay: its header and its pointer events (sorted by time). False
/// with "line N: ..." in `error` on a malformed line, a malformed header line or
/// a tap line.
bool ParseReplay(std::string_view text, ReplayHeader& header, std::vector<ScriptedPointer>& events, std::string& error);

/// Why a replay cannot play the attempt of `levelKey` on the document of hash
/// `documentHash`: "" when it can (an old file without the lines plays
/// anywhere, as it always did).
std::string ReplayMismatch(const ReplayHeader& header, std::string_view levelKey, uint64_t documentHash);

}  // namespace game
