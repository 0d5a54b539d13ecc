/*
 * Puts a layer between SQLite and the platform's file system that makes some opens, writes,
 * truncations and syncs fail by chance. Constructing a FaultVfs registers the layer as SQLite's
 * default, so it must exist before the database is opened. Each call then reaches a function here,
 * which may draw a failure and otherwise forwards to the platform's own file. Plan, counts and
 * random generator live in one global shared by all open files, so only one FaultVfs should exist
 * at a time.
 */
#include "tests/engine/store/fault_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <random>

namespace store_test {
namespace {

const char* const kName = "corvelle-faults";

// The wrapped file: our header first (SQLite sees only sqlite3_file), the platform
// layer's own file right behind it in the same allocation.
struct FaultFile {
    // Must stay the first member: SQLite's file pointer is cast straight to FaultFile and back.
    sqlite3_file base;
    sqlite3_file* real;
};

struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    FaultPlan plan;
    FaultCounts counts;
    std::mt19937 random;
    bool installed = false;

    bool Draw(double chance) {
        // A chance of zero returns before using a random number, so a disabled fault does not
        // shift the sequence of draws for the others. Draws lie below 1, so a chance of 1 fires
        // each time.
        if (chance <= 0.0) return false;
        return std::uniform_real_distribution<double>(0.0, 1.0)(random) < chance;
    }
};

State gState;

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->real; }

int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    // The inner file has no methods if it was never opened, and then there is nothing to close.
    // Its memory is part of SQLite's allocation, so nothing is freed here.
    int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
// Counts each attempt, including those that fail. An injected failure returns before the real
// write, so the file keeps its old content, and the plan's diskFull flag decides whether SQLite
// sees a full disk or an I/O error.
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    ++gState.counts.writes;
    if (gState.Draw(gState.plan.writeFailure)) {
        ++gState.counts.failedWrites;
        return gState.plan.diskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    // Truncation shares the write chance and the failed-write count but does not add to writes, so
    // failedWrites can exceed what the write calls alone explain.
    if (gState.Draw(gState.plan.writeFailure)) {
        ++gState.counts.failedWrites;
        return gState.plan.diskFull ? SQLITE_FULL : SQLITE_IOERR_TRUNCATE;
    }
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    ++gState.counts.syncs;
    // On an injected failure the real sync is not run, though the writes before it have already
    // been passed on.
    if (gState.Draw(gState.plan.syncFailure)) {
        ++gState.counts.failedSyncs;
        return SQLITE_IOERR_FSYNC;
    }
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// Version 3 methods: the write-ahead log needs the shared-memory calls, and memory
// mapping is passed through when the platform layer offers it.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    FaultFile* wrapped = reinterpret_cast<FaultFile*>(file);
    // Cleared before anything can fail, so an early return leaves SQLite with a file it will not
    // try to close.
    wrapped->base.pMethods = nullptr;
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    // Zeroed so that a null pMethods afterwards reliably means the platform layer did not set up
    // the file; the check after xOpen depends on this.
    std::memset(wrapped->real, 0, static_cast<size_t>(gState.real->szOsFile));
    ++gState.counts.opens;
    // Drawn before the platform's open is called, so an injected failure creates no file on disk.
    if (gState.Draw(gState.plan.openFailure)) {
        ++gState.counts.failedOpens;
        return SQLITE_CANTOPEN;
    }
    int rc = gState.real->xOpen(gState.real, name, wrapped->real, flags, outFlags);
    // SQLite calls xClose only on files whose pMethods is set.
    if (wrapped->real->pMethods) wrapped->base.pMethods = &kMethods;
    return rc;
}

// This and the calls below pass gState.real instead of the pointer they receive, because the
// platform layer expects its own VFS structure, with its own private data.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return gState.real->xDelete(gState.real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gState.real->xAccess(gState.real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gState.real->xFullPathname(gState.real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return gState.real->xDlOpen(gState.real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { gState.real->xDlError(gState.real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return gState.real->xDlSym(gState.real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { gState.real->xDlClose(gState.real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return gState.real->xRandomness(gState.real, size, out); }
int Sleep(sqlite3_vfs*, int micros) { return gState.real->xSleep(gState.real, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return gState.real->xCurrentTime(gState.real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return gState.real->xGetLastError ? gState.real->xGetLastError(gState.real, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gState.real->xCurrentTimeInt64(gState.real, out); }

}  // namespace

FaultVfs::FaultVfs(const FaultPlan& plan) {
    // Must run before the registration below. Afterwards the default would be this layer itself,
    // and forwarding to it would recurse without end.
    gState.real = sqlite3_vfs_find(nullptr);
    gState.plan = plan;
    gState.counts = {};
    gState.random.seed(plan.seed);
    sqlite3_vfs& vfs = gState.vfs;
    vfs = {};
    // Version 2 covers the structure up to xCurrentTimeInt64, the last callback filled in here.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file, so it must cover our header plus the
    // platform's file, which Open places right behind it.
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + gState.real->szOsFile;
    vfs.mxPathname = gState.real->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes this the default VFS, so databases opened without naming one come through here.
    // The result is kept so the destructor unregisters only what was registered.
    gState.installed = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

FaultVfs::~FaultVfs() {
    if (gState.installed) sqlite3_vfs_unregister(&gState.vfs);
    gState.installed = false;
}

// Reseeding makes the draws start over, so setting the same plan again replays the same sequence
// for the same calls. The counts carry on; only the constructor clears them.
void FaultVfs::SetPlan(const FaultPlan& plan) {
    gState.plan = plan;
    gState.random.seed(plan.seed);
}

// Returns a copy, so a caller can keep one from before an operation and compare it with a later
// one.
FaultCounts FaultVfs::Counts() const { return gState.counts; }

}  // namespace store_test
