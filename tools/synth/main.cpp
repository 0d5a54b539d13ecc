// corvelle-synth: writes the game's sound clips as WAV files, one per clip name
// of the sound table, each synthesised to sound like its name (a click, a pop, a
// splash, glass breaking, a crate bursting, a coin ding, a cheer, a whoosh, the
// background music loop...). The output is deterministic: the same program
// writes the same bytes.
//
// To regenerate the committed clips after changing a recipe, from the
// repository root:
//     cmake --build build --target corvelle-synth
//     build/bin/corvelle-synth assets/Resources/Audio
//
// Usage:
//     corvelle-synth OUTDIR [--rate 22050|44100] [--only NAME,NAME...]
//     corvelle-synth --list
// Every clip name the sound table names must have a recipe; a missing one is an
// error (exit code 1) so a new table row cannot ship without its sound.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/split_text.h"
#include "game/audio/game_sounds.h"
#include "game/audio/sound_config.h"
#include "tools/synth/recipes.h"
#include "tools/synth/wav_file.h"

namespace {

// The compressor that evens out a clip's level (see Recipe::squeeze).
constexpr double kSqueezeRatio = 4;
constexpr double kSqueezeRelease = 0.025;

int Usage() {
    std::fprintf(stderr,
                 "usage: corvelle-synth OUTDIR [--rate 22050|44100] [--only NAME,NAME...]\n"
                 "       corvelle-synth --list\n");
    return 2;
}

// Every clip the game asks for has a recipe; reports the ones that do not.
bool CheckCoverage() {
    bool ok = true;
    for (const game::SoundConfig& row : game::SoundConfig::Dic()) {
        for (const std::string& name : eng::SplitText(row.Name, ':')) {
            if (!name.empty() && !synth::FindRecipe(name)) {
                std::fprintf(stderr, "corvelle-synth: no recipe for clip \"%s\" (sound key %s)\n", name.c_str(),
                             row.key.c_str());
                ok = false;
            }
        }
    }
    // The moments of play that name a clip of their own.
    for (int i = 0; i < static_cast<int>(game::GameSound::Count); ++i) {
        const char* name = game::GameSoundRowOf(static_cast<game::GameSound>(i)).clip;
        if (name && !synth::FindRecipe(name)) {
            std::fprintf(stderr, "corvelle-synth: no recipe for clip \"%s\" (a moment of play)\n", name);
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--list") {
        for (const synth::Recipe& r : synth::Recipes()) std::printf("%-10s %s\n", r.name, r.sound);
        return 0;
    }
    std::string outDir;
    int rate = 22050;
    std::set<std::string> only;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--rate" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (v != "22050" && v != "44100") {
                std::fprintf(stderr, "corvelle-synth: --rate must be 22050 or 44100, not %s\n", v.c_str());
                return 2;
            }
            rate = std::stoi(v);
        } else if (a == "--only" && i + 1 < args.size()) {
            for (const std::string& name : eng::SplitText(args[++i], ',')) {
                if (!synth::FindRecipe(name)) {
                    std::fprintf(stderr, "corvelle-synth: no recipe named \"%s\" (see --list)\n", name.c_str());
                    return 2;
                }
                only.insert(name);
            }
        } else if (!a.empty() && a[0] != '-' && outDir.empty()) {
            outDir = a;
        } else {
            return Usage();
        }
    }
    if (outDir.empty()) return Usage();
    if (!CheckCoverage()) return 1;

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "corvelle-synth: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    size_t total = 0;
    for (const synth::Recipe& r : synth::Recipes()) {
        if (!only.empty() && !only.count(r.name)) continue;
        const int clipRate = r.rate ? r.rate : rate;
        synth::Buffer sound = r.make(clipRate);
        sound.Compress(r.squeeze, kSqueezeRatio, kSqueezeRelease);
        sound.Normalise(r.peak);
        std::vector<unsigned char> wav = synth::EncodeWav(sound.Samples(), clipRate);
        std::string path = (std::filesystem::path(outDir) / (std::string(r.name) + ".wav")).string();
        std::string error;
        if (!synth::WriteFile(path, wav, error)) {
            std::fprintf(stderr, "corvelle-synth: %s\n", error.c_str());
            return 1;
        }
        total += wav.size();
        // The level a listener hears as the clip starts: its first fifth of a second.
        std::printf("%-10s %6.2f s %8zu bytes  rms %.3f  %s\n", r.name, sound.Seconds(), wav.size(), sound.Rms(0, 0.2),
                    r.sound);
    }
    std::printf("total %zu bytes\n", total);
    return 0;
}
