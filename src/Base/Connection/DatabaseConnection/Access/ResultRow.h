#pragma once

#include <QVariant>

#include <functional>

class QSqlResult;
struct sqlite3_stmt;

namespace quorin::domain::api {
class ISqlQuery;
}

namespace quorin::base::connection::databaseconnection {

class QSqlQueryWrapper;

// The row a running result stands on, read column by column. A reader of millions of numbers
// takes them straight from the statement; every other value comes as the driver reads it.
class ResultRow
{
public:
    explicit ResultRow(const QSqlQueryWrapper& statement);

    // Asked of the driver once, at the first row that needs it.
    int columnCount() const;
    QVariant value(int column) const;
    // True, with the column's number as a float (as its variant would convert), when the column
    // holds an integer or a real; NULL, text and blobs are left to value().
    bool floatValue(int column, float& number) const;
    // The driver's result the row stands on, for a driver call that takes the row's values itself.
    const QSqlResult* result() const;

private:
    const QSqlQueryWrapper& statement_;
    // Null when the statement is not one of our driver's, or when its values are not read at
    // the default precision: then every column goes through value().
    sqlite3_stmt* handle_ = nullptr;
    mutable int columnCount_ = -1;
};

// A connection that hands the rows of a read as ResultRows; the connection interface hands rows
// of variants only.
class ResultRowReading
{
public:
    using RowReader = std::function<void(const ResultRow& row)>;

    virtual ~ResultRowReading() = default;
    // As ISqlConnection's fetch with a callback: false when the statement failed or the row
    // stream broke off before its end.
    virtual bool fetchRows(const domain::api::ISqlQuery& query, const RowReader& reader) = 0;
};

} // namespace quorin::base::connection::databaseconnection
