#pragma once

#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVector>

class QSqlDatabase;
class QSqlResult;
struct sqlite3;
struct sqlite3_stmt;

namespace quorin::base::connection::sqlcipherdriver {

// One INSERT, prepared once on an open "QSQLCIPHER" connection and run for row after row of a
// read of another connection: a value carried across unchanged is bound as SQLite holds it in the
// read, as INSERT ... SELECT would within one database, without the detour through a variant
// and back. Runs inside whatever transaction the connection has open.
class SqlCipherRowInsert
{
public:
    SqlCipherRowInsert(const QSqlDatabase& database, const QString& text);
    ~SqlCipherRowInsert();
    SqlCipherRowInsert(const SqlCipherRowInsert&) = delete;
    SqlCipherRowInsert& operator=(const SqlCipherRowInsert&) = delete;

    // False, with lastError(), when the text could not be prepared on the connection.
    bool isValid() const;
    // Inserts one row: parameter i + 1 takes column columns[i] of the row `source` stands on, or
    // values[i] where columns[i] is negative. `source` is a read of this driver standing on a row.
    // False, with lastError(), when the row was not inserted.
    bool exec(const QSqlResult* source, const QVector<int>& columns, const QList<QVariant>& values);
    QSqlError lastError() const;

private:
    bool fail(int code, const QString& text);

    sqlite3* connection_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    QSqlError lastError_;
};

}  // namespace quorin::base::connection::sqlcipherdriver
