#pragma once

// What the layer above may ask of an open "QSQLCIPHER" connection without reaching for SQLite itself.

class QSqlDatabase;

namespace quorin::base::connection::sqlcipherdriver {

// True while the connection is inside a transaction, whoever opened it (BEGIN run as a plain
// statement counts too); false for a closed connection or one of another driver.
bool isInsideTransaction(const QSqlDatabase& database);

}  // namespace quorin::base::connection::sqlcipherdriver
