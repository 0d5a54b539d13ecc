/*
 * Resolves the editor's folders and moves level documents between disk and memory. Paths are
 * worked out on each call from the settings store and the folder overrides, so a changed base
 * folder applies to the next call. Single documents go through CheckLevelKey, which vets typed
 * keys; LoadListData and SaveOfficialData build their names from integers instead. Both kinds of
 * writing end in WriteFileReplacing.
 */
#include "game/editor/editor_data.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world_slot.h"
#include "engine/json/number_text.h"
#include "engine/platform/files/user_files.h"
#include "engine/store/settings_store.h"
#include "game/shell/data/game_setting.h"
#include "game/shell/editor_launch.h"
#include "game/world/level_pack.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// The editor's base folder when a test or tool gives one, per World like the
// document folder; one given before any World is where every new World starts.
std::string& PersistentFolderOverride() {
    static eng::WorldSlot<std::string> folder(eng::NewWorlds::CopyOutside);
    return folder.Get();
}

// Returns a view into the caller's text, valid only as long as that text. The unsigned char casts
// matter because isspace is undefined for negative values, which bytes of non-ASCII text can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool IsFile(const std::string& path) {
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadText(const std::string& path) {
    std::string text, error;
    if (!eng::UserFiles::Read(path, eng::UserFileKind::EditorFile, text, error)) {
        eng::Log::Error(error);
        return std::nullopt;
    }
    return text;
}

}  // namespace

bool EditorData::EnsureFolder(const std::string& folder) {
    std::string reason;
    if (!eng::UserFiles::MakeFolders(folder, reason)) {
        eng::Log::Error(std::string(EditorData::kCannotWriteMessage) + folder);
        return false;
    }
    return true;
}

bool EditorData::WriteFileReplacing(const std::string& path, const void* data, size_t size) {
    // Through a temporary file synced and renamed over the old one, so a full
    // disk or a killed process never leaves half a level where a whole one was.
    std::string error;
    // The explicit size lets binary packs with zero bytes pass through whole.
    if (!eng::UserFiles::WriteAtomic(path, std::string_view(static_cast<const char*>(data), size), error)) {
        eng::Log::Error(std::string(EditorData::kCannotWriteMessage) + path);
        return false;
    }
    return true;
}

void EditorData::SetPersistentDataPath(std::string folder) { PersistentFolderOverride() = std::move(folder); }

std::string EditorData::PersistentDataPath() {
    if (!PersistentFolderOverride().empty()) return PersistentFolderOverride();
    const std::string& store = eng::SettingsStore::Current()->File();
    if (!store.empty()) return fs::path(store).parent_path().string();
    return ".";
}

std::string EditorData::levelFilePath() {
    eng::SettingsStore* store = eng::SettingsStore::Current();
    if (store->HasKey(kLevelFilePathKey)) return store->GetString(kLevelFilePathKey);
    return PersistentDataPath() + "/Json";
}

void EditorData::levelFilePath(std::string_view path) {
    eng::SettingsStore::Current()->SetString(kLevelFilePathKey, path);
}

// Trailing slashes are dropped because callers append "/" themselves: "levels//" becomes "levels",
// while a lone "/" is kept as the root.
void EditorData::SetDocumentFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    EditorLaunch::levelsFolder.Get() = std::move(folder);
}

const std::string& EditorData::DocumentFolder() { return EditorLaunch::levelsFolder.Get(); }

std::string EditorData::GetPath(bool isSigle) {
    if (!isSigle) return levelFilePath();
    if (!EditorLaunch::levelsFolder.Get().empty()) return EditorLaunch::levelsFolder.Get();
    return levelFilePath() + "/Sigle";
}

std::string EditorData::GetSaveTexturePath() { return levelFilePath() + "/LevelTexture"; }

std::optional<std::string> EditorData::CheckLevelKey(std::string_view key) {
    std::string_view trimmed = Trim(key);
    // Nine digits end at 999999999, which fits a 32-bit int. Leading zeros survive, so "007" and
    // "7" name different files.
    bool plain = !trimmed.empty() && trimmed.size() <= 9;
    for (char c : trimmed) plain = plain && c >= '0' && c <= '9';
    if (!plain) {
        eng::Log::Error(std::string(kBadKeyMessage) + std::string(key));
        return std::nullopt;
    }
    return std::string(trimmed);
}

bool EditorData::SaveJsonData(std::string_view key, std::string_view json) {
    // An empty key or text is turned down silently; a key of only spaces gets past this test and
    // is logged by CheckLevelKey.
    if (key.empty() || json.empty()) return false;
    std::optional<std::string> safeKey = CheckLevelKey(key);
    if (!safeKey) return false;
    const std::string folder = GetPath(true);
    if (!EnsureFolder(folder)) return false;
    const std::string path = folder + "/" + *safeKey + ".json";
    if (!WriteFileReplacing(path, json.data(), json.size())) return false;
    eng::Log::Info(std::string(kSavedMessage) + path);
    return true;
}

std::optional<std::string> EditorData::ReadJsonData(std::string_view key) {
    std::optional<std::string> safeKey = CheckLevelKey(key);
    if (!safeKey) return std::nullopt;
    const std::string path = GetPath(true) + "/" + *safeKey + ".json";
    if (IsFile(path)) {
        // A file that exists but cannot be read falls through, so the log gets the read error and
        // then the missing message.
        if (std::optional<std::string> text = ReadText(path)) return text;
    }
    eng::Log::Error(std::string(kMissingMessage) + path);
    return std::nullopt;
}

std::vector<std::string> EditorData::LoadListData(int startlevel, int endLevel) {
    std::vector<std::string> list;
    // Runs before the range checks, so even an empty range creates the export folder.
    EnsureFolder(levelFilePath() + "/OfficialJson");
    if (startlevel > endLevel) return list;
    // Widened to 64 bits because the difference of two ints can overflow. The loop counter is
    // 64-bit too, so it can step past an endLevel of INT32_MAX and stop.
    const int64_t count = static_cast<int64_t>(endLevel) - startlevel + 1;
    if (count > kMaxRange) {
        eng::Log::Error(std::string(kRangeTooLargeMessage) + std::to_string(startlevel) + "-" +
                        std::to_string(endLevel));
        return list;
    }
    list.reserve(static_cast<size_t>(count));
    const std::string folder = GetPath(true);
    for (int64_t n = startlevel; n <= endLevel; ++n) {
        const std::string path = folder + "/" + std::to_string(n) + ".json";
        std::optional<std::string> text = IsFile(path) ? ReadText(path) : std::nullopt;
        if (!text) {
            eng::Log::Error(std::string(kMissingMessage) + std::to_string(n));
            // The empty entry keeps positions aligned: list[i] is level startlevel + i. For 1001
            // to 1003 with 1002 missing, the list is text, "", text.
            text.emplace();
        }
        list.push_back(std::move(*text));
    }
    return list;
}

std::string EditorData::OfficialFileName(const std::tm& t) {
    char stamp[32];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as 202403. The twelve digits
    // and the terminator fit easily in stamp.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min);
    return std::string("OfficialJson") + stamp + ".bytes";
}

std::optional<std::string> EditorData::SaveOfficialData(int endlevel, ExportResult* result) {
    const std::string& firstText = GameSetting::inst()->FristLevelId;
    std::optional<long long> parsed = eng::ParseInt(firstText);
    // Limiting the value to 32 bits here makes the later cast of first to int lossless.
    if (!parsed || *parsed < INT32_MIN || *parsed > INT32_MAX) {
        eng::Log::Error("FristLevelId is not a level number: " + firstText);
        return std::nullopt;
    }
    const int64_t first = *parsed;
    const int64_t count = static_cast<int64_t>(endlevel) - first + 1;
    if (count > kMaxRange) {
        eng::Log::Error(std::string(kRangeTooLargeMessage) + std::to_string(first) + "-" + std::to_string(endlevel));
        return std::nullopt;
    }
    const std::string folder = levelFilePath() + "/OfficialJson";
    if (!EnsureFolder(folder)) return std::nullopt;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The name is only as fine as a minute, so a second export within the same minute replaces the
    // first.
    const std::string path = folder + "/" + OfficialFileName(local);

    std::vector<LevelPackEntry> entries;
    std::string exported;
    const std::string sigle = GetPath(true);
    for (int64_t n = first; n <= endlevel; ++n) {
        const std::string key = std::to_string(n);
        std::optional<std::string> text;
        if (IsFile(sigle + "/" + key + ".json")) text = ReadText(sigle + "/" + key + ".json");
        if (!text) {
            eng::Log::Error(std::string(kMissingMessage) + key);
            // Unlike LoadListData, a missing level gets no placeholder; each entry carries its own
            // key, so gaps do no harm to the order.
            continue;
        }
        exported += key + ",";
        entries.push_back({key, std::move(*text)});
    }
    // The announced count is the size of the range, not of entries: 100 levels with 3 missing
    // announce 100 and carry 97. A first level above endlevel makes it zero or negative, and since
    // kMaxRange already bounds the top, only the low side needs clamping.
    const int32_t announced = static_cast<int32_t>(std::max<int64_t>(count, INT32_MIN));
    const std::vector<uint8_t> bytes = WriteLevelPack(announced, entries);
    if (!WriteFileReplacing(path, bytes.data(), bytes.size())) return std::nullopt;
    // With no level found the pack is still written and its path returned; only this message is
    // skipped.
    if (!exported.empty()) eng::Log::Info(std::string(kExportedMessage) + path + kExportedListMessage + exported);
    // Filled only after the write succeeded, so a failed export leaves the caller's result
    // untouched.
    if (result) *result = ExportResult{path, static_cast<int>(first), static_cast<int>(entries.size())};
    return path;
}

}  // namespace game
