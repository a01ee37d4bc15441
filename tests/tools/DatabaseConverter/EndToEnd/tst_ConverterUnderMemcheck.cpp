// The built converter under valgrind's memcheck on a small database with key counters: no read or
// write of memory it does not own. Skipped where valgrind is not installed.

#include "ConverterTestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class tst_ConverterUnderMemcheck : public QObject
{
    Q_OBJECT

private slots:
    void conversionTouchesOnlyItsOwnMemory();
};

void tst_ConverterUnderMemcheck::conversionTouchesOnlyItsOwnMemory()
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        QSKIP("valgrind is not installed");
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString database = directory.filePath(QStringLiteral("quorin.db"));
    // Version 18 keeps its AUTOINCREMENT keys, so the old key counters are carried across.
    QVERIFY(generateSample(database, directory.filePath(QStringLiteral("config.db")), 18, 5));

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(valgrind, {QStringLiteral("--error-limit=no"), converterPath(), database,
                         directory.filePath(QStringLiteral("config.db")), QStringLiteral("-o"),
                         directory.filePath(QStringLiteral("out.db"))});
    // Key derivation under memcheck takes minutes on a busy machine.
    QVERIFY(run.waitForFinished(30 * 60 * 1000));
    const QByteArray report = run.readAll();
    QCOMPARE(run.exitCode(), 0);
    for (const QByteArray& kind : {QByteArrayLiteral("Invalid read"), QByteArrayLiteral("Invalid write")})
        QVERIFY2(!report.contains(kind), report.mid(report.indexOf(kind), 600).constData());
}

QTEST_GUILESS_MAIN(tst_ConverterUnderMemcheck)
#include "tst_ConverterUnderMemcheck.moc"
