// The converter's test build run under I/O faults injected below SQLCipher, one run per fault
// point: afterwards the database is the old one or the complete new one, a run that said it went
// through left the new one, and the next open finds the file intact with nothing beside it.
//
// QUORIN_CONVERTER_FAULT_POINTS=n tries about n fault points per kind of fault, spread over the
// run (4 unless told, to keep CI short; 0 tries every one).

#include "ConverterTestSupport.h"
#include "DatabaseContent.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorin::base::connection::databaseconnection;

namespace {

constexpr int defaultFaultPoints = 4;

// Grows an SQLCipher 3 file by a table of 300 rows of 800 bytes, written in this process, so that
// it leaves out the page of SQLite's lock bytes wherever they lie now.
bool growOldCipherFormat(const QString& path)
{
    bool grown = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("grow"));
        database.setDatabaseName(path);
        QSqlQuery query(database);
        grown = database.open()
            && query.exec(QStringLiteral("PRAGMA key = %1").arg(SqlQuery::quoteStringLiteral(databasePassphrase())))
            && query.exec(QStringLiteral("PRAGMA cipher_compatibility = 3"))
            && query.exec(QStringLiteral("CREATE TABLE filler (content BLOB)"))
            && query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                         "INSERT INTO filler SELECT randomblob(800) FROM n"));
        if (!grown)
            qWarning() << query.lastError().text();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grow"));
    return grown;
}

} // namespace

class tst_ConverterUnderIoFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFaultPointLeavesOldOrNew_data();
    void everyFaultPointLeavesOldOrNew();
    void oldCipherFormatWrittenInPlaceLeavesOldOrNew_data();
    void oldCipherFormatWrittenInPlaceLeavesOldOrNew();
    void reopenedConnectionLeavesNoQtWarning();
    void oldCipherFormatJournalIsOneSqlitePlaysBack_data();
    void oldCipherFormatJournalIsOneSqlitePlaysBack();

private:
    ToolRun convertCopy(const QStringList& environment);
    QString path(const QString& name) const { return directory_.filePath(name); }

    QTemporaryDir directory_;
    QString before_;
};

void tst_ConverterUnderIoFaults::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    QVERIFY(directory_.isValid());
    QVERIFY(generateSample(path("template.db"), path("config.db"), 18, 20));
    auto source = openDatabase(path("template.db"));
    before_ = quorin::tests::databaseContent(*source);
}

ToolRun tst_ConverterUnderIoFaults::convertCopy(const QStringList& environment)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm", ".backup"})
        QFile::remove(path("quorin.db") + QLatin1String(suffix));
    QFile::copy(path("template.db"), path("quorin.db"));
    return runTool(QStringLiteral(CONVERTER_UNDER_FAULTS), {path("quorin.db"), path("config.db")}, environment);
}

void tst_ConverterUnderIoFaults::everyFaultPointLeavesOldOrNew_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("lasting");
    QTest::newRow("one I/O error") << "io" << false;
    QTest::newRow("disk full from then on") << "full" << true;
    QTest::newRow("I/O errors from then on") << "io" << true;
}

void tst_ConverterUnderIoFaults::everyFaultPointLeavesOldOrNew()
{
    QFETCH(QString, kind);
    QFETCH(bool, lasting);
    const QStringList faultKind = {QStringLiteral("QUORIN_FAULT_KIND=") + kind,
                                   QStringLiteral("QUORIN_FAULT_LASTING=%1").arg(lasting ? 1 : 0)};

    // 1. Without a fault: the new database, and how many calls the run makes.
    const ToolRun clean = convertCopy(faultKind + QStringList{QStringLiteral("QUORIN_FAULT_AT=0")});
    QCOMPARE(clean.exitCode, 0);
    const QRegularExpressionMatch counted = QRegularExpression(QStringLiteral("fault calls: (\\d+)")).match(QString::fromUtf8(clean.standardError));
    QVERIFY(counted.hasMatch());
    const int calls = counted.captured(1).toInt();
    QString after;
    {
        auto converted = openDatabase(path("quorin.db"));
        after = quorin::tests::databaseContent(*converted);
    }
    QVERIFY(after != before_);

    // 2. One run per fault point, spread over the whole run.
    const int wanted = qEnvironmentVariableIsSet("QUORIN_CONVERTER_FAULT_POINTS")
        ? qEnvironmentVariableIntValue("QUORIN_CONVERTER_FAULT_POINTS")
        : defaultFaultPoints;
    const int stride = wanted <= 0 ? 1 : std::max(1, calls / wanted);
    int runs = 0;
    int failedRuns = 0;
    QStringList problems;
    // "what failed: why; ...": every refusal names its reason.
    const QRegularExpression emptyReason(QStringLiteral(":\\s*(;|$)"), QRegularExpression::MultilineOption);
    for (int n = 1; n <= calls; n += stride) {
        const ToolRun run = convertCopy(faultKind + QStringList{QStringLiteral("QUORIN_FAULT_AT=%1").arg(n)});
        ++runs;
        if (run.exitCode != 0)
            ++failedRuns;
        QString state;
        QString integrity;
        {
            // The next open plays back whatever journal the run left.
            auto reopened = openDatabase(path("quorin.db"));
            integrity = reopened->fetchSingleValue(SqlQuery().selectColumn(QStringLiteral("*"))
                                                       .fromTable(QStringLiteral("pragma_integrity_check"))).toString();
            state = quorin::tests::databaseContent(*reopened);
        }
        // Nothing may be left beside the file but a journal whose removal the fault itself refused,
        // which SQLite leaves behind with its header zeroed; never a hot one (the open above would
        // have played that back), never a WAL or shared-memory file.
        QStringList beside;
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            QFile companion(path("quorin.db") + QLatin1String(suffix));
            const bool harmless = QByteArray(suffix) == "-journal" && companion.open(QIODevice::ReadOnly)
                && companion.read(8) != QByteArray::fromHex("d9d505f920a163d7");
            if (companion.exists() && !harmless)
                beside.append(QLatin1String(suffix));
        }
        if (integrity != QLatin1String("ok"))
            problems.append(QStringLiteral("call %1: integrity check says %2").arg(n).arg(integrity));
        else if (state != before_ && state != after)
            problems.append(QStringLiteral("call %1: neither the old nor the new database").arg(n));
        else if (run.exitCode == 0 && state != after)
            problems.append(QStringLiteral("call %1: exit code 0 with the old database").arg(n));
        else if (!beside.isEmpty())
            problems.append(QStringLiteral("call %1: %2 left beside the database").arg(n).arg(beside.join(QLatin1Char(' '))));
        else if (emptyReason.match(QString::fromUtf8(run.standardOutput)).hasMatch())
            problems.append(QStringLiteral("call %1: a refusal without its reason: %2").arg(n).arg(QString::fromUtf8(run.standardOutput)));
    }
    qInfo().noquote() << QStringLiteral("converter under faults (%1%2): %3 of %4 fault points run, %5 refused, %6 problems")
                             .arg(kind, lasting ? QStringLiteral(", lasting") : QString())
                             .arg(runs)
                             .arg(calls)
                             .arg(failedRuns)
                             .arg(problems.size());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void tst_ConverterUnderIoFaults::oldCipherFormatWrittenInPlaceLeavesOldOrNew_data()
{
    QTest::addColumn<bool>("lasting");
    // One error is undone by the run itself; lasting errors leave the journal for the next open.
    QTest::newRow("one I/O error") << false;
    QTest::newRow("I/O errors from then on") << true;
}

// A file of the old cipher format gets the new database written into it as the run's last step,
// through a journal of its old bytes: a fault there leaves exactly the old file, or a journal that
// the next run plays back before it converts the file.
void tst_ConverterUnderIoFaults::oldCipherFormatWrittenInPlaceLeavesOldOrNew()
{
    QFETCH(bool, lasting);
    const QString database = path("old-format.db");
    const QString config = path("old-format-config.db");
    QVERIFY(generateSample(path("old-format-template.db"), config, 0, 200, {QStringLiteral("--sqlcipher3")}));
    const QByteArray original = fileContent(path("old-format-template.db"));
    const auto runAt = [&](int n) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm", ".backup"})
            QFile::remove(database + QLatin1String(suffix));
        QFile::copy(path("old-format-template.db"), database);
        return runTool(QStringLiteral(CONVERTER_UNDER_FAULTS), {database, config},
                       {QStringLiteral("QUORIN_FAULT_KIND=io"), QStringLiteral("QUORIN_FAULT_LASTING=%1").arg(lasting ? 1 : 0),
                        QStringLiteral("QUORIN_FAULT_AT=%1").arg(n)});
    };
    const auto isConverted = [&database] {
        auto converted = openDatabase(database);
        return converted->getDatabaseVersionInfo() == databaseSchemaVersionNumber
            && converted->fetchSingleValue(SqlQuery().selectColumn(QStringLiteral("*")).fromTable(QStringLiteral("pragma_integrity_check")))
                   .toString() == QLatin1String("ok");
    };
    const ToolRun clean = runAt(0);
    QCOMPARE(clean.exitCode, 0);
    QVERIFY(isConverted());
    const QRegularExpressionMatch counted = QRegularExpression(QStringLiteral("fault calls: (\\d+)")).match(QString::fromUtf8(clean.standardError));
    QVERIFY(counted.hasMatch());
    const int calls = counted.captured(1).toInt();

    // The write is the run's last step: its last calls write and sync the file, the few before
    // read the old pages, in 64 KiB chunks, into the journal. Fewer points when fewer are asked for.
    QList<int> points{calls - 2, calls};
    if (!qEnvironmentVariableIsSet("QUORIN_CONVERTER_FAULT_POINTS") || qEnvironmentVariableIntValue("QUORIN_CONVERTER_FAULT_POINTS") > 2)
        points.prepend(calls - 6);
    QStringList problems;
    int hotJournals = 0;
    for (int n : qAsConst(points)) {
        const ToolRun run = runAt(n);
        QFile journal(database + QStringLiteral("-journal"));
        const bool hot = journal.open(QIODevice::ReadOnly) && journal.read(8) == QByteArray::fromHex("d9d505f920a163d7");
        journal.close();
        if (run.exitCode == 0) {
            if (!isConverted() || QFile::exists(database + QStringLiteral("-journal")))
                problems.append(QStringLiteral("call %1: exit code 0 without the new database alone").arg(n));
        } else if (hot) {
            ++hotJournals;
            const ToolRun next = runConverter({database, config});
            if (next.exitCode != 0 || fileContent(database + QStringLiteral(".backup")) != original || !isConverted())
                problems.append(QStringLiteral("call %1: the next run did not play the journal back and convert: %2")
                                    .arg(n)
                                    .arg(QString::fromUtf8(next.standardOutput.right(300))));
        } else if (fileContent(database) != original || QFile::exists(database + QStringLiteral("-journal"))) {
            problems.append(QStringLiteral("call %1: a failed run did not leave the old file alone").arg(n));
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    // Lasting errors also stop the undoing, so some runs leave the journal.
    QCOMPARE(hotJournals > 0, lasting);
}

// A page read that fails makes the connection open afresh; the one before goes explicitly, and a
// normal run's standard error carries no warning of Qt's about it.
void tst_ConverterUnderIoFaults::reopenedConnectionLeavesNoQtWarning()
{
    const QString reopening = QStringLiteral("Reopening the connection");
    for (int n = 1; n <= 80; ++n) {
        const ToolRun run = convertCopy({QStringLiteral("QUORIN_FAULT_KIND=io"), QStringLiteral("QUORIN_FAULT_AT=%1").arg(n)});
        const QString standardError = QString::fromUtf8(run.standardError);
        if (!standardError.contains(reopening))
            continue;
        QVERIFY2(!standardError.contains(QStringLiteral("duplicate connection name")), qPrintable(standardError));
        return;
    }
    QFAIL("no failed read made the converter reopen a connection");
}

void tst_ConverterUnderIoFaults::oldCipherFormatJournalIsOneSqlitePlaysBack_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<uint>("pendingByte");
    QTest::addColumn<bool>("ownedByAnother");
    // SQLite looks for the journal beside the file a link names.
    QTest::newRow("source named through a symbolic link") << true << 0u << false;
    // Its lock bytes lie at 1 GiB; moved into this file's pages, SQLite stops playing a journal back
    // at a record of their page.
    QTest::newRow("lock bytes inside the file") << false << 0x20000u << false;
    // After a crash the database's owner must be able to open the database, and nobody else read
    // the old pages.
    QTest::newRow("owner and mode 0600") << false << 0u << true;
}

// The journal of the old-format write is one that SQLite itself would have written: where SQLite
// looks for it, with the database's owner and mode, and played back whole by the next open.
void tst_ConverterUnderIoFaults::oldCipherFormatJournalIsOneSqlitePlaysBack()
{
    QFETCH(bool, throughLink);
    QFETCH(uint, pendingByte);
    QFETCH(bool, ownedByAnother);
    if (ownedByAnother && ::geteuid() != 0)
        QSKIP("only a privileged process can convert a file of another owner");
    QTemporaryDir folder(path("journal-XXXXXX"));
    const QString file = folder.filePath(QStringLiteral("old-format.db"));
    const QString named = throughLink ? folder.filePath(QStringLiteral("link.db")) : file;
    const QString config = folder.filePath(QStringLiteral("config.db"));
    QVERIFY(generateSample(file, config, 0, 200, {QStringLiteral("--sqlcipher3")}));
    QStringList environment;
    if (pendingByte != 0) {
        // Every program of this case, this one included, puts the lock bytes there.
        const int before = sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, pendingByte);
        const auto restore = qScopeGuard([before] { sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, before); });
        environment.append(QStringLiteral("QUORIN_PENDING_BYTE=%1").arg(pendingByte));
        QVERIFY(QFileInfo(file).size() < qint64(pendingByte));
        QVERIFY(growOldCipherFormat(file));
        QVERIFY(QFileInfo(file).size() > 2 * qint64(pendingByte));
    }
    if (throughLink)
        QVERIFY(QFile::link(file, named));
    if (ownedByAnother) {
        QCOMPARE(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    const QByteArray original = fileContent(file);
    const int before = pendingByte != 0 ? sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, pendingByte) : 0;
    const auto restore = qScopeGuard([&] {
        if (pendingByte != 0)
            sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, before);
    });

    // 1. Count the calls of a clean run on a copy, then fail the last one (the final sync) and every
    //    one after it: the new bytes are all written, the undoing fails, the journal stays.
    const QString trial = folder.filePath(QStringLiteral("trial.db"));
    QVERIFY(QFile::copy(file, trial));
    const ToolRun clean = runTool(QStringLiteral(CONVERTER_UNDER_FAULTS), {trial, config},
                                  environment + QStringList{QStringLiteral("QUORIN_FAULT_AT=0")});
    QCOMPARE(clean.exitCode, 0);
    const QRegularExpressionMatch counted = QRegularExpression(QStringLiteral("fault calls: (\\d+)")).match(QString::fromUtf8(clean.standardError));
    QVERIFY(counted.hasMatch());
    const ToolRun failed = runTool(QStringLiteral(CONVERTER_UNDER_FAULTS), {named, config},
                                   environment + QStringList{QStringLiteral("QUORIN_FAULT_KIND=io"), QStringLiteral("QUORIN_FAULT_LASTING=1"),
                                                             QStringLiteral("QUORIN_FAULT_AT=%1").arg(counted.captured(1))});
    QVERIFY2(failed.exitCode != 0, failed.standardOutput.constData());

    // 2. The journal lies where SQLite looks for it, owned and readable as the database is.
    const QString journal = file + QStringLiteral("-journal");
    QVERIFY2(QFileInfo::exists(journal), failed.standardOutput.constData());
    QVERIFY(!QFileInfo::exists(named + QStringLiteral("-journal")) || named == file);
    struct stat database;
    struct stat journalStatus;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &database), 0);
    QCOMPARE(::stat(QFile::encodeName(journal).constData(), &journalStatus), 0);
    QCOMPARE(journalStatus.st_mode & 0777, database.st_mode & 0777);
    QCOMPARE(journalStatus.st_uid, database.st_uid);
    QCOMPARE(journalStatus.st_gid, database.st_gid);

    // 3. The next run plays it back whole, keeps the old database as the backup, and converts.
    const ToolRun next = runTool(QStringLiteral(CONVERTER_UNDER_FAULTS), {named, config}, environment);
    QVERIFY2(next.exitCode == 0, next.standardOutput.right(300).constData());
    QVERIFY(fileContent(named + QStringLiteral(".backup")) == original);
    auto converted = openDatabase(named);
    QCOMPARE(converted->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
    QCOMPARE(converted->fetchSingleValue(SqlQuery().selectColumn(QStringLiteral("*")).fromTable(QStringLiteral("pragma_integrity_check")))
                 .toString(),
             QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(tst_ConverterUnderIoFaults)
#include "tst_ConverterUnderIoFaults.moc"
