// Cameras of a recording: every address kind stored and read back, a camera changing its kind of
// address, and a camera without a recording.

#include "RepositoryTestSupport.h"

#include "Base/Connection/DatabaseConnection/Repositories/SqlCameraDatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QHostAddress>
#include <QtTest>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

// Each test runs on a freshly opened copy of the sample files, made once in initTestCase; init
// adds recording 7 and wires a new repository to it, and cleanup tears both down again.
class tst_SqlCameraDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addressKinds_data();
    void addressKinds();
    void aCameraWithoutARecordingIsNotFound();
    void aFailedAddNamesThePort();
    void delete_();

private:
    SampleFiles samples_;
    std::unique_ptr<RepositoryDatabase> database_;
    // Holds a raw pointer into database_ through setDependencies, so it is created after database_
    // and reset before it.
    std::unique_ptr<SqlCameraDatabaseConnection> cameras_;
};

void tst_SqlCameraDatabaseConnection::initTestCase()
{
    // The driver must be registered before any RepositoryDatabase opens the sample files in init.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // Registered so that DatabaseConnectionError values can be carried in QVariant, as signal
    // spies of the error signal need.
    qRegisterMetaType<DatabaseConnectionError>();
    QVERIFY(samples_.create());
}

void tst_SqlCameraDatabaseConnection::init()
{
    database_ = std::make_unique<RepositoryDatabase>();
    QVERIFY(database_->open(samples_));
    // Recording 7 lets cameras pass the foreign key on recording_id; no recording 8 is added,
    // which aFailedAddNamesThePort depends on.
    QVERIFY(database_->main().exec(QStringLiteral("INSERT INTO recording (id, recording_name) VALUES (7, 'Run')")));
    cameras_ = std::make_unique<SqlCameraDatabaseConnection>(nullptr);
    // setDependencies has to succeed before initialize, which needs the connection to check the
    // camera table.
    QVERIFY(cameras_->setDependencies(&database_->connection()));
    QVERIFY(cameras_->initialize());
}

void tst_SqlCameraDatabaseConnection::cleanup()
{
    // The repository goes first because it still points at the connection owned by database_.
    cameras_.reset();
    database_.reset();
}

void tst_SqlCameraDatabaseConnection::addressKinds_data()
{
    QTest::addColumn<QString>("firstAddress");
    QTest::addColumn<QString>("firstPort");
    QTest::addColumn<QString>("secondAddress");
    QTest::addColumn<QString>("secondPort");
    // In every row exactly one of address and port is given: an empty string gives a null
    // QHostAddress, and an empty port means the camera has no USB port.
    const QString v4 = QStringLiteral("192.168.1.50");
    const QString v6 = QStringLiteral("fe80::20c:29ff:fe9d:1");
    const QString usb = QStringLiteral("USB3");
    QTest::newRow("IPv4 to IPv6") << v4 << QString() << v6 << QString();
    QTest::newRow("IPv6 to IPv4") << v6 << QString() << v4 << QString();
    QTest::newRow("IPv4 to USB") << v4 << QString() << QString() << usb;
    QTest::newRow("USB to IPv4") << QString() << usb << v4 << QString();
    QTest::newRow("IPv6 to USB") << v6 << QString() << QString() << usb;
    QTest::newRow("IPv4 to another IPv4") << v4 << QString() << QStringLiteral("10.0.0.9") << QString();
}

void tst_SqlCameraDatabaseConnection::addressKinds()
{
    QFETCH(QString, firstAddress);
    QFETCH(QString, firstPort);
    QFETCH(QString, secondAddress);
    QFETCH(QString, secondPort);
    // The camera starts without an id; addCamera writes the new row's id back into this object, so
    // the list read afterwards can equal it.
    Camera camera(CameraId(), QHostAddress(firstAddress), firstPort, RecordingId(7), 30);
    QVERIFY(cameras_->addCamera(camera));
    QVERIFY(camera.getId() > 0);
    QCOMPARE(cameras_->getCameras(RecordingId(7)), QList<Camera>{camera});

    // Same id, other address kind and a rate changed from 30 to 60, so the update has to replace
    // the whole row.
    const Camera changed(camera.getId(), QHostAddress(secondAddress), secondPort, RecordingId(7), 60);
    QVERIFY(cameras_->updateCamera(changed));
    QCOMPARE(cameras_->getCameras(RecordingId(7)), QList<Camera>{changed});
    // Exactly one of the three places holds the camera's address.
    const QVariantList row = database_->main().rows(
        QStringLiteral("SELECT (ip_v4_address IS NOT NULL) + (ip_v6_address IS NOT NULL) + (usb_port IS NOT NULL) "
                       "FROM camera")).value(0);
    // A count of 2 would mean the update left the first address kind's column filled beside the
    // new one.
    QCOMPARE(row.value(0).toInt(), 1);
}

void tst_SqlCameraDatabaseConnection::aCameraWithoutARecordingIsNotFound()
{
    // RecordingId(0) is stored as a NULL recording_id, so no recording's list, not even 0's,
    // returns the camera.
    Camera camera(CameraId(), QHostAddress(), QStringLiteral("USB1"), RecordingId(0), 10);
    QVERIFY(cameras_->addCamera(camera));
    QVERIFY(database_->main().value(QStringLiteral("SELECT recording_id IS NULL FROM camera")).toBool());
    QVERIFY(cameras_->getCameras(RecordingId(0)).isEmpty());
    QVERIFY(cameras_->getCameras(RecordingId(7)).isEmpty());
}

void tst_SqlCameraDatabaseConnection::aFailedAddNamesThePort()
{
    // No recording 8: the foreign key refuses the camera.
    Camera camera(CameraId(), QHostAddress(), QStringLiteral("USB2"), RecordingId(8), 10);
    // Created before the add so that it collects the warning the failed add writes.
    EventLog log;
    QVERIFY(!cameras_->addCamera(camera));
    QCOMPARE(log.lines(QStringLiteral("warning")),
             QStringList{QStringLiteral("quorin.SqlCameraDatabaseConnection Failed to add camera \"USB2\"")});
}

void tst_SqlCameraDatabaseConnection::delete_()
{
    Camera camera(CameraId(), QHostAddress(QStringLiteral("10.0.0.1")), QString(), RecordingId(7), 10);
    QVERIFY(cameras_->addCamera(camera));
    // Deletes by the id addCamera assigned; an empty list shows the row is gone.
    QVERIFY(cameras_->deleteCamera(camera.getId()));
    QVERIFY(cameras_->getCameras(RecordingId(7)).isEmpty());
}

QTEST_GUILESS_MAIN(tst_SqlCameraDatabaseConnection)
#include "tst_SqlCameraDatabaseConnection.moc"
