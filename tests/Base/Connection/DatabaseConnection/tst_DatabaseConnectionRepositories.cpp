// The chamber, configuration and room areas as the application uses them: through
// DatabaseConnection only, on a new encrypted database and on a sample of the current schema,
// with the sample generator's configuration database.

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "RepositoryTestSupport.h"

#include <QtTest>

using namespace quorin::tests;
using namespace quorin::domain::types;
using quorin::base::connection::databaseconnection::DatabaseConnection;

namespace {

// Gives a time on one fixed day, so that the tolerance range timestamps below can be ordered. For
// example, today(9) lies before today(10).
QDateTime today(int hour)
{
    return QDateTime(QDate(2024, 5, 15), QTime(hour, 0));
}

// Builds an absolute tolerance range whose lower and upper bounds are given in degrees Celsius.
ToleranceRange absolute(double lower, double upper)
{
    return ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, UnitValue(Unit::DEGREE_CELSIUS, lower),
                          UnitValue(Unit::DEGREE_CELSIUS, upper));
}

} // namespace

// Runs the chamber, configuration and room areas through the facade. The main database is new and
// encrypted, and the configuration connection comes from the generated sample files.
class tst_DatabaseConnectionRepositories : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aNewDatabaseKeepsRoomsAndChambers();
    void subscriptionsDelaysNamesAndRanges();
    void theConfigurationThroughTheFacade();
    void repositoryErrorsArriveAtTheFacade();
    void aSampleOfTheCurrentSchema();
    void repositoriesAnswerTheirIdentifiers_data();
    void repositoriesAnswerTheirIdentifiers();

private:
    SampleFiles samples_;
    std::unique_ptr<RepositoryFixture> files_;
    std::unique_ptr<TestDatabase> newDatabase_;
    std::unique_ptr<DatabaseConnection> facade_;
};

void tst_DatabaseConnectionRepositories::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
    // Generates the sample files once. Each test function then opens them afresh in init.
    QVERIFY(samples_.generate(0));
}

void tst_DatabaseConnectionRepositories::init()
{
    files_ = std::make_unique<RepositoryFixture>();
    QVERIFY(files_->open(samples_));
    newDatabase_ = std::make_unique<TestDatabase>();
    QVERIFY(newDatabase_->open());
    facade_ = std::make_unique<DatabaseConnection>(false, nullptr);
    // The main connection is the new empty database, while the chamber types and signals come from
    // the sample configuration.
    QVERIFY(facade_->setDependencies(&newDatabase_->connection(), &files_->configurationConnection()));
    QVERIFY(facade_->initialize());
}

void tst_DatabaseConnectionRepositories::cleanup()
{
    // Teardown runs in the reverse order of creation: first the facade, which holds pointers to
    // both connections, then the databases it uses.
    facade_.reset();
    newDatabase_.reset();
    files_.reset();
}

// Walks through one lifecycle of a room and two chambers, and expects no error signal anywhere
// along the way.
void tst_DatabaseConnectionRepositories::aNewDatabaseKeepsRoomsAndChambers()
{
    DatabaseConnection& facade = *facade_;
    QSignalSpy errors(&facade, &DatabaseConnection::error);

    // 1. A room with its plan.
    Room lab(RoomId(), QStringLiteral("Lab"), QUrl::fromLocalFile(QStringLiteral("C:/Plans/lab #1.png")), 1.5f);
    // The plan path contains a space and a '#', and these must survive being stored and read back
    // for the comparison to hold.
    QVERIFY(facade.addRoom(lab));
    QCOMPARE(facade.getAllRooms(), QList<Room>{lab});

    // 2. Two chambers of a catalogue type, one placed in the room.
    const ChamberTypeData type = facade.getChamberTypeData(ChamberTypeId(2), true);
    // Type 2 of the sample catalogue is the one named "KT 240".
    QCOMPARE(type.getTypeName(), QStringLiteral("KT 240"));
    ChamberData placed(ChamberId(), QStringLiteral("North"), QStringLiteral("SN-1"), type.getId(),
                       QHostAddress(QStringLiteral("10.0.0.21")), MacAddress("00:16:3e:aa:bb:cc"), ActivationState::ACTIVE,
                       false, QString(), static_cast<QSerialPort::BaudRate>(-1), static_cast<QSerialPort::DataBits>(-1),
                       static_cast<QSerialPort::StopBits>(-1), static_cast<QSerialPort::Parity>(-1), 1,
                       ChamberProtocol::MODBUS_TCP, Converter::NO_CONVERTER, RoomPosition(), ChamberOperationMode::UNKNOWN_MODE,
                       false);
    ChamberData unplaced = placed;
    unplaced.setName(QStringLiteral("South"));
    unplaced.setSerialNumber(QStringLiteral("SN-2"));
    // The copy differs in name, serial number and address. It uses an IPv6 address, so both
    // address families are stored and read back.
    unplaced.setAddress(QHostAddress(QStringLiteral("fd00::22")));
    QVERIFY(facade.addChamber(placed));
    QVERIFY(facade.addChamber(unplaced));
    // The position is set only after both chambers were added, so it reaches the database through
    // updateChamber with true.
    placed.setRoomPosition(RoomPosition(lab.getId(), QPointF(12.5, 3)));
    QVERIFY(facade.updateChamber(placed, true));

    // 3. Read back as the application lists them.
    const QList<QSharedPointer<ChamberData>> chambers = facade.getAllChamberData(true);
    QCOMPARE(chambers.size(), 2);
    // The list comes back in insertion order, with the placed chamber first.
    QCOMPARE(*chambers.at(0), placed);
    QCOMPARE(*chambers.at(1), unplaced);
    QCOMPARE(facade.getChambersInRoom(lab.getId()), QList<ChamberId>{placed.getId()});
    // A chamber's signals are those of its chamber type, type 2 here.
    QCOMPARE(facade.getChamberSignals(placed.getId()), facade.getChamberSignals(ChamberTypeId(2)));

    // 4. Taken off the plan and deleted.
    placed.setRoomPosition(RoomPosition());
    QVERIFY(facade.updateChamber(placed, true));
    QCOMPARE(facade.getRoomPosition(placed.getId()), RoomPosition());
    QVERIFY(facade.deleteChamber(unplaced.getId()));
    // Only the placed chamber remains after the other one is deleted.
    QCOMPARE(facade.getAllChamberData(false).size(), 1);
    QCOMPARE(errors.count(), 0);
}

// Covers subscriptions, signal delays, custom signal names and the history of tolerance ranges for
// a single chamber.
void tst_DatabaseConnectionRepositories::subscriptionsDelaysNamesAndRanges()
{
    DatabaseConnection& facade = *facade_;
    QSignalSpy errors(&facade, &DatabaseConnection::error);
    ChamberData chamber;
    chamber.setName(QStringLiteral("Only"));
    chamber.setTypeId(ChamberTypeId(1, 2));
    QVERIFY(facade.addChamber(chamber));
    const ChamberId id = chamber.getId();

    QVERIFY(facade.subscribeChamber(id));
    QVERIFY(facade.subscribeChamberSignal(id, SignalId(1)));
    // Subscribing the same signal a second time also succeeds and still leaves one entry.
    QVERIFY(facade.subscribeChamberSignal(id, SignalId(1)));
    QCOMPARE(facade.getSubscribedChamberSignals(id), QList<SignalId>{SignalId(1)});
    // Unsubscribing the chamber also drops its signal subscriptions, as the next two checks show.
    QVERIFY(facade.unsubscribeChamber(id));
    QVERIFY(!facade.isChamberSubscribed(id));
    QVERIFY(!facade.isAnyChamberSignalSubscribed(id, {SignalId(1)}));

    QVERIFY(facade.setChamberSignalDelay(id, SignalId(1), true, 30));
    // The second delay replaces the first, so only 40 remains. The delay stored with true does not
    // show up when the flag is false.
    QVERIFY(facade.setChamberSignalDelay(id, SignalId(1), true, 40));
    QCOMPARE(facade.getAllChamberSignalDelaysInSeconds(id, true), (QMap<SignalId, int>{{SignalId(1), 40}}));
    QVERIFY(!facade.hasChamberSignalDelay(id, SignalId(1), false));

    facade.setChamberCustomSignalNames(id, {{SignalId(1), QStringLiteral("Air")}});
    QCOMPARE(facade.getChamberCustomSignalNames(id).value(SignalId(1)), QStringLiteral("Air"));

    // A recording of the chamber sees the range that was in effect at each moment.
    QVERIFY(newDatabase_->exec(QStringLiteral("INSERT INTO recording (id, chamber_id) VALUES (1, %1)").arg(id.getId())));
    // Worked timeline: a range of 20 to 30 is set at 10:00 and one of 22 to 28 at 12:00. At 11:00
    // the first applies, at 13:00 the second, and at 9:00, before any range, the first is
    // answered.
    QVERIFY(facade.setToleranceRange(today(10), id, SignalId(1), absolute(20, 30)));
    const QMap<int, ChamberSignal> temperature = facade.getChamberSignals(QList<SignalId>{SignalId(1)});
    QCOMPARE(facade.getToleranceRanges(today(11), RecordingId(1), temperature).value(SignalId(1)), absolute(20, 30));
    QVERIFY(facade.setToleranceRange(today(12), id, SignalId(1), absolute(22, 28)));
    QCOMPARE(facade.getToleranceRanges(today(13), RecordingId(1), temperature).value(SignalId(1)), absolute(22, 28));
    QCOMPARE(facade.getToleranceRanges(today(9), RecordingId(1), temperature).value(SignalId(1)), absolute(20, 30));
    QCOMPARE(facade.getToleranceRange(today(11), id, SignalId(1)), absolute(20, 30));
    // The history object gives the same ranges as the direct query.
    QCOMPARE(facade.getToleranceRangeHistory(RecordingId(1)).rangesAt(today(13), temperature),
             facade.getToleranceRanges(today(13), RecordingId(1), temperature));
    QCOMPARE(errors.count(), 0);
}

// Pins values of the generated sample catalogue, read through the facade: the type count, setpoint
// links, signal counts, delays and units.
void tst_DatabaseConnectionRepositories::theConfigurationThroughTheFacade()
{
    DatabaseConnection& facade = *facade_;
    QCOMPARE(facade.getAllChamberTypeData(false).size(), 7);
    QCOMPARE(facade.getChamberSignal(SignalId(1)).getSetPointSignal()->getId(), SignalId(2));
    QCOMPARE(facade.getSetpointChamberSignals(ChamberTypeId(1)).keys(), (QList<int>{2, 4}));
    QCOMPARE(facade.getTimeProgrammableChamberSignals(ChamberTypeId(1)).size(), 2);
    QCOMPARE(facade.getMatchingSignals(ChamberTypeId(3), ChamberTypeId(1)).size(), 4);
    QCOMPARE(facade.getDefaultToleranceRange(ChamberTypeId(1), SignalId(2), true).getFirstDelay(), 30);
    QCOMPARE(facade.getChamberSignalDelay(ChamberTypeId(1), SignalId(1), true), 300);
    QCOMPARE(facade.getSignalUnitId(SignalId(5)), Unit::MILLIBAR);
    QVERIFY(facade.getDataloggerChamberSignal(ChamberTypeId(1)).isEmpty());
}

// Provokes one error in each area and expects the codes in the order of the calls that caused
// them.
void tst_DatabaseConnectionRepositories::repositoryErrorsArriveAtTheFacade()
{
    DatabaseConnection& facade = *facade_;
    QSignalSpy errors(&facade, &DatabaseConnection::error);
    // Configuration: a type id without its additional info names two records.
    QVERIFY(facade.getChamberTypeData(ChamberTypeId(1), false).getId().isEmpty());
    // Room: no such room.
    QVERIFY(facade.getRoomImagePath(RoomId(42)).isEmpty());
    // Chamber: a change the database refuses.
    ChamberData chamber;
    QVERIFY(facade.addChamber(chamber));
    // The trigger aborts every UPDATE on chamber, so unsubscribeChamber fails with
    // EXECUTION_FAILED.
    QVERIFY(newDatabase_->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON chamber "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The critical log line that mentions "refused" must appear; if it does not, the test fails.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("refused")));
    QVERIFY(!facade.unsubscribeChamber(chamber.getId()));
    // And without connections, every area says so.
    facade.setDependencies(nullptr, nullptr);
    QVERIFY(facade.getAllChamberData(false).isEmpty());
    QVERIFY(facade.getAllChamberTypeData(false).isEmpty());
    QVERIFY(facade.getAllRooms().isEmpty());
    QCOMPARE(errorCodes(errors),
             errorCodes({DatabaseConnectionError::UNEXPECTED_RESULT, DatabaseConnectionError::UNEXPECTED_RESULT,
                         DatabaseConnectionError::EXECUTION_FAILED, DatabaseConnectionError::CONNECTION_NOT_SET,
                         DatabaseConnectionError::CONNECTION_NOT_SET, DatabaseConnectionError::CONNECTION_NOT_SET}));
}

// A file the sample generator wrote in the current schema, with the stored forms of converted data.
void tst_DatabaseConnectionRepositories::aSampleOfTheCurrentSchema()
{
    // This facade is local and works on the sample's own main file instead of the new database
    // that init prepared.
    DatabaseConnection facade(false, nullptr);
    QSignalSpy errors(&facade, &DatabaseConnection::error);
    QVERIFY(facade.setDependencies(&files_->main(), &files_->configurationConnection()));
    QVERIFY(facade.initialize());
    // The sample's schema version is accepted.
    QVERIFY(!facade.isDatabaseVersionWrong());

    const QList<QSharedPointer<ChamberData>> chambers = facade.getAllChamberData(true);
    // The sample holds eight chambers. The first has an IPv4 address, a MAC address and a room
    // position, and the last has no position.
    QCOMPARE(chambers.size(), 8);
    QCOMPARE(chambers.at(0)->getAddress(), QHostAddress(QStringLiteral("192.168.10.101")));
    QCOMPARE(chambers.at(0)->getMacAddress(), MacAddress("00:16:3e:00:00:01"));
    QCOMPARE(chambers.at(0)->getRoomPosition(), RoomPosition(RoomId(1), QPointF(10.5, 20.0)));
    QCOMPARE(chambers.at(6)->getProtocol(), ChamberProtocol::MODBUS_TCP);
    QCOMPARE(chambers.at(7)->getRoomPosition(), RoomPosition());
    QCOMPARE(facade.getRoomImagePath(RoomId(1)), QUrl::fromLocalFile(QStringLiteral("C:/QUORIN4/Rooms/lab1.png")));
    // Chamber 2 has no delays stored, so the map is empty and no error is raised.
    QCOMPARE(facade.getAllChamberSignalDelaysInSeconds(ChamberId(2), false), (QMap<SignalId, int>{}));
    QCOMPARE(errors.count(), 0);
}

void tst_DatabaseConnectionRepositories::repositoriesAnswerTheirIdentifiers_data()
{
    // Each row owns a freshly built repository through the shared pointer.
    QTest::addColumn<QSharedPointer<QObject>>("repository");
    QTest::addColumn<QString>("area");
    QTest::newRow("chamber") << QSharedPointer<QObject>(new SqlChamberDatabaseConnection) << "Chamber";
    QTest::newRow("configuration") << QSharedPointer<QObject>(new SqlConfigurationDatabaseConnection) << "Configuration";
    QTest::newRow("room") << QSharedPointer<QObject>(new SqlRoomDatabaseConnection) << "Room";
}

void tst_DatabaseConnectionRepositories::repositoriesAnswerTheirIdentifiers()
{
    QFETCH(QSharedPointer<QObject>, repository);
    QFETCH(QString, area);
    const QString className = QStringLiteral("Sql%1DatabaseConnection").arg(area);
    // qt_metacast must succeed for the concrete class name and for both interface names, so each
    // repository has to declare these interfaces to Qt's meta-object system.
    for (const QString& name : {QStringLiteral("quorin::base::connection::databaseconnection::") + className,
                                QStringLiteral("domain::api::I%1DatabaseConnection").arg(area),
                                QStringLiteral("domain::api::IInitializing")})
        QVERIFY2(repository->qt_metacast(name.toLatin1().constData()) != nullptr, qPrintable(name));
    const QMetaObject* meta = repository->metaObject();
    // methodCount minus methodOffset counts only what the class itself declares: exactly one
    // method, the error signal with its fully qualified argument type.
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 1);
    QCOMPARE(meta->method(meta->methodOffset()).methodSignature(),
             QByteArray("error(quorin::domain::types::DatabaseConnectionError)"));
}

QTEST_GUILESS_MAIN(tst_DatabaseConnectionRepositories)
#include "tst_DatabaseConnectionRepositories.moc"
