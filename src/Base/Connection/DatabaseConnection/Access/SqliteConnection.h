#pragma once

#include "Base/Connection/DatabaseConnection/Access/QSqlQueryWrapper.h"
#include "Base/Connection/DatabaseConnection/Access/ResultRow.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/DatabaseConnectionError.h"

#include <QLoggingCategory>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(SQLITECONNECTION)

// One named connection to an SQLCipher-encrypted file. All state but the name lives in Qt's
// connection registry, so every call fetches the connection afresh.
class SqliteConnection : public QObject, public domain::api::ISqlConnection, public ResultRowReading
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::ISqlConnection)

public:
    SqliteConnection(const QString& connectionName, QObject* parent);
    ~SqliteConnection() override;

    virtual bool openDatabase(const QString& filePath, const QString& unused1, const QString& unused2,
                              const QString& key) override;
    virtual void closeDatabase() override;
    // As openDatabase(), for a file that must stay as it is: a missing file is not created.
    bool openDatabaseReadOnly(const QString& filePath, const QString& key);
    virtual void emptyDatabase() override;
    virtual bool containsTable(const QString& tableName) const override;
    virtual ExecuteResult execute(const domain::api::ISqlQuery& query) override;
    virtual bool executeTransaction(const QList<QSharedPointer<domain::api::ISqlQuery>>& queries) override;
    virtual QList<QList<QVariant>> fetch(const domain::api::ISqlQuery& query) const override;
    virtual bool fetch(const domain::api::ISqlQuery& query, RowCallback callback) override;
    bool fetchRows(const domain::api::ISqlQuery& query, const RowReader& reader) override;
    virtual QVariantList fetchSingleColumn(const domain::api::ISqlQuery& query) const override;
    virtual QVariantList fetchSingleRow(const domain::api::ISqlQuery& query) const override;
    virtual QVariant fetchSingleValue(const domain::api::ISqlQuery& query) const override;
    virtual int getDatabaseVersionInfo() override;
    virtual QString getDatabaseFilePath() const;
    virtual bool bindValuesToQuery(QSqlQueryWrapper& statement, const QString& text,
                                   const QVariantList& values) const;
    virtual QList<QList<QVariant>> parseQueryResult(QSqlQueryWrapper& statement) const;
    virtual bool parseQueryResult(QSqlQueryWrapper& statement, RowCallback callback);
    virtual bool activateForeignKeys();
    virtual bool deactivateForeignKeys();
    virtual bool changeForeignKeyActivation(bool activate);

    QSqlDatabase getDatabase() const;
    QStringList getColumnNames(const QString& tableName);
    // The error of the last statement that failed on this connection, for callers that report it.
    QSqlError lastError() const;
    // How long a statement waits for a lock another program holds; applied now and at every open.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const;

signals:
    void error(quorin::domain::types::DatabaseConnectionError error) const;
    // A statement gave up because another program held the lock it needed; error() follows too.
    void locked() const;

public slots:
    void rekeyDatabase(QString newKey);

protected:
    // Hands every row of an active result to the callback. False when the result was not active
    // or the row stream broke off (a damaged page, an I/O error); both are reported.
    bool forEachRow(QSqlQueryWrapper& statement, const RowCallback& callback) const;
    // The same for a reader of ResultRows; both read through here.
    bool forEachRow(QSqlQueryWrapper& statement, const RowReader& reader) const;

private:
    // Prepares and runs one statement for reading; false when it failed (already reported).
    bool executeForReading(QSqlQueryWrapper& statement, const domain::api::ISqlQuery& query) const;
    bool open(const QString& filePath, const QString& key, const QString& connectOptions);
    void bindValues(QSqlQueryWrapper& statement, const QVariantList& values) const;
    QSqlQueryWrapper* statementFor(const QString& text);
    void reportFailure(const QSqlError& failure, domain::types::DatabaseConnectionError kind) const;
    // Logs a failed statement once, and notes whether it left SQLCipher's codec failed for good.
    void noteFailure(const QSqlError& failure) const;
    void reopenAfterCodecFailure() const;
    bool beginTransaction(QSqlDatabase& database, bool nested);
    bool commitTransaction(QSqlDatabase& database, bool nested);
    void rollbackTransaction(QSqlDatabase& database, bool nested);
    bool runTransactionStatement(QSqlDatabase& database, const QString& text);
    bool executeEach(QSqlDatabase& database, const QList<QSharedPointer<domain::api::ISqlQuery>>& queries);

    const QString connectionName_;
    // The statement execute() ran last, kept prepared: a bulk copy runs one insert text per row,
    // and preparing it anew would rescan the text and rebuild the query object every time.
    mutable std::unique_ptr<QSqlQueryWrapper> reusableStatement_;
    mutable QSqlError lastError_;
    int busyTimeout_;
    // What the last successful open used, so that a connection whose codec failed can be reopened
    // as it was. The key stays in memory only; it is never logged.
    QString filePath_;
    QString key_;
    QString connectOptions_;
    mutable bool reopenPending_ = false;
};

} // namespace quorin::base::connection::databaseconnection
