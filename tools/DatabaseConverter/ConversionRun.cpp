#include "ConversionRun.h"

#include "ConsoleOutput.h"
#include "CreateTableFromString.h"
#include "DatabaseEntryConverterFactory.h"
#include "FileSystem.h"
#include "InputSqlConnection.h"
#include "LockedSourceFile.h"
#include "OutputSqlConnection.h"
#include "SqlIdentifier.h"
#include "ApplicationStarter.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/ResultRow.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherConnectionState.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherRowInsert.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

using quorin::base::connection::databaseconnection::FixedSqlStatement;
using quorin::base::connection::databaseconnection::QSqlQueryWrapper;
using quorin::base::connection::databaseconnection::ResultRow;
using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::base::connection::databaseconnection::databaseSchemaVersionNumber;
using quorin::base::connection::databaseconnection::databaseVersionInfoString;
using quorin::base::connection::sqlcipherdriver::SqlCipherRowInsert;
using quorin::base::connection::sqlcipherdriver::isInsideTransaction;
using quorin::base::connection::sqlcipherdriver::registerRowFunction;

namespace {

constexpr qint64 progressInterval = 2000;
// Rows per INSERT ... SELECT: small enough for a refused row to cost little, large enough that the
// statements themselves cost nothing.
constexpr int rowsPerChunk = 4000;
const QString attachedSource = QStringLiteral("quorin_source");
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
      inPlace_(original.isLocked() && target.getDatabaseFilePath() == original.connectionName()), newSchema_(target)
{
}

int ConversionRun::run()
{
    const int version = readSourceVersion();
    if (version < 0 || version >= databaseSchemaVersionNumber)
        return -1;
    // A wrong key or a file that is no database reads as version 0 like a genuinely old file;
    // only an attempt to read it tells them apart, and such a source must never replace anything.
    if (!source_.isReadable()) {
        writeToConsole(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be opened\r\n"));
        return -1;
    }
    // SQLite attaches nothing inside a transaction.
    sourceAttached_ = attachSource();
    if (inPlace_)
        prepareLockedTarget();
    target_.startInitData();

    QList<SourceTable> tables;
    if (!listSourceTables(tables)) {
        abandon(QStringLiteral("database ") + paths_.source + couldNotBeRead, source_.lastError());
        return -1;
    }
    if (!checkNewSchema(version, tables) || !countRows(tables) || (inPlace_ && !clearLockedTarget())
        || !convertTables(version, tables) || !addNewTables(version) || !copyKeyCounters(version, tables)
        || !addIndexes() || !recordVersion())
        return -1;

    const bool committed = target_.endInitData();
    detachSource();
    source_.closeDatabase();
    reportFailedRows();
    if (!committed) {
        closeTarget();
        writeToConsole(QStringLiteral("the converted database could not be committed; nothing was replaced\r\n"));
        return -1;
    }
    closeTarget();
    // Built in place, the commit put the new database there.
    const bool replaced = inPlace_ || replaceDestination();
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
                          [this, &table](const QList<QVariant>& row, int) {
                              if (!row.isEmpty()) {
                                  rowCounts_.insert(table.name, row.first().toLongLong());
                                  totalLines_ += row.first().toLongLong();
                              }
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
    Refusals refusals;
    bool copied = false;
    if (!insertInChunks(table.name, columns, *rowConverter, refusals, copied))
        return false;
    // Rows of a table the new database lacks are refused; inserted by name, they would land in the
    // attached old database.
    if (!copied && sourceAttached_ && !targetHasTable(table.name))
        return abandon(QStringLiteral("table ") + table.name + QStringLiteral(" could not be written"), target_.lastError());
    if (!copied && !insertRowByRow(table.name, columns, *rowConverter, refusals))
        return false;
    if (refusals.count > 0)
        failedRows_.insert(table.name, refusals.count);
    if (table.name == sqliteSequenceTable && refusals.count > 0)
        return abandon(QStringLiteral("table ") + table.name + QStringLiteral(" could not be written"), refusals.reason);
    return true;
}

bool ConversionRun::insertRowByRow(const QString& table, const QStringList& columns, InsertDefaultData& rowConverter,
                                   Refusals& refusals, const QVariantList& rowids)
{
    // A failed statement may have ended the transaction (I/O error, disk full); a row written
    // after that would commit on its own.
    bool transactionLost = false;
    const auto countRow = [&](bool inserted, const QSqlError& error) {
        if (!inserted) {
            ++refusals.count;
            refusals.reason = error;
            transactionLost = transactionLost || !isInsideTransaction(target_.getDatabase());
        }
        advance(1);
    };
    SqlQuery readRows = SqlQuery().selectColumns(quotedNames(columns)).fromTable(sqlIdentifier(table));
    if (rowids.size() == 2)
        readRows.whereColumn(QStringLiteral("rowid")).between(rowids.first(), rowids.last());
    // Values a converter carries across unchanged go from the read to the insert as SQLite holds
    // them; only the values it sets itself become variants.
    // Read anew for every row: a converter may carry a column for one row and set it for the next.
    const QVector<int>& storedColumns = rowConverter.storedValueColumns();
    std::optional<SqlCipherRowInsert> insert;
    if (!storedColumns.isEmpty())
        insert.emplace(target_.getDatabase(), rowConverter.getPreparedQueryString());
    bool read = false;
    if (insert && insert->isValid()) {
        read = source_.fetchRows(readRows, [&](const ResultRow& row) {
            if (transactionLost)
                return;
            rowConverter.setOwnValues(row);
            const bool inserted = insert->exec(row.result(), storedColumns, rowConverter.getBindValues());
            countRow(inserted, inserted ? QSqlError() : insert->lastError());
        });
    } else {
        read = source_.fetch(readRows, [&](const QList<QVariant>& row, int) {
            if (transactionLost)
                return;
            rowConverter.setValues(row);
            const bool inserted = target_.execute(rowConverter).success;
            countRow(inserted, inserted ? QSqlError() : target_.lastError());
        });
    }
    insert.reset();
    if (!read)
        return abandon(QStringLiteral("table ") + table + couldNotBeRead, source_.lastError());
    if (transactionLost)
        return abandon(QStringLiteral("table ") + table + QStringLiteral(" could not be written"), refusals.reason);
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

bool ConversionRun::insertInChunks(const QString& table, const QStringList& columns, InsertDefaultData& rowConverter,
                                   Refusals& refusals, bool& copied)
{
    copied = false;
    const bool namesRowid = std::any_of(columns.cbegin(), columns.cend(), [](const QString& column) {
        return column.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0;
    });
    const QStringList expressions = sourceAttached_ && !namesRowid ? rowConverter.selectExpressions() : QStringList();
    if (expressions.isEmpty())
        return true;
    const QString oldTable = attachedSource + QLatin1Char('.') + sqlIdentifier(table);
    // A table without rowids (WITHOUT ROWID) has no ranges to copy by: it goes row by row.
    const QVariant first = target_.fetchSingleValue(SqlQuery().selectColumn(QStringLiteral("min(rowid)")).fromTable(oldTable));
    const auto counted = rowCounts_.constFind(table);
    if (!first.isValid() || counted == rowCounts_.cend())
        return true;
    InsertDefaultData::RowFunction function = rowConverter.rowFunction();
    if (!function.name.isEmpty() && !registerRowFunction(target_.getDatabase(), function.name, &function.call))
        return true;
    copied = true;
    // Named with its schema: a table the new database lacks must not resolve to the old one.
    const SqlQuery insert = SqlQuery().insertTable(QStringLiteral("main.") + sqlIdentifier(table)).columns(quotedNames(rowConverter.statementColumns()));
    bool written = true;
    qint64 from = first.toLongLong();
    qint64 remaining = counted.value();
    while (written && remaining > 0) {
        // The rowid that ends the chunk; the last chunk runs to the end of the table.
        const QVariant last = target_.fetchSingleValue(SqlQuery()
                                                           .selectColumn(QStringLiteral("rowid"))
                                                           .fromTable(oldTable)
                                                           .whereColumn(QStringLiteral("rowid"))
                                                           .isGreaterEqual(from)
                                                           .orderBy(QStringLiteral("rowid"), SqlQuery::ASC)
                                                           .limitTo(1)
                                                           .offsetBy(rowsPerChunk - 1));
        const qint64 rows = last.isNull() ? remaining : std::min<qint64>(rowsPerChunk, remaining);
        const qint64 to = last.isNull() ? std::numeric_limits<qint64>::max() : last.toLongLong();
        rowConverter.keepState();
        SqlQuery chunk = insert;
        chunk.selectColumns(expressions).fromTable(oldTable).whereColumn(QStringLiteral("rowid")).between(from, to)
            .orderBy(QStringLiteral("rowid"), SqlQuery::ASC);
        const bool executed = target_.execute(chunk).success;
        const qint64 arrived = executed ? target_.fetchSingleValue(FixedSqlStatement(QStringLiteral("SELECT changes()"))).toLongLong() : 0;
        if (executed && arrived == rows) {
            advance(rows);
        } else if (executed) {
            written = abandon(QStringLiteral("table ") + table + QStringLiteral(" could not be written"),
                              QSqlError(QStringLiteral("%1 of %2 rows arrived").arg(arrived).arg(rows)));
        } else if (!isInsideTransaction(target_.getDatabase())) {
            written = abandon(QStringLiteral("table ") + table + QStringLiteral(" could not be written"), target_.lastError());
        } else if (!targetHasTable(table)) {
            // An insert by name would find the old database's table: every row is refused.
            refusals.count += rows;
            refusals.reason = target_.lastError();
            advance(rows);
        } else {
            // A row the target refused undid the whole statement: this chunk goes row by row, so
            // that the refused rows are counted and every other row arrives.
            rowConverter.restoreKeptState();
            written = insertRowByRow(table, columns, rowConverter, refusals, {from, to});
        }
        remaining -= rows;
        if (to == std::numeric_limits<qint64>::max())
            break;
        from = to + 1;
    }
    // After an early stop the target is closed, and its functions went with it.
    if (!function.name.isEmpty() && written)
        registerRowFunction(target_.getDatabase(), function.name, nullptr);
    return written;
}

bool ConversionRun::attachSource()
{
    return target_.execute(SqlQuery().attachDatabase(source_.getDatabase().databaseName(), attachedSource, source_.key()))
        .success;
}

bool ConversionRun::targetHasTable(const QString& table)
{
    return target_.fetchSingleValue(SqlQuery()
                                        .selectCount(SqlQuery::ALL, QString())
                                        .fromTable(QStringLiteral("main.sqlite_master"))
                                        .whereColumn(QStringLiteral("type"))
                                        .equals(QStringLiteral("table"))
                                        .andColumn(QStringLiteral("name"))
                                        .equals(table))
               .toLongLong()
           > 0;
}

void ConversionRun::detachSource()
{
    if (sourceAttached_)
        target_.execute(SqlQuery().detachDatabase(attachedSource));
    sourceAttached_ = false;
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
    closeTarget();
    source_.closeDatabase();
    return false;
}

void ConversionRun::advance(qint64 rows)
{
    const qint64 done = linesExecuted_ + rows;
    for (qint64 line = (linesExecuted_ / progressInterval + 1) * progressInterval; line <= done; line += progressInterval) {
        linesExecuted_ = line;
        reportProgress();
    }
    linesExecuted_ = done;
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

void ConversionRun::prepareLockedTarget()
{
    // Temporary data stays in memory, as it does for every connection of the layer; a larger cache
    // spills changed pages less often, and every spill syncs the journal first. A fixed size, so
    // memory does not grow with the database.
    target_.execute(FixedSqlStatement(QStringLiteral("PRAGMA temp_store = MEMORY")));
    target_.execute(FixedSqlStatement(QStringLiteral("PRAGMA cache_size = -8192")));
}

// Empties the locked file inside the run's transaction: the new database reuses the old pages,
// whose contents the journal keeps until the commit.
bool ConversionRun::clearLockedTarget()
{
    QList<QList<QVariant>> objects;
    const bool listed = target_.fetch(SqlQuery()
                                          .selectColumns({QStringLiteral("type"), QStringLiteral("name")})
                                          .fromTable(QStringLiteral("main.sqlite_master"))
                                          .whereColumn(QStringLiteral("type"))
                                          .inList(QList<QVariant>{QStringLiteral("view"), QStringLiteral("table")})
                                          .orderBy(QStringLiteral("type"), SqlQuery::DESC),
                                      [&objects](const QList<QVariant>& row, int) { objects.append(row); });
    if (!listed)
        return abandon(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be written"), target_.lastError());
    for (const QList<QVariant>& object : objects) {
        const QString name = object.value(1).toString();
        // SQLite keeps its key counter table; it only lets its rows go.
        const QString statement = name == sqliteSequenceTable
            ? QStringLiteral("DELETE FROM main.") + sqliteSequenceTable
            : QStringLiteral("DROP %1 main.%2").arg(object.value(0).toString().toUpper(), sqlIdentifier(name));
        if (!target_.execute(FixedSqlStatement(statement)).success)
            return abandon(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be written"), target_.lastError());
    }
    // The header values a new file starts with.
    for (const QString& pragma : {QStringLiteral("user_version"), QStringLiteral("application_id")}) {
        if (!target_.execute(FixedSqlStatement(QStringLiteral("PRAGMA main.%1 = 0").arg(pragma))).success)
            return abandon(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be written"), target_.lastError());
    }
    return true;
}

void ConversionRun::closeTarget()
{
    // The locked file's connection is let go by its owner, which also removes the kept journal.
    if (inPlace_)
        original_.release();
    else
        target_.closeDatabase();
}

bool ConversionRun::replaceDestination()
{
    const QString destination = paths_.output.isEmpty() ? paths_.source : paths_.output;
    if (paths_.output.isEmpty() && original_.isOldCipherFormat()) {
        if (original_.writeNewDatabase(paths_.temporaryDatabase))
            return true;
        writeToConsole(QStringLiteral("database ") + destination + QStringLiteral(" could not be written: ") + original_.reason()
                       + QStringLiteral("\r\n"));
        return false;
    }
    // The destination is at every moment either the old database or the complete new one: on its
    // file system the built file itself, with the old one's mode, is renamed over it; elsewhere a
    // copy is written beside it under a temporary name and renamed. A symbolic link is written
    // through, not replaced.
    if (!QFileInfo(destination).isSymLink() && original_.givePermissionsTo(paths_.temporaryDatabase)
        && std::rename(QFile::encodeName(paths_.temporaryDatabase).constData(), QFile::encodeName(destination).constData()) == 0)
        return madeDurable(destination);
    QFile built(paths_.temporaryDatabase);
    QSaveFile replacement(destination);
    bool written = built.open(QIODevice::ReadOnly) && replacement.open(QIODevice::WriteOnly);
    constexpr qint64 chunkSize = 1 << 20;
    while (written && !built.atEnd()) {
        const QByteArray chunk = built.read(chunkSize);
        written = !chunk.isEmpty() && replacement.write(chunk) == chunk.size();
    }
    // The new file is the old one's successor: the same mode, and owner where that may be set.
    if (written && replacement.commit() && original_.givePermissionsTo(destination))
        return madeDurable(destination);
    replacement.cancelWriting();
    writeToConsole(QStringLiteral("database ") + destination + QStringLiteral(" could not be written: ")
                   + (built.error() != QFileDevice::NoError ? built.errorString() : replacement.errorString())
                   + QStringLiteral("\r\n"));
    return false;
}

// A rename is reported done only once a power loss can no longer undo it.
bool ConversionRun::madeDurable(const QString& destination)
{
    if (FileSystem::syncFolderOf(destination))
        return true;
    writeToConsole(QStringLiteral("database ") + destination
                   + QStringLiteral(" is in place, but its folder could not be synced: a power loss may bring the old "
                                    "file back\r\n"));
    return false;
}
