// A process in which the "QSQLCIPHER" driver was never registered: opening must report the
// missing driver and then the failed open, and create no file.

#include "DatabaseTestSupport.h"

#include <QFile>
#include <QtTest>

using namespace quorin::tests;

class tst_SqliteConnectionWithoutDriver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openReportsTheMissingDriverAndGoesOn();
};

void tst_SqliteConnectionWithoutDriver::initTestCase()
{
    qRegisterMetaType<DatabaseConnectionError>();
    QLoggingCategory::setFilterRules(QStringLiteral("quorin.*=true"));
}

void tst_SqliteConnectionWithoutDriver::openReportsTheMissingDriverAndGoesOn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("test.db"));
    EventLog log;
    SqliteConnection connection(uniqueConnectionName(), nullptr);
    log.watch(connection);
    QSignalSpy errors(&connection, &SqliteConnection::error);

    QVERIFY(!connection.openDatabase(path, {}, {}, testKey));

    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::DRIVER_NOT_VALID,
                                             DatabaseConnectionError::DATABASE_NOT_OPENED}));
    // The driver's complaint is logged before its signal; the failed open is signalled before its log line.
    QCOMPARE(log.events().size(), 4);
    QVERIFY(log.events().at(0).startsWith("critical"));
    QCOMPARE(log.events().at(1), QString("signal 1"));
    QCOMPARE(log.events().at(2), QString("signal 2"));
    QVERIFY2(log.events().at(3).contains(QStringLiteral("Could not open database '%1'").arg(path)),
             qPrintable(log.events().join('\n')));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(tst_SqliteConnectionWithoutDriver)
#include "tst_SqliteConnectionWithoutDriver.moc"
