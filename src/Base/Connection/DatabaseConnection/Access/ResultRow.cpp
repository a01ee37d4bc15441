/*
 * Wraps the row a Qt SQL query currently stands on. When the query runs on the SQLite driver at
 * low double precision, the constructor keeps the raw sqlite3_stmt, and floatValue() reads numbers
 * straight from it; every other value goes through the query's value().
 */
#include "Base/Connection/DatabaseConnection/Access/ResultRow.h"

#include "Base/Connection/DatabaseConnection/Access/QSqlQueryWrapper.h"

#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <cstring>

namespace quorin::base::connection::databaseconnection {

ResultRow::ResultRow(const QSqlQueryWrapper& statement) : statement_(statement)
{
    const QSqlResult* const result = statement.result();
    if (result != nullptr && statement.numericalPrecisionPolicy() == QSql::LowPrecisionDouble) {
        const QVariant handle = result->handle();
        // The handle carries a sqlite3_stmt* only for the SQLite driver, so its type name is
        // checked before the pointer is read out of the variant's storage.
        if (handle.isValid() && std::strcmp(handle.typeName(), "sqlite3_stmt*") == 0)
            handle_ = *static_cast<sqlite3_stmt* const*>(handle.constData());
    }
}

int ResultRow::columnCount() const
{
    // -1 marks "not asked yet"; a count of zero is cached like any other.
    if (columnCount_ < 0)
        columnCount_ = statement_.record().count();
    return columnCount_;
}

QVariant ResultRow::value(int column) const
{
    return statement_.value(column);
}

bool ResultRow::floatValue(int column, float& number) const
{
    if (handle_ == nullptr)
        return false;
    // Reads the statement's current row, so the answer holds only while the query stands on that
    // row. NULL, text and blob columns answer false and leave `number` unchanged.
    switch (sqlite3_column_type(handle_, column)) {
    case SQLITE_INTEGER:
        number = static_cast<float>(sqlite3_column_int64(handle_, column));
        return true;
    case SQLITE_FLOAT:
        number = static_cast<float>(sqlite3_column_double(handle_, column));
        return true;
    default:
        return false;
    }
}

const QSqlResult* ResultRow::result() const
{
    return statement_.result();
}

} // namespace quorin::base::connection::databaseconnection
