/*
 * Answers questions about an open SQLCipher connection by reaching its raw sqlite3 handle through
 * the driver's handle() QVariant. Each helper gives a neutral answer (null, false or empty) when
 * the database is closed or uses another driver. Row functions carry SQLite values into QVariant
 * and back, so a C++ callable can run inside SQL. The file copy reads through the connection's own
 * sqlite3_file and writes through QSaveFile, so the target appears only after a complete copy.
 */
#include "Base/Connection/SqlCipherDriver/SqlCipherConnectionState.h"

#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"

#include <QSaveFile>
#include <QSqlDatabase>

#include <algorithm>

#include <sqlite3.h>

namespace quorin::base::connection::sqlcipherdriver {

namespace {

// Null unless the driver is an open SqlCipherDriver, so callers need no driver check of their own.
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
    // With a connection, the detail is its latest error message; without one, only the generic
    // text for the code is available.
    return QSqlError(text, connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString::fromUtf8(sqlite3_errstr(code)),
                     QSqlError::ConnectionError, QString::number(code));
}

QVariant variantOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_BLOB: {
        const char* const bytes = static_cast<const char*>(sqlite3_value_blob(value));
        return QByteArray(bytes != nullptr ? bytes : "", sqlite3_value_bytes(value));
    }
    case SQLITE_NULL:
        return QVariant(QVariant::String);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    }
}

void callRowFunction(sqlite3_context* context, int argumentCount, sqlite3_value** arguments)
{
    const auto* const function = static_cast<const RowFunction*>(sqlite3_user_data(context));
    // The function is registered with one argument, so the invalid-QVariant branch only guards
    // other counts.
    const QVariant answer = (*function)(argumentCount == 1 ? variantOf(arguments[0]) : QVariant());
    bool isNumber = false;
    const qlonglong number = answer.toLongLong(&isNumber);
    // Only Int or LongLong answers pass. For example, a QString "5" converts to 5 with isNumber
    // true, but it is still reported as an error, as a double is.
    if (answer.isNull())
        sqlite3_result_null(context);
    else if (isNumber && (answer.type() == QVariant::Int || answer.type() == QVariant::LongLong))
        sqlite3_result_int64(context, number);
    else
        sqlite3_result_error(context, "a row function answers an integer or a null", -1);
}

}  // namespace

// The pointer goes in as user data with no destroy callback, so SQLite never frees it.
bool registerRowFunction(const QSqlDatabase& database, const QString& name, const RowFunction* function)
{
    sqlite3* const connection = handleOf(database);
    if (connection == nullptr)
        return false;
    // Not deterministic: the answer may depend on the rows before, so SQLite must call it per row.
    return sqlite3_create_function_v2(connection, name.toUtf8().constData(), 1, SQLITE_UTF8,
                                      const_cast<RowFunction*>(function), function != nullptr ? callRowFunction : nullptr,
                                      nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

bool isInsideTransaction(const QSqlDatabase& database)
{
    sqlite3* const connection = handleOf(database);
    return connection != nullptr && sqlite3_get_autocommit(connection) == 0;
}

bool isLockFailure(const QSqlError& error)
{
    bool isNumber = false;
    // Native codes may be extended codes. For example, SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff
    // = 5 = SQLITE_BUSY. A non-numeric code fails the parse and gives false.
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    return isNumber && (code == SQLITE_BUSY || code == SQLITE_LOCKED);
}

sqlite3_file* mainDatabaseFile(const QSqlDatabase& database)
{
    sqlite3* const connection = handleOf(database);
    sqlite3_file* file = nullptr;
    if (connection == nullptr || sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
        || file == nullptr || file->pMethods == nullptr)
        return nullptr;
    return file;
}

QString rollbackJournalPath(const QSqlDatabase& database)
{
    sqlite3* const connection = handleOf(database);
    const sqlite3_filename name = connection == nullptr ? nullptr : sqlite3_db_filename(connection, "main");
    // An empty filename marks a temporary or in-memory database, which has no journal path.
    const char* const journal = name == nullptr || *name == '\0' ? nullptr : sqlite3_filename_journal(name);
    return journal == nullptr ? QString() : QString::fromUtf8(journal);
}

bool copyDatabaseFile(const QSqlDatabase& database, const QString& targetPath, QSqlError& failure)
{
    sqlite3_file* const file = mainDatabaseFile(database);
    if (file == nullptr) {
        failure = QSqlError(QStringLiteral("Database is not open"), QString(), QSqlError::ConnectionError);
        return false;
    }
    sqlite3_int64 size = 0;
    int code = file->pMethods->xFileSize(file, &size);
    QSaveFile target(targetPath);
    // If the size query fails, the target is not opened, the loop is skipped, and the read error
    // below reports it.
    if (code == SQLITE_OK && !target.open(QIODevice::WriteOnly)) {
        failure = QSqlError(QStringLiteral("Could not write the copy"), target.errorString(), QSqlError::ConnectionError);
        return false;
    }
    // For example, a 2.5 MiB file is read as 1, 1 and 0.5 MiB, the last chunk sized by size -
    // offset.
    constexpr sqlite3_int64 chunkSize = 1 << 20;
    QByteArray chunk;
    for (sqlite3_int64 offset = 0; code == SQLITE_OK && offset < size; offset += chunkSize) {
        chunk.resize(int(std::min(chunkSize, size - offset)));
        code = file->pMethods->xRead(file, chunk.data(), chunk.size(), offset);
        if (code == SQLITE_OK && target.write(chunk) != chunk.size()) {
            failure = QSqlError(QStringLiteral("Could not write the copy"), target.errorString(), QSqlError::ConnectionError);
            // cancelWriting discards the temporary file, leaving targetPath as it was.
            target.cancelWriting();
            return false;
        }
    }
    if (code != SQLITE_OK) {
        // No connection is passed, so the detail comes from sqlite3_errstr for the file method's
        // code.
        failure = connectionError(nullptr, code, QStringLiteral("Could not read the database file"));
        target.cancelWriting();
        return false;
    }
    // commit moves the finished temporary file into place, and a failure here still leaves no
    // partial copy.
    if (!target.commit()) {
        failure = QSqlError(QStringLiteral("Could not write the copy"), target.errorString(), QSqlError::ConnectionError);
        return false;
    }
    return true;
}

}  // namespace quorin::base::connection::sqlcipherdriver
