// The chamber repository on copies of the sample databases: round trips through every NULL
// encoding and address kind, the stored forms of converted files, subscriptions and delays as
// all-or-nothing changes, positions read with the chambers, and the tolerance-range history.

#include "Base/Connection/DatabaseConnection/Schema/TableTexts.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "RepositoryTestSupport.h"

#include <limits>

#include <QtTest>

using namespace quorin::tests;
using namespace quorin::domain::types;
using quorin::base::connection::databaseconnection::TableTexts;

namespace {

// A network chamber whose serial number is derived from its name, e.g. "V4" gives "V4-SN"; every
// serial setting is cast from -1, with Modbus address 7, Modbus TCP and no converter.
ChamberData networkChamber(const QString& name, const QHostAddress& address)
{
    return ChamberData(ChamberId(), name, name + QStringLiteral("-SN"), ChamberTypeId(3, 1), address,
                       MacAddress("00:a0:c9:14:c8:29"), ActivationState::ACTIVE, false, QString(),
                       static_cast<QSerialPort::BaudRate>(-1), static_cast<QSerialPort::DataBits>(-1),
                       static_cast<QSerialPort::StopBits>(-1), static_cast<QSerialPort::Parity>(-1), 7,
                       ChamberProtocol::MODBUS_TCP, Converter::NO_CONVERTER, RoomPosition(),
                       ChamberOperationMode::UNKNOWN_MODE, true);
}

// A serial chamber without address or MAC: COM7 at 19200 baud, 7 data bits, two stop bits, even
// parity, Modbus address 12 over RTU through a USB-to-serial converter.
ChamberData serialChamber(const QString& name)
{
    return ChamberData(ChamberId(), name, QString(), ChamberTypeId(4), QHostAddress(), MacAddress(),
                       ActivationState::INACTIVE, true, QStringLiteral("COM7"), QSerialPort::Baud19200,
                       QSerialPort::Data7, QSerialPort::TwoStop, QSerialPort::EvenParity, 12,
                       ChamberProtocol::MODBUS_RTU, Converter::USB_TO_SERIAL, RoomPosition(),
                       ChamberOperationMode::UNKNOWN_MODE, false);
}

// One fixed day, so tolerance-range moments differ only in the hour and compare exactly.
QDateTime today(int hour)
{
    return QDateTime(QDate(2024, 5, 15), QTime(hour, 0));
}

// Both bounds share one unit, Celsius unless another is given.
ToleranceRange absolute(double lower, double upper, Unit::UnitId unit = Unit::DEGREE_CELSIUS)
{
    return ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, UnitValue(unit, lower), UnitValue(unit, upper));
}

} // namespace

class tst_SqlChamberDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void nullEncodings();
    void switchingAddressKind_data();
    void switchingAddressKind();
    void storedFormsOfConvertedFiles();
    void addressOfAConvertedChamberIsTaken_data();
    void addressOfAConvertedChamberIsTaken();
    void addressPropertyInTheColumnsForm_data();
    void addressPropertyInTheColumnsForm();
    void propertyThatCannotBeStoredIsRefused();
    void positionsComeWithTheChambers();
    void updateWithRoomPosition();
    void propertiesArchiveAndSignals();
    void nullDelaysAreNoDelays();
    void settingADelayTwiceKeepsOneRow();
    void subscriptions();
    void unsubscribingIsAllOrNothing_data();
    void unsubscribingIsAllOrNothing();
    void customSignalNames();
    void toleranceRangesOfARecording_data();
    void toleranceRangesOfARecording();
    void moreSignalsAfterAFirstCall();
    void settingARangeEmptiesTheCache();
    void historyFollowsTheRecordingsChamber();
    void rangeThatCannotBeStoredIsRefused_data();
    void rangeThatCannotBeStoredIsRefused();
    void toleranceRangesAtAMoment();
    void addChamberFailureIsLogged();
    void withoutDependencies();
    void initializeNeedsItsTables();
    void deleteTakesTheSubscriptionsAlong_data();
    void deleteTakesTheSubscriptionsAlong();

private:
    // Chamber 1's history: signal 1 from 10:00 and 12:00, signal 3 (relative) from 10:00.
    void writeRangeHistory();
    // Looks the ids up in the configuration repository, because the tolerance-range queries take
    // ChamberSignal objects keyed by id.
    QMap<int, ChamberSignal> signalsOf(std::initializer_list<int> ids);

    SampleFiles samples_;
    // Recreated for each test, so repositories, caches and any triggers a test adds do not carry
    // over.
    std::unique_ptr<RepositoryFixture> fixture_;
};

void tst_SqlChamberDatabaseConnection::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    QVERIFY(samples_.generate(0));
}

void tst_SqlChamberDatabaseConnection::init()
{
    fixture_ = std::make_unique<RepositoryFixture>();
    QVERIFY(fixture_->open(samples_));
}

void tst_SqlChamberDatabaseConnection::cleanup()
{
    fixture_.reset();
}

QMap<int, ChamberSignal> tst_SqlChamberDatabaseConnection::signalsOf(std::initializer_list<int> ids)
{
    QList<SignalId> signalIds;
    for (int id : ids)
        signalIds.append(SignalId(id));
    return fixture_->configuration.getChamberSignals(signalIds);
}

void tst_SqlChamberDatabaseConnection::writeRangeHistory()
{
    // Emptying the table first leaves exactly these three rows, so lookups cannot hit a range from
    // the sample.
    QVERIFY(fixture_->exec(QStringLiteral("DELETE FROM tolerance_range")));
    auto& chambers = fixture_->chambers;
    QVERIFY(chambers.setToleranceRange(today(10), ChamberId(1), SignalId(1), absolute(20, 30)));
    // Signal 1 changes at 12:00 from 20..30 to 22..28; the data rows of the tolerance tests pick
    // one of these two by the hour.
    QVERIFY(chambers.setToleranceRange(today(12), ChamberId(1), SignalId(1), absolute(22, 28)));
    QVERIFY(chambers.setToleranceRange(today(10), ChamberId(1), SignalId(3),
                                       ToleranceRange(ToleranceRange::RELATIVE_RANGE,
                                                      UnitValue(Unit::RELATIVE_HUMIDITY_RH, 5),
                                                      UnitValue(Unit::RELATIVE_HUMIDITY_RH, 5))));
}

void tst_SqlChamberDatabaseConnection::roundTrip_data()
{
    QTest::addColumn<ChamberData>("chamber");
    // A default ChamberData leaves every setting unknown, the case nullEncodings looks at column
    // by column.
    QTest::newRow("nothing known") << ChamberData();
    QTest::newRow("IPv4") << networkChamber(QStringLiteral("V4"), QHostAddress(QStringLiteral("10.1.2.3")));
    QTest::newRow("IPv6") << networkChamber(QStringLiteral("V6"), QHostAddress(QStringLiteral("fd00::17")));
    QTest::newRow("serial line") << serialChamber(QStringLiteral("Serial"));
}

void tst_SqlChamberDatabaseConnection::roundTrip()
{
    QFETCH(ChamberData, chamber);
    // Watched so that a round trip that succeeds while emitting an error still fails the test.
    QSignalSpy errors(&fixture_->chambers, &SqlChamberDatabaseConnection::error);
    QVERIFY(fixture_->chambers.addChamber(chamber));
    // The sample holds eight chambers, so a newly added one gets an id above 8.
    QVERIFY(chamber.getId().getId() > 8);

    const QSharedPointer<ChamberData> read = fixture_->chambers.getChamberData(chamber.getId(), false);
    QVERIFY(!read.isNull());
    QCOMPARE(*read, chamber);
    // Read again with its room position; the added chamber is unplaced, so it still equals the one
    // written.
    const QSharedPointer<ChamberData> placed = fixture_->chambers.getChamberData(chamber.getId(), true);
    QCOMPARE(*placed, chamber);
    QCOMPARE(errors.count(), 0);
}

// Unknown settings go to the file as NULL and come back as the same unknowns.
void tst_SqlChamberDatabaseConnection::nullEncodings()
{
    ChamberData chamber;
    QVERIFY(fixture_->chambers.addChamber(chamber));
    const QList<QVariantList> rows = fixture_->rows(
        QStringLiteral("SELECT chamber_name, chamber_type_id, chamber_type_additional_info_id, serial_no, "
                       "ip_v4_address, ip_v6_address, mac_address, modbus_address, com_port, baud_rate, data_bits, "
                       "stop_bits, parity, protocol_id, converter_id, is_active FROM chamber WHERE id = %1")
            .arg(chamber.getId().getId()));
    QCOMPARE(rows.size(), 1);
    const QVariantList row = rows.first();
    // Columns 0 to 13 run from chamber_name to protocol_id; converter_id and is_active follow as
    // -1 instead of NULL.
    for (int column = 0; column < 14; ++column)
        QVERIFY2(row.at(column).isNull(), qPrintable(QString::number(column)));
    QCOMPARE(row.at(14).toInt(), -1);
    QCOMPARE(row.at(15).toInt(), -1);
    // A NULL protocol_id reads back as NO_PROTOCOL.
    QCOMPARE(fixture_->chambers.getChamberData(chamber.getId(), false)->getProtocol(), ChamberProtocol::NO_PROTOCOL);
}

void tst_SqlChamberDatabaseConnection::switchingAddressKind_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // An empty text gives a null QHostAddress, which stands for a chamber on a serial line.
    QTest::newRow("IPv4 to IPv6") << "10.9.8.7" << "fd00::2";
    QTest::newRow("IPv6 to IPv4") << "fd00::3" << "10.9.8.6";
    QTest::newRow("IPv4 to a serial line") << "10.9.8.5" << "";
    QTest::newRow("serial line to IPv4") << "" << "10.9.8.4";
}

// Only the column of the current kind holds an address; the old one no longer blocks its value.
void tst_SqlChamberDatabaseConnection::switchingAddressKind()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    ChamberData chamber = networkChamber(QStringLiteral("Moving"), QHostAddress(from));
    QVERIFY(fixture_->chambers.addChamber(chamber));
    chamber.setAddress(QHostAddress(to));
    QVERIFY(fixture_->chambers.updateChamber(chamber, false));
    QCOMPARE(*fixture_->chambers.getChamberData(chamber.getId(), false), chamber);

    const QVariantList stored = fixture_->rows(QStringLiteral("SELECT ip_v4_address, ip_v6_address FROM chamber WHERE id = %1")
                                                   .arg(chamber.getId().getId()))
                                    .value(0);
    const bool toV6 = QHostAddress(to).protocol() == QAbstractSocket::IPv6Protocol;
    QCOMPARE(stored.at(0).isNull(), to.isEmpty() || toV6);
    QCOMPARE(stored.at(1).isNull(), !toV6);

    // A second chamber on the first address is accepted only if the update cleared the old column,
    // which the UNIQUE constraint would otherwise hit.
    ChamberData successor = networkChamber(QStringLiteral("Successor"), QHostAddress(from));
    QVERIFY(fixture_->chambers.addChamber(successor));
}

void tst_SqlChamberDatabaseConnection::storedFormsOfConvertedFiles()
{
    // The sample keeps IPv4 as a number, IPv6 as 16 bytes, the MAC without separators and the
    // serial port as a number.
    const QSharedPointer<ChamberData> first = fixture_->chambers.getChamberData(ChamberId(1), false);
    QCOMPARE(first->getAddress(), QHostAddress(QStringLiteral("192.168.10.101")));
    QCOMPARE(first->getMacAddress(), MacAddress("00:16:3e:00:00:01"));
    QCOMPARE(first->getSerialPortName(), QString());
    QCOMPARE(first->getProtocol(), ChamberProtocol::MODBUS_TCP);

    const QSharedPointer<ChamberData> seventh = fixture_->chambers.getChamberData(ChamberId(7), false);
    QCOMPARE(seventh->getAddress(), QHostAddress(QStringLiteral("fe80::216:3eff:fe00:7")));
    QCOMPARE(seventh->getProtocol(), ChamberProtocol::MODBUS_TCP);
    QCOMPARE(seventh->getConverter(), Converter::NO_CONVERTER);

    // A serial chamber has a port and no address.
    const QSharedPointer<ChamberData> third = fixture_->chambers.getChamberData(ChamberId(3), false);
    // The port stored as a number reads back as its text.
    QCOMPARE(third->getSerialPortName(), QStringLiteral("5"));
    QVERIFY(third->getAddress().isNull());
    QCOMPARE(third->getProtocol(), ChamberProtocol::MODBUS_RTU);

    // Written back unchanged, both still read as the same chambers.
    QVERIFY(fixture_->chambers.updateChamber(*first, false));
    QVERIFY(fixture_->chambers.updateChamber(*seventh, false));
    QCOMPARE(*fixture_->chambers.getChamberData(ChamberId(1), false), *first);
    QCOMPARE(*fixture_->chambers.getChamberData(ChamberId(7), false), *seventh);
}

void tst_SqlChamberDatabaseConnection::addressOfAConvertedChamberIsTaken_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("storedType");
    // Chamber 1 holds 192.168.10.101 as a number (Modbus address 1), chamber 7 its IPv6 address as 16 bytes.
    QTest::newRow("IPv4") << "192.168.10.101" << "integer";
    QTest::newRow("IPv6") << "fe80::216:3eff:fe00:7" << "blob";
}

// Written in the form converted files hold, a second chamber on the same address meets the
// UNIQUE constraint; on another address it is stored in that form.
void tst_SqlChamberDatabaseConnection::addressOfAConvertedChamberIsTaken()
{
    QFETCH(QString, address);
    QFETCH(QString, storedType);
    ChamberData clash = networkChamber(QStringLiteral("Clash"), QHostAddress(address));
    // Taking chamber 1's Modbus address too makes the new row meet the stored one under the UNIQUE
    // constraint.
    clash.setModbusAddress(1);
    // Both the driver's UNIQUE message and the repository's warning have to appear, or QTest fails
    // the test.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("UNIQUE")));
    QTest::ignoreMessage(QtWarningMsg, "Failed to add chamber \"Clash\"");
    QVERIFY(!fixture_->chambers.addChamber(clash));
    // The refused add leaves no row with that name.
    QCOMPARE(fixture_->value(QStringLiteral("SELECT count(*) FROM chamber WHERE chamber_name = 'Clash'")).toInt(), 0);

    ChamberData other = networkChamber(QStringLiteral("Other"), QHostAddress(address == QLatin1String("192.168.10.101")
                                                                                 ? QStringLiteral("192.168.10.199")
                                                                                 : QStringLiteral("fe80::216:3eff:fe00:99")));
    QVERIFY(fixture_->chambers.addChamber(other));
    // typeof gives "integer" for an IPv4 address kept as a number and "blob" for IPv6 kept as 16
    // bytes, the forms the converted rows already use.
    QCOMPARE(fixture_->value(QStringLiteral("SELECT typeof(coalesce(ip_v4_address, ip_v6_address)) FROM chamber "
                                            "WHERE id = %1")
                                 .arg(other.getId().getId()))
                 .toString(),
             storedType);
    QCOMPARE(fixture_->chambers.getChamberData(other.getId(), false)->getAddress(), other.getAddress());
}

void tst_SqlChamberDatabaseConnection::addressPropertyInTheColumnsForm_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("stored");
    const int v4 = int(ChamberProperty::IP_V4_ADDRESS);
    const int v6 = int(ChamberProperty::IP_V6_ADDRESS);
    QTest::newRow("IPv4 text") << v4 << QVariant(QStringLiteral("10.0.0.9")) << QVariant(qlonglong(167772169));
    QTest::newRow("IPv4 number") << v4 << QVariant(qlonglong(167772170)) << QVariant(qlonglong(167772170));
    QTest::newRow("IPv6 text") << v6 << QVariant(QStringLiteral("fd00::1"))
                               << QVariant(QByteArray::fromHex("fd000000000000000000000000000001"));
    QTest::newRow("no address") << v4 << QVariant() << QVariant();
    // Refused: the row keeps its address.
    QTest::newRow("IPv6 for the IPv4 column") << v4 << QVariant(QStringLiteral("fd00::1")) << QVariant(QStringLiteral("kept"));
    QTest::newRow("IPv4 for the IPv6 column") << v6 << QVariant(QStringLiteral("10.0.0.1")) << QVariant(QStringLiteral("kept"));
    QTest::newRow("no address text") << v4 << QVariant(QStringLiteral("garbage")) << QVariant(QStringLiteral("kept"));
    // 4294967296 is 2^32, one past the largest IPv4 number.
    QTest::newRow("beyond 32 bits") << v4 << QVariant(qlonglong(4294967296)) << QVariant(QStringLiteral("kept"));
}

void tst_SqlChamberDatabaseConnection::addressPropertyInTheColumnsForm()
{
    QFETCH(int, property);
    QFETCH(QVariant, given);
    QFETCH(QVariant, stored);
    const auto column = property == int(ChamberProperty::IP_V4_ADDRESS) ? QStringLiteral("ip_v4_address")
                                                                        : QStringLiteral("ip_v6_address");
    // Chamber 3 is the sample's serial chamber, so "before" may well be NULL.
    const QString read = QStringLiteral("SELECT %1 FROM chamber WHERE id = 3").arg(column);
    const QVariant before = fixture_->value(read);
    QSignalSpy errors(&fixture_->chambers, &SqlChamberDatabaseConnection::error);
    // A refused write returns false, leaves the column alone and emits exactly one
    // EXECUTION_FAILED error.
    const bool refused = stored == QVariant(QStringLiteral("kept"));
    if (refused)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused")));
    QCOMPARE(fixture_->chambers.setChamberProperty(ChamberId(3), ChamberProperty(property), given), !refused);
    const QVariant now = fixture_->value(read);
    // An invalid expected value means a NULL column, checked with isNull because a NULL read from
    // the column need not compare equal to an invalid QVariant.
    if (!refused && !stored.isValid())
        QVERIFY(now.isNull());
    else
        QCOMPARE(now, refused ? before : stored);
    QCOMPARE(errorCodes(errors),
             refused ? errorCodes({DatabaseConnectionError::EXECUTION_FAILED}) : QList<int>());
}

// SQLite would store NaN as NULL, which reads back as "unknown".
void tst_SqlChamberDatabaseConnection::propertyThatCannotBeStoredIsRefused()
{
    QSignalSpy errors(&fixture_->chambers, &SqlChamberDatabaseConnection::error);
    const QVariant before = fixture_->value(QStringLiteral("SELECT baud_rate FROM chamber WHERE id = 3"));
    // The column has to hold a value, or an unchanged NULL could not tell a refusal from a stored
    // NaN.
    QVERIFY(before.isValid() && !before.isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused")));
    QVERIFY(!fixture_->chambers.setChamberProperty(ChamberId(3), ChamberProperty::BAUD_RATE,
                                                   std::numeric_limits<double>::quiet_NaN()));
    QCOMPARE(fixture_->value(QStringLiteral("SELECT baud_rate FROM chamber WHERE id = 3")), before);
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
}

void tst_SqlChamberDatabaseConnection::positionsComeWithTheChambers()
{
    // Wraps the main connection so the test can check that all eight chambers and their positions
    // take a single read.
    CountingConnection counting(fixture_->main());
    // A repository of its own, wired to the counting connection instead of the fixture's.
    SqlChamberDatabaseConnection chambers;
    QVERIFY(chambers.setDependencies(&counting, &fixture_->configuration, &fixture_->room));
    QSignalSpy errors(&chambers, &SqlChamberDatabaseConnection::error);
    QSignalSpy roomErrors(&fixture_->room, &SqlRoomDatabaseConnection::error);

    // Sample chambers 1 and 4 are placed, chambers 5 to 8 at indexes 4 to 7 are not.
    const QList<QSharedPointer<ChamberData>> all = chambers.getAllChamberData(true);
    QCOMPARE(counting.reads(), 1);
    QCOMPARE(all.size(), 8);
    QCOMPARE(all.at(0)->getRoomPosition(), RoomPosition(RoomId(1), QPointF(10.5, 20.0)));
    QCOMPARE(all.at(3)->getRoomPosition(), RoomPosition(RoomId(2), QPointF(30.25, 8.5)));
    for (int unplaced = 4; unplaced < 8; ++unplaced)
        QCOMPARE(all.at(unplaced)->getRoomPosition(), RoomPosition());
    // A single chamber read with its position equals its entry in the full list.
    QCOMPARE(*chambers.getChamberData(ChamberId(2), true), *all.at(1));
    QCOMPARE(*chambers.getChamberData(ChamberId(6), true), *all.at(5));
    QCOMPARE(errors.count() + roomErrors.count(), 0);

    // The same chambers without positions.
    const QList<QSharedPointer<ChamberData>> plain = chambers.getAllChamberData(false);
    QCOMPARE(plain.size(), 8);
    // Apart from the position, the plain read equals the placed one.
    QVERIFY(plain.at(0)->isEqualWithoutRoomPosition(*all.at(0)));
    QCOMPARE(plain.at(0)->getRoomPosition(), RoomPosition());
}

void tst_SqlChamberDatabaseConnection::updateWithRoomPosition()
{
    QSharedPointer<ChamberData> chamber = fixture_->chambers.getChamberData(ChamberId(5), true);
    chamber->setRoomPosition(RoomPosition(RoomId(1), QPointF(2, 3)));
    QVERIFY(fixture_->chambers.updateChamber(*chamber, true));
    QCOMPARE(fixture_->room.getRoomPosition(ChamberId(5)), RoomPosition(RoomId(1), QPointF(2, 3)));

    // An unplaced chamber (room 0) is taken off the plan instead of being put in a room -1.
    chamber->setRoomPosition(RoomPosition());
    QVERIFY(fixture_->chambers.updateChamber(*chamber, true));
    QCOMPARE(fixture_->value(QStringLiteral("SELECT count(*) FROM room_chamber_position WHERE chamber_id = 5")).toInt(), 0);
    // No row at all may point at a room below 1, the check that rules out a room -1.
    QCOMPARE(fixture_->value(QStringLiteral("SELECT count(*) FROM room_chamber_position WHERE room_id < 1")).toInt(), 0);

    // A placement the database refuses leaves the chamber row as it was.
    QVERIFY(fixture_->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON room_chamber_position "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    ChamberData moved = *chamber;
    moved.setName(QStringLiteral("Moved"));
    moved.setRoomPosition(RoomPosition(RoomId(2), QPointF(1, 1)));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("refused")));
    // The name change and the refused placement are one change, so the failure also rolls back the
    // new name, which the read without position shows.
    QVERIFY(!fixture_->chambers.updateChamber(moved, true));
    QCOMPARE(fixture_->chambers.getChamberData(ChamberId(5), false)->getName(), chamber->getName());
}

void tst_SqlChamberDatabaseConnection::propertiesArchiveAndSignals()
{
    QCOMPARE(fixture_->chambers.getChamberProperty(ChamberId(3), ChamberProperty::CHAMBER_NAME).toString(),
             QStringLiteral("Climate chamber 3"));
    // Archiving sets the flag and restoring clears it, each seen by reading the chamber again.
    QVERIFY(fixture_->chambers.archiveChamber(ChamberId(3)));
    QVERIFY(fixture_->chambers.getChamberData(ChamberId(3), false)->isArchived());
    QVERIFY(fixture_->chambers.restoreChamber(ChamberId(3)));
    QVERIFY(!fixture_->chambers.getChamberData(ChamberId(3), false)->isArchived());

    ChamberData renamed = *fixture_->chambers.getChamberData(ChamberId(3), false);
    renamed.setName(QStringLiteral("Renamed"));
    // Writes only the named property, taken from the given chamber data.
    QVERIFY(fixture_->chambers.setChamberProperty(renamed, ChamberProperty::CHAMBER_NAME));
    QCOMPARE(*fixture_->chambers.getChamberData(ChamberId(3), false), renamed);

    // Chamber 3 is of type 5, which has the pressure signal.
    QCOMPARE(fixture_->chambers.getChamberSignals(ChamberId(3)).keys(), (QList<int>{1, 2, 3, 4, 5}));

    QVERIFY(fixture_->chambers.deleteChamber(ChamberId(8)));
    // After the delete the chamber reads as a null pointer instead of an empty chamber.
    QVERIFY(fixture_->chambers.getChamberData(ChamberId(8), false).isNull());
}

// The sample's chamber 2 has a first delay for signal 3 and a NULL second one.
void tst_SqlChamberDatabaseConnection::nullDelaysAreNoDelays()
{
    auto& chambers = fixture_->chambers;
    // The flag picks the delay: true the first, false the second; a NULL delay counts as none and
    // reads as -1.
    QVERIFY(chambers.hasChamberSignalDelay(ChamberId(2), SignalId(3), true));
    QVERIFY(!chambers.hasChamberSignalDelay(ChamberId(2), SignalId(3), false));
    QVERIFY(!chambers.hasChamberSignalDelay(ChamberId(2), SignalId(1), true));
    QCOMPARE(chambers.getChamberSignalDelayInSeconds(ChamberId(2), SignalId(3), true), 45);
    QCOMPARE(chambers.getChamberSignalDelayInSeconds(ChamberId(2), SignalId(3), false), -1);
    QCOMPARE(chambers.getAllChamberSignalDelaysInSeconds(ChamberId(2), true), (QMap<SignalId, int>{{SignalId(3), 45}}));
    QVERIFY(chambers.getAllChamberSignalDelaysInSeconds(ChamberId(2), false).isEmpty());
    // Chamber 1's second delay of 60 for signal 1 is the only one it has that is not NULL.
    QCOMPARE(chambers.getAllChamberSignalDelaysInSeconds(ChamberId(1), false), (QMap<SignalId, int>{{SignalId(1), 60}}));
}

void tst_SqlChamberDatabaseConnection::settingADelayTwiceKeepsOneRow()
{
    auto& chambers = fixture_->chambers;
    QVERIFY(chambers.setChamberSignalDelay(ChamberId(5), SignalId(1), true, 10));
    // Setting the first delay leaves the second one unset.
    QVERIFY(!chambers.hasChamberSignalDelay(ChamberId(5), SignalId(1), false));
    // Setting the same delay twice and then the other one updates one row, leaving 20 and 7.
    QVERIFY(chambers.setChamberSignalDelay(ChamberId(5), SignalId(1), true, 20));
    QVERIFY(chambers.setChamberSignalDelay(ChamberId(5), SignalId(1), false, 7));
    QCOMPARE(fixture_->rows(QStringLiteral("SELECT delay1_in_seconds, delay2_in_seconds FROM chamber_has_signal_delay "
                                           "WHERE chamber_id = 5")),
             (QList<QVariantList>{{20, 7}}));
}

void tst_SqlChamberDatabaseConnection::subscriptions()
{
    auto& chambers = fixture_->chambers;
    QSignalSpy errors(&chambers, &SqlChamberDatabaseConnection::error);
    QVERIFY(chambers.subscribeChamberSignal(ChamberId(4), SignalId(2)));
    // Subscribing twice still succeeds and keeps the signal in the list once.
    QVERIFY(chambers.subscribeChamberSignal(ChamberId(4), SignalId(2)));
    QVERIFY(chambers.subscribeChamberSignal(ChamberId(4), SignalId(3)));
    QCOMPARE(chambers.getSubscribedChamberSignals(ChamberId(4)), (QList<SignalId>{SignalId(2), SignalId(3)}));
    QVERIFY(chambers.isChamberSignalSubscribed(ChamberId(4), SignalId(2)));
    QVERIFY(!chambers.isChamberSignalSubscribed(ChamberId(4), SignalId(1)));
    // True as soon as one of the given signals is subscribed: 3 is, 1 and 5 are not.
    QVERIFY(chambers.isAnyChamberSignalSubscribed(ChamberId(4), {SignalId(1), SignalId(3)}));
    QVERIFY(!chambers.isAnyChamberSignalSubscribed(ChamberId(4), {SignalId(1), SignalId(5)}));

    QVERIFY(chambers.unsubscribeChamberSignal(ChamberId(4), SignalId(2)));
    QCOMPARE(chambers.getSubscribedChamberSignals(ChamberId(4)), QList<SignalId>{SignalId(3)});
    // SignalId(-1) removes every subscription the chamber has left.
    QVERIFY(chambers.unsubscribeChamberSignal(ChamberId(4), SignalId(-1)));
    QVERIFY(chambers.getSubscribedChamberSignals(ChamberId(4)).isEmpty());

    QVERIFY(chambers.subscribeChamber(ChamberId(4)));
    QVERIFY(chambers.isChamberSubscribed(ChamberId(4)));
    // Unsubscribing a chamber clears its flag and its signal subscriptions together, as the empty
    // list for chamber 1 shows.
    QVERIFY(chambers.unsubscribeChamber(ChamberId(1)));
    QVERIFY(!chambers.isChamberSubscribed(ChamberId(1)));
    QVERIFY(chambers.getSubscribedChamberSignals(ChamberId(1)).isEmpty());
    QVERIFY(chambers.bulkSubscribeChambers({ChamberId(5), ChamberId(6)}));
    QVERIFY(chambers.isChamberSubscribed(ChamberId(6)));
    QVERIFY(chambers.bulkUnsubscribeChambers({ChamberId(3), ChamberId(5)}));
    QVERIFY(!chambers.isChamberSubscribed(ChamberId(5)));
    QVERIFY(chambers.getSubscribedChamberSignals(ChamberId(3)).isEmpty());
    // An unknown chamber reads as not subscribed without an error, counted by the spy below.
    QVERIFY(!chambers.isChamberSubscribed(ChamberId(99)));
    QCOMPARE(errors.count(), 0);
}

void tst_SqlChamberDatabaseConnection::unsubscribingIsAllOrNothing_data()
{
    QTest::addColumn<bool>("bulk");
    QTest::newRow("one chamber") << false;
    QTest::newRow("bulk") << true;
}

// The flag cannot be cleared; the removed subscriptions come back with the rolled-back change.
void tst_SqlChamberDatabaseConnection::unsubscribingIsAllOrNothing()
{
    QFETCH(bool, bulk);
    // Chambers 1 and 3 start subscribed; the trigger then refuses any change to chamber 3's flag.
    QVERIFY(fixture_->exec(QStringLiteral("UPDATE chamber SET is_subscribed = 1 WHERE id IN (1, 3)")));
    QVERIFY(fixture_->exec(QStringLiteral(
        "CREATE TRIGGER keep_subscribed BEFORE UPDATE OF is_subscribed ON chamber WHEN NEW.id = 3 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    auto& chambers = fixture_->chambers;
    QSignalSpy errors(&chambers, &SqlChamberDatabaseConnection::error);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("refused")));
    // In the bulk case chamber 1 goes in the same change as chamber 3, so 3's refusal also rolls
    // back chamber 1.
    const bool done = bulk ? chambers.bulkUnsubscribeChambers({ChamberId(1), ChamberId(3)})
                           : chambers.unsubscribeChamber(ChamberId(3));
    QVERIFY(!done);
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
    // The sample's subscriptions, chamber 1 with signals 1 and 3 and chamber 3 with signal 1, are
    // all still there.
    QCOMPARE(chambers.getSubscribedChamberSignals(ChamberId(1)), (QList<SignalId>{SignalId(1), SignalId(3)}));
    QCOMPARE(chambers.getSubscribedChamberSignals(ChamberId(3)), QList<SignalId>{SignalId(1)});
    QVERIFY(chambers.isChamberSubscribed(ChamberId(1)));
    QVERIFY(chambers.isChamberSubscribed(ChamberId(3)));
}

void tst_SqlChamberDatabaseConnection::customSignalNames()
{
    auto& chambers = fixture_->chambers;
    chambers.setChamberCustomSignalNames(ChamberId(2), {{SignalId(1), QStringLiteral("Air")}, {SignalId(3), QStringLiteral("Moisture")}});
    // Only signal 1 is given, so its name is replaced and signal 3 keeps "Moisture"; names merge
    // per signal and are not replaced as a set.
    chambers.setChamberCustomSignalNames(ChamberId(2), {{SignalId(1), QStringLiteral("Air temperature")}});
    QCOMPARE(chambers.getChamberCustomSignalNames(ChamberId(2)),
             (QMap<SignalId, QString>{{SignalId(1), QStringLiteral("Air temperature")}, {SignalId(3), QStringLiteral("Moisture")}}));

    // A renaming that fails part-way leaves every name as it was.
    QVERIFY(fixture_->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON chamber_has_custom_signal_name "
                                          "WHEN NEW.signal_id = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The trigger fires on signal 3's row, so signal 1's new name from the same call has to be
    // rolled back too.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("refused")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("custom signal names")));
    chambers.setChamberCustomSignalNames(ChamberId(2), {{SignalId(1), QStringLiteral("T")}, {SignalId(3), QStringLiteral("H")}});
    QCOMPARE(chambers.getChamberCustomSignalNames(ChamberId(2)).value(SignalId(1)), QStringLiteral("Air temperature"));
}

void tst_SqlChamberDatabaseConnection::toleranceRangesOfARecording_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    // By recording, a moment before every range gives the earliest one; by chamber the same moment
    // gives nothing, see toleranceRangesAtAMoment.
    QTest::newRow("before every range: the earliest") << 9 << 20.0 << 30.0;
    QTest::newRow("at the first") << 10 << 20.0 << 30.0;
    QTest::newRow("between") << 11 << 20.0 << 30.0;
    QTest::newRow("at the second") << 12 << 22.0 << 28.0;
    QTest::newRow("after both") << 13 << 22.0 << 28.0;
}

void tst_SqlChamberDatabaseConnection::toleranceRangesOfARecording()
{
    QFETCH(int, hour);
    QFETCH(double, lower);
    QFETCH(double, upper);
    writeRangeHistory();
    // Recording 1 records chamber 1.
    const QMap<SignalId, ToleranceRange> ranges =
        fixture_->chambers.getToleranceRanges(today(hour), RecordingId(1), signalsOf({1}));
    QCOMPARE(ranges.keys(), QList<SignalId>{SignalId(1)});
    QCOMPARE(ranges.value(SignalId(1)), absolute(lower, upper));
}

// Keyed by recording alone, the cache still answers for signals the first call did not ask for.
void tst_SqlChamberDatabaseConnection::moreSignalsAfterAFirstCall()
{
    writeRangeHistory();
    auto& chambers = fixture_->chambers;
    // The first call fills the recording's cache while asking only for signal 1.
    QCOMPARE(chambers.getToleranceRanges(today(11), RecordingId(1), signalsOf({1})).size(), 1);
    const QMap<SignalId, ToleranceRange> both = chambers.getToleranceRanges(today(11), RecordingId(1), signalsOf({1, 3}));
    QCOMPARE(both.keys(), (QList<SignalId>{SignalId(1), SignalId(3)}));
    // Signal 3's relative range: both bounds are distances, in the signal's unit.
    QCOMPARE(both.value(SignalId(3)).getType(), ToleranceRange::RELATIVE_RANGE);
    QCOMPARE(both.value(SignalId(3)).getLowerBound().getValue().toDouble(), 5.0);
    QCOMPARE(both.value(SignalId(3)).getLowerBound().getUnit(), Unit::RELATIVE_HUMIDITY_RH);
    // Signal 1 still reads 20..30 at 11:00 from the same cache.
    QCOMPARE(both.value(SignalId(1)), absolute(20, 30));
}

void tst_SqlChamberDatabaseConnection::settingARangeEmptiesTheCache()
{
    writeRangeHistory();
    auto& chambers = fixture_->chambers;
    // The read fills the cache before the new range is set.
    QCOMPARE(chambers.getToleranceRanges(today(13), RecordingId(1), signalsOf({1})).value(SignalId(1)), absolute(22, 28));
    // Given in Fahrenheit, stored in the signal's Celsius.
    QVERIFY(chambers.setToleranceRange(today(12).addSecs(1800), ChamberId(1), SignalId(1),
                                       absolute(59, 86, Unit::DEGREE_FAHRENHEIT)));
    const ToleranceRange converted = chambers.getToleranceRanges(today(13), RecordingId(1), signalsOf({1})).value(SignalId(1));
    QCOMPARE(converted.getLowerBound().getUnit(), Unit::DEGREE_CELSIUS);
    QCOMPARE(converted.getLowerBound().getValue().toFloat(), 15.0f);
    QCOMPARE(converted.getUpperBound().getValue().toFloat(), 30.0f);
    // Signal 1's history now holds 10:00, 12:00 and 12:30.
    QCOMPARE(chambers.getToleranceRangeHistory(RecordingId(1)).getRanges().value(SignalId(1)).size(), 3);
}

void tst_SqlChamberDatabaseConnection::historyFollowsTheRecordingsChamber()
{
    writeRangeHistory();
    auto& chambers = fixture_->chambers;
    // Chamber 2's range must not reach recording 1 while the recording still points at chamber 1.
    QVERIFY(chambers.setToleranceRange(today(10), ChamberId(2), SignalId(1), absolute(40, 50)));
    QCOMPARE(chambers.getToleranceRanges(today(13), RecordingId(1), signalsOf({1})).value(SignalId(1)), absolute(22, 28));
    // The recording moves to chamber 2 behind the repository's back.
    QVERIFY(fixture_->exec(QStringLiteral("UPDATE recording SET chamber_id = 2 WHERE id = 1")));
    // Once the recording points at chamber 2, its range and one-entry history come from chamber 2.
    QCOMPARE(chambers.getToleranceRanges(today(13), RecordingId(1), signalsOf({1})).value(SignalId(1)), absolute(40, 50));
    QCOMPARE(chambers.getToleranceRangeHistory(RecordingId(1)).getRanges().value(SignalId(1)).size(), 1);
    // A new recording under a reused id reads its own chamber's history.
    QVERIFY(fixture_->exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
    QVERIFY(fixture_->exec(QStringLiteral("DELETE FROM recording WHERE id = 1")));
    QVERIFY(fixture_->exec(QStringLiteral("INSERT INTO recording (id, recording_name, chamber_id) VALUES (1, 'reused', 1)")));
    QCOMPARE(chambers.getToleranceRanges(today(13), RecordingId(1), signalsOf({1})).value(SignalId(1)), absolute(22, 28));
    // A recording that does not exist has no history.
    QVERIFY(chambers.getToleranceRangeHistory(RecordingId(999999)).getRanges().isEmpty());
}

void tst_SqlChamberDatabaseConnection::rangeThatCannotBeStoredIsRefused_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("upper");
    // Signal 1 is measured in Celsius; signal 3 gets a unit text that is none the layer knows.
    QTest::newRow("humidity for a temperature") << 1 << int(ToleranceRange::ABSOLUTE_RANGE) << int(Unit::RELATIVE_HUMIDITY_RH) << 5.0;
    QTest::newRow("relative humidity for a temperature") << 1 << int(ToleranceRange::RELATIVE_RANGE) << int(Unit::RELATIVE_HUMIDITY_RH) << 5.0;
    QTest::newRow("known unit for an unknown one") << 3 << int(ToleranceRange::RELATIVE_RANGE) << int(Unit::RELATIVE_HUMIDITY_RH) << 5.0;
    QTest::newRow("signal the configuration does not know") << 99 << int(ToleranceRange::ABSOLUTE_RANGE) << int(Unit::DEGREE_CELSIUS) << 5.0;
    QTest::newRow("beyond the column's numbers") << 1 << int(ToleranceRange::ABSOLUTE_RANGE) << int(Unit::DEGREE_CELSIUS) << 1e300;
}

void tst_SqlChamberDatabaseConnection::rangeThatCannotBeStoredIsRefused()
{
    QFETCH(int, signal);
    QFETCH(int, type);
    QFETCH(int, unit);
    QFETCH(double, upper);
    auto& chambers = fixture_->chambers;
    // The sample's units are all known; signal 3 gets a unit text the layer does not know.
    QVERIFY(fixture_->execConfiguration(QStringLiteral("UPDATE signal SET unit = 'no such unit' WHERE id = 3")));
    const QVariant before = fixture_->value(QStringLiteral("SELECT count(*) FROM tolerance_range"));
    QSignalSpy errors(&chambers, &SqlChamberDatabaseConnection::error);
    const ToleranceRange range(static_cast<ToleranceRange::Type>(type), UnitValue(static_cast<Unit::UnitId>(unit), 1.0),
                               UnitValue(static_cast<Unit::UnitId>(unit), upper));
    QVERIFY(!chambers.setToleranceRange(today(10), ChamberId(1), SignalId(signal), range));
    // Each refusal emits one error and adds no row.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(fixture_->value(QStringLiteral("SELECT count(*) FROM tolerance_range")), before);
    // An invalid range carries no bounds and is stored as such.
    QVERIFY(chambers.setToleranceRange(today(11), ChamberId(1), SignalId(signal), ToleranceRange()));
}

void tst_SqlChamberDatabaseConnection::toleranceRangesAtAMoment()
{
    writeRangeHistory();
    auto& chambers = fixture_->chambers;
    QSignalSpy errors(&chambers, &SqlChamberDatabaseConnection::error);
    // Keyed by chamber instead of recording; at 11:00 signal 1 still has 20..30.
    QCOMPARE(chambers.getToleranceRanges(today(11), ChamberId(1), signalsOf({1, 3})).value(SignalId(1)), absolute(20, 30));
    QCOMPARE(chambers.getToleranceRanges(today(13), ChamberId(1), signalsOf({1})).value(SignalId(1)), absolute(22, 28));
    // Nothing began yet at 09:00.
    QVERIFY(chambers.getToleranceRanges(today(9), ChamberId(1), signalsOf({1})).isEmpty());
    QCOMPARE(chambers.getToleranceRange(today(13), ChamberId(1), SignalId(1)), absolute(22, 28));
    // Before the first range the single lookup answers with an invalid range.
    QVERIFY(!chambers.getToleranceRange(today(9), ChamberId(1), SignalId(1)).isValid());
    QCOMPARE(errors.count(), 0);
}

void tst_SqlChamberDatabaseConnection::addChamberFailureIsLogged()
{
    // Same name as sample chamber 1, so the UNIQUE constraint refuses it.
    ChamberData duplicate = serialChamber(QStringLiteral("Climate chamber 1"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("UNIQUE")));
    QTest::ignoreMessage(QtWarningMsg, "Failed to add chamber \"Climate chamber 1\"");
    QVERIFY(!fixture_->chambers.addChamber(duplicate));
    // A failed add does not write an id back into the chamber.
    QCOMPARE(duplicate.getId(), ChamberId());
}

void tst_SqlChamberDatabaseConnection::withoutDependencies()
{
    SqlChamberDatabaseConnection unwired;
    // Without a room repository the wiring is refused, so every later call fails and reports
    // CONNECTION_NOT_SET.
    QVERIFY(!unwired.setDependencies(&fixture_->main(), &fixture_->configuration, nullptr));
    QSignalSpy errors(&unwired, &SqlChamberDatabaseConnection::error);
    ChamberData chamber;
    QVERIFY(!unwired.initialize());
    QVERIFY(!unwired.addChamber(chamber));
    QVERIFY(unwired.getAllChamberData(true).isEmpty());
    QVERIFY(unwired.getChamberData(ChamberId(1), false).isNull());
    QVERIFY(!unwired.getChamberProperty(ChamberId(1), ChamberProperty::ID).isValid());
    QVERIFY(!unwired.updateChamber(chamber, true));
    QVERIFY(unwired.getToleranceRanges(today(9), RecordingId(1), {}).isEmpty());
    QVERIFY(!unwired.getToleranceRange(today(9), ChamberId(1), SignalId(1)).isValid());
    QVERIFY(!unwired.setToleranceRange(today(9), ChamberId(1), SignalId(1), absolute(1, 2)));
    QVERIFY(!unwired.unsubscribeChamber(ChamberId(1)));
    QVERIFY(!unwired.setChamberSignalDelay(ChamberId(1), SignalId(1), true, 3));
    // One error for each of the eleven calls above.
    QCOMPARE(errors.count(), 11);
    for (const QList<QVariant>& arguments : errors)
        QCOMPARE(arguments.at(0).value<DatabaseConnectionError>(), DatabaseConnectionError::CONNECTION_NOT_SET);
}

void tst_SqlChamberDatabaseConnection::initializeNeedsItsTables()
{
    QSignalSpy errors(&fixture_->chambers, &SqlChamberDatabaseConnection::error);
    QVERIFY(fixture_->chambers.initialize());
    // Missing even one of its tables makes initialize fail with TABLE_MISSING.
    QVERIFY(fixture_->exec(QStringLiteral("DROP TABLE chamber_has_subscribed_signal")));
    QVERIFY(!fixture_->chambers.initialize());
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::TABLE_MISSING}));
}

void tst_SqlChamberDatabaseConnection::deleteTakesTheSubscriptionsAlong_data()
{
    QTest::addColumn<QString>("subscriptionsTable");
    QTest::addColumn<bool>("refused");
    QTest::newRow("new file") << TableTexts::chamberHasSubscribedSignal() << false;
    QTest::newRow("converted from an old version")
        << TableTexts::chamberHasSubscribedSignalUpToVersion12() << false;
    QTest::newRow("converted, delete refused")
        << TableTexts::chamberHasSubscribedSignalUpToVersion12() << true;
}

// A new file removes the subscriptions by its foreign key, an old one has none that does; the
// delete behaves the same on both, and all or nothing.
void tst_SqlChamberDatabaseConnection::deleteTakesTheSubscriptionsAlong()
{
    QFETCH(QString, subscriptionsTable);
    QFETCH(bool, refused);
    // The subscriptions table is rebuilt from the given definition, new or up to version 12; the
    // row for chamber 1 checks that a delete touches only its own chamber.
    QVERIFY(fixture_->exec(QStringLiteral("DROP TABLE chamber_has_subscribed_signal")));
    QVERIFY(fixture_->exec(subscriptionsTable));
    QVERIFY(fixture_->exec(QStringLiteral("INSERT INTO chamber_has_subscribed_signal VALUES (1, 1)")));
    ChamberData chamber = serialChamber(QStringLiteral("Short-lived"));
    auto& chambers = fixture_->chambers;
    QVERIFY(chambers.addChamber(chamber));
    QVERIFY(chambers.subscribeChamberSignal(chamber.getId(), SignalId(1)));
    QVERIFY(chambers.subscribeChamberSignal(chamber.getId(), SignalId(3)));
    if (refused) {
        QVERIFY(fixture_->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON chamber "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("refused")));
    }

    // A refused delete keeps the chamber and both subscriptions; otherwise both are gone,
    // whichever table definition is in place.
    QCOMPARE(chambers.deleteChamber(chamber.getId()), !refused);
    QCOMPARE(chambers.getChamberData(chamber.getId(), false).isNull(), !refused);
    QCOMPARE(chambers.getSubscribedChamberSignals(chamber.getId()).size(), refused ? 2 : 0);
    // Chamber 1's subscription survives in every case.
    QCOMPARE(chambers.getSubscribedChamberSignals(ChamberId(1)), QList<SignalId>{SignalId(1)});
}

QTEST_GUILESS_MAIN(tst_SqlChamberDatabaseConnection)
#include "tst_SqlChamberDatabaseConnection.moc"
