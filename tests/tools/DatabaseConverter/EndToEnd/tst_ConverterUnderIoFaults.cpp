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
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorin::base::connection::databaseconnection;

namespace {

constexpr int defaultFaultPoints = 4;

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

QTEST_GUILESS_MAIN(tst_ConverterUnderIoFaults)
#include "tst_ConverterUnderIoFaults.moc"
