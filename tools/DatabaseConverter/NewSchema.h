#pragma once

#include <QList>
#include <QSqlError>
#include <QString>

namespace quorin::base::connection::databaseconnection {
class SqliteConnection;
}

// The tables and indexes of the new database, made from the old database's tables: by the
// conversion on its target, and first, without rows, on an empty database in memory by the
// preflight that the conversion and the check mode share, so that a clash (an old table named like
// a new index, say) stops both before any row is copied.
class NewSchema
{
public:
    struct SourceTable
    {
        QString name;
        QString createStatement;
    };

    explicit NewSchema(quorin::base::connection::databaseconnection::SqliteConnection& database);

    // The tables of the old database, in the order it lists them; false when they could not be listed.
    static bool readSourceTables(quorin::base::connection::databaseconnection::SqliteConnection& source,
                                 QList<SourceTable>& tables);
    // Empty when the new schema can be made from `tables` of a database of `version`; otherwise
    // what could not be created, and why.
    static QString preflight(int version, const QList<SourceTable>& tables);

    // The table as the new database has it; SQLite makes its own tables itself.
    bool createTable(int version, const SourceTable& table);
    // The current schema's indexes of `table` (of every table when empty) whose table exists.
    bool createIndexes(const QString& table = QString());
    // The tables newer versions brought that the old database does not have.
    bool addNewTables(int version);

    // After a false: what could not be created, and the database's error.
    QString failedStep() const;
    QSqlError error() const;

private:
    bool run(const QString& statement, const QString& step);

    quorin::base::connection::databaseconnection::SqliteConnection& database_;
    QString failedStep_;
    QSqlError error_;
};
