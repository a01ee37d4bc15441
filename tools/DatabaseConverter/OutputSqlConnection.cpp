/*
 * Wraps the output SQLite connection so that a whole run writes inside one transaction with
 * foreign keys off, is committed in steps by writeTransaction, and ends with a commit or a
 * rollback.
 */
#include "OutputSqlConnection.h"

#include "CreateTableFromString.h"

OutputSqlConnection::OutputSqlConnection(const QString& connectionName, QObject* parent)
    : SqliteConnection(connectionName, parent)
{
}

void OutputSqlConnection::startInitData()
{
    deactivateForeignKeys();
    execute(CreateTableFromString(QStringLiteral("BEGIN TRANSACTION")));
}

bool OutputSqlConnection::endInitData()
{
    const bool committed = execute(CreateTableFromString(QStringLiteral("COMMIT TRANSACTION"))).success;
    // Foreign keys come back on whether or not the commit went through.
    activateForeignKeys();
    return committed;
}

void OutputSqlConnection::abandonInitData()
{
    execute(CreateTableFromString(QStringLiteral("ROLLBACK TRANSACTION")));
    activateForeignKeys();
}

void OutputSqlConnection::writeTransaction()
{
    execute(CreateTableFromString(QStringLiteral("COMMIT TRANSACTION")));
    execute(CreateTableFromString(QStringLiteral("BEGIN TRANSACTION")));
}
