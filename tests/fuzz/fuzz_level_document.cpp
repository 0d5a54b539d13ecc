// A level document played from start to end: built into a stage on a level row,
// with the ball and its camera, and played by pulls and presses taken from the
// input, so the ball's contacts run (glass, shattering blocks, targets, pop-ups,
// movers, the finish). It goes through the same command line a designer uses
// (`corvelle --headless --play-doc FILE --input SCRIPT --level N`).
//
// Input: one byte for the level row, then one byte per pull until the byte 0xff
// (low five bits: pull length, high three: the wait before the next press), then the
// document.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/shell/game_app.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxPulls = 12;

void WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Pulls from the ball's rest position (the 540x960 window's lower middle), each
// released, then a press in flight after the wait, which pins the ball again
// wherever it is.
std::string ScriptFor(const std::vector<uint8_t>& pulls, double& end) {
    std::string script;
    double t = 0.3;
    char line[96];
    for (uint8_t pull : pulls) {
        const int length = (pull & 0x1f) * 8;
        const double wait = 0.1 + (pull >> 5) * 0.12;
        std::snprintf(line, sizeof line, "%.2f down 270 700\n%.2f move 270 %d\n%.2f up 270 %d\n", t, t + 0.1,
                      700 + length, t + 0.2, 700 + length);
        script += line;
        t += 0.2 + wait;
    }
    end = t + 1.0;
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    fuzzsupport::Reader in(data, size);
    const int level = 1 + in.Byte() % 100;
    std::vector<uint8_t> pulls;
    while (!in.Empty() && pulls.size() < kMaxPulls) {
        const uint8_t byte = in.Byte();
        if (byte == 0xff) break;
        pulls.push_back(byte);
    }
    const std::string_view document = in.Rest();
    if (document.empty()) return 0;  // refused before anything is built

    const fs::path& folder = fuzzsupport::ScratchFolder("document");
    const fs::path documentFile = folder / "level.json";
    const fs::path scriptFile = folder / "input.txt";
    double end = 0;
    WriteFile(documentFile, document);
    WriteFile(scriptFile, ScriptFor(pulls, end));
    const int frames = static_cast<int>(end * 60) + 1;
    game::RunGameCommandLine({"--headless", "--frames", std::to_string(frames), "--seed", "1", "--play-doc",
                              documentFile.string(), "--input", scriptFile.string(), "--level", std::to_string(level),
                              "--data-dir", (folder / "data").string()});
    return 0;
}
