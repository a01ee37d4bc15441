/*
 * Unit tests for the chamber domain value types: MAC address parsing and formatting, chamber type
 * queries over protocols, options and control signals, signal access and digital checks, tolerance
 * limits, ordering and hashing, partial equality of chamber records, default values of empty
 * records and parsing of controller access texts. Three file-local helpers build fully populated
 * objects from a few varying arguments, so each case states only what it changes. Data-driven
 * cases pair a _data slot, which adds named rows to the QtTest table, with a slot of the same name
 * that fetches each row and runs its checks once per row.
 */
#include "Domain/Types/ChamberData.h"
#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/ChamberTypeData.h"
#include "Domain/Types/MacAddress.h"

#include <QtTest>

#include <algorithm>

using namespace quorin::domain::types;

using AddressPointer = QSharedPointer<ControllerAddress>;
using SignalPointer = QSharedPointer<ChamberSignal>;

class tst_ChamberTypes : public QObject
{
    Q_OBJECT

private slots:
    void macAddressParsing_data();
    void macAddressParsing();
    void macAddressFromCString();
    void qualifiedTypeName_data();
    void qualifiedTypeName();
    void protocolQueries_data();
    void protocolQueries();
    void optionQueries_data();
    void optionQueries();
    void operatingModeControlSignal();
    void signalAccessQueries_data();
    void signalAccessQueries();
    void digitalSignal_data();
    void digitalSignal();
    void toleranceLimits();
    void signalOrdering();
    void signalHash();
    void chamberPartialEquality();
    void emptyRecords();
    void controllerAccessTexts_data();
    void controllerAccessTexts();
};

namespace {

// Builds a shared ControllerAddress whose text is "40" followed by the id, so id 3 gives "403".
// The access is always READ_WRITE and only the id and variable type vary, which lets the
// digital-signal cases mix Bool and Float addresses.
AddressPointer address(int id, QMetaType::Type variableType = QMetaType::Float)
{
    return AddressPointer::create(ControllerAddressId(id), QString("40%1").arg(id), ControllerAddress::READ_WRITE,
                                  variableType, 1, -1, QString());
}

// Builds a process-value signal with limits 0 to 100. The optional set point and the four
// addresses (read, write basic, write manual, write auto) stay null unless passed, so each case
// shows how the queries treat the null ones.
ChamberSignal signal(int id, const QString& name = QString(), Unit::UnitId unit = Unit::DEGREE_CELSIUS,
                     UserLevel level = UserLevel::BASIC, int bitPosition = -1, const SignalPointer& setPoint = {},
                     const AddressPointer& read = {}, const AddressPointer& writeBasic = {},
                     const AddressPointer& writeManual = {}, const AddressPointer& writeAuto = {})
{
    return ChamberSignal(SignalId(id), name, unit, QColor(Qt::red), 1, level, 0.0f, 100.0f, bitPosition,
                         SignalType::PROCESS_VALUE, setPoint, false, false, read, writeBasic, writeManual, writeAuto);
}

// Builds a chamber type with the fixed id ChamberTypeId(1, 2) and empty text fields. Only name,
// size, development state, protocols, options, controller and control signals vary between cases.
ChamberTypeData chamberType(const QString& name, int size, const QString& developmentState,
                            const QList<ChamberProtocol>& protocols = {}, const QList<ChamberOption>& options = {},
                            const QString& controller = QString(), const QMap<int, ControlSignal>& controls = {})
{
    return ChamberTypeData(ChamberTypeId(1, 2), name, developmentState, size, QString(), QString(), QString(),
                           QString(), QString(), QString(), 0, 0, QString(), QString(), QString(), controller,
                           protocols, {}, controls, options, {});
}

} // namespace

void tst_ChamberTypes::macAddressParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("asText");

    // Most rows are expected to parse to these six bytes, since they differ only in how the same
    // address is written.
    const QByteArray six = QByteArray::fromHex("00a0c9ff10ab");
    QTest::newRow("dashes, mixed case") << "00-A0-c9-Ff-10-aB" << six << "00:a0:c9:ff:10:ab";
    QTest::newRow("colons") << "00:a0:c9:ff:10:ab" << six << "00:a0:c9:ff:10:ab";
    // Doubled and trailing separators give empty parts, which are expected to be skipped so that
    // six non-empty parts remain.
    QTest::newRow("empty parts dropped") << "00--a0-c9-ff-10-ab-" << six << "00:a0:c9:ff:10:ab";
    // One-digit parts are padded when formatted, so "0" and "a" come back as "00" and "0a".
    QTest::newRow("single digits") << "0:a:c9:ff:10:ab" << QByteArray::fromHex("000ac9ff10ab") << "00:0a:c9:ff:10:ab";
    // A part that is not hexadecimal becomes 0 instead of failing the whole address.
    QTest::newRow("not hexadecimal reads as 0") << "zz-a0-c9-ff-10-ab" << QByteArray::fromHex("00a0c9ff10ab")
                                                << "00:a0:c9:ff:10:ab";
    // "1ff" reads as 0x1ff and only its low byte 0xff is kept.
    QTest::newRow("low byte of a long part") << "1ff:a0:c9:ff:10:ab" << QByteArray::fromHex("ffa0c9ff10ab")
                                             << "ff:a0:c9:ff:10:ab";
    // Any part count other than six, a mix of dash and colon, or empty input is expected to give
    // empty bytes and an empty string rather than a partial address.
    QTest::newRow("three pairs") << "00-a0-c9" << QByteArray() << QString();
    QTest::newRow("seven pairs") << "00:a0:c9:ff:10:ab:01" << QByteArray() << QString();
    QTest::newRow("mixed separators") << "00-a0-c9:ff:10:ab" << QByteArray() << QString();
    QTest::newRow("empty") << QString() << QByteArray() << QString();
}

void tst_ChamberTypes::macAddressParsing()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, asText);

    const MacAddress address(text);
    QCOMPARE(address.getBytes(), bytes);
    QCOMPARE(address.toString(), asText);
    // A round trip through fromBytes must compare equal. This includes the failed rows, where both
    // sides hold empty bytes.
    QCOMPARE(address == MacAddress::fromBytes(bytes), true);
}

void tst_ChamberTypes::macAddressFromCString()
{
    // The const char* constructor is expected to accept the upper-case dash form and to equal the
    // lower-case colon form.
    QCOMPARE(MacAddress("00-A0-C9-FF-10-AB"), MacAddress(QString("00:a0:c9:ff:10:ab")));
    // 17 characters are six two-digit parts plus five colons.
    QCOMPARE(MacAddress("00-A0-C9-FF-10-AB").toString().size(), 17);
    QVERIFY(MacAddress("00-A0-C9-FF-10-AB") != MacAddress("00-A0-C9-FF-10-AC"));
}

void tst_ChamberTypes::qualifiedTypeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("expected");

    // A size of 0 or less and an empty state are left out, so 240 with "E" gives "KBF 240 E" and
    // -1 with "E" gives "KBF E".
    QTest::newRow("name only") << "KBF" << 0 << QString() << "KBF";
    QTest::newRow("name, size and state") << "KBF" << 240 << "E" << "KBF 240 E";
    QTest::newRow("name and size") << "KBF" << 720 << QString() << "KBF 720";
    QTest::newRow("name and state") << "KBF" << 0 << "E" << "KBF E";
    QTest::newRow("negative size left out") << "KBF" << -1 << "E" << "KBF E";
    // Without a name the result is empty, even when size and state are set.
    QTest::newRow("no name") << QString() << 240 << "E" << QString();
}

void tst_ChamberTypes::qualifiedTypeName()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QString, state);
    QFETCH(QString, expected);

    QCOMPARE(chamberType(name, size, state).getQualifiedTypeName(), expected);
}

void tst_ChamberTypes::protocolQueries_data()
{
    QTest::addColumn<QList<int>>("protocols");
    QTest::addColumn<bool>("modbus");
    QTest::addColumn<bool>("serial");

    QTest::newRow("none") << QList<int>() << false << false;
    // Each protocol number from 1 to 8 gets its own row. The two lists state which numbers should
    // need a Modbus address and which should be serial; 1 and 7 are in both.
    for (int protocol = 1; protocol <= 8; ++protocol) {
        // 3 is Modbus/TCP, the number converted files carry; 2 (OPC UA) needs no Modbus address.
        const bool modbus = QList<int>{1, 3, 6, 7}.contains(protocol);
        const bool serial = QList<int>{1, 5, 7}.contains(protocol);
        QTest::addRow("protocol %d", protocol) << QList<int>{protocol} << modbus << serial;
    }
    // An unknown number such as 100 counts as neither.
    QTest::newRow("no protocol") << QList<int>{100} << false << false;
    // A query holds if any listed protocol qualifies. Here 3 alone makes the list need a Modbus
    // address, while none of 3, 4 and 2 is serial.
    QTest::newRow("any of several") << QList<int>{3, 4, 2} << true << false;
}

void tst_ChamberTypes::protocolQueries()
{
    QFETCH(QList<int>, protocols);
    QFETCH(bool, modbus);
    QFETCH(bool, serial);

    // The plain ints from the table become ChamberProtocol values one by one.
    QList<ChamberProtocol> typed;
    for (int protocol : protocols)
        typed.append(ChamberProtocol(protocol));
    const ChamberTypeData type = chamberType("T", 0, QString(), typed);
    QCOMPARE(type.requiresModbusAddress(), modbus);
    QCOMPARE(type.isSerial(), serial);
}

void tst_ChamberTypes::optionQueries_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<bool>("programmable");
    QTest::addColumn<bool>("startable");
    QTest::addColumn<bool>("delayedStartable");
    QTest::addColumn<bool>("dataLogger");

    QTest::newRow("nothing") << QStringList() << QString() << false << false << false << false;
    // Either time program option makes the type programmable, whatever the controller text.
    // WeekProgram alone does not count.
    QTest::newRow("time program") << QStringList{"TimeProgram"} << "RD3" << true << false << false << false;
    QTest::newRow("time program of the new generation")
        << QStringList{"WeekProgram", "TimeProgram_QUORIN_4"} << QString() << true << false << false << false;
    // Lower-case option names and the controller text "rd4" match nothing, so every query is
    // false.
    QTest::newRow("names are case-sensitive") << QStringList{"timeprogram", "readable_datastorage"} << "rd4" << false
                                              << false << false << false;
    QTest::newRow("week program alone is not programmable")
        << QStringList{"WeekProgram"} << QString() << false << false << false << false;
    QTest::newRow("startable") << QStringList{"OperatingModeSwitching"} << QString() << false << true << false
                               << false;
    // Delayed start depends only on the controller text "RD4", not on any option.
    QTest::newRow("controller RD4") << QStringList() << "RD4" << false << false << true << false;
    QTest::newRow("data logger") << QStringList{"Readable_DataStorage"} << QString() << false << false << false
                                 << true;
}

void tst_ChamberTypes::optionQueries()
{
    QFETCH(QStringList, options);
    QFETCH(QString, controller);
    QFETCH(bool, programmable);
    QFETCH(bool, startable);
    QFETCH(bool, delayedStartable);
    QFETCH(bool, dataLogger);

    QList<ChamberOption> chamberOptions;
    for (const QString& name : options)
        chamberOptions.append(ChamberOption(name, false));
    const ChamberTypeData type = chamberType("T", 0, QString(), {}, chamberOptions, controller);
    QCOMPARE(type.isProgrammable(), programmable);
    QCOMPARE(type.isProgramStartable(), startable);
    QCOMPARE(type.isProgramDelayedStartable(), delayedStartable);
    QCOMPARE(type.hasDataLogger(), dataLogger);
}

void tst_ChamberTypes::operatingModeControlSignal()
{
    // Only the entry named Ctrl_OpMode_Mode is expected back, even though another entry sits under
    // the lower key 1. A type with no control signals yields a default-constructed ControlSignal.
    const ControlSignal other(ControlSignalId(1), "Ctrl_Prog_HaltSignal", -1, UserLevel::BASIC, {}, {});
    const ControlSignal mode(ControlSignalId(2), "Ctrl_OpMode_Mode", 3, UserLevel::ADVANCED, {}, {});
    const ChamberTypeData type = chamberType("T", 0, QString(), {}, {}, QString(), {{1, other}, {2, mode}});

    QCOMPARE(type.getOperatingModeControlSignal(), mode);
    QCOMPARE(chamberType("T", 0, QString()).getOperatingModeControlSignal(), ControlSignal());
}

void tst_ChamberTypes::signalAccessQueries_data()
{
    QTest::addColumn<ChamberSignal>("chamberSignal");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("subscribable");

    // With no address at all, the signal is neither read, write nor read-only, yet it is still
    // subscribable.
    QTest::newRow("no address") << signal(1) << false << false << false << true;
    QTest::newRow("read only") << signal(1, {}, Unit::KELVIN, UserLevel::BASIC, -1, {}, address(1)) << true << false
                               << true << true;
    // Raising the user level to ADVANCED turns off subscribable for the same read-only signal.
    QTest::newRow("read only, advanced level")
        << signal(1, {}, Unit::KELVIN, UserLevel::ADVANCED, -1, {}, address(1)) << true << false << true << false;
    // Adding a basic write address makes it a write signal, so it is no longer read-only and no
    // longer subscribable.
    QTest::newRow("write basic") << signal(1, {}, Unit::KELVIN, UserLevel::BASIC, -1, {}, address(1), address(2))
                                 << true << true << false << false;
    // A manual or an auto write address alone is enough for a write signal. Without a read
    // address, it is not a read signal.
    QTest::newRow("write manual only") << signal(1, {}, Unit::KELVIN, UserLevel::BASIC, -1, {}, {}, {}, address(3))
                                       << false << true << false << false;
    QTest::newRow("write auto only") << signal(1, {}, Unit::KELVIN, UserLevel::BASIC, -1, {}, {}, {}, {}, address(4))
                                     << false << true << false << false;
}

void tst_ChamberTypes::signalAccessQueries()
{
    QFETCH(ChamberSignal, chamberSignal);
    QFETCH(bool, read);
    QFETCH(bool, write);
    QFETCH(bool, readOnly);
    QFETCH(bool, subscribable);

    QCOMPARE(chamberSignal.isReadSignal(), read);
    QCOMPARE(chamberSignal.isWriteSignal(), write);
    QCOMPARE(chamberSignal.isReadOnlySignal(), readOnly);
    QCOMPARE(chamberSignal.isSubscribable(), subscribable);
}

void tst_ChamberTypes::digitalSignal_data()
{
    QTest::addColumn<ChamberSignal>("chamberSignal");
    QTest::addColumn<bool>("digital");

    const auto boolAddress = address(1, QMetaType::Bool);
    const auto floatAddress = address(2, QMetaType::Float);
    // The BOOLEAN unit makes a signal digital even with no address.
    QTest::newRow("BOOL unit without address") << signal(1, {}, Unit::BOOLEAN) << true;
    // A bit position of 3 alone does not make it digital, but the same bit position with a Float
    // read address does.
    QTest::newRow("no address") << signal(1, {}, Unit::DEGREE_CELSIUS, UserLevel::BASIC, 3) << false;
    QTest::newRow("bit position") << signal(1, {}, Unit::DEGREE_CELSIUS, UserLevel::BASIC, 3, {}, floatAddress)
                                  << true;
    // When only Bool addresses are set, the null slots do not stop the signal from being digital.
    // One Float address among them does.
    QTest::newRow("all addresses boolean")
        << signal(1, {}, Unit::DEGREE_CELSIUS, UserLevel::BASIC, -1, {}, boolAddress, {}, boolAddress) << true;
    QTest::newRow("one address not boolean")
        << signal(1, {}, Unit::DEGREE_CELSIUS, UserLevel::BASIC, -1, {}, boolAddress, floatAddress) << false;
}

void tst_ChamberTypes::digitalSignal()
{
    QFETCH(ChamberSignal, chamberSignal);
    QFETCH(bool, digital);

    QCOMPARE(chamberSignal.isDigitalSignal(), digital);
}

void tst_ChamberTypes::toleranceLimits()
{
    // With limits 0 and 100 the offset is expected to be 25, and the band widens both limits by
    // it: 0 − 25 = −25 and 100 + 25 = 125.
    const ChamberSignal limited = signal(1);
    QCOMPARE(limited.getTolarenceOffset(), 25.0f);
    QCOMPARE(limited.getToleranceLimitMin(), -25.0f);
    QCOMPARE(limited.getToleranceLimitMax(), 125.0f);
    // Alarm detection matches the name with exact case, so "PV_Collective_alarm" does not count.
    QVERIFY(signal(1, "PV_Collective_Alarm").isAlarmSignal());
    QVERIFY(!signal(1, "PV_Collective_alarm").isAlarmSignal());
}

void tst_ChamberTypes::signalOrdering()
{
    const auto setPoint5 = SignalPointer::create(signal(5));
    const auto setPoint9 = SignalPointer::create(signal(9));
    const ChamberSignal plain3 = signal(3);
    const ChamberSignal plain7 = signal(7);
    const ChamberSignal paired1 = signal(1, {}, Unit::KELVIN, UserLevel::BASIC, -1, setPoint9);
    const ChamberSignal paired2 = signal(2, {}, Unit::KELVIN, UserLevel::BASIC, -1, setPoint5);

    // Signals without a set point sort before those with one, and the plain ones sort by id (3
    // before 7). paired2 (id 2, set point 5) is expected before paired1 (id 1, set point 9).
    QList<ChamberSignal> sorted = {paired1, plain7, paired2, plain3};
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, (QList<ChamberSignal>{plain3, plain7, paired2, paired1}));

    // The operators must agree with each other: < and > mirror each other, and no signal is less
    // than itself, as the strict weak ordering std::sort relies on requires.
    QVERIFY(plain7 < paired2);
    QVERIFY(!(paired2 < plain7));
    QVERIFY(paired2 > plain7);
    QVERIFY(paired1 > paired2);
    QVERIFY(!(plain3 < plain3));
}

void tst_ChamberTypes::signalHash()
{
    // The hash is expected to be the signal id XORed with the seed: 12 with seed 0 gives 12, and
    // with seed 5 gives 12 ^ 5 = 9.
    QCOMPARE(qHash(signal(12), 0u), 12u);
    QCOMPARE(qHash(signal(12), 5u), 12u ^ 5u);
}

void tst_ChamberTypes::chamberPartialEquality()
{
    // This is one fully set record. Each block below copies it, changes one field and checks which
    // partial comparisons notice the change.
    const ChamberData chamber(ChamberId(1), "A", "S1", ChamberTypeId(3, 4), QHostAddress("10.0.0.2"),
                              MacAddress("00:a0:c9:ff:10:ab"), ActivationState::ACTIVE, false, "COM1",
                              QSerialPort::Baud9600, QSerialPort::Data8, QSerialPort::OneStop, QSerialPort::NoParity, 3,
                              ChamberProtocol::MODBUS_TCP, Converter::NO_CONVERTER,
                              RoomPosition(RoomId(2), QPointF(1, 2)), ChamberOperationMode::MANUAL, true);

    // Moving within the same room breaks full equality and room position equality, but leaves the
    // other fields equal.
    ChamberData moved = chamber;
    moved.setRoomPosition(RoomPosition(RoomId(2), QPointF(5, 5)));
    QVERIFY(moved != chamber);
    QVERIFY(moved.isEqualWithoutRoomPosition(chamber));
    QVERIFY(!moved.isRoomPositionEqual(chamber));

    // A rename counts toward the non-position fields, but not toward the room position or the
    // connection settings.
    ChamberData renamed = chamber;
    renamed.setName("B");
    QVERIFY(!renamed.isEqualWithoutRoomPosition(chamber));
    QVERIFY(renamed.isRoomPositionEqual(chamber));
    QVERIFY(renamed.isConnectionConfigurationEqual(chamber));

    // The Modbus address, parity and host address each belong to the connection configuration. The
    // copy is reset before each change so that only one field differs at a time.
    ChamberData readdressed = chamber;
    readdressed.setModbusAddress(4);
    QVERIFY(!readdressed.isConnectionConfigurationEqual(chamber));
    readdressed = chamber;
    readdressed.setParity(QSerialPort::EvenParity);
    QVERIFY(!readdressed.isConnectionConfigurationEqual(chamber));
    readdressed = chamber;
    readdressed.setAddress(QHostAddress("10.0.0.3"));
    QVERIFY(!readdressed.isConnectionConfigurationEqual(chamber));
}

// What a failed or absent read hands out, in the numbers the database layer stores.
void tst_ChamberTypes::emptyRecords()
{
    const ChamberSignal unknown;
    QCOMPARE(unknown.getId(), SignalId(-1));
    QCOMPARE(unknown.getUnit(), Unit::INVALID_UNIT);
    // These are the largest finite float values, so an unknown signal's limits span the whole
    // float range.
    QCOMPARE(unknown.getLowerLimit(), -3.4028235e38f);
    QCOMPARE(unknown.getUpperLimit(), 3.4028235e38f);
    QCOMPARE(unknown.getBitPosition(), -1);
    QCOMPARE(unknown.getSignalType(), SignalType::UNKNOWN_SIGNAL_TYPE);

    QCOMPARE(RoomPosition().getRoomId(), RoomId(0));
    QCOMPARE(ChamberData().getRoomPosition(), RoomPosition(RoomId(0), QPointF()));
    QCOMPARE(ChamberData().getConverter(), Converter::NO_CONVERTER);
    // NO_CONVERTER is stored as -1.
    QCOMPARE(int(Converter::NO_CONVERTER), -1);
    QCOMPARE(ChamberData().getProtocol(), ChamberProtocol::NO_PROTOCOL);
    // A default chamber type id is empty, while the one-argument ChamberTypeId(7) is not.
    QVERIFY(ChamberTypeData().getId().isEmpty());
    QVERIFY(!ChamberTypeId(7).isEmpty());
    // A stored user level of 0 is expected to read back as NO_USER_LEVEL.
    QCOMPARE(UserLevel(0), UserLevel::NO_USER_LEVEL);
}

void tst_ChamberTypes::controllerAccessTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("access");

    // The three known texts map to 0, 1 and 2, and empty text maps to 3.
    QTest::newRow("RO") << "RO" << 0;
    QTest::newRow("WO") << "WO" << 1;
    QTest::newRow("RW") << "RW" << 2;
    QTest::newRow("empty") << QString() << 3;
    // Matching is case-sensitive, and any other text such as "rw" falls back to 0, the same value
    // as "RO".
    QTest::newRow("other") << "rw" << 0;
}

void tst_ChamberTypes::controllerAccessTexts()
{
    QFETCH(QString, text);
    QFETCH(int, access);

    QCOMPARE(int(ControllerAddress::toAccess(text)), access);
}

// Runs the test class with a QCoreApplication instead of a GUI application.
QTEST_GUILESS_MAIN(tst_ChamberTypes)
#include "tst_ChamberTypes.moc"
