#pragma once

#include "Domain/Api/ISqlConnection.h"
#include "Domain/Api/ISqlQuery.h"

#include <QStringList>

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

private:
    // The names the current text was built from.
    QStringList statementColumns_;
};
