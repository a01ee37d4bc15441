// Rows of old chamber tables: the subscription flag, and up to version 10 the switch of chambers
// whose type speaks Modbus/TCP from a converter to protocol 3, as the configuration database says.

#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "ChamberConverters.h"
#include "Domain/Types/RecordEnumerations.h"
#include "FixtureDatabase.h"
#include "RowConverterTestSupport.h"

#include <QtTest>

using namespace rowconvertertest;

namespace {

// The table name handed to every converter under test.
const QString chamberTable = QStringLiteral("chamber");

// Builds a full old chamber row with id 1 and fixed values. Only the three inputs that decide the
// version-10 move are chosen by the caller: the chamber type, the protocol and the converter.
QVariantMap chamber(const QVariant& type, const QVariant& protocol, const QVariant& converter)
{
    return {{"id", qlonglong(1)},
            {"chamber_type_id", type},
            {"chamber_type_additional_info_id", qlonglong(0)},
            {"serial_no", QStringLiteral("SN-0001")},
            {"is_archived", qlonglong(0)},
            {"is_subscribed", qlonglong(1)},
            {"is_active", qlonglong(1)},
            {"chamber_name", QStringLiteral("Chamber A")},
            {"ip_v4_address", qlonglong(3232235777)},
            {"ip_v6_address", QByteArray(16, '\x01')},
            {"mac_address", QStringLiteral("00112233AABB")},
            {"modbus_address", qlonglong(1)},
            {"com_port", qlonglong(4)},
            {"parity", qlonglong(0)},
            {"baud_rate", qlonglong(9600)},
            {"data_bits", qlonglong(8)},
            {"stop_bits", qlonglong(1)},
            {"protocol_id", protocol},
            {"converter_id", converter}};
}

// The change every converter makes: is_subscribed is written false, even though chamber() holds 1.
const QVariantMap notSubscribed{{"is_subscribed", false}};
// The change for a moved chamber: protocol 3 and converter -1, in addition to clearing the
// subscription flag.
const QVariantMap movedToModbusTcp{{"is_subscribed", false}, {"protocol_id", 3}, {"converter_id", -1}};

} // namespace

class tst_ChamberConverters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void version12_data();
    void version12();
    void version10_data();
    void version10();
    void version10TypesComeFromTheLatestFetch();
    void version10WithoutFetchMovesNothing();
    void version10ConfigurationWithoutTheTable();
    void movedChamberMeansModbusTcpWithoutConverter();

private:
    // A configuration database whose chamber_type_has_protocol holds `typeProtocolPairs`.
    static bool fillConfiguration(FixtureDatabase& configuration, const QList<QVariantList>& typeProtocolPairs);
};

void tst_ChamberConverters::initTestCase()
{
    // Registers the SQLCipher driver once, before any FixtureDatabase in the later slots opens a
    // connection.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
}

bool tst_ChamberConverters::fillConfiguration(FixtureDatabase& configuration,
                                              const QList<QVariantList>& typeProtocolPairs)
{
    // The && chain stops at the first step that fails and returns false, so the caller's QVERIFY
    // fails without the later steps running. Each inner list is one (chamber_type_id, protocol_id)
    // row.
    return configuration.open()
           && configuration.createTable(QStringLiteral(
               "CREATE TABLE chamber_type_has_protocol (chamber_type_id INTEGER, protocol_id INTEGER)"))
           && configuration.insert(QStringLiteral("chamber_type_has_protocol"), {"chamber_type_id", "protocol_id"},
                                   typeProtocolPairs);
}

void tst_ChamberConverters::version12_data()
{
    QTest::addColumn<QStringList>("sourceColumns");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QVariantMap>("expected");

    // The target column list; it also serves as the source columns when the old table matches the
    // current one.
    const QStringList current = chamberColumns();
    // Protocol and converter pass through: only the version-10 converter moves chambers.
    const QVariantMap old = chamber(qlonglong(5), qlonglong(1), qlonglong(2));
    QTest::newRow("subscribed chamber") << current << rowOf(current, old) << merged(old, notSubscribed);
    // The same expected map for reversed columns shows that values are matched by column name, not
    // by position.
    QTest::newRow("columns in reverse order") << reversed(current) << rowOf(reversed(current), old)
                                              << merged(old, notSubscribed);
    // Even when the old table has no is_subscribed column, the target row gets false.
    const QStringList older = except(current, "is_subscribed");
    QTest::newRow("table without is_subscribed") << older << rowOf(older, old) << merged(old, notSubscribed);
    // legacy_flag carries 9 in the source row but is absent from the expected map, because the
    // target columns do not include it.
    const QStringList withExtra = QStringList(current) << "legacy_flag";
    QTest::newRow("an extra old column is dropped")
        << withExtra << rowOf(withExtra, merged(old, {{"legacy_flag", qlonglong(9)}})) << merged(old, notSubscribed);
}

void tst_ChamberConverters::version12()
{
    QFETCH(QStringList, sourceColumns);
    QFETCH(QVariantList, row);
    QFETCH(QVariantMap, expected);

    // The version-12 converter needs no fetch from other tables, unlike the version-10 one.
    ChamberConverterFromVersion12 subject(chamberTable, sourceColumns);
    checkRows(subject, {row}, {expected}, chamberColumns(), chamberStatement());
}

void tst_ChamberConverters::version10_data()
{
    QTest::addColumn<QList<QVariantList>>("typeProtocolPairs");
    QTest::addColumn<QStringList>("sourceColumns");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QList<QVariantMap>>("expected");

    const QStringList current = chamberColumns();
    // Type 5 is listed with protocols 3 and 2, and type 6 only with 1. A type counts as speaking
    // protocol 3 if any of its pairs has 3, so type 5 qualifies and type 6 does not.
    const QList<QVariantList> type5SpeaksModbusTcp{{5, 3}, {6, 1}, {5, 2}};

    // Adds a one-row case: the row is old laid out in the given column order, and the expected map
    // is old overlaid with changes.
    const auto addOne = [&](const char* tag, const QList<QVariantList>& pairs, const QStringList& columns,
                            const QVariantMap& old, const QVariantMap& changes) {
        QTest::newRow(tag) << pairs << columns << QList<QVariantList>{rowOf(columns, old)}
                           << QList<QVariantMap>{merged(old, changes)};
    };

    // Type 5, protocol 1, converter 2: a listed type behind a converter, so this chamber moves.
    const QVariantMap throughConverter = chamber(qlonglong(5), qlonglong(1), qlonglong(2));
    addOne("type with protocol 3 behind a converter moves", type5SpeaksModbusTcp, current, throughConverter,
           movedToModbusTcp);
    addOne("columns in reverse order", type5SpeaksModbusTcp, reversed(current), throughConverter, movedToModbusTcp);
    // The type is a plain int 5 here, not qlonglong, and the chamber still moves.
    addOne("chamber type as int", type5SpeaksModbusTcp, current, chamber(5, qlonglong(1), qlonglong(2)),
           movedToModbusTcp);
    // The same pair listed twice gives the same single move.
    addOne("listed twice", {{5, 3}, {5, 3}}, current, throughConverter, movedToModbusTcp);
    // A NULL protocol before the move does not stop it.
    addOne("without protocol before", type5SpeaksModbusTcp, current, chamber(qlonglong(5), QVariant(), qlonglong(2)),
           movedToModbusTcp);

    // With converter -1, NULL or a typed NULL, the chamber keeps protocol 1 and only the flag
    // changes.
    addOne("converter -1 stays", type5SpeaksModbusTcp, current, chamber(qlonglong(5), qlonglong(1), qlonglong(-1)),
           notSubscribed);
    addOne("converter NULL stays", type5SpeaksModbusTcp, current, chamber(qlonglong(5), qlonglong(1), QVariant()),
           notSubscribed);
    addOne("converter typed NULL stays", type5SpeaksModbusTcp, current,
           chamber(qlonglong(5), qlonglong(1), QVariant(QVariant::LongLong)), notSubscribed);
    addOne("type listed for another protocol stays", type5SpeaksModbusTcp, current,
           chamber(qlonglong(6), qlonglong(1), qlonglong(2)), notSubscribed);
    addOne("unlisted type stays", type5SpeaksModbusTcp, current, chamber(qlonglong(7), qlonglong(1), qlonglong(2)),
           notSubscribed);
    addOne("NULL type stays", type5SpeaksModbusTcp, current, chamber(QVariant(), qlonglong(1), qlonglong(2)),
           notSubscribed);
    // With no pairs at all, not even type 5 moves.
    addOne("empty configuration: nothing moves", {}, current, throughConverter, notSubscribed);

    // Without any one of these three source columns, no chamber moves. The expected map is the old
    // row without that column, plus the flag.
    for (const char* missing : {"converter_id", "protocol_id", "chamber_type_id"}) {
        const QStringList columns = except(current, QString::fromLatin1(missing));
        QTest::addRow("table without %s: nothing moves", missing)
            << type5SpeaksModbusTcp << columns << QList<QVariantList>{rowOf(columns, throughConverter)}
            << QList<QVariantMap>{merged(without(throughConverter, {QString::fromLatin1(missing)}), notSubscribed)};
    }

    // The ids 2 and 3 keep the rows apart. Type 6 with converter 4 stays, and type 5 with
    // converter 7 moves.
    const QVariantMap second = merged(chamber(qlonglong(6), qlonglong(1), qlonglong(4)), {{"id", qlonglong(2)}});
    const QVariantMap third = merged(chamber(qlonglong(5), qlonglong(1), qlonglong(7)), {{"id", qlonglong(3)}});
    // One subject converts all three rows in turn, and each result depends only on its own row.
    QTest::newRow("several chambers, each on its own")
        << type5SpeaksModbusTcp << current
        << QList<QVariantList>{rowOf(current, throughConverter), rowOf(current, second), rowOf(current, third)}
        << QList<QVariantMap>{merged(throughConverter, movedToModbusTcp), merged(second, notSubscribed),
                              merged(third, movedToModbusTcp)};
}

void tst_ChamberConverters::version10()
{
    QFETCH(QList<QVariantList>, typeProtocolPairs);
    QFETCH(QStringList, sourceColumns);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QList<QVariantMap>, expected);

    FixtureDatabase source;
    FixtureDatabase configuration;
    QVERIFY(source.open());
    // The source stays empty; only the configuration holds the type and protocol pairs.
    QVERIFY(fillConfiguration(configuration, typeProtocolPairs));

    ChamberModbusTcpFromVersion10 subject(chamberTable, sourceColumns);
    // The fetch reads the pairs from the configuration and must come before any row is converted.
    subject.fetchDataFromOtherTables(source.connection(), configuration.connection());
    checkRows(subject, rows, expected, chamberColumns(), chamberStatement());
}

void tst_ChamberConverters::version10TypesComeFromTheLatestFetch()
{
    FixtureDatabase source;
    FixtureDatabase listsType5;
    FixtureDatabase listsNothing;
    QVERIFY(source.open());
    // Two configurations: one lists type 5 with protocol 3, the other is empty.
    QVERIFY(fillConfiguration(listsType5, {{5, 3}}));
    QVERIFY(fillConfiguration(listsNothing, {}));

    const QVariantMap old = chamber(qlonglong(5), qlonglong(1), qlonglong(2));
    ChamberModbusTcpFromVersion10 subject(chamberTable, chamberColumns());
    subject.fetchDataFromOtherTables(source.connection(), listsType5.connection());
    // The second fetch replaces what the first one found, so the type-5 chamber stays. Fetch
    // results are not added together.
    subject.fetchDataFromOtherTables(source.connection(), listsNothing.connection());
    checkRows(subject, {rowOf(chamberColumns(), old)}, {merged(old, notSubscribed)}, chamberColumns(),
              chamberStatement());
}

void tst_ChamberConverters::version10WithoutFetchMovesNothing()
{
    const QVariantMap old = chamber(qlonglong(5), qlonglong(1), qlonglong(2));
    // Without any fetch no type is known, so nothing moves.
    ChamberModbusTcpFromVersion10 subject(chamberTable, chamberColumns());
    checkRows(subject, {rowOf(chamberColumns(), old)}, {merged(old, notSubscribed)}, chamberColumns(),
              chamberStatement());
}

void tst_ChamberConverters::version10ConfigurationWithoutTheTable()
{
    FixtureDatabase source;
    FixtureDatabase configuration;
    QVERIFY(source.open());
    // The configuration is opened but has no chamber_type_has_protocol table. The fetch then finds
    // no type and the row still converts, with no move.
    QVERIFY(configuration.open());

    const QVariantMap old = chamber(qlonglong(5), qlonglong(1), qlonglong(2));
    ChamberModbusTcpFromVersion10 subject(chamberTable, chamberColumns());
    subject.fetchDataFromOtherTables(source.connection(), configuration.connection());
    checkRows(subject, {rowOf(chamberColumns(), old)}, {merged(old, notSubscribed)}, chamberColumns(),
              chamberStatement());
}

// The numbers the move writes are read back by the application as its own enumerators.
void tst_ChamberConverters::movedChamberMeansModbusTcpWithoutConverter()
{
    using quorin::domain::types::ChamberProtocol;
    using quorin::domain::types::Converter;
    FixtureDatabase source;
    FixtureDatabase configuration;
    QVERIFY(source.open());
    QVERIFY(fillConfiguration(configuration, {{5, 3}}));

    ChamberModbusTcpFromVersion10 subject(chamberTable, chamberColumns());
    subject.fetchDataFromOtherTables(source.connection(), configuration.connection());
    // setValues() takes one old row, and getBindValues() returns its values in target column
    // order, so indexOf() on the target columns selects each written value.
    subject.setValues(rowOf(chamberColumns(), chamber(qlonglong(5), qlonglong(1), qlonglong(2))));
    const QList<QVariant>& written = subject.getBindValues();
    const QStringList target = chamberColumns();
    // The 3 written for the protocol must read back as MODBUS_TCP, and the -1 written for the
    // converter as NO_CONVERTER.
    QCOMPARE(ChamberProtocol(written.at(target.indexOf("protocol_id")).toInt()), ChamberProtocol::MODBUS_TCP);
    QCOMPARE(Converter(written.at(target.indexOf("converter_id")).toInt()), Converter::NO_CONVERTER);
}

QTEST_GUILESS_MAIN(tst_ChamberConverters)
#include "tst_ChamberConverters.moc"
