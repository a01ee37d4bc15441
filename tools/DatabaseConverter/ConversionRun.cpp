#include "ConversionRun.h"

#include "ConsoleOutput.h"
#include "CreateTableFromString.h"
#include "DatabaseEntryConverterFactory.h"
#include "InputSqlConnection.h"
#include "OutputSqlConnection.h"
#include "SqlIdentifier.h"
#include "ApplicationStarter.h"

#include "Base/Connection/DatabaseConnection/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/TableTexts.h"

#include <QFile>
#include <QSaveFile>

using quorin::base::connection::databaseconnection::QSqlQueryWrapper;
using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::base::connection::databaseconnection::databaseSchemaVersionNumber;
using quorin::base::connection::databaseconnection::databaseVersionInfoString;

namespace {

constexpr qint64 progressInterval = 2000;

struct NewTable
{
    int newestVersionWithout;
    QString createStatement;
};

// Tables newer schema versions brought, with the last old version that lacks each.
const QList<NewTable>& newTables()
{
    using quorin::base::connection::databaseconnection::TableTexts;
    static const QList<NewTable> tables = {
        {4, TableTexts::userRecordingConfig()},
        {12, TableTexts::chamberHasSubscribedSignalUpToVersion12()},
        {14, TableTexts::mailRecipient()},
        {15, TableTexts::chamberHasSignalDelay()},
        {17, TableTexts::userHasSecurityQuestion()},
        {0, TableTexts::databaseVersionInfo()},
    };
    return tables;
}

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
                             OutputSqlConnection& target, const Paths& paths)
    : source_(source), configuration_(configuration), target_(target), paths_(paths)
{
}

int ConversionRun::run()
{
    target_.startInitData();
    int version = source_.getDatabaseVersionInfo();
    if (version >= databaseSchemaVersionNumber)
        return -1;
    if (version == 0) {
        source_.migrate();
        version = source_.getDatabaseVersionInfo();
    }
    // A wrong key or a file that is no database reads as version 0 like a genuinely old file;
    // only an attempt to read it tells them apart, and such a source must never replace anything.
    if (!source_.isReadable()) {
        writeToConsole(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be opened\r\n"));
        return -1;
    }

    const QList<SourceTable> tables = listSourceTables();
    countRows(tables);
    for (const SourceTable& table : tables)
        convertTable(version, table);
    addNewTables(version);
    recordVersion();

    const bool committed = target_.endInitData();
    target_.closeDatabase();
    source_.closeDatabase();
    reportFailedRows();
    if (!committed) {
        writeToConsole(QStringLiteral("the converted database could not be committed; nothing was replaced\r\n"));
        return -1;
    }
    if (!replaceDestination())
        return -1;
    if (!paths_.start.isEmpty())
        startApplicationDetached(QStringList{paths_.start});
    return 0;
}

QList<ConversionRun::SourceTable> ConversionRun::listSourceTables()
{
    const QList<QList<QVariant>> rows = source_.fetch(SqlQuery()
                                                          .selectColumns({QStringLiteral("name"), QStringLiteral("sql")})
                                                          .fromTable(QStringLiteral("sqlite_master"))
                                                          .whereColumn(QStringLiteral("type"))
                                                          .equals(QStringLiteral("table")));
    QList<SourceTable> tables;
    for (const QList<QVariant>& row : rows) {
        if (row.size() == 2)
            tables.append({row.at(0).toString(), row.at(1).toString()});
    }
    return tables;
}

void ConversionRun::countRows(const QList<SourceTable>& tables)
{
    totalLines_ = 0;
    for (const SourceTable& table : tables) {
        const QList<QList<QVariant>> rows =
            source_.fetch(SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(sqlIdentifier(table.name)));
        if (!rows.isEmpty() && !rows.first().isEmpty())
            totalLines_ += rows.first().first().toLongLong();
    }
}

void ConversionRun::convertTable(int version, const SourceTable& table)
{
    const QStringList columns = source_.getColumnNames(table.name);
    if (!table.name.startsWith(QLatin1String("sqlite"))) {
        DatabaseEntryConverter* tableConverter = DatabaseEntryConverterFactory::converter(version, table.name);
        target_.execute(CreateTableFromString(tableConverter->convert(table.createStatement)));
    }
    // The target keeps key counters of its own for the tables already filled; the old counters
    // replace them, or each such table would have two and could hand out a deleted key again.
    if (table.name == QLatin1String("sqlite_sequence"))
        target_.execute(SqlQuery().deleteFromTable(table.name));
    const std::unique_ptr<InsertDefaultData> rowConverter =
        DatabaseEntryConverterFactory::dataConverter(version, table.name, columns);
    rowConverter->fetchDataFromOtherTables(source_, configuration_);

    qint64& failed = failedRows_[table.name];
    source_.fetch(SqlQuery().selectColumns(quotedNames(columns)).fromTable(sqlIdentifier(table.name)),
                  [&](const QList<QVariant>& row, int) {
                      rowConverter->setValues(row);
                      if (!target_.execute(*rowConverter).success)
                          ++failed;
                      ++linesExecuted_;
                      if (linesExecuted_ % progressInterval == 0)
                          reportProgress();
                  });
    if (failed == 0)
        failedRows_.remove(table.name);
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

void ConversionRun::addNewTables(int version)
{
    for (const NewTable& table : newTables()) {
        if (version <= table.newestVersionWithout)
            target_.execute(CreateTableFromString(table.createStatement));
    }
}

void ConversionRun::recordVersion()
{
    target_.execute(SqlQuery()
                        .insertTable(databaseVersionInfoString)
                        .columns({QStringLiteral("version"), QStringLiteral("reason")})
                        .values({databaseSchemaVersionNumber,
                                 QStringLiteral("Database schema updated to Version %1").arg(databaseSchemaVersionNumber)},
                                true));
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
