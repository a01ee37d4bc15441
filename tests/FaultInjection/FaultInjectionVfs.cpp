/*
 * Registers an SQLite virtual file system that wraps the default one and can make chosen file
 * operations fail on purpose. install registers the shim once as the default. Each ShimFile opened
 * through it holds a file from the wrapped VFS and passes every call on to that file. Read, write,
 * truncate, sync and delete first ask injected, which counts calls of the armed kinds in the
 * shared Plan and fails the n-th one, optionally every later one too. arm resets and sets the
 * plan, disarm stops faults, and calls and fired report what happened.
 */
#include "FaultInjectionVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace quorin::tests {

namespace {

// Shared by every connection and thread that uses the shim, hence the atomics. operations is a bit
// mask of FaultInjectionVfs operation values.
struct Plan
{
    std::atomic<int> operations{0};
    // The count is 1-based, so the call whose number equals failAt fails; a value of 0 turns
    // failing off.
    std::atomic<int> failAt{0};
    std::atomic<int> calls{0};
    // When set, every call after failAt fails as well.
    std::atomic<bool> lasting{false};
    // Set once a fault has been returned, so a test can tell a plan that was reached from one that
    // never was.
    std::atomic<bool> fired{false};
    // Turns a failed write into SQLITE_FULL instead of an I/O error.
    std::atomic<bool> diskFull{false};
};

Plan& plan()
{
    // A function-local static is built on first use, so the plan exists before any VFS call
    // whatever the order of static initialisation.
    static Plan instance;
    return instance;
}

// The VFS that was the default at install time; it stays null until then, which install also uses
// to see that the shim is not yet registered.
sqlite3_vfs* real = nullptr;

// The shim's file: its methods first, as SQLite expects, then the real file SQLite opened.
struct ShimFile
{
    // base must come first: SQLite passes a pointer to it, and realFile casts that pointer back to
    // the whole ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realFile(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->real;
}

// SQLITE_OK when the call goes through, else the error it fails with.
int injected(int operation, int ioError)
{
    Plan& p = plan();
    if ((p.operations.load() & operation) == 0)
        return SQLITE_OK;
    // Only calls of armed kinds are counted. With failAt 3 and lasting false, calls 1 and 2 pass,
    // call 3 fails, and calls 4 onward pass again.
    const int call = ++p.calls;
    const int failAt = p.failAt.load();
    if (failAt == 0 || call < failAt || (call > failAt && !p.lasting.load()))
        return SQLITE_OK;
    p.fired = true;
    // Disk-full applies to writes only; every other operation still returns its own I/O error
    // code.
    return p.diskFull.load() && operation == FaultInjectionVfs::WRITE ? SQLITE_FULL : ioError;
}

int shimClose(sqlite3_file* file)
{
    sqlite3_file* const inner = realFile(file);
    // A null pMethods means the inner file was never opened. The inner file's memory comes from
    // shimOpen and is freed here whatever xClose returns.
    const int code = inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
    sqlite3_free(inner);
    return code;
}

int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    const int fault = injected(FaultInjectionVfs::READ, SQLITE_IOERR_READ);
    if (fault != SQLITE_OK)
        return fault;
    return realFile(file)->pMethods->xRead(realFile(file), buffer, amount, offset);
}

int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    const int fault = injected(FaultInjectionVfs::WRITE, SQLITE_IOERR_WRITE);
    if (fault != SQLITE_OK)
        return fault;
    return realFile(file)->pMethods->xWrite(realFile(file), buffer, amount, offset);
}

int shimTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    const int fault = injected(FaultInjectionVfs::TRUNCATE, SQLITE_IOERR_TRUNCATE);
    if (fault != SQLITE_OK)
        return fault;
    return realFile(file)->pMethods->xTruncate(realFile(file), size);
}

int shimSync(sqlite3_file* file, int flags)
{
    const int fault = injected(FaultInjectionVfs::SYNC, SQLITE_IOERR_FSYNC);
    if (fault != SQLITE_OK)
        return fault;
    return realFile(file)->pMethods->xSync(realFile(file), flags);
}

int shimFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return realFile(file)->pMethods->xFileSize(realFile(file), size);
}
int shimLock(sqlite3_file* file, int lock)
{
    return realFile(file)->pMethods->xLock(realFile(file), lock);
}
int shimUnlock(sqlite3_file* file, int lock)
{
    return realFile(file)->pMethods->xUnlock(realFile(file), lock);
}
int shimCheckReservedLock(sqlite3_file* file, int* out)
{
    return realFile(file)->pMethods->xCheckReservedLock(realFile(file), out);
}
int shimFileControl(sqlite3_file* file, int operation, void* argument)
{
    // The file pointer asked for is the real one; everything else is answered by the real file.
    return realFile(file)->pMethods->xFileControl(realFile(file), operation, argument);
}
int shimSectorSize(sqlite3_file* file)
{
    return realFile(file)->pMethods->xSectorSize(realFile(file));
}
int shimDeviceCharacteristics(sqlite3_file* file)
{
    return realFile(file)->pMethods->xDeviceCharacteristics(realFile(file));
}
int shimShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory)
{
    return realFile(file)->pMethods->xShmMap(realFile(file), region, size, extend, memory);
}
int shimShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return realFile(file)->pMethods->xShmLock(realFile(file), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* file)
{
    realFile(file)->pMethods->xShmBarrier(realFile(file));
}
int shimShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return realFile(file)->pMethods->xShmUnmap(realFile(file), deleteFlag);
}
int shimFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer)
{
    // No memory-mapped reads: every page comes through xRead, where a fault can be injected.
    (void)file;
    (void)offset;
    (void)amount;
    *pointer = nullptr;
    return SQLITE_OK;
}
// xFetch never hands out a pointer, so there is nothing to release.
int shimUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer)
{
    (void)file;
    (void)offset;
    (void)pointer;
    return SQLITE_OK;
}

// Version 3 of the methods table, so SQLite may call the shared-memory and fetch entries; the
// entries follow the field order of sqlite3_io_methods.
const sqlite3_io_methods shimMethods = {
    3,          shimClose,       shimRead,     shimWrite,  shimTruncate,         shimSync,
    shimFileSize, shimLock,      shimUnlock,   shimCheckReservedLock, shimFileControl, shimSectorSize,
    shimDeviceCharacteristics, shimShmMap, shimShmLock, shimShmBarrier, shimShmUnmap, shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* const shim = reinterpret_cast<ShimFile*>(file);
    // pMethods stays null until the inner open succeeds, so SQLite does not call xClose on a shim
    // that has no inner file.
    shim->base.pMethods = nullptr;
    // The wrapped VFS decides how large its file object is, so the inner file gets its own
    // allocation of szOsFile bytes. Zeroing it lets a failed open be told apart by a null
    // pMethods.
    shim->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (shim->real == nullptr)
        return SQLITE_NOMEM;
    std::memset(shim->real, 0, static_cast<size_t>(real->szOsFile));
    // Opening is never failed by the plan; faults start with I/O on an open file.
    const int code = real->xOpen(real, name, shim->real, flags, outFlags);
    if (code != SQLITE_OK) {
        if (shim->real->pMethods)
            shim->real->pMethods->xClose(shim->real);
        sqlite3_free(shim->real);
        return code;
    }
    shim->base.pMethods = &shimMethods;
    return SQLITE_OK;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDirectory)
{
    const int fault = injected(FaultInjectionVfs::DELETE, SQLITE_IOERR_DELETE);
    if (fault != SQLITE_OK)
        return fault;
    return real->xDelete(real, name, syncDirectory);
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return real->xAccess(real, name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return real->xFullPathname(real, name, size, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name)
{
    return real->xDlOpen(real, name);
}
void shimDlError(sqlite3_vfs*, int size, char* message)
{
    real->xDlError(real, size, message);
}
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return real->xDlSym(real, handle, symbol);
}
void shimDlClose(sqlite3_vfs*, void* handle)
{
    real->xDlClose(real, handle);
}
int shimRandomness(sqlite3_vfs*, int size, char* out)
{
    return real->xRandomness(real, size, out);
}
int shimSleep(sqlite3_vfs*, int microseconds)
{
    return real->xSleep(real, microseconds);
}
int shimCurrentTime(sqlite3_vfs*, double* now)
{
    return real->xCurrentTime(real, now);
}
int shimGetLastError(sqlite3_vfs*, int size, char* out)
{
    return real->xGetLastError ? real->xGetLastError(real, size, out) : 0;
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return real->xCurrentTimeInt64(real, now);
}

sqlite3_vfs shim = {};

} // namespace

void FaultInjectionVfs::install()
{
    // A second call does nothing once the wrapped VFS is known.
    if (real != nullptr)
        return;
    sqlite3_initialize();
    // Takes the current default before registering, so the shim wraps that VFS and not itself.
    real = sqlite3_vfs_find(nullptr);
    shim.iVersion = 2;
    // SQLite allocates this many bytes for each file opened through the shim, which is room for
    // ShimFile alone, since the inner file lives in its own allocation.
    shim.szOsFile = static_cast<int>(sizeof(ShimFile));
    shim.mxPathname = real->mxPathname;
    shim.zName = "quorin-fault-injection";
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    shim.xAccess = shimAccess;
    shim.xFullPathname = shimFullPathname;
    shim.xDlOpen = shimDlOpen;
    shim.xDlError = shimDlError;
    shim.xDlSym = shimDlSym;
    shim.xDlClose = shimDlClose;
    shim.xRandomness = shimRandomness;
    shim.xSleep = shimSleep;
    shim.xCurrentTime = shimCurrentTime;
    shim.xGetLastError = shimGetLastError;
    shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
    // The 1 makes the shim the default VFS, so every connection opened afterwards without naming a
    // VFS goes through it.
    sqlite3_vfs_register(&shim, 1);
}

void FaultInjectionVfs::arm(int operations, int n, Fault fault, bool lasting)
{
    Plan& p = plan();
    // operations is cleared first and set last, so a call that arrives in between sees no armed
    // kind and is not counted against a half-built plan.
    p.operations = 0;
    p.calls = 0;
    p.fired = false;
    p.failAt = n;
    p.lasting = lasting;
    p.diskFull = fault == Fault::DISK_FULL;
    p.operations = operations;
}

void FaultInjectionVfs::disarm()
{
    // Clearing operations lets every call through without counting it, while calls and fired keep
    // their values for the test to read.
    plan().operations = 0;
    plan().failAt = 0;
}

int FaultInjectionVfs::calls()
{
    return plan().calls.load();
}

bool FaultInjectionVfs::fired()
{
    return plan().fired.load();
}

} // namespace quorin::tests
