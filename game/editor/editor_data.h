#pragma once
// EditorData: the level editor's files. Every path hangs off one base folder B
// (the settings-store string "LevelFilePath"; by default the data folder +
// "/Json"):
//     B/Sigle/<key>.json                     one level document per level key
//     B/LevelTexture/<key>.png               its 512x512 thumbnail (written by the main window)
//     B/OfficialJson/OfficialJson<yyyyMMddHHmm>.bytes   exported level packs
// The level documents may live in a folder of their own instead of B/Sigle
// (SetDocumentFolder: `corvelle --editor --levels DIR` works on DIR/<key>.json,
// such as the shipped levels); thumbnails and exports stay under B, and
// "LevelFilePath" is left as it is.
// Level keys are plain decimal level numbers; a key that is anything else never
// becomes part of a path. Messages go to the program's log with the editor's
// colour tags. Main thread only.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct EditorData {
    static constexpr const char* kLevelFilePathKey = "LevelFilePath";
    static constexpr const char* kLevelListStartKey = "LevelListStart";
    static constexpr const char* kLevelListEndKey = "LevelListEnd";
    static constexpr int kDefaultListStart = 1001;
    static constexpr int kDefaultListEnd = 1100;
    /// Most levels one list load or one export covers: the level table has a
    /// hundred; a mistyped bound of a billion must not read a billion files.
    static constexpr int64_t kMaxRange = 100000;

    static constexpr const char* kSavedMessage = "<color=green>保存成功！</color>";
    static constexpr const char* kMissingMessage = "<color=red>备份文件不存在:</color>";
    static constexpr const char* kExportedMessage = "<color=green>导出数据成功</color>";
    static constexpr const char* kExportedListMessage = " 导出关卡：";
    static constexpr const char* kBadKeyMessage = "<color=red>无效的 level key:</color>";
    static constexpr const char* kCannotWriteMessage = "<color=red>无法写入:</color>";
    static constexpr const char* kRangeTooLargeMessage = "<color=red>关卡范围过大:</color>";

    /// The base folder B. Reading without the key set gives the data folder +
    /// "/Json"; writing stores the text unchanged.
    static std::string levelFilePath();
    static void levelFilePath(std::string_view path);
    /// The folder the default base folder hangs off: the one set here, else the
    /// folder of the settings store's file, else the working folder.
    static void SetPersistentDataPath(std::string folder);
    static std::string PersistentDataPath();

    /// The folder of the level documents for this run in place of B/Sigle; an
    /// empty text goes back to B/Sigle. Not stored.
    static void SetDocumentFolder(std::string folder);
    static const std::string& DocumentFolder();

    /// The folder of the level documents when `isSigle` (B + "/Sigle", or the
    /// document folder when one is set), else B.
    static std::string GetPath(bool isSigle = true);
    /// B + "/LevelTexture".
    static std::string GetSaveTexturePath();

    /// The key with surrounding white space removed when that is a plain decimal
    /// level number (digits only, at most nine); otherwise nothing, after logging
    /// kBadKeyMessage with the key as typed.
    static std::optional<std::string> CheckLevelKey(std::string_view key);

    /// Writes `json` as B/Sigle/<key>.json (creating the folder, replacing the
    /// file) and logs kSavedMessage with the path. Nothing for an empty key or
    /// text; a bad key or a failed write is logged and writes nothing. True when
    /// the file was written.
    static bool SaveJsonData(std::string_view key, std::string_view json);
    /// The text of B/Sigle/<key>.json; nothing (logged) when the key is bad or the
    /// file is missing.
    static std::optional<std::string> ReadJsonData(std::string_view key);
    /// The documents of levels startlevel..endLevel, one entry per level ("" for a
    /// missing file, logged with the level number). Empty when start > end, or
    /// (logged) when the range holds more than kMaxRange levels.
    static std::vector<std::string> LoadListData(int startlevel, int endLevel);
    /// What an export wrote.
    struct ExportResult {
        std::string path;  ///< the pack file
        int first = 0;     ///< the first level of the range (FristLevelId)
        int exported = 0;  ///< how many levels had a document and are in the pack
    };
    /// Exports the levels FristLevelId..endlevel as a level pack in
    /// B/OfficialJson, named by the local time to the minute. Returns the pack's
    /// path, or nothing when the export failed (logged: the first level is not
    /// a number, the range is too large, the file cannot be written); `result`,
    /// when given, receives what was written.
    static std::optional<std::string> SaveOfficialData(int endlevel, ExportResult* result = nullptr);

    /// Creates `folder` when missing; false (logged kCannotWriteMessage + folder) on failure.
    static bool EnsureFolder(const std::string& folder);
    /// Writes `size` bytes as the file `path`, replacing it only once the whole
    /// content is on disk; false (logged kCannotWriteMessage + path) on failure.
    static bool WriteFileReplacing(const std::string& path, const void* data, size_t size);

    /// The pack file name for a local time: "OfficialJson" + yyyyMMddHHmm + ".bytes".
    static std::string OfficialFileName(const std::tm& localTime);
};

}  // namespace game
