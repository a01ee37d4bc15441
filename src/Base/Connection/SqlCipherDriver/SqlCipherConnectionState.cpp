#include "Base/Connection/SqlCipherDriver/SqlCipherConnectionState.h"

#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"

#include <QSaveFile>
#include <QSqlDatabase>

#include <algorithm>

#include <sqlite3.h>

namespace quorin::base::connection::sqlcipherdriver {

namespace {

sqlite3* handleOf(const QSqlDatabase& database)
{
    const auto* const driver = qobject_cast<const SqlCipherDriver*>(database.driver());
    if (driver == nullptr || !driver->isOpen()) {
        return nullptr;
    }
    return driver->handle().value<sqlite3*>();
}

QSqlError connectionError(sqlite3* connection, int code, const QString& text)
{
    return QSqlError(text, connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString::fromUtf8(sqlite3_errstr(code)),
                     QSqlError::ConnectionError, QString::number(code));
}

}  // namespace

bool isInsideTransaction(const QSqlDatabase& database)
{
    sqlite3* const connection = handleOf(database);
    return connection != nullptr && sqlite3_get_autocommit(connection) == 0;
}

bool isLockFailure(const QSqlError& error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    return isNumber && (code == SQLITE_BUSY || code == SQLITE_LOCKED);
}

bool copyDatabaseFile(const QSqlDatabase& database, const QString& targetPath, QSqlError& failure)
{
    sqlite3* const connection = handleOf(database);
    sqlite3_file* file = nullptr;
    if (connection == nullptr
        || sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr
        || file->pMethods == nullptr) {
        failure = QSqlError(QStringLiteral("Database is not open"), QString(), QSqlError::ConnectionError);
        return false;
    }
    sqlite3_int64 size = 0;
    int code = file->pMethods->xFileSize(file, &size);
    QSaveFile target(targetPath);
    if (code == SQLITE_OK && !target.open(QIODevice::WriteOnly)) {
        failure = QSqlError(QStringLiteral("Could not write the copy"), target.errorString(), QSqlError::ConnectionError);
        return false;
    }
    constexpr sqlite3_int64 chunkSize = 1 << 20;
    QByteArray chunk;
    for (sqlite3_int64 offset = 0; code == SQLITE_OK && offset < size; offset += chunkSize) {
        chunk.resize(int(std::min(chunkSize, size - offset)));
        code = file->pMethods->xRead(file, chunk.data(), chunk.size(), offset);
        if (code == SQLITE_OK && target.write(chunk) != chunk.size()) {
            failure = QSqlError(QStringLiteral("Could not write the copy"), target.errorString(), QSqlError::ConnectionError);
            target.cancelWriting();
            return false;
        }
    }
    if (code != SQLITE_OK) {
        failure = connectionError(nullptr, code, QStringLiteral("Could not read the database file"));
        target.cancelWriting();
        return false;
    }
    if (!target.commit()) {
        failure = QSqlError(QStringLiteral("Could not write the copy"), target.errorString(), QSqlError::ConnectionError);
        return false;
    }
    return true;
}

bool replaceDatabaseContent(const QSqlDatabase& source, const QSqlDatabase& target, QSqlError& failure)
{
    sqlite3* const from = handleOf(source);
    sqlite3* const into = handleOf(target);
    if (from == nullptr || into == nullptr) {
        failure = QSqlError(QStringLiteral("Database is not open"), QString(), QSqlError::ConnectionError);
        return false;
    }
    sqlite3_backup* const backup = sqlite3_backup_init(into, "main", from, "main");
    if (backup == nullptr) {
        failure = connectionError(into, sqlite3_errcode(into), QStringLiteral("Could not start the copy"));
        return false;
    }
    // All pages in one step: one write transaction on the target, committed through its journal.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        failure = connectionError(into, stepped != SQLITE_DONE ? stepped : finished,
                                  QStringLiteral("Could not copy the database"));
        return false;
    }
    return true;
}

}  // namespace quorin::base::connection::sqlcipherdriver
