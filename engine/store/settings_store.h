#pragma once
// The persistent key-value settings store: ints, floats and strings by key, in an
// SQLite database in the data folder.
//
// A value is in the store when its setter returns: each write is its own committed
// transaction in WAL mode, so a killed process never loses an acknowledged write and
// never leaves a half-written store. Save() checkpoints the log into the main file
// and syncs it, which also makes the writes survive a power loss.
//
// A store file that cannot be used as ours (damaged, not a database, a database of
// another program) is reported through Log::Error and moved aside as
// "<file>.broken-<n>" together with its "-wal"/"-shm"/"-journal" companions, then a
// fresh store is created; it is never silently overwritten. A file that merely cannot
// be opened right now (no permission, locked, a folder in its place) is left alone:
// the store then keeps its values in memory only for this run (IsOpen() is false).
//
// All values are also held in memory, so reads never touch the disk; writes go to
// the database at once. A write the disk refuses (full, failing, gone read-only) is
// kept in memory and retried with the next write and by Save(), so a passing fault
// loses nothing; the first such failure of a run is also printed on standard error
// (the shipped game runs with the log off, and a store that cannot save must not go
// unnoticed). The store assumes it is the only writer of its file. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class SettingsStore {
public:
    /// Opens (or creates) the store file, creating missing folders. Never throws; a
    /// file that cannot be used is reported through Log::Error (see IsOpen(),
    /// MovedAsideTo()). An empty `file` gives a store held in memory only.
    explicit SettingsStore(std::string file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The current World's store (a World starts with the one installed before it
    /// was made). Install does not take ownership: the caller keeps the store alive
    /// while it is installed (the app installs the data folder's store at start-up;
    /// tests install their own). Install(nullptr) uninstalls. Never returns
    /// null: without an installed store it returns a memory-only store (and warns once).
    static SettingsStore* Current();
    static void Install(SettingsStore* store);

    /// A key holds one typed value; a getter of another type, or a missing key, gives
    /// `defaultValue`.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    /// Stores the value under `key`, replacing whatever the key held (of any type).
    /// Committed when the call returns. A NaN float is refused with a warning (the
    /// database cannot hold it). A failed write is logged; the value is kept in memory.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes what earlier failed to write, then forces everything to the main
    /// database file (checkpoint and sync); called on pause and quit, and after
    /// purchases. True when every value is now in the file; false (with a logged
    /// reason) when something is still only in memory or the sync failed, and always
    /// for a store not backed by a file.
    bool Save();
    /// Keys whose last change is only in memory because the disk refused it.
    size_t UnsavedCount() const;
    /// Rises with every change written to the file: a platform that keeps its
    /// files elsewhere too (a browser's persistent storage) copies them when it moves.
    uint64_t WriteCount() const;

    /// True while the values are backed by the database file.
    bool IsOpen() const;
    const std::string& File() const;
    /// Set when the file found at open could not be used and was moved aside: the
    /// path it was moved to.
    std::optional<std::string> MovedAsideTo() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
