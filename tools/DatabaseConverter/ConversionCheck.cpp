/*
 * Checks whether a conversion would go through and prints a report ending in a verdict. run()
 * reads the first page against the cipher and lists the files of an unfinished write. It brings a
 * copy to its last committed state when needed, opens both databases and reads the schema version.
 * It then reports each table, the new-schema preflight and two integrity checks. run() returns
 * early only when the database cannot be read at all. Other failures are recorded by fail(), which
 * keeps the first reason, and the report goes on until verdict() turns that reason into 0 or -1.
 */
#include "ConversionCheck.h"

#include "ConsoleOutput.h"
#include "CreateTableFromString.h"
#include "DatabaseEntryConverterFactory.h"
#include "InputSqlConnection.h"
#include "LockedSourceFile.h"
#include "NewSchema.h"
#include "NewTables.h"
#include "SalvageRun.h"
#include "SqlIdentifier.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherPageCipher.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <memory>

using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::base::connection::databaseconnection::databasePassphrase;
using quorin::base::connection::databaseconnection::databaseSchemaVersionNumber;
using quorin::base::connection::sqlcipherdriver::SqlCipherPageCipher;

namespace {

void writeLine(const QString& text)
{
    // The "\r\n" passes through writeTo() unchanged because that writes in binary mode.
    writeToConsole(text + QStringLiteral("\r\n"));
}

// SQLite lists up to a hundred problems, most of them alike: the first few and a count per table
// say as much.
constexpr int findingsShown = 3;

// SQLite answers its problems as one text of lines under a heading naming the database.
QStringList problemLines(const QString& answer)
{
    // The split drops blank lines, and the heading naming the database carries no problem.
    QStringList lines;
    for (const QString& line : answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("*** in database ")))
            lines.append(line);
    }
    return lines;
}

} // namespace

// Keeps references, so both connections must outlive the check.
ConversionCheck::ConversionCheck(InputSqlConnection& source, InputSqlConnection& configuration, const Paths& paths)
    : source_(source), configuration_(configuration), paths_(paths)
{
}

int ConversionCheck::run()
{
    const QString headerMismatch = readFirstPage();
    if (!headerMismatch.isEmpty())
        return verdict(QStringLiteral("database ") + paths_.source + QStringLiteral(": ") + headerMismatch);
    companions_ = LockedSourceFile::describeCompanions(paths_.source);
    // When the source has leftovers of an unfinished write or is in WAL mode, every later step
    // reads a recovered copy instead of the source.
    if (readsCopy() && !recoverCopy())
        return verdict(firstFailure_);
    if (!openBoth())
        return verdict(firstFailure_);
    // A negative version means it could not be read. The source's readability is checked here
    // because openBoth() checks it only for the configuration.
    const int version = source_.readVersionMigratingCopy(paths_.workingCopy);
    if (version < 0 || !source_.isReadable())
        return verdict(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be opened"));

    writeLine(QStringLiteral("database: ") + paths_.source);
    for (const QString& companion : qAsConst(companions_))
        writeLine(QStringLiteral("unfinished write: ") + companion);
    // A current database is recorded as a failure, but its tables and integrity are still
    // reported.
    if (version >= databaseSchemaVersionNumber) {
        writeLine(QStringLiteral("schema version: %1 (current)").arg(version));
        fail(QStringLiteral("schema version %1 needs no conversion").arg(version));
    } else {
        writeLine(QStringLiteral("schema version: %1 (would be converted to %2)").arg(version).arg(databaseSchemaVersionNumber));
    }
    // Return values are ignored because each step records its own failure through fail().
    reportTables(version);
    reportIntegrity();
    return verdict(firstFailure_);
}

QString ConversionCheck::readFirstPage()
{
    QFile file(paths_.source);
    QString noCipher;
    const std::unique_ptr<SqlCipherPageCipher> cipher =
        file.open(QIODevice::ReadOnly) ? SqlCipherPageCipher::forFile(file, databasePassphrase().toUtf8(), noCipher) : nullptr;
    // A file that will not open, or has no cipher header that forFile() accepts, yields no
    // mismatch, and writeAheadLog_ stays unset.
    if (!cipher)
        return QString();
    writeAheadLog_ = cipher->namesWriteAheadLog(file);
    // Nothing may read a file whose page 1 SQLite would take for pages other than the cipher's.
    return cipher->headerMismatch(file);
}

bool ConversionCheck::readsCopy() const
{
    // SQLite opens a log and its shared memory beside a file in WAL mode even to read it.
    return !companions_.isEmpty() || writeAheadLog_;
}

bool ConversionCheck::recoverCopy()
{
    // SQLite rolls the journal back, or writes the log into the file, in a copy: the source and
    // what lies beside it stay as they are.
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        // QFile::copy() does not overwrite, so a copy left from an earlier run is removed first; a
        // companion absent beside the source then leaves none beside the copy.
        QFile::remove(paths_.recoveredCopy + suffix);
        if (QFile::exists(paths_.source + suffix) && !QFile::copy(paths_.source + suffix, paths_.recoveredCopy + suffix))
            return fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be copied to be read"));
    }
    // Opened without the read-only call and closed again at once; openBoth() then reads the copy
    // through readPath().
    const bool recovered = source_.openDatabase(paths_.recoveredCopy, QString(), QString(), databasePassphrase())
        && source_.isReadable();
    source_.closeDatabase();
    return recovered
        || fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be brought to its last committed state"));
}

QString ConversionCheck::readPath() const
{
    return readsCopy() ? paths_.recoveredCopy : paths_.source;
}

bool ConversionCheck::openBoth()
{
    const QString key = databasePassphrase();
    // Read-only: the check must not create, migrate or otherwise touch either file.
    if (!QFileInfo(paths_.source).isFile() || !source_.openDatabaseReadOnly(readPath(), key))
        return fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be opened"));
    // The configuration must also answer a read, not just open.
    if (!QFileInfo(paths_.config).isFile() || !configuration_.openDatabaseReadOnly(paths_.config, key)
        || !configuration_.isReadable())
        return fail(QStringLiteral("database ") + paths_.config + QStringLiteral(" could not be opened"));
    return true;
}

bool ConversionCheck::reportTables(int version)
{
    QList<NewSchema::SourceTable> tables;
    if (!NewSchema::readSourceTables(source_, tables))
        return fail(QStringLiteral("the tables could not be listed: ") + failureReason(source_.lastError()));

    writeLine(QStringLiteral("tables:"));
    QStringList names;
    bool allRead = true;
    for (const NewSchema::SourceTable& table : tables) {
        names.append(table.name);
        qint64 rows = 0;
        // Every table is counted, internal ones too. A table that cannot be counted gets its line
        // and a recorded failure, and the loop goes on.
        const bool counted =
            source_.fetch(SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(sqlIdentifier(table.name)),
                          [&rows](const QList<QVariant>& row, int) { rows = row.value(0).toLongLong(); });
        if (!counted) {
            writeLine(QStringLiteral("  %1  could not be read: %2").arg(table.name, -46).arg(failureReason(source_.lastError())));
            allRead = fail(QStringLiteral("table ") + table.name + QStringLiteral(" could not be read"));
            continue;
        }
        // A table whose name starts with "sqlite" is not given to a converter. For the others,
        // "text kept" means the converter leaves the CREATE statement unchanged, and "current
        // text" means it rewrites it.
        const bool internal = table.name.startsWith(QLatin1String("sqlite"));
        const QString layout = internal ? QStringLiteral("internal table")
            : DatabaseEntryConverterFactory::converter(version, table.name)->convert(table.createStatement)
                    == table.createStatement
            ? QStringLiteral("text kept")
            : QStringLiteral("current text");
        // A field width of -46 left-aligns the name in 46 characters; the row count is
        // right-aligned in 10.
        writeLine(QStringLiteral("  %1 %2 rows  %3, %4")
                      .arg(table.name, -46)
                      .arg(rows, 10)
                      .arg(DatabaseEntryConverterFactory::dataConverterName(version, table.name), layout));
    }
    reportAddedTables(version, names);
    // The preflight is evaluated before allRead, so it runs even when a table could not be read.
    return reportNewSchema(version, tables) && allRead;
}

// The conversion's own preflight: a table or index it could not make would stop it.
bool ConversionCheck::reportNewSchema(int version, const QList<NewSchema::SourceTable>& tables)
{
    // A current version is not converted, so there is no preflight to report.
    if (version >= databaseSchemaVersionNumber)
        return true;
    const QString problem = NewSchema::preflight(version, tables);
    writeLine(QStringLiteral("new schema: ") + (problem.isEmpty() ? QStringLiteral("ok") : problem));
    return problem.isEmpty() || fail(problem);
}

void ConversionCheck::reportAddedTables(int version, const QStringList& sourceTables)
{
    if (version >= databaseSchemaVersionNumber)
        return;
    QStringList added;
    for (const NewTable& table : tablesAddedTo(version)) {
        // Only tables the source lacks count as added; "none" when it has them all.
        const QString name = createdTableName(table.createStatement);
        if (!sourceTables.contains(name))
            added.append(name);
    }
    writeLine(QStringLiteral("tables to be added: ") + (added.isEmpty() ? QStringLiteral("none") : added.join(QStringLiteral(", "))));
}

// Indexes have root pages too and are mapped to the table in their tbl_name, so problemsPerTable()
// counts an index's damage under its table.
bool ConversionCheck::reportIntegrity()
{
    // Read before the checks: a page that fails its HMAC leaves the connection reading nothing more.
    source_.fetch(CreateTableFromString(QStringLiteral("SELECT rootpage, tbl_name FROM sqlite_master WHERE rootpage > 0")),
                  [this](const QList<QVariant>& row, int) { tableOfRootPage_.insert(row.value(0).toLongLong(), row.value(1).toString()); });
    // Both run over every page; a damaged page shows here before anyone relies on a conversion.
    const bool cipherOk = integrityCheck(QStringLiteral("SQLCipher integrity check"),
                                         QStringLiteral("PRAGMA cipher_integrity_check"), true);
    const bool sqliteOk = integrityCheck(QStringLiteral("SQLite quick check"), QStringLiteral("PRAGMA quick_check"), false);
    // Both checks have run before their results are combined, so a failing cipher check does not
    // skip the quick check.
    return cipherOk && sqliteOk;
}

bool ConversionCheck::integrityCheck(const QString& title, const QString& pragma, bool okWhenEmpty)
{
    QStringList findings;
    // Each row's first column is one finding, or several when it holds a text of lines.
    const bool ran = source_.fetch(CreateTableFromString(pragma), [&findings](const QList<QVariant>& row, int) {
        findings.append(row.value(0).toString().contains(QLatin1Char('\n')) ? problemLines(row.value(0).toString())
                                                                          : QStringList{row.value(0).toString()});
    });
    if (!ran) {
        writeLine(title + QStringLiteral(": could not run: ") + failureReason(source_.lastError()));
        return fail(title + QStringLiteral(" could not run"));
    }
    // SQLCipher lists only problems; SQLite answers "ok" when it found none.
    const bool ok = okWhenEmpty ? findings.isEmpty() : findings == QStringList{QStringLiteral("ok")};
    if (ok) {
        writeLine(title + QStringLiteral(": ok"));
        return true;
    }
    // The cipher check's findings are always printed in full; a quick check with more than three
    // gets a summary. Example: 40 findings, 30 in a tree whose root page belongs to table a and 10
    // unmatched, print "40 problems (a 30, elsewhere 10); the first 3: " and then three findings.
    if (findings.size() <= findingsShown || okWhenEmpty)
        writeLine(title + QStringLiteral(": ") + findings.join(QStringLiteral("; ")));
    else
        writeLine(title + QStringLiteral(": %1 problems (%2); the first %3: ")
                              .arg(findings.size())
                              .arg(problemsPerTable(findings), QString::number(findingsShown))
                  + findings.mid(0, findingsShown).join(QStringLiteral("; ")));
    return fail(title + QStringLiteral(" found problems"));
}

// SQLite names each problem's b-tree by its root page: a table's, or one of its indexes'.
QString ConversionCheck::problemsPerTable(const QStringList& findings) const
{
    // Captures the root page number that follows "Tree " at the start of a finding.
    static const QRegularExpression tree(QStringLiteral("^Tree (\\d+) "));
    QMap<QString, int> counts;
    int elsewhere = 0;
    for (const QString& finding : findings) {
        const QRegularExpressionMatch match = tree.match(finding);
        // A finding without that prefix, or naming a root page that no table or index has, counts
        // as elsewhere.
        const QString table = match.hasMatch() ? tableOfRootPage_.value(match.captured(1).toLongLong()) : QString();
        if (table.isEmpty())
            ++elsewhere;
        else
            ++counts[table];
    }
    QStringList parts;
    // QMap iterates in key order, so the tables come out sorted by name.
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        parts.append(QStringLiteral("%1 %2").arg(count.key()).arg(count.value()));
    if (elsewhere > 0)
        parts.append(QStringLiteral("elsewhere %1").arg(elsewhere));
    return parts.join(QStringLiteral(", "));
}

// Returns false so that a caller can write return fail(...) or ok || fail(...).
bool ConversionCheck::fail(const QString& reason)
{
    if (firstFailure_.isEmpty())
        firstFailure_ = reason;
    return false;
}

int ConversionCheck::verdict(const QString& reason)
{
    // The damage note is looked for only after a failure.
    const QString damage = reason.isEmpty() ? QString() : SalvageRun::damageNote(paths_.source, databasePassphrase().toUtf8());
    if (!damage.isEmpty())
        writeLine(damage);
    if (reason.isEmpty()) {
        writeLine(QStringLiteral("result: the conversion would go through"));
        return 0;
    }
    writeLine(QStringLiteral("result: the conversion would not go through: ") + reason);
    return -1;
}
