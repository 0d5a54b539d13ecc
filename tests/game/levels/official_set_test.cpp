// The official level set as shipped: one document for every document the level
// table plays, each exactly as the game's document writer writes it, and the
// pack in the resources built from exactly these documents.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/world/base_obj.h"
#include "game/world/level_document.h"
#include "game/world/level_pack.h"
#include "game/world/stage.h"
#include "tests/game/levels/official_levels.h"
#include "tests/support/log_capture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

// Compares three forms of the official levels: the keys named by the level table, the JSON files
// in the folder, and the packed resource. The first test matches the folder to the table, the
// second loads each document into a stage and writes it back, and the third packs the folder again
// and compares the bytes with the shipped pack. The keys are sorted because a directory is listed
// in no fixed order, and both the comparison with the table and the order of the pack's entries
// depend on it.
std::vector<std::string> DocumentKeysInFolder() {
    std::vector<std::string> keys;
    for (const auto& entry : fs::directory_iterator(OfficialDir())) {
        if (entry.path().extension() == ".json") keys.push_back(entry.path().stem().string());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(OfficialSetTest, TheFolderHoldsExactlyTheDocumentsTheTablePlays) {
    const std::vector<std::string> table = TableDocumentKeys();
    // The fixed count catches a change of the table itself, which the comparison with the folder
    // would miss if both changed together.
    EXPECT_EQ(table.size(), 33u);
    EXPECT_EQ(DocumentKeysInFolder(), table);
}

TEST(OfficialSetTest, EveryDocumentIsWhatTheGamesWriterWritesBack) {
    eng::SettingsStore store{""};
    // The installed store is a local object, so the global pointer is cleared at the end of the
    // test, before the store goes out of scope.
    eng::SettingsStore::Install(&store);
    for (const std::string& key : TableDocumentKeys()) {
        const std::string text = ReadText(OfficialDoc(key));
        // ReadText gives an empty string for a file it cannot open, so this check also catches a
        // missing document.
        ASSERT_FALSE(text.empty()) << key;
        std::string written;
        {
            // Each document gets its own world, and its stage is destroyed before that world goes
            // out of scope. The written text is declared outside the block so that it outlives
            // both.
            eng::World world;
            std::string error;
            Stage* stage = Stage::Create(text, key, &error);
            ASSERT_TRUE(error.empty()) << key << ": " << error;
            // Every record made an object: none was skipped for an unknown type.
            ASSERT_EQ(stage->loadedObj.size(), stage->jsonList.size()) << key;
            std::vector<std::string> records;
            // The records are collected in load order, because the comparison below is byte for
            // byte and a changed order would fail it like a changed value.
            for (const auto& obj : stage->loadedObj) records.push_back(obj->GetJson());
            written = level_doc::WriteDocument(stage->objWidth, stage->refreshDeathLine, records);
            Stage::DestroyWorld();
        }
        EXPECT_EQ(written, text) << key;
    }
    eng::SettingsStore::Install(nullptr);
}

TEST(OfficialSetTest, TheShippedPackIsBuiltFromTheDocuments) {
    std::vector<LevelPackEntry> entries;
    for (const std::string& key : DocumentKeysInFolder()) entries.push_back({key, ReadText(OfficialDoc(key))});
    const std::vector<uint8_t> expected = WriteLevelPack(static_cast<int32_t>(entries.size()), entries);
    const std::string shipped = ReadText(std::string(CORVELLE_SOURCE_DIR) + "/assets/Resources/OfficialJson.bytes");
    // The sizes must agree first: the comparison that follows reads as many bytes from the shipped
    // pack as the expected one holds.
    ASSERT_EQ(shipped.size(), expected.size())
        << "rebuild the pack: corvelle-pack build levels/official assets/Resources/OfficialJson.bytes";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reinterpret_cast<const uint8_t*>(shipped.data())))
        << "rebuild the pack: corvelle-pack build levels/official assets/Resources/OfficialJson.bytes";

    // Read as the game reads it: every document, no complaint.
    testsupport::LogCapture log;
    // The map keeps one entry per key, so 33 documents beside a reported count of 33 show that no
    // two entries share a key.
    std::map<std::string, std::string> documents;
    LevelPackReport report;
    ASSERT_TRUE(ReadLevelPack(std::vector<uint8_t>(shipped.begin(), shipped.end()), documents, &report));
    EXPECT_EQ(report.count, 33);
    EXPECT_EQ(documents.size(), 33u);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace game::testing
