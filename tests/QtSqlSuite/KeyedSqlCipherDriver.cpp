#include "KeyedSqlCipherDriver.h"

#include <QSqlError>

#include <sqlite3.h>

namespace quorin::tests::qtsqlsuite {

KeyedSqlCipherDriver::KeyedSqlCipherDriver(QObject* parent)
    : SqlCipherDriver(parent)
{
}

bool KeyedSqlCipherDriver::open(const QString& databaseName,
                                const QString& user,
                                const QString& password,
                                const QString& host,
                                int port,
                                const QString& connectOptions)
{
    if (!SqlCipherDriver::open(databaseName, user, password, host, port, connectOptions)) {
        return false;
    }
    sqlite3* const connection = handle().value<sqlite3*>();
    // Kept passphrase: a file attached without a KEY clause is opened with the same passphrase,
    // as all the files these tests make are keyed alike.
    const int code = sqlite3_exec(
        connection, "PRAGMA key = 'qt-sql-suite'; PRAGMA cipher_store_pass = 1", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        setLastError(QSqlError(QStringLiteral("Unable to key the database"),
                               QString::fromUtf8(sqlite3_errmsg(connection)),
                               QSqlError::ConnectionError,
                               QString::number(code)));
        close();
        setOpenError(true);
        return false;
    }
    return true;
}

}  // namespace quorin::tests::qtsqlsuite
