#include "JournaledFileWrite.h"

#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QByteArray journalMagic = QByteArray::fromHex("d9d505f920a163d7");
// The journal header takes one sector; SQLite reads the sector size from the header itself.
constexpr int sectorSize = 512;
// SQLite's file layer writes less than 128 KiB at a time.
constexpr qint64 chunkSize = 1 << 16;

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A new journal gets the database's owner and mode, as SQLite gives its own: readable by whoever
// may read the database and nobody else, and openable by the database's owner after a crash.
bool createLike(QFile& journal, const QString& databasePath, QString& reason)
{
#ifdef Q_OS_UNIX
    struct stat database;
    int handle = -1;
    if (::stat(QFile::encodeName(databasePath).constData(), &database) == 0)
        handle = ::open(QFile::encodeName(journal.fileName()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        database.st_mode & 0777);
    // The umask may have taken rights away; only a privileged process may hand a file to another owner.
    if (handle < 0 || ::fchmod(handle, database.st_mode & 0777) != 0
        || (::geteuid() == 0 && ::fchown(handle, database.st_uid, database.st_gid) != 0)) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        if (handle >= 0) {
            ::close(handle);
            QFile::remove(journal.fileName());
        }
        return false;
    }
    if (!journal.open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        reason = journal.errorString();
        ::close(handle);
        QFile::remove(journal.fileName());
        return false;
    }
    return true;
#else
    if (journal.open(QIODevice::WriteOnly | QIODevice::NewOnly) && journal.setPermissions(QFileInfo(databasePath).permissions()))
        return true;
    reason = journal.errorString();
    if (journal.isOpen()) {
        journal.close();
        journal.remove();
    }
    return false;
#endif
}

} // namespace

JournaledFileWrite::JournaledFileWrite(sqlite3_file* file, const QString& journalPath, const QString& databasePath,
                                       int pageSize)
    : file_(file), journalPath_(journalPath), databasePath_(databasePath), pageSize_(pageSize),
      // SQLite never stores a page where its lock bytes lie, nor journals it, and stops playing a
      // journal back at a record of that page.
      lockPage_(static_cast<quint32>(sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, 0)) / static_cast<quint32>(std::max(pageSize, 1)) + 1)
{
}

QString JournaledFileWrite::error() const
{
    return error_;
}

bool JournaledFileWrite::writeFrom(const QString& builtPath)
{
    sqlite3_int64 oldSize = 0;
    const int code = file_ && file_->pMethods ? file_->pMethods->xFileSize(file_, &oldSize) : SQLITE_MISUSE;
    if (code != SQLITE_OK)
        return fail(QStringLiteral("its size could not be read"), code);
    if (pageSize_ < 512 || pageSize_ > 65536 || (pageSize_ & (pageSize_ - 1)) != 0 || oldSize % pageSize_ != 0)
        return fail(QStringLiteral("it is no whole number of pages"));
    if (journalPath_.isEmpty() || QFileInfo::exists(journalPath_) || QFileInfo(journalPath_).isSymLink())
        return fail(QFileInfo(journalPath_).fileName() + QStringLiteral(" lies beside it"));
    const qint64 pages = oldSize / pageSize_;
    const qint64 records = pages >= lockPage_ ? pages - 1 : pages;
    if (!writeJournal(pages, records))
        return false;
    if (!writeContent(builtPath)) {
        const QString reason = error_;
        error_ = undo(pages, records) ? reason
                             : reason + QStringLiteral("; its old pages stay in ") + QFileInfo(journalPath_).fileName()
                    + QStringLiteral(", which the next open of the database plays back");
        return false;
    }
    // The commit: without the journal, the new bytes are the database.
    if (!QFile::remove(journalPath_))
        return fail(QFileInfo(journalPath_).fileName()
                    + QStringLiteral(" could not be removed; the next open of the database plays the old pages in it back"));
    // Until the folder's entry is gone for good, a power loss can bring the journal back.
    return FileSystem::syncFolderOf(journalPath_)
        || fail(QStringLiteral("the removal of ") + QFileInfo(journalPath_).fileName()
                + QStringLiteral(" could not be made durable; a power loss may bring the old database back"));
}

// The journal's first byte is set only once all of it is on disk: before that, SQLite takes it for
// no journal at all, and the database file has not been touched yet.
bool JournaledFileWrite::writeJournal(qint64 pages, qint64 records)
{
    QFile journal(journalPath_);
    QString problem;
    if (!createLike(journal, databasePath_, problem))
        return fail(QStringLiteral("its journal could not be created: ") + problem);
    nonce_ = QRandomGenerator::global()->generate();
    QByteArray header = journalMagic + bigEndian(static_cast<quint32>(records)) + bigEndian(nonce_)
        + bigEndian(static_cast<quint32>(pages)) + bigEndian(sectorSize) + bigEndian(static_cast<quint32>(pageSize_));
    header.append(QByteArray(sectorSize - header.size(), '\0'));
    header[0] = '\0';
    bool written = journal.write(header) == header.size();
    // Read a chunk of pages at a time, journalled page by page.
    const qint64 pagesPerChunk = std::max<qint64>(1, chunkSize / pageSize_);
    QByteArray chunk;
    for (qint64 first = 1; written && first <= pages; first += pagesPerChunk) {
        const qint64 count = std::min(pagesPerChunk, pages - first + 1);
        chunk.resize(static_cast<int>(count * pageSize_));
        const int code = file_->pMethods->xRead(file_, chunk.data(), chunk.size(), (first - 1) * pageSize_);
        if (code != SQLITE_OK) {
            // Opened from a handle, the file knows no name to remove itself by.
            journal.close();
            QFile::remove(journalPath_);
            return fail(QStringLiteral("it could not be read"), code);
        }
        for (qint64 index = 0; written && index < count; ++index) {
            if (first + index == lockPage_)
                continue;
            const char* page = chunk.constData() + index * pageSize_;
            // SQLite's page checksum: the nonce plus every 200th byte, counted from the end.
            quint32 checksum = nonce_;
            for (int at = pageSize_ - 200; at > 0; at -= 200)
                checksum += static_cast<quint8>(page[at]);
            written = journal.write(bigEndian(static_cast<quint32>(first + index))) == 4 && journal.write(page, pageSize_) == pageSize_
                && journal.write(bigEndian(checksum)) == 4;
        }
    }
    written = written && FileSystem::syncFile(journal) && journal.seek(0) && journal.write(journalMagic.left(1)) == 1 && FileSystem::syncFile(journal)
        && FileSystem::syncFolderOf(journalPath_);
    if (!written) {
        const QString reason = journal.errorString();
        journal.close();
        QFile::remove(journalPath_);
        return fail(QStringLiteral("its journal could not be written: ") + reason);
    }
    return true;
}

bool JournaledFileWrite::writeContent(const QString& builtPath)
{
    QFile built(builtPath);
    if (!built.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the new database could not be read: ") + built.errorString());
    int code = SQLITE_OK;
    for (qint64 offset = 0; code == SQLITE_OK && offset < built.size(); offset += chunkSize) {
        const QByteArray chunk = built.read(chunkSize);
        if (chunk.isEmpty())
            return fail(QStringLiteral("the new database could not be read: ") + built.errorString());
        code = file_->pMethods->xWrite(file_, chunk.constData(), chunk.size(), offset);
    }
    sqlite3_int64 size = 0;
    if (code == SQLITE_OK)
        code = file_->pMethods->xFileSize(file_, &size);
    if (code == SQLITE_OK && size > built.size())
        code = file_->pMethods->xTruncate(file_, built.size());
    if (code == SQLITE_OK)
        code = file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL);
    return code == SQLITE_OK || fail(QStringLiteral("it could not be written"), code);
}

// Puts the journal's pages back, as SQLite's playback would, and lets the journal go.
bool JournaledFileWrite::undo(qint64 pages, qint64 records)
{
    QFile journal(journalPath_);
    if (!journal.open(QIODevice::ReadOnly) || !journal.seek(sectorSize))
        return false;
    int code = SQLITE_OK;
    for (qint64 index = 0; code == SQLITE_OK && index < records; ++index) {
        const QByteArray record = journal.read(4 + pageSize_ + 4);
        if (record.size() != 4 + pageSize_ + 4)
            return false;
        const quint32 number = qFromBigEndian<quint32>(record.constData());
        if (number == 0 || number > pages)
            return false;
        code = file_->pMethods->xWrite(file_, record.constData() + 4, pageSize_, (number - 1) * qint64(pageSize_));
    }
    if (code == SQLITE_OK)
        code = file_->pMethods->xTruncate(file_, pages * pageSize_);
    if (code == SQLITE_OK)
        code = file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL);
    journal.close();
    return code == SQLITE_OK && QFile::remove(journalPath_) && FileSystem::syncFolderOf(journalPath_);
}

bool JournaledFileWrite::fail(const QString& what, int code)
{
    error_ = code == 0 ? what : what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errstr(code));
    return false;
}
