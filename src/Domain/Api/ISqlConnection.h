#pragma once

#include "Domain/Api/ISqlQuery.h"
#include "Domain/Types/DatabaseConnectionError.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace quorin::domain::api {

// The connection to one encrypted database, as repositories and tools see it.
// Implementations are QObjects that also declare the signal
// `void error(quorin::domain::types::DatabaseConnectionError) const`.
class ISqlConnection
{
public:
    struct ExecuteResult
    {
        bool success = false;
        quint64 lastInsertId = 0;
        // Rows the statement inserted, changed or deleted: an UPDATE that met no row stored nothing.
        qint64 rowsAffected = 0;
    };

    // One result row in column order, and the result size as the driver reports it (-1 for SQLite).
    using RowCallback = std::function<void(const QList<QVariant>& row, int size)>;

    virtual ~ISqlConnection() = default;

    virtual ExecuteResult execute(const ISqlQuery& query) = 0;
    virtual bool executeTransaction(const QList<QSharedPointer<ISqlQuery>>& queries) = 0;
    virtual QList<QList<QVariant>> fetch(const ISqlQuery& query) const = 0;
    // False when the statement failed or the row stream broke off before its end; the rows
    // delivered until then have been handed to the callback.
    virtual bool fetch(const ISqlQuery& query, RowCallback callback) = 0;
    virtual QVariantList fetchSingleColumn(const ISqlQuery& query) const = 0;
    virtual QVariantList fetchSingleRow(const ISqlQuery& query) const = 0;
    virtual QVariant fetchSingleValue(const ISqlQuery& query) const = 0;
    virtual bool openDatabase(const QString& filePath, const QString& unused1, const QString& unused2,
                              const QString& key) = 0;
    virtual void closeDatabase() = 0;
    virtual void emptyDatabase() = 0;
    virtual bool containsTable(const QString& tableName) const = 0;
    virtual int getDatabaseVersionInfo() = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::ISqlConnection, "domain::api::ISqlConnection")
