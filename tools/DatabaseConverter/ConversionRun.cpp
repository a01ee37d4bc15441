#include "ConversionRun.h"

#include "ConsoleOutput.h"
#include "CreateTableFromString.h"
#include "DatabaseEntryConverterFactory.h"
#include "InputSqlConnection.h"
#include "LockedSourceFile.h"
#include "OutputSqlConnection.h"
#include "SqlIdentifier.h"
#include "ApplicationStarter.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/ResultRow.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherRowInsert.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>

using quorin::base::connection::databaseconnection::QSqlQueryWrapper;
using quorin::base::connection::databaseconnection::ResultRow;
using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::base::connection::databaseconnection::databaseSchemaVersionNumber;
using quorin::base::connection::databaseconnection::databaseVersionInfoString;
using quorin::base::connection::sqlcipherdriver::SqlCipherRowInsert;

namespace {

constexpr qint64 progressInterval = 2000;
const QString sqliteSequenceTable = QStringLiteral("sqlite_sequence");
const QString couldNotBeRead = QStringLiteral(" could not be read");

QStringList quotedNames(const QStringList& names)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& name : names)
        quoted.append(sqlIdentifier(name));
    return quoted;
}

} // namespace

ConversionRun::ConversionRun(InputSqlConnection& source, InputSqlConnection& configuration,
                             OutputSqlConnection& target, LockedSourceFile& original, const Paths& paths)
    : source_(source), configuration_(configuration), target_(target), original_(original), paths_(paths),
      newSchema_(target)
{
}

int ConversionRun::run()
{
    target_.startInitData();
    const int version = readSourceVersion();
    if (version < 0 || version >= databaseSchemaVersionNumber)
        return -1;
    // A wrong key or a file that is no database reads as version 0 like a genuinely old file;
    // only an attempt to read it tells them apart, and such a source must never replace anything.
    if (!source_.isReadable()) {
        writeToConsole(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be opened\r\n"));
        return -1;
    }

    QList<SourceTable> tables;
    if (!listSourceTables(tables)) {
        abandon(QStringLiteral("database ") + paths_.source + couldNotBeRead, source_.lastError());
        return -1;
    }
    if (!checkNewSchema(version, tables) || !countRows(tables) || !convertTables(version, tables)
        || !addNewTables(version) || !copyKeyCounters(version, tables) || !addIndexes() || !recordVersion())
        return -1;

    const bool committed = target_.endInitData();
    source_.closeDatabase();
    reportFailedRows();
    if (!committed) {
        target_.closeDatabase();
        writeToConsole(QStringLiteral("the converted database could not be committed; nothing was replaced\r\n"));
        return -1;
    }
    // The new database is written into the destination from the connection that built it.
    const bool replaced = replaceDestination();
    target_.closeDatabase();
    if (!replaced)
        return -1;
    // The application started next must find the database free.
    original_.release();
    if (!paths_.start.isEmpty())
        startApplicationDetached(QStringList{paths_.start});
    return 0;
}

// The schema version of the source, migrated from the old cipher format where that is needed;
// -1 when the migration could not even start.
int ConversionRun::readSourceVersion()
{
    const int version = source_.readVersionMigratingCopy(paths_.workingCopy);
    if (version < 0)
        writeToConsole(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be opened\r\n"));
    return version;
}

bool ConversionRun::listSourceTables(QList<SourceTable>& tables)
{
    return NewSchema::readSourceTables(source_, tables);
}

// A table or index that cannot be made stops the run before any row is copied.
bool ConversionRun::checkNewSchema(int version, const QList<SourceTable>& tables)
{
    const QString problem = NewSchema::preflight(version, tables);
    return problem.isEmpty() || abandon(problem);
}

bool ConversionRun::countRows(const QList<SourceTable>& tables)
{
    totalLines_ = 0;
    for (const SourceTable& table : tables) {
        const bool counted =
            source_.fetch(SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(sqlIdentifier(table.name)),
                          [this](const QList<QVariant>& row, int) {
                              if (!row.isEmpty())
                                  totalLines_ += row.first().toLongLong();
                          });
        if (!counted)
            return abandon(QStringLiteral("table ") + table.name + couldNotBeRead, source_.lastError());
    }
    return true;
}

bool ConversionRun::convertTables(int version, const QList<SourceTable>& tables)
{
    for (const SourceTable& table : tables) {
        // The old key counters come last, when every table that keeps them exists (below).
        if (table.name == sqliteSequenceTable)
            continue;
        // An index made before the rows grows with them: built afterwards it would sort them all
        // at once, in memory, since temporary data never goes to disk unencrypted.
        if (!createTable(version, table) || !addIndexes(table.name) || !copyRows(version, table))
            return false;
    }
    return true;
}

bool ConversionRun::createTable(int version, const SourceTable& table)
{
    return newSchema_.createTable(version, table) || abandon(newSchema_.failedStep(), newSchema_.error());
}

bool ConversionRun::copyRows(int version, const SourceTable& table)
{
    QStringList columns;
    if (!readColumnNames(table.name, columns))
        return false;
    const std::unique_ptr<InsertDefaultData> rowConverter =
        DatabaseEntryConverterFactory::dataConverter(version, table.name, columns);
    if (!rowConverter->fetchDataFromOtherTables(source_, configuration_))
        return abandon(QStringLiteral("table ") + table.name + couldNotBeRead, source_.lastError());

    // Rows the target refuses (its constraints) are counted and reported at the end; the key
    // counters must all arrive, or deleted keys could be handed out again.
    const bool everyRowRequired = table.name == sqliteSequenceTable;
    QSqlError refusal;
    qint64& failed = failedRows_[table.name];
    const auto countRow = [&](bool inserted, const QSqlError& error) {
        if (!inserted) {
            ++failed;
            refusal = error;
        }
        ++linesExecuted_;
        if (linesExecuted_ % progressInterval == 0)
            reportProgress();
    };
    const SqlQuery readRows = SqlQuery().selectColumns(quotedNames(columns)).fromTable(sqlIdentifier(table.name));
    // Values a converter carries across unchanged go from the read to the insert as SQLite holds
    // them; only the values it sets itself become variants.
    const QVector<int>& storedColumns = rowConverter->storedValueColumns();
    std::optional<SqlCipherRowInsert> insert;
    if (!storedColumns.isEmpty())
        insert.emplace(target_.getDatabase(), rowConverter->getPreparedQueryString());
    bool read = false;
    if (insert && insert->isValid()) {
        read = source_.fetchRows(readRows, [&](const ResultRow& row) {
            rowConverter->setOwnValues(row);
            const bool inserted = insert->exec(row.result(), storedColumns, rowConverter->getBindValues());
            countRow(inserted, inserted ? QSqlError() : insert->lastError());
        });
    } else {
        read = source_.fetch(readRows, [&](const QList<QVariant>& row, int) {
            rowConverter->setValues(row);
            const bool inserted = target_.execute(*rowConverter).success;
            countRow(inserted, inserted ? QSqlError() : target_.lastError());
        });
    }
    insert.reset();
    if (failed == 0)
        failedRows_.remove(table.name);
    if (!read)
        return abandon(QStringLiteral("table ") + table.name + couldNotBeRead, source_.lastError());
    if (everyRowRequired && failed > 0)
        return abandon(QStringLiteral("table ") + table.name + QStringLiteral(" could not be written"), refusal);
    return true;
}

// Asked of SQLite under the quoted name: the driver's description of a table takes a dot in its
// name for a schema, and fails without a reason.
bool ConversionRun::readColumnNames(const QString& table, QStringList& columns)
{
    const bool read =
        source_.fetch(CreateTableFromString(QStringLiteral("PRAGMA table_info(%1)").arg(sqlIdentifier(table))),
                      [&columns](const QList<QVariant>& row, int) { columns.append(row.value(1).toString()); });
    if (!read)
        return abandon(QStringLiteral("table ") + table + couldNotBeRead, source_.lastError());
    // Every table has a column; none means SQLite did not find the table under its name.
    return !columns.isEmpty() || abandon(QStringLiteral("table ") + table + couldNotBeRead + QStringLiteral(": it has no columns"));
}

bool ConversionRun::addNewTables(int version)
{
    return newSchema_.addNewTables(version) || abandon(newSchema_.failedStep(), newSchema_.error());
}

bool ConversionRun::copyKeyCounters(int version, const QList<SourceTable>& tables)
{
    const bool sourceHasCounters = std::any_of(tables.cbegin(), tables.cend(), [](const SourceTable& table) {
        return table.name == sqliteSequenceTable;
    });
    // SQLite makes the counter table with the first AUTOINCREMENT table; without one in the
    // target, no table there would ever read an old counter.
    if (!sourceHasCounters || !target_.getDatabase().tables(QSql::SystemTables).contains(sqliteSequenceTable))
        return true;
    // The target keeps key counters of its own for the tables already filled; the old counters
    // replace them, or each such table would have two and could hand out a deleted key again.
    if (!target_.execute(SqlQuery().deleteFromTable(sqliteSequenceTable)).success)
        return abandon(QStringLiteral("table ") + sqliteSequenceTable + QStringLiteral(" could not be written"), target_.lastError());
    return copyRows(version, {sqliteSequenceTable, QString()});
}

// The indexes of the current schema, so that the layer opens the converted file as it is.
bool ConversionRun::addIndexes(const QString& table)
{
    return newSchema_.createIndexes(table) || abandon(newSchema_.failedStep(), newSchema_.error());
}

bool ConversionRun::recordVersion()
{
    const bool recorded =
        target_
            .execute(SqlQuery()
                         .insertTable(databaseVersionInfoString)
                         .columns({QStringLiteral("version"), QStringLiteral("reason")})
                         .values({databaseSchemaVersionNumber,
                                  QStringLiteral("Database schema updated to Version %1").arg(databaseSchemaVersionNumber)},
                                 true))
            .success;
    return recorded || abandon(QStringLiteral("the version row could not be written"), target_.lastError());
}

// Ends the run early: one line naming what failed and why; the target is rolled back and
// nothing is replaced. Always false, so that a step can return it.
bool ConversionRun::abandon(const QString& what, const QSqlError& reason)
{
    return abandon(what + QStringLiteral(": ") + failureReason(reason));
}

bool ConversionRun::abandon(const QString& problem)
{
    writeToConsole(problem + QStringLiteral("; nothing was replaced\r\n"));
    target_.abandonInitData();
    target_.closeDatabase();
    source_.closeDatabase();
    return false;
}

void ConversionRun::reportProgress()
{
    if (totalLines_ > 0) {
        const float percent = static_cast<float>(linesExecuted_ * 100) / static_cast<float>(totalLines_);
        writeToConsole(QStringLiteral("Converting ... ") + QString::number(percent, 'f', 3) + QStringLiteral(" %\r\n"));
    } else {
        writeToConsole(QStringLiteral("Converting ... ") + QString::number(linesExecuted_)
                       + QStringLiteral(" entries completed\r\n"));
    }
}

void ConversionRun::reportFailedRows()
{
    for (auto it = failedRows_.cbegin(); it != failedRows_.cend(); ++it) {
        writeToConsole(QStringLiteral("table %1: %2 row(s) could not be carried across\r\n").arg(it.key()).arg(it.value()));
    }
}

bool ConversionRun::replaceDestination()
{
    const QString destination = paths_.output.isEmpty() ? paths_.source : paths_.output;
    // Into the locked file itself, never a rename over it: a program that still has the file open
    // and waits for the lock must find the new database there, not commit into an unlinked one.
    if (paths_.output.isEmpty() && original_.isLocked()) {
        if (original_.replaceWith(target_.getDatabase()))
            return true;
        writeToConsole(QStringLiteral("database ") + destination + QStringLiteral(" could not be written: ")
                       + original_.reason() + QStringLiteral("\r\n"));
        return false;
    }
    QFile built(paths_.temporaryDatabase);
    // Written beside the destination under a temporary name and renamed over it, so that the
    // destination is at every moment either the old database or the complete new one.
    QSaveFile replacement(destination);
    bool written = built.open(QIODevice::ReadOnly) && replacement.open(QIODevice::WriteOnly);
    constexpr qint64 chunkSize = 1 << 20;
    while (written && !built.atEnd()) {
        const QByteArray chunk = built.read(chunkSize);
        written = !chunk.isEmpty() && replacement.write(chunk) == chunk.size();
    }
    if (written && replacement.commit())
        return true;
    replacement.cancelWriting();
    writeToConsole(QStringLiteral("database ") + destination + QStringLiteral(" could not be written: ")
                   + (built.error() != QFileDevice::NoError ? built.errorString() : replacement.errorString())
                   + QStringLiteral("\r\n"));
    return false;
}
