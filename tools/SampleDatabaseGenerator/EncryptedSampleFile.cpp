/*
 * Creates a new SQLCipher database file through a named Qt SQL connection, keys it with the shared
 * passphrase, sets it up for fast bulk writing and leaves one transaction open until commit. The
 * expected order is create, then any number of execute and insertRows calls, then commit; the
 * destructor closes and drops the connection. Every method after create reaches the database only
 * by the connection name, so that name is the one piece of state they share. Each failure is
 * logged under the ENCRYPTEDSAMPLEFILE category and answered with false.
 */
#include "EncryptedSampleFile.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

Q_LOGGING_CATEGORY(ENCRYPTEDSAMPLEFILE, "quorin.EncryptedSampleFile")

using quorin::base::connection::databaseconnection::databasePassphrase;

namespace {

// The connection is added under this driver name; if no driver of that name is registered, the
// open in create fails and is logged.
const QString driverName = QStringLiteral("QSQLCIPHER");

// Doubles each embedded quote and wraps the result: quoted(`a"b`, '"') gives `"a""b"`. The text is
// taken by value, so replace works on a copy and the caller's string is left as it was.
QString quoted(QString text, QChar quote)
{
    return quote + text.replace(quote, QString(2, quote)) + quote;
}

// Builds one parameterised insert with every name quoted, so column names that need quoting still
// work. For table t and columns a, b it yields INSERT INTO "t" ("a", "b") VALUES (?, ?).
QString insertStatement(const QString& table, const QStringList& columns)
{
    QStringList names;
    for (const QString& column : columns)
        names.append(quoted(column, QLatin1Char('"')));
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(table, QLatin1Char('"')), names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
}

} // namespace

EncryptedSampleFile::EncryptedSampleFile(const QString& connectionName) : connectionName_(connectionName)
{
}

// close runs first, and its local database handle is gone by the time removeDatabase runs, so no
// handle to the connection is left when it is removed.
EncryptedSampleFile::~EncryptedSampleFile()
{
    close();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool EncryptedSampleFile::create(const QString& path, bool sqlcipher3Format)
{
    // A file already at the path is deleted first; a file that cannot be removed stops creation
    // before any connection is added.
    if (QFile::exists(path) && !QFile::remove(path)) {
        qCCritical(ENCRYPTEDSAMPLEFILE) << "Could not replace" << path;
        return false;
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(driverName, connectionName_);
    database.setDatabaseName(path);
    if (!database.open()) {
        qCCritical(ENCRYPTEDSAMPLEFILE) << "Could not create" << path << database.lastError().text();
        return false;
    }
    // The key statement is never logged: it carries the passphrase. An SQLCipher 3 file is laid out
    // as SQLCipher 3 writes one (1024-byte pages, 48 reserved bytes) only when the key meets the old
    // settings: the page layout is fixed when the key is set, and SQLite never lowers a reserve
    // afterwards. The process's defaults go back at once, for the files made after this one.
    QSqlQuery keying(database);
    const bool keyed = (!sqlcipher3Format || keying.exec(QStringLiteral("PRAGMA cipher_default_compatibility = 3")))
        && keying.exec(QStringLiteral("PRAGMA key = %1;").arg(quoted(databasePassphrase(), QLatin1Char('\''))));
    // This is evaluated apart from `keyed`, so the process-wide default is put back to 4 even when
    // keying failed.
    const bool defaultsBack = !sqlcipher3Format || keying.exec(QStringLiteral("PRAGMA cipher_default_compatibility = 4"));
    if (!keyed || !defaultsBack) {
        qCCritical(ENCRYPTEDSAMPLEFILE) << "Could not key" << path;
        return false;
    }
    QStringList settings;
    // Sets the SQLCipher 3 settings on this connection as well as the process default used when
    // the key was set.
    if (sqlcipher3Format)
        settings.append(QStringLiteral("PRAGMA cipher_compatibility = 3"));
    // A generated file is thrown away when writing fails, so it needs no crash safety.
    settings << QStringLiteral("PRAGMA journal_mode = MEMORY") << QStringLiteral("PRAGMA synchronous = OFF")
             << QStringLiteral("PRAGMA cache_size = -65536");
    // Stops at the first statement that fails; execute has already logged which one it was.
    if (!executeAll(settings))
        return false;
    // This transaction stays open across every later execute and insertRows call, until commit
    // ends it.
    if (!database.transaction()) {
        qCCritical(ENCRYPTEDSAMPLEFILE) << "Could not begin a transaction on" << path << database.lastError().text();
        return false;
    }
    return true;
}

bool EncryptedSampleFile::executeAll(const QStringList& statements)
{
    for (const QString& statement : statements) {
        if (!execute(statement))
            return false;
    }
    return true;
}

bool EncryptedSampleFile::execute(const QString& statement)
{
    // The false argument means this does not try to open the connection. It relies on create
    // having opened it under the same name.
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    if (!query.exec(statement)) {
        qCCritical(ENCRYPTEDSAMPLEFILE) << "Statement failed:" << statement << query.lastError().text();
        return false;
    }
    return true;
}

bool EncryptedSampleFile::insertRows(const QString& table, const QStringList& columns, int rowCount,
                                     const RowSource& rowAt)
{
    const QString text = insertStatement(table, columns);
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    if (!query.prepare(text)) {
        qCCritical(ENCRYPTEDSAMPLEFILE) << "Could not prepare" << text << query.lastError().text();
        return false;
    }
    QVariantList row;
    for (int index = 0; index < rowCount; ++index) {
        // The same row list is handed back for each index. A row shorter than the column list
        // binds an empty QVariant at the missing positions, and extra values are ignored.
        rowAt(index, row);
        for (int position = 0; position < columns.size(); ++position)
            query.bindValue(position, row.value(position));
        // The first row that fails ends the insert and is logged with its index, so earlier rows
        // stay in the open transaction.
        if (!query.exec()) {
            qCCritical(ENCRYPTEDSAMPLEFILE) << "Row" << index << "of" << table << "failed:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

bool EncryptedSampleFile::commit()
{
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    if (!database.commit()) {
        qCCritical(ENCRYPTEDSAMPLEFILE) << "Could not commit" << database.databaseName() << database.lastError().text();
        return false;
    }
    return true;
}

void EncryptedSampleFile::close()
{
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    // Closes only an open connection, so the destructor can call this after create failed or after
    // an earlier close.
    if (database.isOpen())
        database.close();
}
