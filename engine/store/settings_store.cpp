#include "engine/store/settings_store.h"

#include "engine/core/log.h"
#include "engine/core/world_slot.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

// Sections: schema and journal settings · small SQLite helpers · opening and
// recovery · reads and writes · the process-wide store.

namespace eng {
namespace {

namespace fs = std::filesystem;

// ---- Schema and journal settings -------------------------------------------------

// Written into the database header, so a file of another program (or a store whose
// layout this build does not know) is recognised before anything is changed in it.
constexpr int kApplicationId = 0x43765374;  // "CvSt"
constexpr int kSchemaVersion = 1;

// The value column has no declared type, so it keeps the storage class it is given:
// INTEGER for ints, REAL for floats, TEXT for strings. That class is the value's
// type; no separate type column can disagree with it.
constexpr const char* kCreateSchema = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsertSql =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM settings";
constexpr const char* kLoadSql = "SELECT key, value FROM settings";

// WAL with synchronous=NORMAL: a commit appends to the log with write() before the
// setter returns, so the data is in the OS once the call is back and a killed process
// loses nothing; the log's checksummed frames mean a torn append is simply ignored
// on the next open, so the store is never half-written. What NORMAL gives up against
// FULL is only the last commits before a power loss or kernel crash, and those are
// covered by Save(), whose checkpoint syncs the log and the main file (the game saves
// on pause, on quit and after purchases). FULL would add an fsync to every setter,
// several milliseconds each on phone storage, for writes made during play.
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";
// A second copy of the game holding the write lock briefly should not fail a write.
constexpr int kBusyTimeoutMs = 2000;
// Main thread only, so the connection needs no mutex of its own.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

using Value = std::variant<int, float, std::string>;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// ---- Small SQLite helpers --------------------------------------------------------

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Null pointers would be bound as SQL NULL; an empty view must stay an empty text.
const char* TextData(std::string_view text) { return text.data() ? text.data() : ""; }

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, TextData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Damage the store cannot get past, as opposed to a file that is only unavailable now.
bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string ErrorText(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db) {
        const char* message = sqlite3_errmsg(db);
        if (message && text != message) text += std::string(" (") + message + ")";
    }
    return text;
}

// Runs `sql` and reads the first column of its first row as text. Returns the result
// code (SQLITE_OK when it ran).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    out.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, long long& out) {
    std::string text;
    int rc = QueryText(db, sql, text);
    if (rc == SQLITE_OK) out = text.empty() ? 0 : std::stoll(text);
    return rc;
}

enum class Verdict { Ok, Unusable, Unavailable };

struct Attempt {
    Verdict verdict = Verdict::Ok;
    std::string reason;  // completes "Settings store <file> ...", e.g. "is damaged (...)"
};

Attempt Unusable(std::string reason) { return {Verdict::Unusable, std::move(reason)}; }
Attempt Unavailable(std::string reason) { return {Verdict::Unavailable, std::move(reason)}; }

// The verdict on a failed read: damage moves the file aside, anything else (locks,
// I/O, permissions) leaves it alone.
Attempt ReadFailure(sqlite3* db, int code) {
    std::string detail = ErrorText(db, code);
    if ((code & 0xff) == SQLITE_NOTADB) return Unusable("is not an SQLite database (" + detail + ")");
    if (IsDamage(code)) return Unusable("is damaged (" + detail + ")");
    return Unavailable("cannot be read: " + detail);
}

bool PathExists(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

}  // namespace

struct SettingsStore::Impl {
    std::string file;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement erase;
    Statement eraseAll;
    ValueMap values;
    // Keys whose last change the database refused; written again by the next write
    // and by Save(). A key absent from `values` stands for a delete.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> unsaved;
    bool unsavedDeleteAll = false;
    uint64_t writes = 0;  // changes written to the file (WriteCount)
    std::optional<std::string> movedAsideTo;

    ~Impl() { Close(); }

    void Close() {
        upsert.reset();
        erase.reset();
        eraseAll.reset();
        if (db) sqlite3_close_v2(db);  // the last connection checkpoints and removes the log
        db = nullptr;
    }

    void Open();
    Attempt TryOpen();
    Attempt CheckAndPrepare();
    Attempt LoadValues();
    std::optional<std::string> MoveAside(std::string& failure);
    Value* Find(std::string_view key);
    const Value* Find(std::string_view key) const;
    Value& Slot(std::string_view key);
    bool Run(sqlite3_stmt* statement, const char* what, std::string_view key);
    bool WriteKey(std::string_view key);
    bool WriteUnsaved();
    void Change(std::string_view key);
    void ReportOnce(const std::string& message);
};

// ---- Opening and recovery --------------------------------------------------------

void SettingsStore::Impl::Open() {
    if (file.empty()) return;  // memory only, by request

    fs::path folder = fs::path(file).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            Log::Error("Settings store " + file + ": its folder cannot be created (" + error.message() +
                       "); settings are kept in memory only for this run.");
            return;
        }
    }

    Attempt attempt = TryOpen();
    if (attempt.verdict == Verdict::Unusable) {
        std::string failure;
        movedAsideTo = MoveAside(failure);
        if (!movedAsideTo) {
            Log::Error("Settings store " + file + " " + attempt.reason + "; it could not be moved aside (" + failure +
                       "), so it is left untouched and settings are kept in memory only for this run.");
            return;
        }
        Log::Error("Settings store " + file + " " + attempt.reason + "; moved it aside to " + *movedAsideTo +
                   " and started a fresh store.");
        attempt = TryOpen();
    }
    if (attempt.verdict != Verdict::Ok) {
        Log::Error("Settings store " + file + " " + attempt.reason +
                   "; the file is left untouched and settings are kept in memory only for this run.");
    }
}

// Leaves `db`, the statements and `values` set up on Ok, and everything closed otherwise.
Attempt SettingsStore::Impl::TryOpen() {
    int rc = sqlite3_open_v2(file.c_str(), &db, kOpenFlags, nullptr);
    Attempt attempt;
    if (rc != SQLITE_OK) {
        attempt = Unavailable("cannot be opened: " + ErrorText(db, rc));
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Closing the last connection folds the log into the main file and deletes it;
        // a file we end up rejecting must be moved aside as found, log and all.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        attempt = CheckAndPrepare();
        if (attempt.verdict == Verdict::Ok) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    if (attempt.verdict != Verdict::Ok) {
        Close();
        values.clear();
    }
    return attempt;
}

Attempt SettingsStore::Impl::CheckAndPrepare() {
    if (sqlite3_db_readonly(db, "main") == 1) return Unavailable("is read-only");

    // The first read of the header is where a file of garbage shows itself.
    long long tableCount = 0;
    int rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", tableCount);
    if (rc != SQLITE_OK) return ReadFailure(db, rc);
    long long applicationId = 0;
    long long schemaVersion = 0;
    if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = QueryInt(db, "PRAGMA user_version", schemaVersion)) != SQLITE_OK) {
        return ReadFailure(db, rc);
    }

    bool fresh = tableCount == 0 && applicationId == 0;
    if (!fresh) {
        // Checked before anything below can change the file (the journal mode, above all).
        if (applicationId != kApplicationId) {
            return Unusable("is an SQLite database of another program (application id " +
                            std::to_string(applicationId) + ", with " + std::to_string(tableCount) + " tables)");
        }
        if (schemaVersion != kSchemaVersion) {
            return Unusable("has store layout version " + std::to_string(schemaVersion) +
                            ", this build reads version " + std::to_string(kSchemaVersion));
        }
        std::string check;
        rc = QueryText(db, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return ReadFailure(db, rc);
        if (check != "ok") return Unusable("is damaged (integrity check: " + check + ")");
    }

    std::string mode;
    rc = QueryText(db, kJournalMode, mode);
    if (rc != SQLITE_OK) return Unavailable("cannot be switched to write-ahead logging: " + ErrorText(db, rc));
    if (mode != "wal") {
        // A rollback journal keeps the store just as safe from kills, only slower.
        Log::Warning("Settings store " + file + ": write-ahead logging unavailable, using journal mode " + mode + ".");
    }
    if ((rc = sqlite3_exec(db, kSynchronous, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return Unavailable("cannot be given its sync mode: " + ErrorText(db, rc));
    }

    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                                   "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
        if ((rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return Unavailable("cannot be set up as a store: " + ErrorText(db, rc));
        }
    }

    struct {
        Statement& slot;
        const char* sql;
    } const statements[] = {{upsert, kUpsertSql}, {erase, kDeleteSql}, {eraseAll, kDeleteAllSql}};
    for (const auto& entry : statements) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        entry.slot.reset(raw);
        if (rc != SQLITE_OK) {
            // Our id and version but no usable table: not a file this build can fix up.
            return IsDamage(rc)
                       ? ReadFailure(db, rc)
                       : Unusable("does not have the settings table this build expects (" + ErrorText(db, rc) + ")");
        }
    }
    return LoadValues();
}

Attempt SettingsStore::Impl::LoadValues() {
    values.clear();
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kLoadSql, -1, &raw, nullptr);
    Statement load(raw);
    if (rc != SQLITE_OK)
        return Unusable("does not have the settings table this build expects (" + ErrorText(db, rc) + ")");
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        switch (sqlite3_column_type(raw, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 number = sqlite3_column_int64(raw, 1);
                if (number < INT_MIN || number > INT_MAX) {
                    Log::Warning("Settings store " + file + ": value of \"" + key + "\" is out of int range; clamped.");
                    number = number < INT_MIN ? INT_MIN : INT_MAX;
                }
                values.insert_or_assign(std::move(key), Value(static_cast<int>(number)));
                break;
            }
            case SQLITE_FLOAT:
                values.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(raw, 1))));
                break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
                std::string value(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 1)));
                values.insert_or_assign(std::move(key), Value(std::move(value)));
                break;
            }
            default:
                Log::Warning("Settings store " + file + ": value of \"" + key +
                             "\" is neither int, float nor string; ignored.");
                break;
        }
    }
    if (rc != SQLITE_DONE) return ReadFailure(db, rc);
    return {};
}

// Renames the file and its companions to the first free "<file>.broken-<n>". The
// companions keep SQLite's naming ("<name>-wal"), so the moved file still opens with
// its own log, and no stale log of the old file is replayed into the fresh store.
std::optional<std::string> SettingsStore::Impl::MoveAside(std::string& failure) {
    for (int n = 1; n < 10000; ++n) {
        std::string target = file + ".broken-" + std::to_string(n);
        bool taken = PathExists(target);
        for (const char* suffix : kCompanionSuffixes) taken = taken || PathExists(target + suffix);
        if (taken) continue;

        std::error_code error;
        fs::rename(file, target, error);
        if (error) {
            failure = error.message();
            return std::nullopt;
        }
        for (const char* suffix : kCompanionSuffixes) {
            if (!PathExists(file + suffix)) continue;
            fs::rename(file + suffix, target + suffix, error);
            if (error) {
                // Left in place it would be replayed into the fresh store: remove it.
                Log::Warning("Settings store " + file + ": cannot move " + file + suffix + " aside (" +
                             error.message() + "); removing it.");
                fs::remove(file + suffix, error);
            }
        }
        return target;
    }
    failure = "no free name of the form " + file + ".broken-<n>";
    return std::nullopt;
}

// ---- Reads and writes ------------------------------------------------------------

const Value* SettingsStore::Impl::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

Value* SettingsStore::Impl::Find(std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// The value slot for `key`, created when missing; existing keys are reused so that a
// repeated write allocates nothing.
Value& SettingsStore::Impl::Slot(std::string_view key) {
    if (Value* value = Find(key)) return *value;
    return values.emplace(std::string(key), Value()).first->second;
}

bool SettingsStore::Impl::Run(sqlite3_stmt* statement, const char* what, std::string_view key) {
    int rc = sqlite3_step(statement);
    std::string error = rc == SQLITE_DONE ? std::string() : ErrorText(db, rc);
    sqlite3_reset(statement);
    // The bound texts point into the caller's views, which are gone after this call.
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) {
        ++writes;
        return true;
    }
    std::string message = "Settings store " + file + ": " + what + " \"" + std::string(key) + "\" failed: " + error +
                          "; the change is kept in memory and written again later.";
    Log::Error(message);
    ReportOnce(message);
    return false;
}

// Standard error whatever the log's switch: once per run (per World), so a disk that
// stays full does not flood it, while the first sign of trouble is never silent, in
// a run after another one in the same process too.
void SettingsStore::Impl::ReportOnce(const std::string& message) {
    static WorldSlot<bool> reportedSlot;
    bool& reported = reportedSlot.Get();
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "%s\n", message.c_str());
}

// Writes the key's current state: its value, or its absence.
bool SettingsStore::Impl::WriteKey(std::string_view key) {
    const Value* value = Find(key);
    if (!value) {
        BindText(erase.get(), 1, key);
        return Run(erase.get(), "deleting", key);
    }
    sqlite3_stmt* statement = upsert.get();
    BindText(statement, 1, key);
    if (const int* number = std::get_if<int>(value)) {
        sqlite3_bind_int(statement, 2, *number);
    } else if (const float* real = std::get_if<float>(value)) {
        sqlite3_bind_double(statement, 2, *real);
    } else {
        BindText(statement, 2, std::get<std::string>(*value));
    }
    return Run(statement, "writing", key);
}

// Retries what the disk refused before. Stops at the first refusal: the disk is
// still failing, and the rest stays queued.
bool SettingsStore::Impl::WriteUnsaved() {
    if (!db) return false;
    if (unsavedDeleteAll) {
        if (!Run(eraseAll.get(), "deleting", "all keys")) return false;
        unsavedDeleteAll = false;
        // Everything the clear-out would have kept must be written again.
        for (const auto& entry : values) unsaved.insert(entry.first);
    }
    for (auto it = unsaved.begin(); it != unsaved.end();) {
        if (!WriteKey(*it)) return false;
        it = unsaved.erase(it);
    }
    return true;
}

// Writes one changed key, after anything still queued so an older change cannot land
// on top of this one.
void SettingsStore::Impl::Change(std::string_view key) {
    if (!db) return;
    if ((!unsaved.empty() || unsavedDeleteAll) && !WriteUnsaved()) {
        unsaved.emplace(key);
        return;
    }
    if (!WriteKey(key)) unsaved.emplace(key);
}

SettingsStore::SettingsStore(std::string file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    impl_->Open();
}

SettingsStore::~SettingsStore() = default;

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = impl_->Find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = impl_->Find(key);
    const float* real = value ? std::get_if<float>(value) : nullptr;
    return real ? *real : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = impl_->Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    impl_->Slot(key) = value;
    impl_->Change(key);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite turns a NaN into NULL, which would read back as a missing key.
        Log::Warning("Settings store " + impl_->file + ": NaN for \"" + std::string(key) + "\" refused.");
        return;
    }
    impl_->Slot(key) = value;
    impl_->Change(key);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Value& slot = impl_->Slot(key);
    if (std::string* text = std::get_if<std::string>(&slot)) {
        text->assign(value);  // reuses the buffer
    } else {
        slot.emplace<std::string>(value);
    }
    impl_->Change(key);
}

bool SettingsStore::HasKey(std::string_view key) const { return impl_->Find(key) != nullptr; }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    impl_->Change(key);
}

void SettingsStore::DeleteAll() {
    impl_->values.clear();
    impl_->unsaved.clear();
    if (!impl_->db) return;
    if (!impl_->Run(impl_->eraseAll.get(), "deleting", "all keys")) impl_->unsavedDeleteAll = true;
    else impl_->unsavedDeleteAll = false;
}

bool SettingsStore::Save() {
    if (!impl_->db) return false;
    if (!impl_->WriteUnsaved()) return false;
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = "Settings store " + impl_->file +
                              ": saving to the main file failed: " + ErrorText(impl_->db, rc) +
                              "; the values stay in its write-ahead log.";
        Log::Error(message);
        impl_->ReportOnce(message);
        return false;
    }
    ++impl_->writes;
    return true;
}

uint64_t SettingsStore::WriteCount() const { return impl_->writes; }

size_t SettingsStore::UnsavedCount() const { return impl_->unsaved.size() + (impl_->unsavedDeleteAll ? 1 : 0); }

bool SettingsStore::IsOpen() const { return impl_->db != nullptr; }
const std::string& SettingsStore::File() const { return impl_->file; }
std::optional<std::string> SettingsStore::MovedAsideTo() const { return impl_->movedAsideTo; }

// ---- The installed store ---------------------------------------------------------

namespace {
// Each World's own, starting from the one installed before it was made.
WorldSlot<SettingsStore*> gInstalled{NewWorlds::CopyOutside};
}  // namespace

SettingsStore* SettingsStore::Current() {
    if (SettingsStore* installed = gInstalled.Get()) return installed;
    // A memory store of the World's own: what one World keeps there is never read
    // by another made later in the process.
    static WorldSlot<std::unique_ptr<SettingsStore>> fallback;
    std::unique_ptr<SettingsStore>& store = fallback.Get();
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("No settings store installed; settings are kept in memory only.");
    }
    if (!store) store = std::make_unique<SettingsStore>(std::string());
    return store.get();
}

void SettingsStore::Install(SettingsStore* store) { gInstalled.Get() = store; }

}  // namespace eng
