// The facade with its repositories on a new file: each call reaches the repository of its area,
// and the repositories' errors arrive on the facade.

#include "DatabaseTestSupport.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QHostAddress>
#include <QtTest>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

// Uses two fresh test databases. The configuration one gets the access table and the catalogue.
// initialize is left to each test function, so that one of them can drop the table first.
class tst_DatabaseConnectionUserAreas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void callsReachTheRepositories();
    void repositoryErrorsArriveOnTheFacade();
    void aMissingAccessTableStopsTheInitialization();

private:
    std::unique_ptr<TestDatabase> main_;
    std::unique_ptr<TestDatabase> configuration_;
    std::unique_ptr<DatabaseConnection> facade_;
};

void tst_DatabaseConnectionUserAreas::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
}

void tst_DatabaseConnectionUserAreas::init()
{
    main_ = std::make_unique<TestDatabase>();
    configuration_ = std::make_unique<TestDatabase>();
    QVERIFY(main_->open());
    QVERIFY(configuration_->open());
    // Without the access table, initialize stops with TABLE_MISSING, as the last test function
    // shows.
    QVERIFY(createAccessTable(*configuration_));
    QVERIFY(addConfigurationCatalogue(*configuration_));
    facade_ = std::make_unique<DatabaseConnection>(false, nullptr);
    QVERIFY(facade_->setDependencies(&main_->connection(), &configuration_->connection()));
}

void tst_DatabaseConnectionUserAreas::cleanup()
{
    facade_.reset();
    main_.reset();
    configuration_.reset();
}

void tst_DatabaseConnectionUserAreas::callsReachTheRepositories()
{
    QVERIFY(facade_->initialize());
    // 1. Settings: the row made by initialize(), answered with the defaults.
    QCOMPARE(main_->value(QStringLiteral("SELECT COUNT(*) FROM global_settings")).toInt(), 1);
    QCOMPARE(facade_->getQuickRecordingSecondsInterval(), 60);
    QVERIFY(facade_->setPasswordValidityPeriod(45));
    QCOMPARE(facade_->getPasswordValidityPeriod(), 45);

    // 2. Access rights from the configuration database.
    QVERIFY(configuration_->exec(QStringLiteral("INSERT INTO activity_access VALUES (3, 1, 4)")));
    QCOMPARE(facade_->getRequiredUserLevel(ActivityId(ComponentId::ACCESS_MANAGEMENT, 1)), UserLevel::SERVICE);

    // 3. The system log.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    facade_->addProtocolEntry(ProtocolEntry(now, QStringLiteral("Started"), {}, UserId(0), QString()));
    // A default TimeSpan together with the BASIC level finds the single entry just written.
    QCOMPARE(facade_->getProtocolEntries(TimeSpan(), UserLevel::BASIC).size(), 1);

    // 4. Cameras.
    QVERIFY(main_->exec(QStringLiteral("INSERT INTO recording (id, recording_name) VALUES (2, 'Run')")));
    Camera camera(CameraId(), QHostAddress(QStringLiteral("10.0.0.2")), QString(), RecordingId(2), 5);
    QVERIFY(facade_->addCamera(camera));
    QCOMPARE(facade_->getCameras(RecordingId(2)), QList<Camera>{camera});
}

void tst_DatabaseConnectionUserAreas::repositoryErrorsArriveOnTheFacade()
{
    QVERIFY(facade_->initialize());
    QSignalSpy errors(facade_.get(), &DatabaseConnection::error);
    // The trigger aborts every insert into log_entry. addProtocolEntry returns nothing, so its
    // failure shows only as the error signal.
    QVERIFY(main_->exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON log_entry BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    facade_->addProtocolEntry(ProtocolEntry(QDateTime::currentDateTimeUtc(), QStringLiteral("Lost"), {}, UserId(0), QString()));
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
}

void tst_DatabaseConnectionUserAreas::aMissingAccessTableStopsTheInitialization()
{
    // Dropping the table before initialize makes initialize return false and emit a single
    // TABLE_MISSING.
    QVERIFY(configuration_->exec(QStringLiteral("DROP TABLE activity_access")));
    QSignalSpy errors(facade_.get(), &DatabaseConnection::error);
    QVERIFY(!facade_->initialize());
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::TABLE_MISSING}));
}

QTEST_GUILESS_MAIN(tst_DatabaseConnectionUserAreas)
#include "tst_DatabaseConnectionUserAreas.moc"
