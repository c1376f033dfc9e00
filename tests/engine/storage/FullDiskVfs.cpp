/*
 * Puts a layer over SQLite's "unix" file layer that can refuse to store more data. Open sets up a
 * File in memory that SQLite allocated and opens the real file right behind it; SQLite then calls
 * the functions in kMethods, which find the real file and forward to it. Write and ShmMap consult
 * one shared flag on each call, so SetFull also affects files that are already open.
 */
#include "tests/engine/storage/FullDiskVfs.h"

#include <sqlite3.h>

#include <atomic>

namespace storage_test {

namespace {

// Atomic, so a test can flip it while another thread is inside SQLite.
std::atomic<bool> full{false};
// Filled in by the first Vfs() call, which comes before registration, so Open can rely on it.
sqlite3_vfs* real = nullptr;

// Our file: the real one's state follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite passes a pointer to it, and Real() casts that pointer
    // back to File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
const sqlite3_io_methods& M(sqlite3_file* f) { return *Real(f)->pMethods; }

// Closes the real file but frees nothing, since both structs sit in SQLite's own allocation.
int Close(sqlite3_file* f) { return M(f).xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return M(f).xRead(Real(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return full ? SQLITE_FULL : M(f).xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return M(f).xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return M(f).xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return M(f).xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return M(f).xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return M(f).xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return M(f).xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return M(f).xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return M(f).xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return M(f).xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (!full) return M(f).xShmMap(Real(f), region, size, extend, out);
    // Regions that exist still map; growing fails the way the real layer reports it.
    int rc = M(f).xShmMap(Real(f), region, size, 0, out);
    // With extend passed as 0, a region that does not exist comes back as SQLITE_OK with a null
    // *out. That is an error only for a caller who asked to extend.
    if (rc != SQLITE_OK || *out || !extend) return rc;
    return SQLITE_IOERR_SHMSIZE;
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return M(f).xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { M(f).xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return M(f).xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
    return M(f).xFetch(Real(f), offset, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return M(f).xUnfetch(Real(f), offset, p); }

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory and fetch entries are present.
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

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // Points just past our struct, into the extra room that Vfs() asks for through szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = real->xOpen(real, name, file->real, flags, outFlags);
    // Without methods SQLite does not close the file: the real one failed to open.
    f->pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

sqlite3_vfs& Vfs() {
    static sqlite3_vfs vfs = [] {
        real = sqlite3_vfs_find("unix");
        // Copying the real layer keeps its other functions, such as delete and access; only the
        // fields set below differ.
        sqlite3_vfs v = *real;
        v.zName = "full-disk";
        // SQLite allocates this many bytes per file: our struct plus whatever the real layer
        // needs.
        v.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        v.xOpen = Open;
        v.pNext = nullptr;
        return v;
    }();
    return vfs;
}

}  // namespace

// The second argument makes this layer the default for opens that name no other.
FullDiskVfs::FullDiskVfs() { sqlite3_vfs_register(&Vfs(), 1); }

FullDiskVfs::~FullDiskVfs() {
    // The flag is global and outlives the object, so it is cleared for the next one.
    full = false;
    sqlite3_vfs_unregister(&Vfs());
}

void FullDiskVfs::SetFull(bool isFull) { full = isFull; }

}  // namespace storage_test
