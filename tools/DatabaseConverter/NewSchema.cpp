/*
 * Builds the converted database's schema on a SqliteConnection. It reads the source's table
 * definitions from sqlite_master, rewrites each CREATE statement through the converter picked by
 * schema version and table name, creates the catalogue's indexes, and then adds the tables the
 * version introduces. preflight() runs the same steps on an in-memory scratch database, so a
 * schema that cannot be built shows up before any data moves. Every statement goes through run(),
 * which keeps the failing step's name and error for failedStep() and error().
 */
#include "NewSchema.h"

#include "ConsoleOutput.h"
#include "CreateTableFromString.h"
#include "DatabaseEntryConverterFactory.h"
#include "NewTables.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaCatalogue.h"

using quorin::base::connection::databaseconnection::SchemaCatalogue;
using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::base::connection::databaseconnection::SqliteConnection;
using quorin::base::connection::databaseconnection::databasePassphrase;

NewSchema::NewSchema(SqliteConnection& database) : database_(database)
{
}

bool NewSchema::readSourceTables(SqliteConnection& source, QList<SourceTable>& tables)
{
    return source.fetch(SqlQuery()
                            .selectColumns({QStringLiteral("name"), QStringLiteral("sql")})
                            .fromTable(QStringLiteral("sqlite_master"))
                            .whereColumn(QStringLiteral("type"))
                            .equals(QStringLiteral("table")),
                        [&tables](const QList<QVariant>& row, int) {
                            // A row without exactly two columns is skipped instead of failing the
                            // read.
                            if (row.size() == 2)
                                tables.append({row.at(0).toString(), row.at(1).toString()});
                        });
}

QString NewSchema::preflight(int version, const QList<SourceTable>& tables)
{
    // The same statements in the same order as the conversion, on a database that holds no data.
    SqliteConnection scratch(QStringLiteral("new_schema_preflight"), nullptr);
    if (!scratch.openDatabase(QStringLiteral(":memory:"), QString(), QString(), databasePassphrase()))
        return QStringLiteral("the new schema could not be tried: ") + failureReason(scratch.lastError());
    NewSchema schema(scratch);
    bool made = true;
    for (const SourceTable& table : tables) {
        // A table's indexes are created right after the table, as in the conversion. The first
        // failure ends the loop with its step and error kept.
        made = schema.createTable(version, table) && schema.createIndexes(table.name);
        if (!made)
            break;
    }
    // The chain skips the added tables once a source table failed. With no table name,
    // createIndexes() walks every catalogue index whose table now exists, including those on the
    // tables just added.
    made = made && schema.addNewTables(version) && schema.createIndexes();
    scratch.closeDatabase();
    // An empty string means every step succeeded.
    return made ? QString() : schema.failedStep() + QStringLiteral(": ") + failureReason(schema.error());
}

bool NewSchema::createTable(int version, const SourceTable& table)
{
    // SQLite's internal tables, such as sqlite_sequence, are not recreated by hand.
    if (table.name.startsWith(QLatin1String("sqlite")))
        return true;
    DatabaseEntryConverter* const tableConverter = DatabaseEntryConverterFactory::converter(version, table.name);
    return run(tableConverter->convert(table.createStatement),
               QStringLiteral("table ") + table.name + QStringLiteral(" could not be created"));
}

bool NewSchema::createIndexes(const QString& table)
{
    for (const SchemaCatalogue::Index& index : SchemaCatalogue::indexes()) {
        // An index is skipped when a table is named and the index belongs to another, or when its
        // table is absent from this database.
        if ((!table.isEmpty() && index.table != table) || !database_.containsTable(index.table))
            continue;
        if (!run(index.createStatement, QStringLiteral("index ") + index.name + QStringLiteral(" could not be created")))
            return false;
    }
    return true;
}

bool NewSchema::addNewTables(int version)
{
    for (const NewTable& table : tablesAddedTo(version)) {
        // An old database that already had the table brought it across with its rows.
        const QString name = createdTableName(table.createStatement);
        if (database_.containsTable(name))
            continue;
        if (!run(table.createStatement, QStringLiteral("table ") + name + QStringLiteral(" could not be created")))
            return false;
    }
    return true;
}

bool NewSchema::run(const QString& statement, const QString& step)
{
    // Callers stop at the first false, so the recorded step and error are those of the first
    // failure.
    if (database_.execute(CreateTableFromString(statement)).success)
        return true;
    failedStep_ = step;
    error_ = database_.lastError();
    return false;
}

QString NewSchema::failedStep() const
{
    return failedStep_;
}

QSqlError NewSchema::error() const
{
    return error_;
}
