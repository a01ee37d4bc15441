/*
 * Builds the INSERT text for one table from the column names and holds the bind values of the
 * current row, copying rows without change. The text is rebuilt only when the list of columns
 * differs from the one it was built from, so every row of a table reuses it. storedValueColumns()
 * and selectExpressions() describe the same plain copy for the faster paths: every statement
 * column takes the old column of the same position, and the hooks for values of its own, a row
 * function and kept state do nothing here.
 */
#include "InsertDefaultData.h"

#include "SqlIdentifier.h"

InsertDefaultData::InsertDefaultData(const QString& table, const QStringList& columns)
    : table_(table), columnNames_(columns)
{
}

InsertDefaultData::~InsertDefaultData() = default;

const QString& InsertDefaultData::getPreparedQueryString() const
{
    return preparedQueryString_;
}

const QList<QVariant>& InsertDefaultData::getBindValues() const
{
    return bindValues_;
}

QString InsertDefaultData::insertStatement(const QString& table, const QStringList& columns)
{
    QStringList names;
    QStringList placeholders;
    names.reserve(columns.size());
    placeholders.reserve(columns.size());
    for (const QString& column : columns) {
        names.append(sqlIdentifier(column));
        placeholders.append(QStringLiteral("?"));
    }
    // Example: table "t" with columns a and b gives "INSERT INTO t (a, b) VALUES (?, ?)", one
    // placeholder per column in the same order.
    return QStringLiteral("INSERT INTO ") + sqlIdentifier(table) + QStringLiteral(" (") + names.join(QStringLiteral(", "))
           + QStringLiteral(")") + QStringLiteral(" VALUES (") + placeholders.join(QStringLiteral(", ")) + QStringLiteral(")");
}

void InsertDefaultData::createSqlStatement_(const QStringList& columns)
{
    preparedQueryString_ = insertStatement(table_, columns);
    // Remembered so that ensureSqlStatement_() can tell whether the text still matches the
    // columns.
    statementColumns_ = columns;
}

void InsertDefaultData::ensureSqlStatement_(const QStringList& columns)
{
    // Lists that share their data compare by pointer, so this costs nothing per row.
    if (preparedQueryString_.isEmpty() || statementColumns_ != columns)
        createSqlStatement_(columns);
}

void InsertDefaultData::setColumnNames(const QStringList& names)
{
    columnNames_ = names;
    // Always rebuilds, even when the names are the same as before.
    createSqlStatement_(columnNames_);
}

void InsertDefaultData::setValues(const QList<QVariant>& values)
{
    // The values must follow the order of columnNames_, since the statement is built over that
    // list.
    bindValues_ = values;
    ensureSqlStatement_(columnNames_);
}

bool InsertDefaultData::fetchDataFromOtherTables(quorin::domain::api::ISqlConnection&,
                                                 quorin::domain::api::ISqlConnection&)
{
    // A plain copy needs nothing from other tables, so it never fails.
    return true;
}

const QVector<int>& InsertDefaultData::storedValueColumns()
{
    // Example: three old columns give {0, 1, 2} and three NULL bind values, which the caller
    // overwrites with each row's stored values.
    storedColumns_.resize(columnNames_.size());
    bindValues_.clear();
    for (int i = 0; i < storedColumns_.size(); ++i) {
        storedColumns_[i] = i;
        bindValues_.append(QVariant());
    }
    ensureSqlStatement_(columnNames_);
    return storedColumns_;
}

void InsertDefaultData::setOwnValues(const quorin::base::connection::databaseconnection::ResultRow&)
{
}

QStringList InsertDefaultData::selectExpressions()
{
    ensureSqlStatement_(columnNames_);
    QStringList expressions;
    expressions.reserve(columnNames_.size());
    // The old column names in statement order, so INSERT ... SELECT stores each value as it is.
    for (const QString& column : columnNames_)
        expressions.append(sqlIdentifier(column));
    return expressions;
}

const QStringList& InsertDefaultData::statementColumns() const
{
    return statementColumns_;
}

InsertDefaultData::RowFunction InsertDefaultData::rowFunction()
{
    // An empty name means selectExpressions() calls no function.
    return {};
}

void InsertDefaultData::keepState()
{
}

void InsertDefaultData::restoreKeptState()
{
}
