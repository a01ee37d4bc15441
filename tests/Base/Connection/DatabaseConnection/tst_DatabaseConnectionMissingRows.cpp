// Writes through the facade that name a row that is not there: an update of it fails and changes
// nothing, a delete of it succeeds (the row is gone either way), in every repository alike.

#include "RepositoryTestSupport.h"

#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QHostAddress>
#include <QtTest>

#include <functional>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

using Write = std::function<bool(DatabaseConnection&)>;
// Registers the Write function type with Qt's meta-type system, so that a QTest data column and
// QFETCH can carry the lambdas below.
Q_DECLARE_METATYPE(Write)

namespace {

// Ids that no row has.
const ChamberId missingChamber(9);

// The tables compared before and after each write. A change to any of them fails the test, so a
// write can only be caught touching a table that is listed here.
const QStringList watchedTables{
    QStringLiteral("chamber"),   QStringLiteral("chamber_has_subscribed_signal"), QStringLiteral("room"),
    QStringLiteral("room_chamber_position"), QStringLiteral("camera"), QStringLiteral("recording"),
    QStringLiteral("application_user"), QStringLiteral("mail_recipient"), QStringLiteral("program"),
    QStringLiteral("application_alarm")};

} // namespace

// Each test function starts from a fresh database that init fills with one row per watched table.
// It snapshots those tables around a write that names an id no row has.
class tst_DatabaseConnectionMissingRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void anUpdateOfAMissingRowFails_data();
    void anUpdateOfAMissingRowFails();
    void aDeleteOfAMissingRowSucceeds_data();
    void aDeleteOfAMissingRowSucceeds();
    void aBulkChangeCountsEachChamberOnce();

private:
    QMap<QString, QList<QVariantList>> snapshot();

    SampleFiles samples_;
    std::unique_ptr<RepositoryDatabase> database_;
    std::unique_ptr<DatabaseConnection> facade_;
};

void tst_DatabaseConnectionMissingRows::initTestCase()
{
    // The SQLCipher driver is registered before any connection is opened, once for all test
    // functions.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // QSignalSpy can record the argument of the error signal only once DatabaseConnectionError is
    // a registered meta-type.
    qRegisterMetaType<DatabaseConnectionError>();
    QVERIFY(samples_.create());
}

// Gives every test function its own database opened from the shared sample files, with a facade
// initialized on it, so that no write carries over into the next row.
void tst_DatabaseConnectionMissingRows::init()
{
    database_ = std::make_unique<RepositoryDatabase>();
    QVERIFY(database_->open(samples_));
    facade_ = std::make_unique<DatabaseConnection>(false, nullptr);
    // setDependencies has to succeed before initialize. The facade gets the main connection of the
    // new database and the configuration connection of the samples.
    QVERIFY(facade_->setDependencies(&database_->connection(), &database_->configuration().connection()));
    QVERIFY(facade_->initialize());
    // One row of each kind, so that a write meeting the wrong row would show.
    QVERIFY(database_->addChamber(1));
    // Chamber 1 and user 1 come first because the rows below refer to them. Room 1 comes before
    // its position row, and recording 2 before the camera that names it.
    QVERIFY(database_->addUser(1, QStringLiteral("ada"), 3));
    for (const char* statement :
         {"INSERT INTO chamber_has_subscribed_signal (chamber_id, signal_id) VALUES (1, 3)",
          "INSERT INTO room (id, room_name, image_scale) VALUES (1, 'Lab', 1.0)",
          "INSERT INTO room_chamber_position (chamber_id, room_id, chamber_pos_x, chamber_pos_y) VALUES (1, 1, 2, 3)",
          "INSERT INTO recording (id, recording_name) VALUES (2, 'Run')",
          "INSERT INTO camera (id, ip_v4_address, recording_id, recording_interval) VALUES (1, '10.0.0.2', 2, 5)",
          "INSERT INTO mail_recipient (mail_address) VALUES ('a@lab.example')",
          "INSERT INTO program (id, program_name, program_type) VALUES (1, 'Climate', 0)",
          "INSERT INTO application_alarm (id, alarm_name, user_id) VALUES (1, 'Door open', 1)"})
        QVERIFY2(database_->main().exec(QString::fromLatin1(statement)), statement);
}

// The facade is reset first because setDependencies gave it pointers into database_.
void tst_DatabaseConnectionMissingRows::cleanup()
{
    facade_.reset();
    database_.reset();
}

// Reads every watched table into a map keyed by table name, so that two snapshots can be compared
// with one QCOMPARE.
QMap<QString, QList<QVariantList>> tst_DatabaseConnectionMissingRows::snapshot()
{
    QMap<QString, QList<QVariantList>> tables;
    for (const QString& table : watchedTables)
        tables.insert(table, database_->main().rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table)));
    return tables;
}

void tst_DatabaseConnectionMissingRows::anUpdateOfAMissingRowFails_data()
{
    QTest::addColumn<Write>("write");
    // Reads chamber 1 in full and gives it the missing id 9, so that the update carries valid
    // fields and only the row is absent.
    const auto missing = [](DatabaseConnection& facade) {
        QSharedPointer<ChamberData> chamber = facade.getChamberData(ChamberId(1), false);
        chamber->setId(missingChamber);
        return chamber;
    };
    // The lambda captures missing by copy, so it still holds when the row runs after this function
    // has returned.
    QTest::newRow("updateChamber") << Write([=](DatabaseConnection& f) { return f.updateChamber(*missing(f), false); });
    // The position row of a chamber that is not there must not come into being either.
    QTest::newRow("updateChamber with its position") << Write([=](DatabaseConnection& f) {
        QSharedPointer<ChamberData> chamber = missing(f);
        // Room 1 exists, so only the missing chamber can make this update fail or leave a position
        // row behind.
        chamber->setRoomPosition(RoomPosition(RoomId(1), QPointF(5, 6)));
        return f.updateChamber(*chamber, true);
    });
    QTest::newRow("setChamberProperty") << Write([](DatabaseConnection& f) {
        return f.setChamberProperty(missingChamber, ChamberProperty::CHAMBER_NAME, QStringLiteral("x"));
    });
    QTest::newRow("archiveChamber") << Write([](DatabaseConnection& f) { return f.archiveChamber(missingChamber); });
    QTest::newRow("restoreChamber") << Write([](DatabaseConnection& f) { return f.restoreChamber(missingChamber); });
    QTest::newRow("subscribeChamber") << Write([](DatabaseConnection& f) { return f.subscribeChamber(missingChamber); });
    QTest::newRow("unsubscribeChamber")
        << Write([](DatabaseConnection& f) { return f.unsubscribeChamber(missingChamber); });
    // A list that holds only the missing chamber must fail as well.
    QTest::newRow("bulkSubscribeChambers")
        << Write([](DatabaseConnection& f) { return f.bulkSubscribeChambers({missingChamber}); });
    // Chamber 1 is there: it keeps its flag and its subscriptions when another one named is not.
    QTest::newRow("bulkSubscribeChambers, one of two missing")
        << Write([](DatabaseConnection& f) { return f.bulkSubscribeChambers({ChamberId(1), missingChamber}); });
    // The unsubscribe case starts from chamber 1 being subscribed to signal 3 in init. That row
    // must survive the failed call.
    QTest::newRow("bulkUnsubscribeChambers, one of two missing")
        << Write([](DatabaseConnection& f) { return f.bulkUnsubscribeChambers({ChamberId(1), missingChamber}); });
    QTest::newRow("updateRoom") << Write([](DatabaseConnection& f) {
        // Room 9 does not exist, while room 1 does and must keep its name and scale.
        return f.updateRoom(Room(RoomId(9), QStringLiteral("Cellar"), QUrl(), 1.0f));
    });
    QTest::newRow("updateCamera") << Write([](DatabaseConnection& f) {
        // Recording 2 exists, so only the missing camera id 9 stands in the way of this update.
        return f.updateCamera(Camera(CameraId(9), QHostAddress(QStringLiteral("10.0.0.9")), QString(), RecordingId(2), 5));
    });
}

// An update of a missing row must return false and leave every watched table exactly as it was
// before the call.
void tst_DatabaseConnectionMissingRows::anUpdateOfAMissingRowFails()
{
    QFETCH(Write, write);
    const QMap<QString, QList<QVariantList>> before = snapshot();
    QVERIFY(!write(*facade_));
    QCOMPARE(snapshot(), before);
}

void tst_DatabaseConnectionMissingRows::aDeleteOfAMissingRowSucceeds_data()
{
    QTest::addColumn<Write>("write");
    QTest::newRow("deleteAlarm") << Write([](DatabaseConnection& f) { return f.deleteAlarm(AlarmId(9)); });
    QTest::newRow("deleteCamera") << Write([](DatabaseConnection& f) { return f.deleteCamera(CameraId(9)); });
    QTest::newRow("deleteChamber") << Write([](DatabaseConnection& f) { return f.deleteChamber(missingChamber); });
    // Chamber 1 exists but is subscribed only to signal 3, so the pair chamber 1 and signal 4 is
    // the missing row here.
    QTest::newRow("unsubscribeChamberSignal")
        << Write([](DatabaseConnection& f) { return f.unsubscribeChamberSignal(ChamberId(1), SignalId(4)); });
    QTest::newRow("deleteProgram") << Write([](DatabaseConnection& f) { return f.deleteProgram(ProgramId(9)); });
    QTest::newRow("deleteProgramStepRepetition")
        << Write([](DatabaseConnection& f) { return f.deleteProgramStepRepetition(ProgramStepRepetitionId(9)); });
    QTest::newRow("deleteRecording") << Write([](DatabaseConnection& f) { return f.deleteRecording(RecordingId(9)); });
    QTest::newRow("deleteMetaRecordingSubRecordings")
        << Write([](DatabaseConnection& f) { return f.deleteMetaRecordingSubRecordings(RecordingId(9)); });
    QTest::newRow("deleteRecordset") << Write([](DatabaseConnection& f) { return f.deleteRecordset(RecordsetId(9)); });
    QTest::newRow("deleteAllRecordsets")
        << Write([](DatabaseConnection& f) { return f.deleteAllRecordsets(RecordingId(9)); });
    QTest::newRow("deleteRecordsetComment")
        << Write([](DatabaseConnection& f) { return f.deleteRecordsetComment(RecordsetId(9)); });
    QTest::newRow("deleteRoom") << Write([](DatabaseConnection& f) { return f.deleteRoom(RoomId(9)); });
    QTest::newRow("deleteMailAddressFromRecipients") << Write([](DatabaseConnection& f) {
        return f.deleteMailAddressFromRecipients(QStringLiteral("nobody@lab.example"));
    });
    QTest::newRow("deleteUser") << Write([](DatabaseConnection& f) { return f.deleteUser(UserId(9)); });
}

// A delete of a missing row must return true, emit no error signal and leave every watched table
// unchanged.
void tst_DatabaseConnectionMissingRows::aDeleteOfAMissingRowSucceeds()
{
    QFETCH(Write, write);
    const QMap<QString, QList<QVariantList>> before = snapshot();
    QSignalSpy errors(facade_.get(), &DatabaseConnection::error);
    QVERIFY(write(*facade_));
    QCOMPARE(errors.size(), 0);
    QCOMPARE(snapshot(), before);
}

// Checks that a chamber named twice in a bulk list is changed once, and that an empty list is
// accepted.
void tst_DatabaseConnectionMissingRows::aBulkChangeCountsEachChamberOnce()
{
    QVERIFY(database_->addChamber(2));
    QVERIFY(facade_->bulkSubscribeChambers({ChamberId(1), ChamberId(2), ChamberId(1)}));
    // The list names chamber 1 twice and chamber 2 once. A sum of 2 means both flags are set and
    // neither went past one.
    QCOMPARE(database_->main().value(QStringLiteral("SELECT SUM(is_subscribed) FROM chamber")).toInt(), 2);
    QVERIFY(facade_->bulkUnsubscribeChambers({ChamberId(2), ChamberId(1), ChamberId(2)}));
    QCOMPARE(database_->main().value(QStringLiteral("SELECT SUM(is_subscribed) FROM chamber")).toInt(), 0);
    // Unsubscribing also removes the signal subscriptions, including the chamber 1 and signal 3
    // row that init inserted.
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM chamber_has_subscribed_signal")).toInt(), 0);
    QVERIFY(facade_->bulkSubscribeChambers({}));
}

QTEST_GUILESS_MAIN(tst_DatabaseConnectionMissingRows)
#include "tst_DatabaseConnectionMissingRows.moc"
