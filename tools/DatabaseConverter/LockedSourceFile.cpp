#include "LockedSourceFile.h"

#include "JournaledFileWrite.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherConnectionState.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::base::connection::databaseconnection::databaseBusyTimeoutMilliseconds;
using quorin::base::connection::databaseconnection::databasePassphrase;
using quorin::base::connection::databaseconnection::databaseVersionInfoString;
namespace driver = quorin::base::connection::sqlcipherdriver;

namespace {

const QString driverName = QStringLiteral("QSQLCIPHER");
const QString inUse = QStringLiteral("the database is in use by another program");
// SQLite's answer for a file that does not decrypt under the current settings.
constexpr int notADatabase = 26;
constexpr qint64 walHeaderSize = 32;
constexpr qint64 walFrameHeaderSize = 24;
const QByteArray journalMagic = QByteArray::fromHex("d9d505f920a163d7");

QByteArray readStart(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

// SQLite plays a rollback journal back only when its first byte is set: a write writes the
// header out when it first syncs the journal, before it changes the database file. A journal
// without it is what a write left that stopped before that point, with the file untouched.
bool isNeverWrittenOutJournal(const QString& path)
{
    if (!path.endsWith(QLatin1String("-journal")))
        return false;
    const QByteArray start = readStart(path, 1);
    return start.isEmpty() || start.at(0) == '\0';
}

bool isLockFailure(const QSqlError& error)
{
    return driver::isLockFailure(error);
}

} // namespace

LockedSourceFile::LockedSourceFile(const QString& path, const QString& key, const QString& trialPath)
    : path_(path), key_(key), trialPath_(trialPath), connectionName_(QStringLiteral("quorin4_original"))
{
}

LockedSourceFile::~LockedSourceFile()
{
    release();
}

QString LockedSourceFile::reason() const
{
    return reason_;
}

bool LockedSourceFile::isLocked() const
{
    return locked_;
}

QStringList LockedSourceFile::companionFiles(const QString& path)
{
    // SQLite names them after the file itself, every link on the way to it resolved.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString file = canonical.isEmpty() ? path : canonical;
    return {file + QStringLiteral("-journal"), file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
}

QStringList LockedSourceFile::describeCompanions(const QString& path)
{
    QStringList lines;
    for (const QString& companion : companionFiles(path)) {
        const QFileInfo info(companion);
        if (!info.exists())
            continue;
        const QString name = info.fileName();
        if (companion.endsWith(QLatin1String("-journal")) && readStart(companion, journalMagic.size()) == journalMagic) {
            lines.append(QStringLiteral("%1: a rollback journal of %2 bytes, an interrupted write; a conversion rolls "
                                        "it back before it copies anything")
                             .arg(name)
                             .arg(info.size()));
        } else if (isNeverWrittenOutJournal(companion)) {
            lines.append(QStringLiteral("%1: a rollback journal that was never written out (%2 bytes), which SQLite "
                                        "ignores; a conversion removes it")
                             .arg(name)
                             .arg(info.size()));
        } else if (companion.endsWith(QLatin1String("-wal")) && info.size() > walHeaderSize) {
            const qint64 pageSize = qFromBigEndian<quint32>(readStart(companion, 12).mid(8).constData());
            const qint64 frames = pageSize > 0 ? (info.size() - walHeaderSize) / (walFrameHeaderSize + pageSize) : 0;
            lines.append(QStringLiteral("%1: a write-ahead log with %2 frame(s) not yet in the database file; a "
                                        "conversion writes them into it before it copies anything")
                             .arg(name)
                             .arg(frames));
        } else {
            lines.append(QStringLiteral("%1: left beside the database (%2 bytes)").arg(name).arg(info.size()));
        }
    }
    return lines;
}

bool LockedSourceFile::acquire()
{
    QStringList unfinished;
    for (const QString& companion : companionFiles(path_).mid(0, 2)) {
        if (QFileInfo(companion).size() > 0)
            unfinished.append(QFileInfo(companion).fileName());
    }
    QString finding;
    bool oldCipherFormat = false;
    if (!unfinished.isEmpty() && !recoversInCopy(finding, false)) {
        // The journal of a write to a file of SQLCipher 3's format (this converter's own, stopped
        // part-way, among them) plays back under that format's settings.
        QString oldFormatFinding;
        if (!recoversInCopy(oldFormatFinding, true))
            return refuse(QStringLiteral("%1 could not be played back into it: %2").arg(unfinished.join(QStringLiteral(", ")), finding));
        oldCipherFormat = true;
    }
    if (!open(oldCipherFormat))
        return refuse(describe(lastError_));
    // The first read rolls a hot journal back, or takes in the write-ahead log.
    if (!run(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        if (isLockFailure(lastError_))
            return refuse(inUse);
        if (oldCipherFormat || !unfinished.isEmpty() || (lastError_.nativeErrorCode().toInt() & 0xff) != notADatabase)
            return refuse(QStringLiteral("it could not be brought to its last committed state: ") + describe(lastError_));
        // SQLCipher 3's format is held like any other; a file that does not read under its settings
        // either (an older format, another key, no database at all) is migrated or refused later.
        release();
        if (!open(true))
            return refuse(describe(lastError_));
        if (!run(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            if (isLockFailure(lastError_))
                return refuse(inUse);
            release();
            return true;
        }
        oldCipherFormat = true;
    }
    oldCipherFormat_ = oldCipherFormat;
    QString mode;
    if (!run(QStringLiteral("PRAGMA journal_mode"), &mode))
        return refuse(describe(lastError_));
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        // Leaving the log writes every committed frame into the file and removes the log with its index.
        QString now;
        if (!run(QStringLiteral("PRAGMA journal_mode = DELETE"), &now) || now.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            return refuse(isLockFailure(lastError_) ? inUse
                                                    : QStringLiteral("its write-ahead log could not be written into it: ")
                                                          + describe(lastError_));
    }
    // In exclusive locking mode the lock taken here is kept until the connection lets it go.
    if (!run(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) || !run(QStringLiteral("BEGIN EXCLUSIVE"))
        || !run(QStringLiteral("COMMIT")))
        return refuse(isLockFailure(lastError_) ? inUse : describe(lastError_));
    locked_ = true;
    // Whatever is still beside the file now was neither a hot journal nor the file's own log: it
    // does not belong to this database, and a later open could play it into the new one.
    for (const QString& companion : companionFiles(path_)) {
        if (!QFileInfo::exists(companion))
            continue;
        // Under the lock no write of another program can be under way: such a journal is a
        // leftover (of a killed run, say), which the next write would overwrite anyway.
        if (isNeverWrittenOutJournal(companion) && QFile::remove(companion))
            continue;
        return refuse(QFileInfo(companion).fileName() + QStringLiteral(" does not belong to the database"));
    }
    return true;
}

bool LockedSourceFile::open(bool oldCipherFormat)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(driverName, connectionName_);
        database.setDatabaseName(path_);
        if (!database.open()) {
            lastError_ = database.lastError();
            return false;
        }
    }
    return run(QStringLiteral("PRAGMA key = %1").arg(SqlQuery::quoteStringLiteral(keyFor(oldCipherFormat))))
        && (!oldCipherFormat || run(QStringLiteral("PRAGMA cipher_compatibility = 3")))
        && run(QStringLiteral("PRAGMA busy_timeout = %1").arg(databaseBusyTimeoutMilliseconds));
}

// The key derived from the file opens the current format only; SQLCipher 3's format derives its
// own from the passphrase.
QString LockedSourceFile::keyFor(bool oldCipherFormat) const
{
    return oldCipherFormat ? databasePassphrase() : key_;
}

bool LockedSourceFile::isOldCipherFormat() const
{
    return oldCipherFormat_;
}

bool LockedSourceFile::writeNewDatabase(const QString& builtPath)
{
    QString pageSize;
    if (!locked_ || !oldCipherFormat_ || !run(QStringLiteral("PRAGMA page_size"), &pageSize)) {
        reason_ = locked_ && oldCipherFormat_ ? describe(lastError_) : QStringLiteral("it is not held");
        return false;
    }
    const QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    JournaledFileWrite write(driver::mainDatabaseFile(database), driver::rollbackJournalPath(database), path_,
                             pageSize.toInt());
    // Once the first byte is written, the connection's pages are no longer the file's.
    contentReplaced_ = true;
    if (write.writeFrom(builtPath))
        return true;
    reason_ = write.error();
    return false;
}

int LockedSourceFile::schemaVersion()
{
    QString answer;
    bool isNumber = false;
    const int version = locked_ && run(QStringLiteral("SELECT max(version) FROM ") + databaseVersionInfoString, &answer)
        ? answer.toInt(&isNumber)
        : -1;
    return isNumber ? version : -1;
}

bool LockedSourceFile::copyTo(const QString& backupPath)
{
    if (QFile::exists(backupPath) && !QFile::remove(backupPath))
        return false;
    if (!locked_)
        return QFile::copy(path_, backupPath) && givePermissionsTo(backupPath);
    // Read through SQLite's own handle: closing a second handle on the file would drop the lock.
    return driver::copyDatabaseFile(QSqlDatabase::database(connectionName_, false), backupPath, lastError_)
           && givePermissionsTo(backupPath);
}

bool LockedSourceFile::givePermissionsTo(const QString& path) const
{
    if (!QFile::setPermissions(path, QFileInfo(path_).permissions()))
        return false;
#ifdef Q_OS_UNIX
    // Only a privileged process may hand a file to another owner; everyone else keeps their own.
    struct stat status;
    if (::stat(QFile::encodeName(path_).constData(), &status) == 0)
        static_cast<void>(::chown(QFile::encodeName(path).constData(), status.st_uid, status.st_gid));
#endif
    return true;
}

QString LockedSourceFile::connectionName() const
{
    return connectionName_;
}

void LockedSourceFile::release()
{
    if (!QSqlDatabase::contains(connectionName_))
        return;
    {
        QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
        // After the file's bytes were written under it, the connection reads nothing more: closing
        // it lets the lock go.
        if (locked_ && !contentReplaced_) {
            if (driver::isInsideTransaction(database))
                run(QStringLiteral("ROLLBACK"));
            // Back to normal locking, the next read gives the lock up and the kept journal goes.
            run(QStringLiteral("PRAGMA locking_mode = NORMAL"));
            run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    locked_ = false;
    oldCipherFormat_ = false;
    contentReplaced_ = false;
}

bool LockedSourceFile::refuse(const QString& reason)
{
    reason_ = reason;
    release();
    return false;
}

bool LockedSourceFile::run(const QString& statement, QString* answer)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    if (!query.exec(statement)) {
        lastError_ = query.lastError();
        return false;
    }
    if (answer != nullptr)
        *answer = query.next() ? query.value(0).toString() : QString();
    return true;
}

bool LockedSourceFile::recoversInCopy(QString& finding, bool oldCipherFormat)
{
    // A journal or log of another file, or of another cipher format, would be played into the
    // database before any key is checked; played into a copy first, it damages nothing.
    const QStringList companions = companionFiles(path_);
    const QStringList copied{path_, companions.at(0), companions.at(1)};
    const QStringList suffixes{QString(), QStringLiteral("-journal"), QStringLiteral("-wal")};
    for (int index = 0; index < suffixes.size(); ++index) {
        const QString& suffix = suffixes.at(index);
        QFile::remove(trialPath_ + suffix);
        if (QFile::exists(copied.at(index)) && !QFile::copy(copied.at(index), trialPath_ + suffix)) {
            finding = QStringLiteral("it could not be copied");
            return false;
        }
    }
    const QString trialName = connectionName_ + QStringLiteral("_trial");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(driverName, trialName);
        database.setDatabaseName(trialPath_);
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("PRAGMA key = %1").arg(SqlQuery::quoteStringLiteral(keyFor(oldCipherFormat))))
                && (!oldCipherFormat || query.exec(QStringLiteral("PRAGMA cipher_compatibility = 3")))
                && query.exec(QStringLiteral("PRAGMA quick_check")) && query.next())
                finding = query.value(0).toString();
            else
                finding = describe(query.lastError());
        } else {
            finding = describe(database.lastError());
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(trialName);
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(trialPath_ + suffix);
    return finding == QLatin1String("ok");
}

QString LockedSourceFile::describe(const QSqlError& error) const
{
    return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
}
