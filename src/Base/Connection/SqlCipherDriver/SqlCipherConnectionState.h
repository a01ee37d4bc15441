#pragma once

// What the layer above may ask of an open "QSQLCIPHER" connection without reaching for SQLite itself.

#include <QSqlError>
#include <QString>
#include <QVariant>

#include <functional>

class QSqlDatabase;
struct sqlite3_file;

namespace quorin::base::connection::sqlcipherdriver {

// True while the connection is inside a transaction, whoever opened it (BEGIN run as a plain
// statement counts too); false for a closed connection or one of another driver.
bool isInsideTransaction(const QSqlDatabase& database);

// True when an error says that another connection held the lock the statement needed until the
// busy timeout ran out.
bool isLockFailure(const QSqlError& error);

// Copies the main database file of an open connection byte for byte to `targetPath`, read through
// the connection's own file handle: opening the file a second time and closing it would drop
// every lock this process holds on it.
bool copyDatabaseFile(const QSqlDatabase& database, const QString& targetPath, QSqlError& failure);

// The connection's own handle on its main database file, for writing it under the lock the
// connection holds; null for a closed connection or one of another driver.
sqlite3_file* mainDatabaseFile(const QSqlDatabase& database);

// The name SQLite gives the rollback journal of the connection's main database file: beside the
// file itself, with links resolved. Empty for a closed connection or one of another driver.
QString rollbackJournalPath(const QSqlDatabase& database);

// A function of one value, called from SQL once per row; it answers an integer or a null.
using RowFunction = std::function<QVariant(const QVariant&)>;

// Makes `name(x)` callable in the statements of `database`, calling `function` with x read as
// the driver reads a column (an integer as qlonglong, text as QString, a blob as QByteArray).
// `function` must outlive every statement that calls it; a null `function` removes the name.
bool registerRowFunction(const QSqlDatabase& database, const QString& name, const RowFunction* function);

}  // namespace quorin::base::connection::sqlcipherdriver
