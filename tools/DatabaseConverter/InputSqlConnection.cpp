/*
 * Opens the old product or configuration database and remembers the key of the last successful
 * open. Rows come out either through a plain function callback or through the inherited fetch. A
 * file that reads as version 0 is copied to a working copy, and the copy is rewritten to the
 * current cipher format, so after readVersionMigratingCopy() the connection points at that copy,
 * not at the original. isReadable() is the check that the key really fits, since only a read
 * proves it.
 */
#include "InputSqlConnection.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"

#include <QFile>

using quorin::base::connection::databaseconnection::QSqlQueryWrapper;
using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::base::connection::databaseconnection::databasePassphrase;

InputSqlConnection::InputSqlConnection(const QString& connectionName, QObject* parent)
    : SqliteConnection(connectionName, parent)
{
}

bool InputSqlConnection::openDatabase(const QString& filePath, const QString& unused1, const QString& unused2,
                                      const QString& key)
{
    const bool opened = SqliteConnection::openDatabase(filePath, unused1, unused2, key);
    // A failed open clears the key, so key() never hands out a key that did not open the current
    // file.
    key_ = opened ? key : QString();
    return opened;
}

QString InputSqlConnection::key() const
{
    return key_;
}

void InputSqlConnection::fetch(const quorin::domain::api::ISqlQuery& query, void (*rowHandler)(QList<QVariant>))
{
    QSqlQueryWrapper statement(getDatabase());
    // Forward-only, so the result rows are not all buffered for scrolling back.
    statement.setForwardOnly(true);
    if (!bindValuesToQuery(statement, query.getPreparedQueryString(), query.getBindValues()))
        return;
    if (!statement.exec() || !statement.isActive())
        return;
    // The row index the inner callback gets is dropped; the handler receives each row by value.
    forEachRow(statement, [rowHandler](const QList<QVariant>& row, int) { rowHandler(row); });
}

void InputSqlConnection::migrate()
{
    const QString path = getDatabase().databaseName();
    closeDatabase();

    {
        QSqlDatabase database = getDatabase();
        database.setDatabaseName(path);
        database.open();
        if (!database.isOpen())
            return;
        QSqlQueryWrapper statement(database);
        if (!statement.exec(QStringLiteral("PRAGMA key = %1;").arg(SqlQuery::quoteStringLiteral(databasePassphrase()))))
            return;
        statement.exec(QStringLiteral("PRAGMA cipher_migrate;"));
    }
    closeDatabase();
    // Reopening through openDatabase() keys the file again and records the passphrase as key().
    openDatabase(path, QString(), QString(), databasePassphrase());
}

int InputSqlConnection::readVersionMigratingCopy(const QString& workingCopy)
{
    const int version = getDatabaseVersionInfo();
    // Any version other than 0 is taken as readable in the current format, and the file is left
    // alone.
    if (version != 0)
        return version;
    const QString original = getDatabase().databaseName();
    closeDatabase();
    // QFile::copy() does not overwrite an existing file, so a working copy left from an earlier
    // run is removed first.
    QFile::remove(workingCopy);
    if (!QFile::copy(original, workingCopy) || !openDatabase(workingCopy, QString(), QString(), databasePassphrase()))
        return -1;
    migrate();
    // The version of the migrated copy; it can still be 0 when the migration did not help.
    return getDatabaseVersionInfo();
}

bool InputSqlConnection::isReadable()
{
    QSqlQueryWrapper statement(getDatabase());
    // A query that runs but yields no row also counts as unreadable.
    return statement.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && statement.next();
}
