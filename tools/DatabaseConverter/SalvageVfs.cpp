/*
 * Implements the read-only SQLite file layer. The constructor copies the default VFS, swaps in its
 * own `open` and `access`, forwards the rest to the default, and registers the copy under a name
 * unique to this object. `open` places the lower layer's file object right after a `File` record
 * in the space SQLite allocates and opens it read-only. Reads go through `read`, which fetches
 * every touched page whole and has `readPage` verify and decrypt it. The one `stored_` buffer, the
 * damaged-page set and the read count all live on the owning object and are shared by every file
 * opened through it.
 */
#include "SalvageVfs.h"

#include "SalvageCipher.h"

#include <sqlite3.h>

#include <cstring>

// `base` must come first so that SQLite's `sqlite3_file` pointer can be cast to this record.
// `below` points just past the record, into the lower layer's share of `szOsFile`, and `size` is
// the file length cut to whole pages.
struct SalvageVfs::File
{
    sqlite3_file base;
    SalvageVfs* owner;
    sqlite3_file* below;
    sqlite3_int64 size;
};

namespace {

constexpr int headerSize = 100;

SalvageVfs::File& asFile(sqlite3_file* file)
{
    return *reinterpret_cast<SalvageVfs::File*>(file);
}

sqlite3_file* below(sqlite3_file* file)
{
    return asFile(file).below;
}

bool endsWith(const char* path, const char* suffix)
{
    const size_t pathLength = std::strlen(path);
    const size_t suffixLength = std::strlen(suffix);
    return pathLength >= suffixLength && std::strcmp(path + pathLength - suffixLength, suffix) == 0;
}

// Writes the low `bytes` bytes of `value`, most significant first; 4096 in 2 bytes gives 0x10
// 0x00.
void putBigEndian(unsigned char* at, quint32 value, int bytes)
{
    for (int byte = 0; byte < bytes; ++byte)
        at[byte] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - byte)));
}

// What stands in for an unreadable page 1: a header that says how the pages are laid out, above
// an empty b-tree page of no valid type.
void writeBareHeader(unsigned char* page, int pageSize, int reservedBytes, sqlite3_int64 fileSize)
{
    std::memcpy(page, "SQLite format 3", 16);
    // The two-byte page-size field cannot hold 65536, so the file format writes that size as 1.
    putBigEndian(page + 16, pageSize == 65536 ? 1 : static_cast<quint32>(pageSize), 2);
    // Read and write versions of 1 mean rollback-journal mode, so SQLite looks for no log.
    page[18] = 1;
    page[19] = 1;
    page[20] = static_cast<unsigned char>(reservedBytes);
    page[21] = 64;
    page[22] = 32;
    page[23] = 32;
    // The page count is the whole-page size over the page size; 81920 bytes of 4096-byte pages
    // gives 20.
    putBigEndian(page + 28, static_cast<quint32>(fileSize / pageSize), 4);
    putBigEndian(page + 44, 4, 4);
    putBigEndian(page + 56, SQLITE_UTF8, 4);
}

// The lower `pMethods` is null when the lower open did not set it, and then there is nothing to
// close.
int closeFile(sqlite3_file* file)
{
    sqlite3_file* const inner = below(file);
    return inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
}

// Every write and truncate fails as read-only, and sync succeeds with nothing to do.
int refuseWrite(sqlite3_file*, const void*, int, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int refuseTruncate(sqlite3_file*, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int syncNothing(sqlite3_file*, int)
{
    return SQLITE_OK;
}

// Reports the whole-page size found at open, never the raw length, so a trailing partial page is
// never seen.
int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    *size = asFile(file).size;
    return SQLITE_OK;
}

int lock(sqlite3_file* file, int level)
{
    return below(file)->pMethods->xLock(below(file), level);
}

int unlock(sqlite3_file* file, int level)
{
    return below(file)->pMethods->xUnlock(below(file), level);
}

int checkReservedLock(sqlite3_file* file, int* result)
{
    return below(file)->pMethods->xCheckReservedLock(below(file), result);
}

// No file control is handled, so SQLite falls back to its defaults for each one.
int fileControl(sqlite3_file*, int, void*)
{
    return SQLITE_NOTFOUND;
}

int sectorSize(sqlite3_file* file)
{
    return below(file)->pMethods->xSectorSize(below(file));
}

int deviceCharacteristics(sqlite3_file*)
{
    return 0;
}

} // namespace

// The object's address in hex makes the name unique among live layers, and `stored_` holds exactly
// one page.
SalvageVfs::SalvageVfs(const SalvageCipher& cipher)
    : cipher_(cipher), name_("quorin-salvage-" + QByteArray::number(reinterpret_cast<quintptr>(this), 16)),
      vfs_(new sqlite3_vfs), below_(sqlite3_vfs_find(nullptr)), stored_(cipher.pageSize(), '\0')
{
    // Without a default VFS nothing is registered, and `isRegistered` stays false.
    if (!below_)
        return;
    sqlite3_vfs& vfs = *vfs_;
    std::memcpy(&vfs, below_, sizeof(vfs));
    // Version 1 makes SQLite ignore the later members copied from below. `szOsFile` makes room for
    // the `File` record followed by the lower layer's own file object.
    vfs.iVersion = 1;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + below_->szOsFile;
    vfs.pNext = nullptr;
    vfs.zName = name_.constData();
    vfs.pAppData = this;
    vfs.xOpen = &SalvageVfs::open;
    vfs.xAccess = &SalvageVfs::access;
    // The rest (full path names, randomness, time) is the layer below's, called with its own object.
    vfs.xDelete = [](sqlite3_vfs*, const char*, int) { return SQLITE_READONLY; };
    vfs.xFullPathname = [](sqlite3_vfs* self, const char* path, int size, char* out) {
        sqlite3_vfs* const inner = static_cast<SalvageVfs*>(self->pAppData)->below_;
        return inner->xFullPathname(inner, path, size, out);
    };
    // No extension loading goes through this layer.
    vfs.xDlOpen = nullptr;
    vfs.xDlError = nullptr;
    vfs.xDlSym = nullptr;
    vfs.xDlClose = nullptr;
    vfs.xRandomness = [](sqlite3_vfs* self, int size, char* out) {
        sqlite3_vfs* const inner = static_cast<SalvageVfs*>(self->pAppData)->below_;
        return inner->xRandomness(inner, size, out);
    };
    vfs.xSleep = [](sqlite3_vfs* self, int microseconds) {
        sqlite3_vfs* const inner = static_cast<SalvageVfs*>(self->pAppData)->below_;
        return inner->xSleep(inner, microseconds);
    };
    vfs.xCurrentTime = [](sqlite3_vfs* self, double* now) {
        sqlite3_vfs* const inner = static_cast<SalvageVfs*>(self->pAppData)->below_;
        return inner->xCurrentTime(inner, now);
    };
    vfs.xGetLastError = [](sqlite3_vfs* self, int size, char* out) {
        sqlite3_vfs* const inner = static_cast<SalvageVfs*>(self->pAppData)->below_;
        return inner->xGetLastError(inner, size, out);
    };
    // Passing 0 registers the layer without making it the default.
    registered_ = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
}

SalvageVfs::~SalvageVfs()
{
    if (registered_)
        sqlite3_vfs_unregister(vfs_.get());
}

bool SalvageVfs::isRegistered() const
{
    return registered_;
}

const char* SalvageVfs::name() const
{
    return name_.constData();
}

const QSet<quint32>& SalvageVfs::damagedPagesSeen() const
{
    return damagedPagesSeen_;
}

qint64 SalvageVfs::pageReads() const
{
    return pageReads_;
}

int SalvageVfs::open(sqlite3_vfs* vfs, const char* path, sqlite3_file* file, int flags, int* outFlags)
{
    // Version 1 methods, with none of the shared-memory or mapping entries.
    static const sqlite3_io_methods methods = {
        1,
        &closeFile,
        &SalvageVfs::read,
        &refuseWrite,
        &refuseTruncate,
        &syncNothing,
        &fileSize,
        &lock,
        &unlock,
        &checkReservedLock,
        &fileControl,
        &sectorSize,
        &deviceCharacteristics,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    SalvageVfs* const self = static_cast<SalvageVfs*>(vfs->pAppData);
    File& salvageFile = asFile(file);
    // Both `pMethods` are cleared first, so that when the open fails SQLite calls no close on this
    // file and `closeFile` finds no lower file.
    salvageFile.base.pMethods = nullptr;
    salvageFile.owner = self;
    salvageFile.below = reinterpret_cast<sqlite3_file*>(&salvageFile + 1);
    salvageFile.below->pMethods = nullptr;
    // Only a named main database opens; a journal, temporary or nameless file is refused.
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0 || !path)
        return SQLITE_CANTOPEN;
    // Read-write and create are stripped and read-only is added, so READWRITE|CREATE|MAIN_DB
    // becomes READONLY|MAIN_DB.
    const int readOnly = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int code = self->below_->xOpen(self->below_, path, salvageFile.below, readOnly, outFlags);
    if (code != SQLITE_OK)
        return code;
    salvageFile.base.pMethods = &methods;
    // The size SQLite sees: whole pages only, as the cipher reads whole pages.
    sqlite3_int64 size = 0;
    const int sized = salvageFile.below->pMethods->xFileSize(salvageFile.below, &size);
    // A 10000-byte file of 4096-byte pages is seen as 8192 bytes.
    salvageFile.size = size - size % self->cipher_.pageSize();
    return sized;
}

int SalvageVfs::access(sqlite3_vfs* vfs, const char* path, int flags, int* result)
{
    // Journal, log and shared-memory files are always reported absent, so SQLite finds no hot
    // journal or log to use.
    if (endsWith(path, "-journal") || endsWith(path, "-wal") || endsWith(path, "-shm")) {
        *result = 0;
        return SQLITE_OK;
    }
    sqlite3_vfs* const inner = static_cast<SalvageVfs*>(vfs->pAppData)->below_;
    return inner->xAccess(inner, path, flags, result);
}

int SalvageVfs::read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    File& salvageFile = asFile(file);
    SalvageVfs& self = *salvageFile.owner;
    const int pageSize = self.cipher_.pageSize();
    unsigned char* out = static_cast<unsigned char*>(buffer);
    // The buffer is zeroed first, so any part past the last whole page stays zero.
    std::memset(out, 0, static_cast<size_t>(amount));
    QByteArray plain(pageSize, '\0');
    sqlite3_int64 position = offset;
    const sqlite3_int64 end = offset + amount;
    // Each pass reads the whole page that holds `position`, because the cipher works only on whole
    // pages, and copies the part inside the request. A 100-byte read at offset 0 with 4096-byte
    // pages reads page 1 and copies its first 100 bytes.
    while (position < end && position < salvageFile.size) {
        const quint32 pageNumber = static_cast<quint32>(position / pageSize) + 1;
        const sqlite3_int64 pageStart = sqlite3_int64(pageNumber - 1) * pageSize;
        // The ciphertext lands in the layer's one `stored_` buffer and is decrypted before the
        // next page is read.
        const int code = below(file)->pMethods->xRead(below(file), self.stored_.data(), pageSize, pageStart);
        if (code != SQLITE_OK)
            return code;
        self.readPage(salvageFile, pageNumber, reinterpret_cast<unsigned char*>(plain.data()));
        const sqlite3_int64 pageEnd = qMin(pageStart + pageSize, end);
        std::memcpy(out + (position - offset), plain.constData() + (position - pageStart), static_cast<size_t>(pageEnd - position));
        position = pageEnd;
    }
    // Stopping at the end of the whole pages returns a short read, whose rest SQLite takes as the
    // zeros already written.
    return position < end ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

void SalvageVfs::readPage(File& file, quint32 pageNumber, unsigned char* plain)
{
    // Every read is counted, so a page read twice counts twice, while a damaged page enters the
    // set once.
    ++pageReads_;
    const bool intact = cipher_.decrypt(pageNumber, reinterpret_cast<const unsigned char*>(stored_.constData()), plain);
    if (!intact)
        damagedPagesSeen_.insert(pageNumber);
    // Only page 1 is changed after decryption.
    if (pageNumber != 1)
        return;
    if (!intact) {
        writeBareHeader(plain, cipher_.pageSize(), cipher_.reservedBytes(), file.size);
        return;
    }
    // Rollback mode: a write-ahead log beside the file is not read.
    plain[18] = 1;
    plain[19] = 1;
}
