/*
 * Prepares one statement on an open connection of this driver and runs it again for each row. Each
 * parameter is bound either straight from a column of another result's current row or from a
 * variant. A failed prepare leaves statement_ null, so isValid() is false and every exec() returns
 * false; fail() records SQLite's error for lastError().
 */
#include "Base/Connection/SqlCipherDriver/SqlCipherRowInsert.h"

#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherResult.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlResult>

#include <sqlite3.h>

namespace quorin::base::connection::sqlcipherdriver {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("SqlCipherRowInsert", text);
}

// Null for a result of any other driver, which exec() then reports as a parameter count mismatch.
sqlite3_stmt* statementOf(const QSqlResult* result)
{
    const auto* const ours = dynamic_cast<const SqlCipherResult*>(result);
    return ours != nullptr ? ours->handle().value<sqlite3_stmt*>() : nullptr;
}

}  // namespace

SqlCipherRowInsert::SqlCipherRowInsert(const QSqlDatabase& database, const QString& text)
{
    const auto* const driver = qobject_cast<const SqlCipherDriver*>(database.driver());
    if (driver == nullptr || !driver->isOpen()) {
        lastError_ = QSqlError(translated("Database is not open"), QString(), QSqlError::ConnectionError);
        return;
    }
    connection_ = driver->handle().value<sqlite3*>();
    // The length is in bytes, not characters: a text of 10 QChars passes 20.
    const int code = sqlite3_prepare16_v2(connection_, text.constData(), int(text.size() * sizeof(QChar)), &statement_,
                                          nullptr);
    if (code != SQLITE_OK) {
        fail(code, translated("Unable to prepare the insert"));
        // Cleared so that isValid() reports false and exec() refuses to run.
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqlCipherRowInsert::~SqlCipherRowInsert()
{
    sqlite3_finalize(statement_);
}

bool SqlCipherRowInsert::isValid() const
{
    return statement_ != nullptr;
}

QSqlError SqlCipherRowInsert::lastError() const
{
    return lastError_;
}

bool SqlCipherRowInsert::exec(const QSqlResult* source, const QVector<int>& columns, const QList<QVariant>& values)
{
    if (statement_ == nullptr)
        return false;
    sqlite3_stmt* const row = statementOf(source);
    const int parameters = sqlite3_bind_parameter_count(statement_);
    if (row == nullptr || columns.size() != parameters || values.size() != parameters) {
        lastError_ = QSqlError(translated("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    // Zero when `row` stands on no row, so every column index from 0 up is refused then.
    const int width = sqlite3_data_count(row);
    for (int i = 0; i < parameters; ++i) {
        const int column = columns.at(i);
        if (column >= width) {
            lastError_ = QSqlError(translated("No such column in the row read"), QString(), QSqlError::StatementError);
            return false;
        }
        // A column is bound as SQLite's own value, keeping its storage class; a negative index
        // takes values[i] through the driver's usual conversion.
        const int code = column >= 0 ? sqlite3_bind_value(statement_, i + 1, sqlite3_column_value(row, column))
                                     : bindVariant(statement_, i + 1, values.at(i));
        if (code != SQLITE_OK)
            return fail(code, translated("Unable to bind parameters"));
    }
    const int stepped = sqlite3_step(statement_);
    // Reset at once, so that a failed row leaves nothing pending and the next row starts afresh.
    sqlite3_reset(statement_);
    // Only SQLITE_DONE counts as inserted; any other code, SQLITE_ROW included, becomes
    // lastError().
    return stepped == SQLITE_DONE || fail(stepped, translated("Unable to insert the row"));
}

bool SqlCipherRowInsert::fail(int code, const QString& text)
{
    lastError_ = SqlCipherDriver::sqliteError(connection_, code, text, QSqlError::StatementError);
    return false;
}

}  // namespace quorin::base::connection::sqlcipherdriver
