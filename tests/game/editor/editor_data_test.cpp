// The editor's files: the folder layout under the base folder, single level
// documents, range loads for the browser, pack exports, and the keys and
// folders that must never turn into a write somewhere else.

#include <map>

#include "game/world/level_pack.h"
#include "tests/game/editor/editor_fixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

using EditorFiles = EditorFilesFixture;

// Checks how level documents and packs are named, written and read back, without loading the
// editor scene. Each test starts in an emptied temporary folder, and between them they compare
// return values, files on disk and captured log lines. ReadPack decodes an exported file with the
// game's own pack reader, returns the documents by key and fills the report with the stored count
// and the keys found. The two can differ, since a missing level is still counted.
std::map<std::string, std::string> ReadPack(const fs::path& file, LevelPackReport& report) {
    const std::string bytes = EditorFixture::ReadFile(file);
    std::map<std::string, std::string> levels;
    ReadLevelPack(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), levels, &report);
    return levels;
}

TEST_F(EditorFiles, SavesUnderTheDataFolderByDefaultAndReadsBack) {
    // No base folder has been chosen yet, so these are the defaults under the data folder that
    // SetUp sets. GetPath(false) gives the base folder itself, without the subfolder for single
    // levels.
    EXPECT_EQ(EditorData::levelFilePath(), (dir / "Json").string());
    EXPECT_EQ(EditorData::GetPath(), (dir / "Json/Sigle").string());
    EXPECT_EQ(EditorData::GetPath(false), (dir / "Json").string());
    EXPECT_EQ(EditorData::GetSaveTexturePath(), (dir / "Json/LevelTexture").string());

    const std::string doc = R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[]})";
    EXPECT_TRUE(EditorData::SaveJsonData("1005", doc));
    const fs::path file = dir / "Json/Sigle/1005.json";
    EXPECT_EQ(ReadFile(file), doc);
    EXPECT_EQ(CountLogs(eng::LogLevel::Info, "<color=green>保存成功！</color>" + file.string()), 1);
    EXPECT_EQ(EditorData::ReadJsonData("1005"), doc);
    EXPECT_FALSE(fs::exists(file.string() + ".part")) << "the temporary file is renamed into place";

    // Missing key or text: nothing at all.
    EXPECT_FALSE(EditorData::SaveJsonData("", doc));
    EXPECT_FALSE(EditorData::SaveJsonData("1006", ""));
    // The folder already exists from the save of 1005, so the file itself has to be looked for.
    EXPECT_FALSE(fs::exists(dir / "Json/Sigle/1006.json"));

    EXPECT_EQ(EditorData::ReadJsonData("1007"), std::nullopt);
    EXPECT_EQ(
        CountLogs(eng::LogLevel::Error, "<color=red>备份文件不存在:</color>" + (dir / "Json/Sigle/1007.json").string()),
        1);

    // A base folder of the user's choice is used as given and made when missing.
    EditorData::levelFilePath((dir / "mine/levels").string());
    EXPECT_EQ(store.GetString("LevelFilePath"), (dir / "mine/levels").string());
    // Neither the chosen folder nor its parent exists yet; the save has to create the whole chain
    // down to Sigle.
    EXPECT_TRUE(EditorData::SaveJsonData("1005", doc));
    EXPECT_EQ(ReadFile(dir / "mine/levels/Sigle/1005.json"), doc);
}

TEST_F(EditorFiles, KeysThatAreNotLevelNumbersTouchNoFile) {
    // The keys cover path separators, blanks, signs, a decimal point and eleven digits, more than
    // a 32-bit int can hold. An absolute path is among them because joining one to a folder with
    // the path operator discards the folder.
    for (const char* key : {"../x", "a/b", "  ", "1002/../../evil", "-5", "+3", "1.5", "12345678901", "/etc/passwd"}) {
        logs.lines.clear();
        EXPECT_FALSE(EditorData::SaveJsonData(key, "{}")) << key;
        EXPECT_EQ(EditorData::ReadJsonData(key), std::nullopt) << key;
        // One line comes from the save and one from the read; the log is cleared for each key so
        // that the count stays 2.
        EXPECT_EQ(CountLogs(eng::LogLevel::Error, std::string("<color=red>无效的 level key:</color>") + key), 2) << key;
    }
    // The key is refused before any folder is made. From Json/Sigle the key ../x would lead to
    // Json/x.json, which a missing Json folder rules out too.
    EXPECT_FALSE(fs::exists(dir / "Json")) << "nothing was created anywhere";
    EXPECT_FALSE(fs::exists(dir / "x.json"));
    // White space around a number is not part of it.
    EXPECT_TRUE(EditorData::SaveJsonData(" 1002 ", "{}"));
    // The file is named after the trimmed number.
    EXPECT_TRUE(fs::exists(dir / "Json/Sigle/1002.json"));
}

TEST_F(EditorFiles, AFolderThatCannotBeWrittenIsReported) {
    // A plain file in the middle of the path stops the folders from being created even for a user
    // whom permission bits would not stop.
    WriteFile(dir / "blocker", "a file where the folder should be");
    EditorData::levelFilePath((dir / "blocker/levels").string());
    EXPECT_FALSE(EditorData::SaveJsonData("1001", "{}"));
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "<color=red>无法写入:</color>" + (dir / "blocker/levels/Sigle").string()),
              1);
    EXPECT_EQ(EditorData::SaveOfficialData(1003), std::nullopt);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error,
                        "<color=red>无法写入:</color>" + (dir / "blocker/levels/OfficialJson").string()),
              1);
    // This word is part of both success messages, the one for a save and the one for an export.
    EXPECT_EQ(CountLogs(eng::LogLevel::Info, "成功"), 0) << "no failure is reported as success";
}

TEST_F(EditorFiles, ListLoadsGiveOneEntryPerLevel) {
    WriteFile(Base() / "Sigle/1002.json", "doc 1002");
    const std::vector<std::string> list = EditorData::LoadListData(1001, 1003);
    // A missing level keeps its place as an empty string, so entry i belongs to level start + i.
    EXPECT_EQ(list, (std::vector<std::string>{"", "doc 1002", ""}));
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "<color=red>备份文件不存在:</color>1001"), 1);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "<color=red>备份文件不存在:</color>1003"), 1);
    EXPECT_TRUE(fs::is_directory(Base() / "OfficialJson"));
    EXPECT_TRUE(EditorData::LoadListData(1003, 1001).empty());
    // The range is refused as a whole, with one message for it and not one for each level.
    EXPECT_TRUE(EditorData::LoadListData(1, 2000000000).empty()) << "a mistyped range reads nothing";
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "<color=red>关卡范围过大:</color>1-2000000000"), 1);
}

TEST_F(EditorFiles, ExportsAPackOfTheRangeWithItsFullCount) {
    WriteFile(Base() / "Sigle/1001.json", "doc one");
    WriteFile(Base() / "Sigle/1003.json", "doc three");
    // 1002 is written last, so the ascending keys below cannot come from the order in which the
    // files were made.
    WriteFile(Base() / "Sigle/1002.json", "doc two");
    // The argument is the last level and the pack begins at 1001, so 1003 gives three levels.
    std::optional<std::string> file = EditorData::SaveOfficialData(1003);
    ASSERT_TRUE(file);
    EXPECT_EQ(fs::path(*file).parent_path(), Base() / "OfficialJson");
    const std::string name = fs::path(*file).filename().string();
    EXPECT_EQ(name.rfind("OfficialJson", 0), 0u);
    // The name carries the current time, so only its prefix and length can be checked here.
    EXPECT_EQ(name.size(), std::string("OfficialJson202401311542.bytes").size());
    LevelPackReport report;
    std::map<std::string, std::string> levels = ReadPack(*file, report);
    EXPECT_EQ(report.count, 3);
    EXPECT_EQ(report.keys, (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_EQ(levels["1002"], "doc two");
    EXPECT_EQ(
        CountLogs(eng::LogLevel::Info, "<color=green>导出数据成功</color>" + *file + " 导出关卡：1001,1002,1003,"), 1);

    // A missing level keeps the count and leaves its entry out.
    fs::remove(Base() / "Sigle/1002.json");
    // Within the same minute this export gets the same name as the first, whose content has
    // already been read.
    file = EditorData::SaveOfficialData(1003);
    ASSERT_TRUE(file);
    // The report is emptied before it is used again, so that keys of the first pack cannot pass
    // for keys of the second.
    report = {};
    levels = ReadPack(*file, report);
    EXPECT_EQ(report.count, 3);
    EXPECT_EQ(report.keys, (std::vector<std::string>{"1001", "1003"}));
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "<color=red>备份文件不存在:</color>1002"), 1);

    // A last level below the first: a count of 0 or less, no entries, no message.
    logs.lines.clear();
    // 1000 - 1001 + 1 = 0 levels, yet a pack file is still written and its name returned.
    file = EditorData::SaveOfficialData(1000);
    ASSERT_TRUE(file);
    report = {};
    ReadPack(*file, report);
    EXPECT_LE(report.count, 0);
    EXPECT_TRUE(report.keys.empty());
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(EditorFiles, PackNamesFollowTheLocalMinute) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so month 0 is written as 01 and month 8 further
    // down as 09.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 31;
    t.tm_hour = 15;
    t.tm_min = 42;
    EXPECT_EQ(EditorData::OfficialFileName(t), "OfficialJson202401311542.bytes");
    t.tm_mon = 8;
    t.tm_mday = 3;
    t.tm_hour = 4;
    t.tm_min = 5;
    // Month, day, hour and minute are each padded to two digits: 9, 3, 4 and 5 become 09030405.
    EXPECT_EQ(EditorData::OfficialFileName(t), "OfficialJson202409030405.bytes");
}

}  // namespace
}  // namespace game::testing
