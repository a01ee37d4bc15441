#pragma once

#include "Domain/Api/ISqlConnection.h"
#include "Domain/Api/ISqlQuery.h"

#include <QStringList>
#include <QVector>

#include <functional>

namespace quorin::base::connection::databaseconnection {
class ResultRow;
}

// Row converter that copies a row unchanged, and the insert statement for it at the same time.
// The base of every per-version row converter.
class InsertDefaultData : public quorin::domain::api::ISqlQuery
{
public:
    InsertDefaultData(const QString& table, const QStringList& columns);
    ~InsertDefaultData() override;

    const QString& getPreparedQueryString() const override;
    const QList<QVariant>& getBindValues() const override;
    virtual void setColumnNames(const QStringList& names);
    virtual void setValues(const QList<QVariant>& values);
    // False when what the converter needs from other tables could not be read.
    virtual bool fetchDataFromOtherTables(quorin::domain::api::ISqlConnection& source,
                                          quorin::domain::api::ISqlConnection& configuration);

    // For a copy that binds the old values as SQLite holds them: per statement column, the old
    // column a row takes unchanged, or -1 where it takes the bind value as setOwnValues() leaves
    // it. Empty when a row needs setValues(). Readies the statement text and the bind values.
    // A plain copy takes every column unchanged. The list lives as long as the converter and is
    // read anew for every row: setOwnValues() may give a column a value of its own for one row.
    virtual const QVector<int>& storedValueColumns();
    // The bind values of the columns that storedValueColumns() leaves to the converter, for `row`.
    virtual void setOwnValues(const quorin::base::connection::databaseconnection::ResultRow& row);

    // For a copy inside SQLite (INSERT ... SELECT from the old table): per statement column, the
    // SQL expression over the old table's columns that stores what setValues() would, with the
    // same storage class. Empty when no expression carries the conversion exactly. A plain copy
    // names the old columns.
    virtual QStringList selectExpressions();
    struct RowFunction
    {
        QString name;
        std::function<QVariant(const QVariant&)> call;
    };
    // The function of one old value that selectExpressions() calls, if any, once per row in the
    // order the rows arrive.
    virtual RowFunction rowFunction();
    // The columns the statement inserts into, in order.
    const QStringList& statementColumns() const;
    // What the converter carries from row to row, kept before a chunk of rows goes through SQL and
    // restored when that chunk has to go row by row after all.
    virtual void keepState();
    virtual void restoreKeptState();

    // "INSERT INTO t (a, b) VALUES (?, ?)", with names quoted only where they need it.
    static QString insertStatement(const QString& table, const QStringList& columns);

protected:
    void createSqlStatement_(const QStringList& columns);
    // Builds the text over `columns` unless it already is; rows of one table share one text.
    void ensureSqlStatement_(const QStringList& columns);

    QString preparedQueryString_;
    QString table_;
    QStringList columnNames_;
    QList<QVariant> bindValues_;
    QVector<int> storedColumns_;

private:
    // The names the current text was built from.
    QStringList statementColumns_;
};
