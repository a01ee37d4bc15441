// The inspector's two views through the layer, run as built: a converted sample as the
// application sees it, and a new database made by the layer.

#include "ConverterTestSupport.h"

#include <QtTest>

// Qt Test runs initTestCase once before the other slots, so every test shares the one converted
// sample and configuration in directory_.
class tst_DatabaseInspectorApplicationView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void convertedSampleAsTheApplicationSeesIt();
    void newDatabaseThroughTheLayer();
    // Supplies argument lists to refusals, which reads the current row through QFETCH and runs
    // once per row.
    void refusals_data();
    void refusals();

private:
    // Holds every file these tests create; by default QTemporaryDir removes the directory when the
    // test object is destroyed.
    QTemporaryDir directory_;
    QString database_;
    QString config_;
};

void tst_DatabaseInspectorApplicationView::initTestCase()
{
    database_ = directory_.filePath(QStringLiteral("quorin.db"));
    config_ = directory_.filePath(QStringLiteral("config.db"));
    // The sample must exist and convert cleanly here, because both views and every refusal row
    // read database_ and config_ afterwards.
    QVERIFY(generateSample(database_, config_, 2, 40));
    QCOMPARE(runConverter({database_, config_}).exitCode, 0);
}

void tst_DatabaseInspectorApplicationView::convertedSampleAsTheApplicationSeesIt()
{
    // Application view of the converted sample; the expected lines below depend on the sample
    // content that initTestCase generated.
    const ToolRun run = runTool(QStringLiteral(INSPECTOR_PATH), {QStringLiteral("--application"), database_, config_});
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    const QString report = QString::fromUtf8(run.standardOutput);
    // Each expected line only has to appear somewhere in standard output, and a failure prints the
    // whole report so the missing line can be found.
    for (const QString& expected :
         {QStringLiteral("Chambers: 8"), QStringLiteral("Climate chamber 1, Modbus TCP, 192.168.10.101, room 1"),
          QStringLiteral("Recording 1 on chamber 1: 14 record sets, 6 signals"),
          QStringLiteral("Latest values of recording 1"), QStringLiteral("Humidity set point"), QStringLiteral("Pressure"),
          QStringLiteral("admin (Anna Adler), Administrator"), QStringLiteral("Alarms: 12"),
          QStringLiteral("Limit alarm on Climate chamber 4"), QStringLiteral("Log entries: 5")})
        QVERIFY2(report.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + report));
    // The sample's secrets stay in the database.
    for (const QString& secret : {QStringLiteral("smtp-secret"), QStringLiteral("backup-secret")})
        QVERIFY(!(report + QString::fromUtf8(run.standardError)).contains(secret));
}

void tst_DatabaseInspectorApplicationView::newDatabaseThroughTheLayer()
{
    // The test creates fresh.db nowhere before this call, so --new has to create it; the first
    // refusal row shows that --new on an existing file is rejected.
    const QString fresh = directory_.filePath(QStringLiteral("fresh.db"));
    const ToolRun run = runTool(QStringLiteral(INSPECTOR_PATH), {QStringLiteral("--new"), fresh, config_});
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    const QString report = QString::fromUtf8(run.standardOutput);
    for (const QString& expected : {QStringLiteral("schema version 19"), QStringLiteral("New chamber"),
                                    QStringLiteral("First recording on chamber 1: 5 record sets")})
        QVERIFY2(report.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + report));
    // The file is a database of the current schema for the plain view too.
    const ToolRun tables = runTool(QStringLiteral(INSPECTOR_PATH), {fresh});
    // Opening the new file with only a path, without --application, must also succeed.
    QCOMPARE(tables.exitCode, 0);
    QVERIFY(tables.standardOutput.contains("schema version 19"));
}

void tst_DatabaseInspectorApplicationView::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    // @db, @config and @missing are placeholders that refusals replaces with real paths, because
    // the directory is only known at run time.
    QTest::newRow("existing file for --new") << QStringList{QStringLiteral("--new"), QStringLiteral("@db"), QStringLiteral("@config")};
    QTest::newRow("missing database") << QStringList{QStringLiteral("--application"), QStringLiteral("@missing"), QStringLiteral("@config")};
    QTest::newRow("missing configuration") << QStringList{QStringLiteral("--application"), QStringLiteral("@db"), QStringLiteral("@missing")};
    QTest::newRow("no configuration given") << QStringList{QStringLiteral("--application"), QStringLiteral("@db")};
}

void tst_DatabaseInspectorApplicationView::refusals()
{
    QFETCH(QStringList, arguments);
    // QFETCH gives a local copy of the list, so the placeholders can be replaced in place.
    for (QString& argument : arguments) {
        argument.replace(QStringLiteral("@db"), database_);
        argument.replace(QStringLiteral("@config"), config_);
        argument.replace(QStringLiteral("@missing"), directory_.filePath(QStringLiteral("missing.db")));
    }
    // A byte snapshot taken before the run lets the test prove that a refused run left the
    // converted database unchanged.
    const QByteArray before = fileContent(database_);
    QCOMPARE(runTool(QStringLiteral(INSPECTOR_PATH), arguments).exitCode, 1);
    QCOMPARE(fileContent(database_), before);
    // A refused run must not create the missing file as a side effect.
    QVERIFY(!QFile::exists(directory_.filePath(QStringLiteral("missing.db"))));
}

QTEST_GUILESS_MAIN(tst_DatabaseInspectorApplicationView)
#include "tst_DatabaseInspectorApplicationView.moc"
