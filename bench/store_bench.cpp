// Settings store: the cost of a committed write through our layer beside the same
// upsert on a bare prepared SQLite statement with the same journal settings, so the
// layer's overhead reads as a ratio; and the cost of a read.

#include "engine/store/settings_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A scratch folder per benchmark run, removed afterwards.
class BenchDir {
public:
    explicit BenchDir(const char* name)
        : path_(fs::temp_directory_path() / ("corvelle-bench-" + std::string(name) + "-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    std::string File() const { return (path_ / "settings.db").string(); }

private:
    fs::path path_;
};

void StoreSet(benchmark::State& state) {
    BenchDir dir("set");
    eng::SettingsStore store(dir.File());
    if (!store.IsOpen()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int value = 0;
    for (auto _ : state) store.SetInt("Money", ++value);
}
BENCHMARK(StoreSet)->Name("Store/Set");

// The same work without our layer: WAL, synchronous=NORMAL, one autocommit upsert.
void StoreBareSqliteUpsert(benchmark::State& state) {
    BenchDir dir("bare");
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    bool ok = sqlite3_open_v2(dir.File().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db,
                                 "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK;
    if (!ok) {
        state.SkipWithError(sqlite3_errmsg(db));
    } else {
        int value = 0;
        for (auto _ : state) {
            sqlite3_bind_text(upsert, 1, "Money", 5, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, ++value);
            if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("upsert failed");
            sqlite3_reset(upsert);
        }
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(StoreBareSqliteUpsert)->Name("Store/BareSqliteUpsert");

// A read among a game's worth of keys (progress, switches, ownership flags).
void StoreGet(benchmark::State& state) {
    BenchDir dir("get");
    eng::SettingsStore store(dir.File());
    for (int i = 0; i < 40; ++i) store.SetInt("GoodsName_" + std::to_string(100 + i), 1);
    store.SetInt("LatelyLevelIndex", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("LatelyLevelIndex", 1));
}
BENCHMARK(StoreGet)->Name("Store/Get");

// A purchase: one write and the forced save that makes it survive a power loss.
void StoreSetAndSave(benchmark::State& state) {
    BenchDir dir("save");
    eng::SettingsStore store(dir.File());
    int value = 0;
    for (auto _ : state) {
        store.SetInt("GoodsName_104", ++value);
        store.Save();
    }
}
BENCHMARK(StoreSetAndSave)->Name("Store/SetAndSave");

}  // namespace
