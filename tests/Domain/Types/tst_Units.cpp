/*
 * Covers the unit table and UnitValue. Values convert between units of one kind, and a conversion
 * across kinds or to the invalid id gives NaN. Each id has a display text, and text maps back to
 * an id. The slots also check the kind predicates, UnitValue's absolute and span conversions, and
 * its comparison rules. Unit ids come from the data columns as plain ints cast to Unit::UnitId, so
 * rows can also reach ids beyond the table.
 */
#include "Domain/Types/Unit.h"
#include "Domain/Types/UnitValue.h"

#include <QtTest>

#include <cmath>

using namespace quorin::domain::types;

class tst_Units : public QObject
{
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
    void convertBetweenKindsGivesNan_data();
    void convertBetweenKindsGivesNan();
    void texts_data();
    void texts();
    void toUnitId_data();
    void toUnitId();
    void kinds();
    void valueInOtherUnit();
    void relativeValue_data();
    void relativeValue();
    void invalidValueStaysInvalid();
    void equalityAndOrdering();
};

void tst_Units::convert_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("expected");

    // Each pair of rows runs both ways: (212 − 32) / 1.8 = 100 undoes 100 × 1.8 + 32, and Kelvin
    // is Celsius shifted by 273.15.
    QTest::newRow("C to F") << 0 << 1 << 100.0f << 212.0f;
    QTest::newRow("F to C") << 1 << 0 << 212.0f << 100.0f;
    QTest::newRow("K to C") << 2 << 0 << 0.0f << -273.15f;
    QTest::newRow("C to K") << 0 << 2 << 0.0f << 273.15f;
    QTest::newRow("F to K") << 1 << 2 << 32.0f << 273.15f;
    QTest::newRow("K to F") << 2 << 1 << 273.15f << 32.0f;
    // Units of one kind with different names, such as hPa and mbar, convert one to one.
    QTest::newRow("hPa to mbar") << 7 << 8 << 1000.0f << 1000.0f;
    QTest::newRow("mbar to hPa") << 8 << 7 << 1013.25f << 1013.25f;
    QTest::newRow("r.F. to r.H.") << 3 << 4 << 55.5f << 55.5f;
    QTest::newRow("same unit") << 6 << 6 << 1.0f << 1.0f;
    // Converting an id to itself returns the value even for the invalid id, whereas converting
    // from another id to it gives NaN.
    QTest::newRow("invalid to itself") << 16 << 16 << 3.0f << 3.0f;
}

void tst_Units::convert()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(float, value);
    QFETCH(float, expected);

    QCOMPARE(Unit::convert(Unit::UnitId(from), Unit::UnitId(to), value), expected);
}

void tst_Units::convertBetweenKindsGivesNan_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    // Units that look related, such as percent and volume percent or the two light units, do not
    // convert into each other.
    QTest::newRow("percent to volume percent") << 5 << 6;
    QTest::newRow("C to hPa") << 0 << 7;
    QTest::newRow("r.H. to percent") << 4 << 5;
    QTest::newRow("kLUX to Mluxh") << 9 << 10;
    QTest::newRow("to invalid unit") << 0 << 16;
}

void tst_Units::convertBetweenKindsGivesNan()
{
    QFETCH(int, from);
    QFETCH(int, to);

    // Every row converts 1.0f, and whatever the units, the result must be NaN.
    QVERIFY(std::isnan(Unit::convert(Unit::UnitId(from), Unit::UnitId(to), 1.0f)));
}

void tst_Units::texts_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");

    // The degree sign and the superscript two are built from code points, so the expected texts do
    // not depend on how the source file is encoded.
    QTest::newRow("degree Celsius") << 0 << QString(QChar(0x00B0)) + "C";
    QTest::newRow("degree Fahrenheit") << 1 << QString(QChar(0x00B0)) + "F";
    QTest::newRow("Kelvin") << 2 << "K";
    QTest::newRow("r.F.") << 3 << "% r.F.";
    QTest::newRow("r.H.") << 4 << "% r.H.";
    QTest::newRow("percent") << 5 << "%";
    QTest::newRow("volume percent") << 6 << "Vol.-%";
    QTest::newRow("hPa") << 7 << "hPa";
    QTest::newRow("mbar") << 8 << "mbar";
    QTest::newRow("kLUX") << 9 << "kLUX";
    QTest::newRow("Mluxh") << 10 << "Mluxh";
    QTest::newRow("W/m2") << 11 << "W/m" + QString(QChar(0x00B2));
    QTest::newRow("Wh/m2") << 12 << "Wh/m" + QString(QChar(0x00B2));
    // Several ids have no text: the boolean, none, invalid, and any id past the table all give an
    // empty string.
    QTest::newRow("BOOL shows no text") << 13 << QString();
    QTest::newRow("V") << 14 << "V";
    QTest::newRow("none") << 15 << QString();
    QTest::newRow("invalid") << 16 << QString();
    QTest::newRow("outside the table") << 42 << QString();
}

void tst_Units::texts()
{
    QFETCH(int, unit);
    QFETCH(QString, text);

    QCOMPARE(Unit::toString(Unit::UnitId(unit)), text);
}

void tst_Units::toUnitId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");

    QTest::newRow("mbar") << "mbar" << 8;
    QTest::newRow("degree Celsius") << QString(QChar(0x00B0)) + "C" << 0;
    QTest::newRow("BOOL") << "BOOL" << 13;
    // Parsing is not the inverse of toString: "BOOL" maps to 13 although 13 shows no text, and an
    // empty text maps to 15.
    QTest::newRow("empty text is the first empty entry") << QString() << 15;
    QTest::newRow("unknown") << "x" << 16;
    // Matching is exact and case-sensitive, and text that matches nothing gives 16.
    QTest::newRow("case matters") << "MBAR" << 16;
}

void tst_Units::toUnitId()
{
    QFETCH(QString, text);
    QFETCH(int, unit);

    QCOMPARE(int(Unit::toUnitId(text)), unit);
}

void tst_Units::kinds()
{
    // Walks every id from 0 to 16. Ids 0 to 2 are temperatures, 3 and 4 are humidity, 9 and 10 are
    // light, and every other id is none of these.
    for (int id = 0; id <= 16; ++id) {
        const auto unit = Unit::UnitId(id);
        QCOMPARE(Unit::isTemperature(unit), id <= 2);
        QCOMPARE(Unit::isHumidity(unit), id == 3 || id == 4);
        QCOMPARE(Unit::isLight(unit), id == 9 || id == 10);
    }
}

void tst_Units::valueInOtherUnit()
{
    const UnitValue value(Unit::DEGREE_CELSIUS, 25);
    // getValue with a target unit returns a float QVariant holding the converted value, while
    // getValue without one returns the stored int untouched.
    const QVariant inFahrenheit = value.getValue(Unit::DEGREE_FAHRENHEIT);

    QCOMPARE(inFahrenheit.userType(), int(QMetaType::Float));
    QCOMPARE(inFahrenheit.toFloat(), 77.0f);
    QCOMPARE(value.getValue(), QVariant(25));
    // A UnitValue can also be built from a unit's text; "hPa" resolves to HECTOPASCAL.
    QCOMPARE(UnitValue(QString("hPa"), 3.5).getUnit(), Unit::HECTOPASCAL);
}

void tst_Units::relativeValue_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<float>("span");
    QTest::addColumn<float>("expected");

    // Spans scale without the offset: 10 C is 18 F as a span, and 10 K, because Celsius and Kelvin
    // share the size of a degree.
    QTest::newRow("C span in F") << 0 << 1 << 10.0f << 18.0f;
    QTest::newRow("C span in K") << 0 << 2 << 10.0f << 10.0f;
    QTest::newRow("F span in C") << 1 << 0 << 18.0f << 10.0f;
    QTest::newRow("same unit") << 7 << 7 << 4.0f << 4.0f;
}

void tst_Units::relativeValue()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(float, span);
    QFETCH(float, expected);

    QCOMPARE(UnitValue(Unit::UnitId(from), span).getRelativeValue(Unit::UnitId(to)).toFloat(), expected);
}

void tst_Units::invalidValueStaysInvalid()
{
    const UnitValue defaultValue;
    QCOMPARE(defaultValue.getUnit(), Unit::INVALID_UNIT);
    QVERIFY(!defaultValue.isValid());

    // A unit with no value converts to nothing in either form; both results are invalid QVariants,
    // not 0 or NaN.
    const UnitValue noValue(Unit::DEGREE_CELSIUS, QVariant());
    QVERIFY(!noValue.getValue(Unit::KELVIN).isValid());
    QVERIFY(!noValue.getRelativeValue(Unit::KELVIN).isValid());
}

void tst_Units::equalityAndOrdering()
{
    // Equality needs both the unit and the value to match.
    QVERIFY(UnitValue(Unit::DEGREE_CELSIUS, 1.5f) == UnitValue(Unit::DEGREE_CELSIUS, 1.5f));
    QVERIFY(UnitValue(Unit::DEGREE_CELSIUS, 1.5f) != UnitValue(Unit::KELVIN, 1.5f));
    // Ordering ignores the unit.
    QVERIFY(UnitValue(Unit::KELVIN, 2) < UnitValue(Unit::DEGREE_CELSIUS, 3.5));
    // Ordering compares raw numbers: 10 C counts as greater than 9.5 K, although 9.5 K is far
    // colder.
    QVERIFY(UnitValue(Unit::DEGREE_CELSIUS, 10) > UnitValue(Unit::KELVIN, 9.5f));
    // Equal numbers in different units are not less than each other, even though == calls them
    // unequal.
    QVERIFY(!(UnitValue(Unit::DEGREE_CELSIUS, 3) < UnitValue(Unit::KELVIN, 3)));
}

QTEST_GUILESS_MAIN(tst_Units)
#include "tst_Units.moc"
