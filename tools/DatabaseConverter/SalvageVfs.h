#pragma once

#include <QByteArray>
#include <QSet>

#include <memory>

#include "SalvageCipher.h"

struct sqlite3_vfs;

// A read-only file layer under SQLite for reading a damaged SQLCipher file without SQLCipher.
// What it changes below SQLite:
// - every page is verified and decrypted by `SalvageCipher` as SQLite reads it; the plaintext
//   exists only in the buffers SQLite hands in, never on disk;
// - a page whose HMAC fails reads as zeros (page 1 as a bare database header with the page size
//   and reserve), so that SQLite meets ordinary b-tree damage instead of a codec error;
// - files open read-only and nothing is ever written, synced or deleted; a journal or log
//   beside the file is not seen, and page 1 says rollback mode, so SQLite reads the file alone.
// Main database files only; it registers under a name of its own and is never the default.
class SalvageVfs
{
public:
    explicit SalvageVfs(const SalvageCipher& cipher);
    ~SalvageVfs();
    SalvageVfs(const SalvageVfs&) = delete;
    SalvageVfs& operator=(const SalvageVfs&) = delete;

    bool isRegistered() const;
    // The name to open a file with (sqlite3_open_v2's last argument).
    const char* name() const;
    // Pages read so far that failed their HMAC.
    const QSet<quint32>& damagedPagesSeen() const;
    // Pages read so far, counting every read again.
    qint64 pageReads() const;

    struct File;

private:
    static int open(sqlite3_vfs* vfs, const char* path, struct sqlite3_file* file, int flags, int* outFlags);
    static int access(sqlite3_vfs* vfs, const char* path, int flags, int* result);
    static int read(struct sqlite3_file* file, void* buffer, int amount, long long offset);
    void readPage(File& file, quint32 pageNumber, unsigned char* plain);

    const SalvageCipher& cipher_;
    QByteArray name_;
    std::unique_ptr<sqlite3_vfs> vfs_;
    sqlite3_vfs* below_ = nullptr;
    bool registered_ = false;
    QSet<quint32> damagedPagesSeen_;
    qint64 pageReads_ = 0;
    QByteArray stored_;
};
