// Level pack: reading a 100-entry pack of realistic level documents and looking
// every level up (what the first game of a run pays), beside a plain copy of the
// same bytes into a fresh buffer, so the reader's cost reads as a ratio.

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/json/number_text.h"
#include "game/shell/data/level_config.h"
#include "game/world/level_pack.h"

namespace {

// One-line documents as the editor writes them, 2 to 6 KB each.
std::string MakeDocument(std::mt19937& random) {
    static const char* kTypes[] = {"Glass", "Wood", "Ring", "Water", "Coin", "MoveObj", "Torus", "Winnower", "Finish"};
    std::uniform_real_distribution<float> coordinate(-8.0f, 8.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    // Gives 2048 to 6143 bytes. It is a floor rather than a cap: the loop below stops at the first
    // object that reaches it, so a document overshoots by up to one object plus the closing
    // brackets.
    const size_t targetSize = 2048 + random() % 4096;
    // The literal ends inside an open quote, which the next piece closes after True or False, so
    // the flag is a JSON string and not a boolean.
    std::string doc = R"({"ObjWidth":"1","RefreshDeathLine":")";
    doc += random() % 4 == 0 ? "True" : "False";
    doc += R"(","root":[)";
    bool first = true;
    float height = 0;
    while (doc.size() < targetSize) {
        if (!first) doc += ',';
        first = false;
        // Raised before use, so the first object sits at py 1.5, the second at 3, and no two share
        // a height.
        height += 1.5f;
        const char* type = kTypes[random() % std::size(kTypes)];
        doc += "{\"sx\":" + eng::FormatGeneral(1.0f + static_cast<float>(random() % 4) * 0.25f);
        doc += ",\"sy\":1,\"sz\":1,\"rx\":0,\"ry\":0,\"rz\":" + eng::FormatGeneral(angle(random));
        doc += ",\"px\":" + eng::FormatGeneral(coordinate(random)) + ",\"py\":" + eng::FormatGeneral(height);
        doc += ",\"pz\":0,\"isGravity\":0,\"type\":\"" + std::string(type) + "\"";
        // Only these types carry extra fields, so object lengths vary with the type drawn.
        if (std::strcmp(type, "MoveObj") == 0 || std::strcmp(type, "Torus") == 0) {
            doc += ",\"isMove\":1,\"delay\":0,\"moveSpeed\":2,\"start\":-2,\"end\":2";
        } else if (std::strcmp(type, "Winnower") == 0) {
            doc += ",\"speed\":90";
        }
        doc += '}';
    }
    doc += "]}";
    return doc;
}

const std::vector<uint8_t>& Pack100() {
    // Built once, on the first call, and shared by both benchmarks. The fixed seed and single
    // generator make the documents differ from each other but repeat from run to run.
    static const std::vector<uint8_t> pack = [] {
        std::mt19937 random(2024);
        std::vector<game::LevelPackEntry> entries;
        for (int key = 1001; key <= 1100; ++key) entries.push_back({std::to_string(key), MakeDocument(random)});
        return game::WriteLevelPack(100, entries);
    }();
    return pack;
}

void PackRead100(benchmark::State& state) {
    // Fetched before the loop, so building the pack is never timed.
    const std::vector<uint8_t>& pack = Pack100();
    const int rows = static_cast<int>(game::LevelConfig::Dic().size());
    for (auto _ : state) {
        // Fresh for each iteration, so filling and freeing the map are part of the measured cost.
        std::map<std::string, std::string> documents;
        game::ReadLevelPack(pack, documents);
        size_t total = 0;
        for (int level = 1; level <= 100; ++level) {
            const game::LevelConfig* row = game::LevelConfig::Tem(game::LevelKeyFor(level, rows));
            auto it = documents.find(row->jsonIndex);
            // A key absent from the pack adds nothing to the total and raises no error.
            if (it != documents.end()) total += it->second.size();
        }
        benchmark::DoNotOptimize(total);
    }
    // Both benchmarks count the pack's size per iteration, so their byte rates divide directly
    // into the ratio.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pack.size()));
    state.counters["pack_KB"] = static_cast<double>(pack.size()) / 1024.0;
}
BENCHMARK(PackRead100)->Name("Pack/Read100");

void PackMemcpy100(benchmark::State& state) {
    const std::vector<uint8_t>& pack = Pack100();
    for (auto _ : state) {
        // The vector zero-fills its storage before the copy, so this baseline covers allocation,
        // clearing, copying and freeing.
        std::vector<uint8_t> copy(pack.size());
        std::memcpy(copy.data(), pack.data(), pack.size());
        benchmark::DoNotOptimize(copy.data());
        // With the pointer exposed above, this makes the compiler treat the copied bytes as read,
        // so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pack.size()));
}
BENCHMARK(PackMemcpy100)->Name("Pack/Memcpy100");

}  // namespace
