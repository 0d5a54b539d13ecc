// A damaged level pack on the way the game uses it: the pack is read, a level is
// looked up and its stage built. Whatever the damage, a level's document is
// bytes of the pack as they stand (nothing made up or shifted), and a damaged
// one builds or is refused with a message.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/progress/user_data.h"
#include "game/world/level_pack.h"
#include "game/world/stage.h"
#include "tests/support/log_capture.h"
#include "tests/support/mutator.h"

namespace game {
namespace {

std::vector<LevelPackEntry> SampleEntries() {
    std::vector<LevelPackEntry> entries;
    int key = 1001;
    for (const char* name : {"sample_first.json", "sample_compact.json", "sample_rising.json", "sample_tower.json"}) {
        std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        entries.push_back({std::to_string(key++), text.str()});
    }
    return entries;
}

TEST(LevelPackRobustnessTest, DamagedPackPlaysWhatSurvivedUnchanged) {
    eng::SettingsStore store("");
    eng::SettingsStore::Install(&store);
    testsupport::LogCapture log;
    const std::vector<LevelPackEntry> entries = SampleEntries();
    for (const LevelPackEntry& e : entries) ASSERT_FALSE(e.document.empty());
    const std::vector<uint8_t> pack = WriteLevelPack(static_cast<int32_t>(entries.size()), entries);
    testsupport::Mutator mutator(3141);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::string damaged = mutator.MutateBytes(std::string(pack.begin(), pack.end()));
        eng::World world;
        world.GetResources().SetOverride(UserData::LevelJsonPath, eng::Bytes(damaged.begin(), damaged.end()));
        UserData data;
        for (const LevelPackEntry& entry : entries) {
            const std::string document = data.GetLevel(entry.key);
            if (document.empty()) continue;
            EXPECT_NE(damaged.find(document), std::string::npos) << entry.key;
            std::string error;
            Stage::Create(document, entry.key, &error);
            world.Frame(1.0f / 60);
            Stage::DestroyWorld();
        }
    }
    eng::SettingsStore::Install(nullptr);
}

}  // namespace
}  // namespace game
