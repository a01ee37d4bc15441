// The configuration repository on a copy of the sample generator's configuration database:
// chamber types with their additional infos, signals with value types, addresses and set-point
// partners (loops included), delays, matching and the number of reads per call.

#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "Domain/Types/Int10.h"
#include "RepositoryTestSupport.h"

#include <QtTest>

using namespace quorin::tests;
using namespace quorin::domain::types;

namespace {

// QMap keeps its keys in ascending order, so comparing this list checks both which signal ids are
// present and that they come out sorted.
QList<int> idsOf(const QMap<int, ChamberSignal>& signalMap)
{
    return signalMap.keys();
}

} // namespace

// QtTest calls initTestCase once before all tests, and init and cleanup around every test function
// and every data row, so each test gets its own fixture.
class tst_SqlConfigurationDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneRecordPerAdditionalInfo();
    void singleChamberType();
    void signalsOfAType();
    void setPointLoopsEnd();
    void readsPerCallDoNotGrowWithTheSignals();
    void variableTypes_data();
    void variableTypes();
    void signalDelays_data();
    void signalDelays();
    void matchingSignalsPairDeterministically();
    void setPointAndProgrammableSignals();
    void defaultToleranceRanges();
    void dataloggerSignals();
    void signalUnits();
    void withoutConnection();
    void initializeNeedsTheCatalogue();

private:
    // Generated once in initTestCase and shared by every test; each fixture opens these samples
    // again.
    SampleFiles samples_;
    // Created in init and destroyed in cleanup, so the table inserts and drops some tests make
    // through execConfiguration go with the fixture that made them.
    std::unique_ptr<RepositoryFixture> fixture_;
};

void tst_SqlConfigurationDatabaseConnection::initTestCase()
{
    // Registered before the samples are generated and before any fixture opens them.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // A failing QVERIFY in initTestCase stops the whole run, since no test could open a database.
    QVERIFY(samples_.generate(0));
}

void tst_SqlConfigurationDatabaseConnection::init()
{
    fixture_ = std::make_unique<RepositoryFixture>();
    // If opening fails here, QtTest skips the test function that would have followed.
    QVERIFY(fixture_->open(samples_));
}

void tst_SqlConfigurationDatabaseConnection::cleanup()
{
    // Runs after failed tests as well, so the next test never sees this fixture.
    fixture_.reset();
}

void tst_SqlConfigurationDatabaseConnection::oneRecordPerAdditionalInfo()
{
    // The spy is attached before any query so every error emitted during the test is counted; the
    // test expects none.
    QSignalSpy errors(&fixture_->configuration, &SqlConfigurationDatabaseConnection::error);
    // Passed false; the empty signal list checked further down shows that signals are then not
    // loaded.
    const QList<ChamberTypeData> types = fixture_->configuration.getAllChamberTypeData(false);
    QList<ChamberTypeId> ids;
    for (const ChamberTypeData& type : types)
        ids.append(type.getId());
    // Seven records: type 1 appears once per additional info as sub ids 1 and 2, and type 4 with
    // sub id 1, while the other types have a plain id.
    QCOMPARE(ids, (QList<ChamberTypeId>{ChamberTypeId(1, 1), ChamberTypeId(1, 2), ChamberTypeId(2), ChamberTypeId(3),
                                        ChamberTypeId(4, 1), ChamberTypeId(5), ChamberTypeId(6)}));
    QCOMPARE(types.at(0).getArticleNumber(), QStringLiteral("A-100"));
    QCOMPARE(types.at(1).getArticleNumber(), QStringLiteral("A-200"));
    QCOMPARE(types.at(1).getInfo(), QStringLiteral("Pressure option"));
    // Type 2 has no article number, and an empty string is returned rather than an error.
    QVERIFY(types.at(2).getArticleNumber().isEmpty());
    QCOMPARE(types.at(0).getControllerTypeName(), QStringLiteral("PLC-A"));
    QCOMPARE(types.at(4).getControllerTypeName(), QStringLiteral("PLC-B"));
    // The protocols are compared as an ordered list, so their order matters as well.
    QCOMPARE(types.at(2).getProtocols(), (QList<ChamberProtocol>{ChamberProtocol::MODBUS_RTU, ChamberProtocol::MODBUS_TCP}));
    QCOMPARE(types.at(0).getOptions(), QList<ChamberOption>{ChamberOption(QStringLiteral("Light"), false)});
    QCOMPARE(types.at(0).getSize(), 115);
    QVERIFY(types.at(0).getChamberSignals().isEmpty());
    QCOMPARE(errors.count(), 0);

    // In this sample every chamber type counts as programmable, so both calls return the same
    // number of records.
    QCOMPARE(fixture_->configuration.getAllProgrammableChamberTypeData().size(), types.size());
}

void tst_SqlConfigurationDatabaseConnection::singleChamberType()
{
    QSignalSpy errors(&fixture_->configuration, &SqlConfigurationDatabaseConnection::error);
    // Passed true, so the record carries its chamber signals and control signals.
    const ChamberTypeData withInfo = fixture_->configuration.getChamberTypeData(ChamberTypeId(1, 2), true);
    QCOMPARE(withInfo.getId(), ChamberTypeId(1, 2));
    QCOMPARE(withInfo.getArticleNumber(), QStringLiteral("A-200"));
    QCOMPARE(idsOf(withInfo.getChamberSignals()), (QList<int>{1, 2, 3, 4}));
    // value() returns a default ControlSignal for a missing key, so an absent id shows up as a
    // wrong name instead of a crash.
    const ControlSignal start = withInfo.getControlSignals().value(1);
    QCOMPARE(start.getName(), QStringLiteral("Start"));
    QCOMPARE(start.getUserLevel(), UserLevel::BASIC);
    QCOMPARE(start.getReadAddress().getVariableType(), QMetaType::Bool);
    QCOMPARE(start.getWriteAddress().getAddress(), QStringLiteral("00001"));
    QCOMPARE(errors.count(), 0);

    // Two additional infos for one asked record, and a type that does not exist: both empty.
    QVERIFY(fixture_->configuration.getChamberTypeData(ChamberTypeId(1), false).getId().isEmpty());
    // Id 99 has no record at all, and the result is empty in the same way.
    QVERIFY(fixture_->configuration.getChamberTypeData(ChamberTypeId(99), false).getId().isEmpty());
    // Exactly two errors are expected, one per failed lookup, in call order; the earlier
    // successful call emitted none.
    QCOMPARE(errorCodes(errors),
             errorCodes({DatabaseConnectionError::UNEXPECTED_RESULT, DatabaseConnectionError::UNEXPECTED_RESULT}));
}

void tst_SqlConfigurationDatabaseConnection::signalsOfAType()
{
    QSignalSpy errors(&fixture_->configuration, &SqlConfigurationDatabaseConnection::error);
    // Type 3 has signals 1 to 5, and the map is keyed by signal id.
    const QMap<int, ChamberSignal> signalMap = fixture_->configuration.getChamberSignals(ChamberTypeId(3));
    QCOMPARE(idsOf(signalMap), (QList<int>{1, 2, 3, 4, 5}));

    const ChamberSignal temperature = signalMap.value(1);
    QCOMPARE(temperature.getName(), QStringLiteral("Temperature"));
    QCOMPARE(temperature.getUnit(), Unit::DEGREE_CELSIUS);
    QCOMPARE(temperature.getColor(), QColor(QStringLiteral("#d62728")));
    QCOMPARE(temperature.getDecimalPlaces(), 1);
    QCOMPARE(temperature.getUserLevel(), UserLevel::BASIC);
    // The limits are floats and are compared exactly, which holds because -70 and 180 are exactly
    // representable.
    QCOMPARE(temperature.getLowerLimit(), -70.0f);
    QCOMPARE(temperature.getUpperLimit(), 180.0f);
    QCOMPARE(temperature.getSignalType(), SignalType::PROCESS_VALUE);
    // Checked for null before the dereference below, so a missing partner fails the test instead
    // of crashing it.
    QVERIFY(!temperature.getSetPointSignal().isNull());
    // The partner of signal 1 equals the entry for signal 2 in the same map.
    QCOMPARE(*temperature.getSetPointSignal(), signalMap.value(2));
    const ControllerAddress read = *temperature.getReadAddress();
    // The read address must match field by field: id 1, address 40001, read-only, float, array
    // size 1, then -1 and the description.
    QCOMPARE(read, ControllerAddress(ControllerAddressId(1), QStringLiteral("40001"), ControllerAddress::READ_ONLY,
                                     QMetaType::Float, 1, -1, QStringLiteral("Temperature actual value")));
    // Signal 1 has no basic write address, and that shows up as a null pointer.
    QVERIFY(temperature.getWriteBasicAddress().isNull());
    // One shared address for every signal that names it.
    QCOMPARE(signalMap.value(2).getWriteBasicAddress(), signalMap.value(2).getWriteAutoAddress());

    // Its own id as set point, and -1, both mean none.
    QVERIFY(signalMap.value(2).getSetPointSignal().isNull());
    // Signal 2 is itself a set point, and that is why it has no partner.
    QCOMPARE(signalMap.value(2).getSignalType(), SignalType::SET_POINT);
    QVERIFY(signalMap.value(5).getSetPointSignal().isNull());
    QCOMPARE(signalMap.value(5).getUnit(), Unit::MILLIBAR);
    // Signal 5 is read as an array of four shorts.
    QCOMPARE(signalMap.value(5).getReadAddress()->getVariableType(), QMetaType::Short);
    QCOMPARE(signalMap.value(5).getReadAddress()->getArraySize(), 4);
    QCOMPARE(errors.count(), 0);
}

// A -> B -> A and a chain of three that closes: each signal's chain stops where it would repeat.
void tst_SqlConfigurationDatabaseConnection::setPointLoopsEnd()
{
    // Signals 7 and 8 point at each other, and 9, 10 and 11 form a ring of three.
    QVERIFY(fixture_->execConfiguration(QStringLiteral(
        "INSERT INTO signal (id, name, unit, set_point_signal, signal_type) VALUES "
        "(7, 'A', 'K', 8, 'set_point'), (8, 'B', 'K', 7, 'set_point'), "
        "(9, 'C', 'K', 10, 'process_value'), (10, 'D', 'K', 11, 'process_value'), (11, 'E', 'K', 9, 'process_value')")));
    QSignalSpy errors(&fixture_->configuration, &SqlConfigurationDatabaseConnection::error);
    // A broken configuration is worth a warning each time a chain is cut.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("form a loop")));
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("form a loop")));

    const ChamberSignal a = fixture_->configuration.getChamberSignal(SignalId(7));
    // Traced: 7 gets partner 8, and 8's partner would be 7 again, so the chain stops there with
    // null.
    QCOMPARE(a.getSetPointSignal()->getId(), SignalId(8));
    QVERIFY(a.getSetPointSignal()->getSetPointSignal().isNull());

    const QMap<int, ChamberSignal> ring =
        fixture_->configuration.getChamberSignals(QList<SignalId>{SignalId(9), SignalId(10), SignalId(11)});
    // Traced from 9: 10, then 11, then 9 would repeat, so the third link is null; from 11 the
    // chain runs 9 then 10.
    QCOMPARE(ring.value(9).getSetPointSignal()->getId(), SignalId(10));
    QCOMPARE(ring.value(9).getSetPointSignal()->getSetPointSignal()->getId(), SignalId(11));
    QVERIFY(ring.value(9).getSetPointSignal()->getSetPointSignal()->getSetPointSignal().isNull());
    QCOMPARE(ring.value(11).getSetPointSignal()->getSetPointSignal()->getId(), SignalId(10));
    // Loops are reported only as warnings, never through the error signal.
    QCOMPARE(errors.count(), 0);
}

// Value types, addresses and set-point partners are read once per call, not once per signal.
void tst_SqlConfigurationDatabaseConnection::readsPerCallDoNotGrowWithTheSignals()
{
    // Wraps the fixture's connection to count reads, and a separate repository is wired to it so
    // the fixture's own repository stays untouched.
    CountingConnection counting(fixture_->configurationConnection());
    SqlConfigurationDatabaseConnection configuration;
    QVERIFY(configuration.setDependencies(&counting));

    // Type 1 has four signals, and this call sets the baseline read count.
    QCOMPARE(configuration.getChamberSignals(ChamberTypeId(1)).size(), 4);
    const int fourSignals = counting.reads();
    counting.reset();
    QCOMPARE(configuration.getChamberSignals(ChamberTypeId(3)).size(), 5);
    // Five signals for type 3 take the same number of reads as four signals for type 1.
    QCOMPARE(counting.reads(), fourSignals);
    QCOMPARE(fourSignals, 3);

    // This runs before the copies below exist, so it links type 1 only to the original ids shifted
    // by 100. Run after the copies, it would also pick up the copies' ids.
    QVERIFY(fixture_->execConfiguration(QStringLiteral(
        "INSERT INTO chamber_type_has_signal (chamber_type_id, signal_id) SELECT 1, id + 100 FROM signal")));
    // The columns are copied by position. Positive set-point partners are shifted by 100, so
    // copies point at copies, and any other value becomes -1.
    QVERIFY(fixture_->execConfiguration(QStringLiteral(
        "INSERT INTO signal SELECT id + 100, name, unit, user_level, limit_min, limit_max, bitposition, "
        "time_programmable, week_programmable, value_type, signal_type, "
        "CASE WHEN set_point_signal > 0 THEN set_point_signal + 100 ELSE -1 END, read, write_basic, "
        "write_manual, write_auto FROM signal")));
    counting.reset();
    // Traced: the 4 original signals plus one copy for each of the 6 rows in the signal table give
    // 10.
    QCOMPARE(configuration.getChamberSignals(ChamberTypeId(1)).size(), 10);
    // More than twice as many signals still take the same three reads.
    QCOMPARE(counting.reads(), fourSignals);
}

void tst_SqlConfigurationDatabaseConnection::variableTypes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    // A bare type name gives an array size of 1, a bracketed number gives the size, and an unknown
    // name gives type 0 while its size is still parsed.
    QTest::newRow("plain") << "FLOAT" << int(QMetaType::Float) << 1;
    QTest::newRow("array") << "UINT16[8]" << int(QMetaType::UShort) << 8;
    QTest::newRow("signed array") << "INT16[4]" << int(QMetaType::Short) << 4;
    QTest::newRow("tenths") << "INT10" << qMetaTypeId<Int10>() << 1;
    QTest::newRow("unknown with size") << "WORD[3]" << 0 << 3;
    // Empty text gives type 0 with size 1.
    QTest::newRow("empty") << "" << 0 << 1;
}

void tst_SqlConfigurationDatabaseConnection::variableTypes()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(int, size);
    // A static function, so no connection or fixture is needed.
    const QPair<QMetaType::Type, int> split = SqlConfigurationDatabaseConnection::splitToVariableTypeAndArraySize(text);
    // Cast to int so that the custom Int10 type id can be compared with the plain enum values.
    QCOMPARE(int(split.first), type);
    QCOMPARE(split.second, size);
}

void tst_SqlConfigurationDatabaseConnection::signalDelays_data()
{
    // The chamber type id is built from this column, and the second column is the signal id.
    QTest::addColumn<qulonglong>("type");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("second");
    QTest::addColumn<int>("expected");
    QTest::newRow("first delay in seconds") << qulonglong(1) << 1 << false << 30;
    QTest::newRow("second delay in minutes") << qulonglong(1) << 1 << true << 300;
    QTest::newRow("humidity first") << qulonglong(1) << 3 << false << 60;
    QTest::newRow("humidity second") << qulonglong(1) << 3 << true << 600;
    // -1 is returned whenever no delay is found, whichever of the two delays is asked for.
    QTest::newRow("no range for the signal") << qulonglong(1) << 5 << false << -1;
    QTest::newRow("no range, second stays -1") << qulonglong(1) << 5 << true << -1;
    // Type 2 has no range for signal 3, even though type 1 does.
    QTest::newRow("range of another type") << qulonglong(2) << 3 << true << -1;
    // Range 3, inserted by the test for type 3, exists but has both delays NULL, and -1 is still
    // the result.
    QTest::newRow("NULL second delay stays -1") << qulonglong(3) << 5 << true << -1;
    QTest::newRow("NULL first delay") << qulonglong(3) << 5 << false << -1;
}

void tst_SqlConfigurationDatabaseConnection::signalDelays()
{
    QFETCH(qulonglong, type);
    QFETCH(int, signal);
    QFETCH(bool, second);
    QFETCH(int, expected);
    // Runs for every data row; because init and cleanup run around each row, inserting the fixed
    // id 3 never collides with the insert of an earlier row.
    QVERIFY(fixture_->execConfiguration(QStringLiteral(
        "INSERT INTO tolerance_range (id, name, set_point, process_value, range_min, range_max, delay1, delay2) "
        "VALUES (3, 'Pressure', NULL, 5, -10, 10, NULL, NULL)")));
    QVERIFY(fixture_->execConfiguration(
        QStringLiteral("INSERT INTO chamber_type_has_tolerance_range (chamber_type_id, tolerance_range_id) VALUES (3, 3)")));
    // The boolean picks between the first and the second delay of the matching range.
    QCOMPARE(fixture_->configuration.getChamberSignalDelay(ChamberTypeId(type), SignalId(signal), second), expected);
}

void tst_SqlConfigurationDatabaseConnection::matchingSignalsPairDeterministically()
{
    // Type 3 has two signals of each of the value types 1 and 2; the one with the lower id pairs.
    const QMap<SignalId, ChamberSignal> matching =
        fixture_->configuration.getMatchingSignals(ChamberTypeId(3), ChamberTypeId(1));
    // Flattened to plain ints so the comparison can use a literal map.
    QMap<int, int> pairs;
    for (auto it = matching.cbegin(); it != matching.cend(); ++it)
        pairs.insert(it.key().getId(), it.value().getId().getId());
    // The keys are type 3's signal ids and the values the type 1 signals they pair with: 1 and 2
    // both get 1, and 3 and 4 both get 3.
    QCOMPARE(pairs, (QMap<int, int>{{1, 1}, {2, 1}, {3, 3}, {4, 3}}));
    // A second call must return an equal map, which shows the pairing is deterministic.
    QCOMPARE(fixture_->configuration.getMatchingSignals(ChamberTypeId(3), ChamberTypeId(1)), matching);
}

void tst_SqlConfigurationDatabaseConnection::setPointAndProgrammableSignals()
{
    // Only signals 2 and 4 of type 1 are set points.
    QCOMPARE(idsOf(fixture_->configuration.getSetpointChamberSignals(ChamberTypeId(1))), (QList<int>{2, 4}));

    // Each entry pairs a signal with a second signal, and the second signal's name is checked
    // below; the order follows the signal ids.
    const auto programmable = fixture_->configuration.getTimeProgrammableChamberSignals(ChamberTypeId(1));
    QCOMPARE(programmable.size(), 2);
    QCOMPARE(programmable.at(0).first.getId(), SignalId(2));
    QCOMPARE(programmable.at(1).first.getId(), SignalId(4));
    QCOMPARE(programmable.at(0).second.getName(), QStringLiteral("Temperature"));
    QCOMPARE(programmable.at(1).second.getName(), QStringLiteral("Humidity"));
}

void tst_SqlConfigurationDatabaseConnection::defaultToleranceRanges()
{
    // Looked up by set point signal 2 with true, and then by signal 1 with false, and both find
    // the temperature range.
    const DefaultToleranceRange bySetPoint =
        fixture_->configuration.getDefaultToleranceRange(ChamberTypeId(1), SignalId(2), true);
    // Relative: both bounds are distances from the set point.
    const ToleranceRange expected(ToleranceRange::RELATIVE_RANGE, UnitValue(Unit::DEGREE_CELSIUS, 2.0),
                                  UnitValue(Unit::DEGREE_CELSIUS, 2.0));
    // The record holds set point 2 and process value 1, the relative range, and the two trailing
    // numbers.
    QCOMPARE(bySetPoint, DefaultToleranceRange(QStringLiteral("Temperature"), SignalId(2), SignalId(1), expected, 30, 5));
    QCOMPARE(fixture_->configuration.getDefaultToleranceRange(ChamberTypeId(1), SignalId(1), false).getName(),
             QStringLiteral("Temperature"));
    // Type 2 lists only the temperature range.
    QCOMPARE(fixture_->configuration.getDefaultToleranceRange(ChamberTypeId(2), SignalId(4), true),
             DefaultToleranceRange());
    // Type 1 has two default ranges.
    QCOMPARE(fixture_->configuration.getDefaultToleranceRanges(ChamberTypeId(1)).size(), 2);
}

void tst_SqlConfigurationDatabaseConnection::dataloggerSignals()
{
    // Two rows for type 3 on channels 2 and 1, and a row for type 4 that must be left out; the
    // insert order is not the channel order.
    QVERIFY(fixture_->execConfiguration(QStringLiteral(
        "INSERT INTO chamber_type_has_datalogger_signal (datalogger_signal_id, channel, chamber_type_id) "
        "VALUES (5, 2, 3), (1, 1, 3), (3, 1, 4)")));
    const QMap<int, ChamberSignal> logged = fixture_->configuration.getDataloggerChamberSignal(ChamberTypeId(3));
    // Keyed by channel, so channel 1 maps to signal 1 and channel 2 to signal 5.
    QCOMPARE(logged.keys(), (QList<int>{1, 2}));
    QCOMPARE(logged.value(1).getId(), SignalId(1));
    QCOMPARE(logged.value(2).getId(), SignalId(5));
}

void tst_SqlConfigurationDatabaseConnection::signalUnits()
{
    QCOMPARE(fixture_->configuration.getSignalUnitId(SignalId(1)), Unit::DEGREE_CELSIUS);
    QCOMPARE(fixture_->configuration.getSignalUnitId(SignalId(5)), Unit::MILLIBAR);
    // An unknown signal id gives INVALID_UNIT rather than an error code.
    QCOMPARE(fixture_->configuration.getSignalUnitId(SignalId(99)), Unit::INVALID_UNIT);
}

void tst_SqlConfigurationDatabaseConnection::withoutConnection()
{
    // setDependencies is never called, so every call below runs without a connection.
    SqlConfigurationDatabaseConnection unwired;
    QSignalSpy errors(&unwired, &SqlConfigurationDatabaseConnection::error);
    QVERIFY(!unwired.initialize());
    QVERIFY(unwired.getAllChamberTypeData(true).isEmpty());
    QVERIFY(unwired.getChamberTypeData(ChamberTypeId(1), true).getId().isEmpty());
    QVERIFY(unwired.getChamberSignals(ChamberTypeId(1)).isEmpty());
    QCOMPARE(unwired.getChamberSignal(SignalId(1)), ChamberSignal());
    QCOMPARE(unwired.getChamberSignalDelay(ChamberTypeId(1), SignalId(1), true), -1);
    QCOMPARE(unwired.getSignalUnitId(SignalId(1)), Unit::INVALID_UNIT);
    // Seven calls are made and at least seven errors are required, but more are allowed.
    QVERIFY(errors.count() >= 7);
    // Iterating the spy yields each emission's argument list, and its first argument is the error
    // code, which must be CONNECTION_NOT_SET every time.
    for (const QList<QVariant>& arguments : errors)
        QCOMPARE(arguments.at(0).value<DatabaseConnectionError>(), DatabaseConnectionError::CONNECTION_NOT_SET);
}

void tst_SqlConfigurationDatabaseConnection::initializeNeedsTheCatalogue()
{
    QSignalSpy errors(&fixture_->configuration, &SqlConfigurationDatabaseConnection::error);
    // With the full catalogue initialize succeeds and emits nothing, which is why the error list
    // compared below holds only one entry.
    QVERIFY(fixture_->configuration.initialize());
    QVERIFY(fixture_->execConfiguration(QStringLiteral("DROP TABLE value_type")));
    // Dropping a single table is enough to make initialize fail with exactly one TABLE_MISSING
    // error.
    QVERIFY(!fixture_->configuration.initialize());
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::TABLE_MISSING}));
}

// Runs the tests with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(tst_SqlConfigurationDatabaseConnection)
#include "tst_SqlConfigurationDatabaseConnection.moc"
