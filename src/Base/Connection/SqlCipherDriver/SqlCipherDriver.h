#pragma once

// Qt SQL driver "QSQLCIPHER": SQLite files encrypted with SQLCipher, keyed by "PRAGMA key".

#include "Base/Connection/SqlCipherDriver/SqlCipherStatementCache.h"

#include <QMetaType>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

// handle() carries the connection as a QVariant of type "sqlite3*".
Q_DECLARE_OPAQUE_POINTER(sqlite3*)
Q_DECLARE_METATYPE(sqlite3*)

namespace quorin::base::connection::sqlcipherdriver {

class SqlCipherResult;

class SqlCipherDriver : public QSqlDriver
{
    Q_OBJECT

public:
    explicit SqlCipherDriver(QObject* parent = nullptr);
    ~SqlCipherDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString& databaseName,
              const QString& user = QString(),
              const QString& password = QString(),
              const QString& host = QString(),
              int port = -1,
              const QString& connectOptions = QString()) override;
    void close() override;
    QSqlResult* createResult() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString& tableName) const override;
    QSqlIndex primaryIndex(const QString& tableName) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;

    // Notifications name tables: a change of one of their rows is told through notification().
    bool subscribeToNotification(const QString& name) override;
    bool unsubscribeFromNotification(const QString& name) override;
    QStringList subscribedToNotifications() const override;

    QVariant handle() const override;

private:
    friend class SqlCipherResult;
    friend class SqlCipherRowInsert;

    // nullptr with error set on failure; nullptr without error for a text without any statement.
    sqlite3_stmt* acquireStatement(const QString& sql, QSqlError& error) const;
    bool holdsAnotherStatement(const void* text, int byteCount) const;
    // Before the main database's key is set: refuses, until the next open, a file that SQLCipher
    // cannot read safely.
    void checkKeyedFile(const QString& sql) const;
    void recycleStatement(const QString& sql, sqlite3_stmt* statement) const;
    void attach(SqlCipherResult* result) const;
    void detach(SqlCipherResult* result) const;

    bool runTransactionStatement(const char* sql, const QString& failureText);
    QStringList queryNames(const QString& sql) const;
    QSqlIndex tableInfo(const QString& tableName, bool primaryKeyOnly) const;
    void onRowChanged(const QString& tableName, qint64 rowId);
    static void rowChanged(void* driver, int operation, const char* schema, const char* table, qint64 rowId);

    static QSqlError sqliteError(sqlite3* connection, int code, const QString& text, QSqlError::ErrorType type);
    static QVariant::Type fieldType(const QString& declaredType);
    // "schema.table", quoted or not, split into its unquoted parts; the schema may be empty.
    static QStringList splitTableName(const QString& tableName);

    sqlite3* connection_ = nullptr;
    mutable SqlCipherStatementCache statementCache_;
    mutable QVector<SqlCipherResult*> liveResults_;
    QStringList notifiedTables_;
    // Why the open file is not read at all; every statement fails with it until the next open.
    mutable QString refusal_;
};

}  // namespace quorin::base::connection::sqlcipherdriver
