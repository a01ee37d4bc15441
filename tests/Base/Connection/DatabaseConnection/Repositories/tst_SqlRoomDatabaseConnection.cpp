// Rooms and chamber positions on copies of the sample databases: image paths that must stay the
// same local file, the neutral answers for unplaced chambers, and the failure reports.

#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "RepositoryTestSupport.h"

#include <QtTest>

#include <limits>

using namespace quorin::tests;
using quorin::domain::types::ChamberData;
using quorin::domain::types::ChamberId;
using quorin::domain::types::DatabaseConnectionError;
using quorin::domain::types::Room;
using quorin::domain::types::RoomId;
using quorin::domain::types::RoomPosition;

// Exercises the room repository on a RepositoryFixture that init opens anew for each test
// function, using sample databases generated once in initTestCase; cleanup drops the fixture so no
// write carries into the next test. Each test drives fixture_->room and checks the stored rows
// with the fixture's raw value and exec queries, while a QSignalSpy counts the repository's error
// signal. The cases cover image paths that must read back as the same local file, neutral answers
// for missing rooms and unplaced chambers, non-finite numbers that must be refused, and the
// failures without a connection or without the room table.
class tst_SqlRoomDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void imagePaths_data();
    void imagePaths();
    void storedImagePathOfTheSample();
    void roomWithoutImageOrScale();
    void updateAndDeleteRoom();
    void placingChambers();
    void unplacedChamberIsNoFault();
    void positionWithoutCoordinates();
    void addRoomFailureIsLogged();
    void numbersThatCannotBeStoredAreRefused_data();
    void numbersThatCannotBeStoredAreRefused();
    void withoutConnection();
    void initializeNeedsTheRoomTable();

private:
    // Generated once for the whole run and shared by every test; each fixture opens from these
    // files.
    SampleFiles samples_;
    // Rebuilt in init and released in cleanup, so every test starts from the sample contents.
    std::unique_ptr<RepositoryFixture> fixture_;
};

void tst_SqlRoomDatabaseConnection::initTestCase()
{
    // The driver is registered before the samples are generated or any fixture opens them.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    QVERIFY(samples_.generate());
}

void tst_SqlRoomDatabaseConnection::init()
{
    fixture_ = std::make_unique<RepositoryFixture>();
    // A failed open fails the current test here, before its body runs.
    QVERIFY(fixture_->open(samples_));
}

void tst_SqlRoomDatabaseConnection::cleanup()
{
    // Releasing the fixture after each test keeps the next init from seeing this test's writes.
    fixture_.reset();
}

void tst_SqlRoomDatabaseConnection::imagePaths_data()
{
    // Every row holds characters that a URL treats specially (#, %, ?), a UNC or Unix root, or
    // non-Latin letters. Each must survive QUrl::fromLocalFile unchanged in the stored text.
    QTest::addColumn<QString>("path");
    QTest::newRow("drive letter") << QStringLiteral("C:/Lab/plan.png");
    QTest::newRow("hash in the name") << QStringLiteral("C:/Lab/plan #2.png");
    QTest::newRow("percent and question mark") << QStringLiteral("D:/Plans/100%?.png");
    QTest::newRow("UNC") << QStringLiteral("//server/share/plans/lab.png");
    QTest::newRow("unix") << QStringLiteral("/srv/plans/lab 1.png");
    QTest::newRow("non-latin") << QStringLiteral(u"C:/R\u00E4ume/Pl\u00E4n.png");
}

// Written and read through both readers, the stored text is the plain file name.
void tst_SqlRoomDatabaseConnection::imagePaths()
{
    QFETCH(QString, path);
    // The spy is attached before the write so that errors raised by addRoom are counted too.
    QSignalSpy errors(&fixture_->room, &SqlRoomDatabaseConnection::error);
    Room room(RoomId(), QStringLiteral("Lab"), QUrl::fromLocalFile(path), 2.0f);
    // On success addRoom writes the new id into room, and the query below relies on that id.
    QVERIFY(fixture_->room.addRoom(room));

    // The raw column must hold the plain path, with no URL scheme and no percent-encoding of '#',
    // '%' or '?'.
    QCOMPARE(fixture_->value(QStringLiteral("SELECT image_path FROM room WHERE id = %1").arg(room.getId().getId())).toString(),
             path);
    // getRoomImagePath and getAllRooms read the column separately, and both must rebuild the same
    // local-file URL.
    QCOMPARE(fixture_->room.getRoomImagePath(room.getId()), QUrl::fromLocalFile(path));
    const QList<Room> rooms = fixture_->room.getAllRooms();
    const auto stored = std::find_if(rooms.cbegin(), rooms.cend(), [&room](const Room& r) { return r.getId() == room.getId(); });
    QVERIFY(stored != rooms.cend());
    QCOMPARE(stored->getImageUrl(), QUrl::fromLocalFile(path));
    // Comparing whole rooms also checks that the name and the scale survived the round trip.
    QCOMPARE(*stored, room);
    QCOMPARE(errors.count(), 0);
}

void tst_SqlRoomDatabaseConnection::storedImagePathOfTheSample()
{
    // Sample room 1 was written with this path, so both readers must turn it back into this
    // local-file URL.
    const QUrl written = QUrl::fromLocalFile(QStringLiteral("C:/QUORIN4/Rooms/lab1.png"));
    QCOMPARE(fixture_->room.getRoomImagePath(RoomId(1)), written);
    // value(0) returns a default Room when the list is empty, so a missing room fails the
    // comparison instead of crashing.
    QCOMPARE(fixture_->room.getAllRooms().value(0).getImageUrl(), written);
}

void tst_SqlRoomDatabaseConnection::roomWithoutImageOrScale()
{
    QSignalSpy errors(&fixture_->room, &SqlRoomDatabaseConnection::error);
    // An empty QUrl must be stored as NULL and not as empty text, as the next check shows.
    Room room(RoomId(), QStringLiteral("Empty"), QUrl(), 1.5f);
    QVERIFY(fixture_->room.addRoom(room));
    QVERIFY(fixture_->value(QStringLiteral("SELECT image_path FROM room WHERE id = %1").arg(room.getId().getId())).isNull());
    QVERIFY(fixture_->room.getRoomImagePath(room.getId()).isEmpty());
    QCOMPARE(errors.count(), 0);

    // With the scale cleared to NULL behind the repository's back, getAllRooms must read it as
    // 1.0.
    QVERIFY(fixture_->exec(QStringLiteral("UPDATE room SET image_scale = NULL WHERE id = %1").arg(room.getId().getId())));
    for (const Room& read : fixture_->room.getAllRooms()) {
        if (read.getId() == room.getId()) {
            QCOMPARE(read.getImageScale(), 1.0f);
            QVERIFY(read.getImageUrl().isEmpty());
        }
    }
    // No such room: reported, empty.
    QVERIFY(fixture_->room.getRoomImagePath(RoomId(999)).isEmpty());
    // Exactly one error for the whole test: the earlier reads and writes raised none, and the
    // lookup of room 999 raised UNEXPECTED_RESULT.
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::UNEXPECTED_RESULT}));
}

void tst_SqlRoomDatabaseConnection::updateAndDeleteRoom()
{
    Room room(RoomId(), QStringLiteral("Annex"), QUrl(), 1.0f);
    QVERIFY(fixture_->room.addRoom(room));
    room.setName(QStringLiteral("Renamed"));
    // The '#' in the new path checks that updateRoom also stores plain text that reads back as the
    // same URL.
    room.setImageUrl(QUrl::fromLocalFile(QStringLiteral("C:/new #1.png")));
    QVERIFY(fixture_->room.updateRoom(room));
    QVERIFY(fixture_->room.getAllRooms().contains(room));

    // After the delete, equality with the updated room must no longer match any row.
    QVERIFY(fixture_->room.deleteRoom(room.getId()));
    QVERIFY(!fixture_->room.getAllRooms().contains(room));
}

void tst_SqlRoomDatabaseConnection::placingChambers()
{
    QSignalSpy errors(&fixture_->room, &SqlRoomDatabaseConnection::error);
    const ChamberId chamber(5);
    // Room 0 takes the chamber off every plan; a real room places it; placing again replaces.
    QVERIFY(fixture_->room.setRoomPosition(ChamberId(1), RoomPosition(RoomId(0), QPointF(1, 1))));
    // Chamber 1 held a position in the samples, and placing it in room 0 removed that row
    // entirely.
    QCOMPARE(fixture_->value(QStringLiteral("SELECT count(*) FROM room_chamber_position WHERE chamber_id = 1")).toInt(), 0);
    QVERIFY(fixture_->room.setRoomPosition(chamber, RoomPosition(RoomId(2), QPointF(3.5, 4.25))));
    QCOMPARE(fixture_->room.getRoomPosition(chamber), RoomPosition(RoomId(2), QPointF(3.5, 4.25)));
    // Placing chamber 5 a second time replaces its room and coordinates, leaving the single row
    // counted below.
    QVERIFY(fixture_->room.setRoomPosition(chamber, RoomPosition(RoomId(1), QPointF(7, 8))));
    QCOMPARE(fixture_->room.getRoomPosition(chamber), RoomPosition(RoomId(1), QPointF(7, 8)));
    QCOMPARE(fixture_->value(QStringLiteral("SELECT count(*) FROM room_chamber_position WHERE chamber_id = 5")).toInt(), 1);

    // Room 1 holds chamber 2 from the samples and chamber 5 placed above.
    QCOMPARE(fixture_->room.getChambersInRoom(RoomId(1)), (QList<ChamberId>{ChamberId(2), ChamberId(5)}));
    Room empty(RoomId(), QStringLiteral("Store"), QUrl(), 1.0f);
    QVERIFY(fixture_->room.addRoom(empty));
    // A room with no chambers answers an empty list, and that raises no error, as the count below
    // confirms.
    QVERIFY(fixture_->room.getChambersInRoom(empty.getId()).isEmpty());
    QCOMPARE(errors.count(), 0);
}

void tst_SqlRoomDatabaseConnection::unplacedChamberIsNoFault()
{
    QSignalSpy errors(&fixture_->room, &SqlRoomDatabaseConnection::error);
    // Chamber 6 has no position row, so the answer is the default position in room 0 and no error
    // is raised.
    QCOMPARE(fixture_->room.getRoomPosition(ChamberId(6)), RoomPosition());
    QCOMPARE(fixture_->room.getRoomPosition(ChamberId(6)).getRoomId(), RoomId(0));
    QCOMPARE(errors.count(), 0);
}

void tst_SqlRoomDatabaseConnection::positionWithoutCoordinates()
{
    QSignalSpy errors(&fixture_->room, &SqlRoomDatabaseConnection::error);
    // The row now exists but lacks an x coordinate; unlike an unplaced chamber, this is reported
    // as UNEXPECTED_RESULT.
    QVERIFY(fixture_->exec(QStringLiteral("UPDATE room_chamber_position SET chamber_pos_x = NULL WHERE chamber_id = 1")));
    QCOMPARE(fixture_->room.getRoomPosition(ChamberId(1)), RoomPosition());
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::UNEXPECTED_RESULT}));
}

void tst_SqlRoomDatabaseConnection::addRoomFailureIsLogged()
{
    // The trigger aborts every insert into room, so addRoom takes its failure path.
    QVERIFY(fixture_->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON room BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    Room room(RoomId(), QStringLiteral("Annex"), QUrl(), 1.0f);
    // QtTest fails the test if an ignored message never arrives, so both the warning naming the
    // room and a critical line with the trigger's text must be logged.
    QTest::ignoreMessage(QtWarningMsg, "Failed to add room 'Annex'");
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("refused")));
    QVERIFY(!fixture_->room.addRoom(room));
    // A failed add leaves the room's id unassigned.
    QCOMPARE(room.getId(), RoomId());
}

void tst_SqlRoomDatabaseConnection::numbersThatCannotBeStoredAreRefused_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<double>("number");
    // Rows use NaN and both infinities, which SQLite cannot store as real numbers.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("new room, scale NaN") << "add room" << nan;
    QTest::newRow("room update, infinite scale") << "update room" << infinity;
    QTest::newRow("placing, x NaN") << "place" << nan;
    QTest::newRow("placing, infinite x") << "place" << -infinity;
    // This row goes through the chamber repository, which writes the chamber together with its
    // place.
    QTest::newRow("chamber update with its place, x NaN") << "update chamber" << nan;
}

// SQLite stores NaN as NULL, which reads back as another value (scale 1) or as no position at all.
void tst_SqlRoomDatabaseConnection::numbersThatCannotBeStoredAreRefused()
{
    QFETCH(QString, write);
    QFETCH(double, number);
    // The snapshot lists every room scale and every x position, with ifnull making NULLs visible.
    // Any partial write would change it.
    const QString roomsAndPositions =
        QStringLiteral("SELECT (SELECT group_concat(id || ':' || ifnull(image_scale, 'NULL')) FROM room) || ' / ' || "
                       "(SELECT group_concat(chamber_id || ':' || ifnull(chamber_pos_x, 'NULL')) FROM room_chamber_position)");
    const QVariant before = fixture_->value(roomsAndPositions);
    QSignalSpy errors(&fixture_->room, &SqlRoomDatabaseConnection::error);
    // The chamber update reports through the chamber repository, so its errors are spied on
    // separately.
    QSignalSpy chamberErrors(&fixture_->chambers, &SqlChamberDatabaseConnection::error);
    // Every row must log a warning containing "Refused".
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused")));
    bool done = true;
    if (write == QLatin1String("add room")) {
        // Narrowing to float keeps NaN as NaN and infinity as infinity.
        Room room(RoomId(), QStringLiteral("Unscaled"), QUrl(), float(number));
        done = fixture_->room.addRoom(room);
    } else if (write == QLatin1String("update room")) {
        done = fixture_->room.updateRoom(Room(RoomId(1), QStringLiteral("Lab 1"), QUrl(), float(number)));
    } else if (write == QLatin1String("place")) {
        done = fixture_->room.setRoomPosition(ChamberId(1), RoomPosition(RoomId(2), QPointF(number, 1)));
    } else {
        // The sample chamber 1 must exist for this dereference.
        ChamberData chamber = *fixture_->chambers.getChamberData(ChamberId(1), true);
        // The new name shows that the whole chamber update is refused and not just the place; the
        // name is checked after the write.
        chamber.setName(QStringLiteral("Moved"));
        chamber.setRoomPosition(RoomPosition(RoomId(2), QPointF(number, 1)));
        done = fixture_->chambers.updateChamber(chamber, true);
    }
    QVERIFY(!done);
    QCOMPARE(fixture_->value(roomsAndPositions), before);
    QCOMPARE(fixture_->value(QStringLiteral("SELECT chamber_name FROM chamber WHERE id = 1")).toString(),
             QStringLiteral("Climate chamber 1"));
    // Across both repositories, exactly one EXECUTION_FAILED is raised.
    QCOMPARE(errorCodes(errors) + errorCodes(chamberErrors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
}

void tst_SqlRoomDatabaseConnection::withoutConnection()
{
    // No dependencies are set, so every call below must answer a neutral value and report
    // CONNECTION_NOT_SET.
    SqlRoomDatabaseConnection unwired;
    QSignalSpy errors(&unwired, &SqlRoomDatabaseConnection::error);
    Room room;
    QVERIFY(!unwired.initialize());
    QVERIFY(unwired.getAllRooms().isEmpty());
    QVERIFY(unwired.getRoomImagePath(RoomId(1)).isEmpty());
    QVERIFY(!unwired.addRoom(room));
    QVERIFY(!unwired.updateRoom(room));
    QVERIFY(!unwired.deleteRoom(RoomId(1)));
    QCOMPARE(unwired.getRoomPosition(ChamberId(1)), RoomPosition());
    QVERIFY(!unwired.setRoomPosition(ChamberId(1), RoomPosition(RoomId(1), QPointF())));
    QVERIFY(unwired.getChambersInRoom(RoomId(1)).isEmpty());
    // Nine calls are made above and each one emits exactly one error.
    QCOMPARE(errors.count(), 9);
    for (const QList<QVariant>& arguments : errors)
        QCOMPARE(arguments.at(0).value<DatabaseConnectionError>(), DatabaseConnectionError::CONNECTION_NOT_SET);
    // A null dependency is refused. The call comes after the count, so whether it emits an error
    // is not tested.
    QVERIFY(!unwired.setDependencies(nullptr));
}

void tst_SqlRoomDatabaseConnection::initializeNeedsTheRoomTable()
{
    QSignalSpy errors(&fixture_->room, &SqlRoomDatabaseConnection::error);
    // initialize checks only for the room table: dropping room_chamber_position still passes, and
    // dropping room fails with a single TABLE_MISSING.
    QVERIFY(fixture_->room.initialize());
    QVERIFY(fixture_->exec(QStringLiteral("DROP TABLE room_chamber_position")));
    QVERIFY(fixture_->room.initialize());
    QVERIFY(fixture_->exec(QStringLiteral("DROP TABLE room")));
    QVERIFY(!fixture_->room.initialize());
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::TABLE_MISSING}));
}

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(tst_SqlRoomDatabaseConnection)
#include "tst_SqlRoomDatabaseConnection.moc"
