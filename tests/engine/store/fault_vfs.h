#pragma once
// A file layer for SQLite that fails file operations on purpose, the way a failing
// phone flash, a full disk or a yanked card would: writes, syncs, truncations and
// opens each fail with a chosen probability, drawn from a seeded generator so that a
// failing run can be replayed. Installed as the process's default file layer, so the
// store under test needs no hook of its own; everything else is passed through to the
// platform's own layer.

#include <cstdint>

namespace store_test {

struct FaultPlan {
    double writeFailure = 0.0;  // chance that one xWrite fails
    double syncFailure = 0.0;   // ... one xSync
    double openFailure = 0.0;   // ... one xOpen (of the database, its log or its index)
    bool diskFull = false;      // writes and truncations report SQLITE_FULL instead of an I/O error
    uint32_t seed = 1;
};

struct FaultCounts {
    int64_t writes = 0, failedWrites = 0;
    int64_t syncs = 0, failedSyncs = 0;
    int64_t opens = 0, failedOpens = 0;
};

/// Installs the fault layer as the default for new connections while it lives;
/// connections opened before keep their layer. One at a time.
class FaultVfs {
public:
    explicit FaultVfs(const FaultPlan& plan);
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    /// Changes the odds from now on (0 everywhere stops injecting).
    void SetPlan(const FaultPlan& plan);
    FaultCounts Counts() const;
};

}  // namespace store_test
