/*
 * Pins down how a ToleranceRange judges a value. An absolute range compares the value with its
 * bounds directly, while a relative range applies its bounds as spans below and above a reference.
 * A value given in another unit of the same kind is converted before the comparison. Anything that
 * cannot be judged gives NOT_EVALUABLE, which isViolation does not count: an invalid type, a
 * missing value or bound, a relative range without a reference, or unrelated units. Further slots
 * check bound conversion, type texts, equality, and how SignalValuePair reports its range and
 * leaves it out of equality.
 */
#include "Domain/Types/SignalValuePair.h"
#include "Domain/Types/ToleranceRange.h"

#include <QtTest>

using namespace quorin::domain::types;

class tst_ToleranceRange : public QObject
{
    Q_OBJECT

private slots:
    void computeViolation_data();
    void computeViolation();
    void isViolation();
    void twoBoundConstructorIsRelative();
    void typeTexts();
    void convertToUnit();
    void equality();
    void signalValuePairRange();
};

// Registers Violation so it can serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(quorin::domain::types::ToleranceRange::Violation)

namespace {

// Shorthand for a Celsius UnitValue. The QVariant keeps the type it is given, so celsius(10) holds
// an int and celsius(QVariant()) holds no value.
UnitValue celsius(const QVariant& value)
{
    return UnitValue(Unit::DEGREE_CELSIUS, value);
}

} // namespace

void tst_ToleranceRange::computeViolation_data()
{
    QTest::addColumn<ToleranceRange>("range");
    QTest::addColumn<UnitValue>("value");
    QTest::addColumn<UnitValue>("reference");
    QTest::addColumn<ToleranceRange::Violation>("expected");

    // Both bounds are inclusive: 10 and 20 themselves are no violation, while 9.9 is below.
    const ToleranceRange absolute(ToleranceRange::ABSOLUTE_RANGE, celsius(10), celsius(20));
    QTest::newRow("absolute above") << absolute << celsius(25) << UnitValue() << ToleranceRange::ABOVE_RANGE;
    QTest::newRow("absolute on upper bound") << absolute << celsius(20) << UnitValue() << ToleranceRange::NO_VIOLATION;
    QTest::newRow("absolute on lower bound") << absolute << celsius(10) << UnitValue() << ToleranceRange::NO_VIOLATION;
    QTest::newRow("absolute below") << absolute << celsius(9.9) << UnitValue() << ToleranceRange::BELOW_RANGE;
    // An absolute range ignores the reference, so 15 is inside even though the reference is 100.
    QTest::newRow("absolute ignores reference") << absolute << celsius(15) << celsius(100)
                                                << ToleranceRange::NO_VIOLATION;
    // 10..20 C is 50..68 F.
    QTest::newRow("absolute, value in F inside")
        << absolute << UnitValue(Unit::DEGREE_FAHRENHEIT, 60) << UnitValue() << ToleranceRange::NO_VIOLATION;
    // 69 F is (69 − 32) / 1.8 ≈ 20.56 C, which is just above the 20 C bound.
    QTest::newRow("absolute, value in F above")
        << absolute << UnitValue(Unit::DEGREE_FAHRENHEIT, 69) << UnitValue() << ToleranceRange::ABOVE_RANGE;

    // Relative bounds are spans around the reference. With a reference of 50 the accepted band
    // runs from 50 − 2 = 48 to 50 + 3 = 53, both ends included.
    const ToleranceRange relative(ToleranceRange::RELATIVE_RANGE, celsius(2), celsius(3));
    QTest::newRow("relative lowest accepted") << relative << celsius(48) << celsius(50) << ToleranceRange::NO_VIOLATION;
    QTest::newRow("relative highest accepted") << relative << celsius(53) << celsius(50)
                                               << ToleranceRange::NO_VIOLATION;
    QTest::newRow("relative below") << relative << celsius(47.9) << celsius(50) << ToleranceRange::BELOW_RANGE;
    QTest::newRow("relative above") << relative << celsius(53.1) << celsius(50) << ToleranceRange::ABOVE_RANGE;
    // Without a reference, a relative range has nothing to apply its spans to.
    QTest::newRow("relative without reference") << relative << celsius(50) << UnitValue()
                                                << ToleranceRange::NOT_EVALUABLE;
    // Bounds of 2 and 3 C are 3.6 and 5.4 F around the reference of 122 F (50 C).
    QTest::newRow("relative, value in F inside")
        << relative << UnitValue(Unit::DEGREE_FAHRENHEIT, 118.5) << celsius(50) << ToleranceRange::NO_VIOLATION;
    // 118.3 F is below 122 − 3.6 = 118.4 F while 118.5 F is inside, and 127.5 F is above 122 + 5.4
    // = 127.4 F.
    QTest::newRow("relative, value in F below")
        << relative << UnitValue(Unit::DEGREE_FAHRENHEIT, 118.3) << celsius(50) << ToleranceRange::BELOW_RANGE;
    QTest::newRow("relative, value in F above")
        << relative << UnitValue(Unit::DEGREE_FAHRENHEIT, 127.5) << celsius(50) << ToleranceRange::ABOVE_RANGE;

    // Neither INVALID_RANGE nor a type value outside the enumeration is evaluated, even though 100
    // lies far outside 1..2.
    QTest::newRow("invalid type") << ToleranceRange(ToleranceRange::INVALID_RANGE, celsius(1), celsius(2))
                                  << celsius(100) << celsius(0) << ToleranceRange::NOT_EVALUABLE;
    QTest::newRow("type outside the enumeration")
        << ToleranceRange(ToleranceRange::Type(7), celsius(1), celsius(2)) << celsius(100) << celsius(0)
        << ToleranceRange::NOT_EVALUABLE;
    // A missing value, or a missing bound of an absolute range, gives NOT_EVALUABLE. The open side
    // is not treated as unlimited, as the row with value 100 above a bound of 20 shows.
    QTest::newRow("invalid value") << absolute << celsius(QVariant()) << UnitValue() << ToleranceRange::NOT_EVALUABLE;
    QTest::newRow("invalid lower bound") << ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, celsius(QVariant()),
                                                           celsius(20))
                                         << celsius(100) << UnitValue() << ToleranceRange::NOT_EVALUABLE;
    QTest::newRow("invalid upper bound") << ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, celsius(10),
                                                           celsius(QVariant()))
                                         << celsius(0) << UnitValue() << ToleranceRange::NOT_EVALUABLE;
    // A pressure cannot be converted into a temperature, so it is not compared as a raw 1000.
    QTest::newRow("units of different kinds")
        << absolute << UnitValue(Unit::HECTOPASCAL, 1000) << UnitValue() << ToleranceRange::NOT_EVALUABLE;
}

void tst_ToleranceRange::computeViolation()
{
    QFETCH(ToleranceRange, range);
    QFETCH(UnitValue, value);
    QFETCH(UnitValue, reference);
    QFETCH(ToleranceRange::Violation, expected);

    // Every row passes a reference; UnitValue() is the invalid value used where there is none.
    QCOMPARE(range.computeViolation(value, reference), expected);
}

void tst_ToleranceRange::isViolation()
{
    // isViolation returns false both for NO_VIOLATION and for NOT_EVALUABLE; only BELOW_RANGE and
    // ABOVE_RANGE count.
    QVERIFY(!ToleranceRange::isViolation(ToleranceRange::NO_VIOLATION));
    QVERIFY(!ToleranceRange::isViolation(ToleranceRange::NOT_EVALUABLE));
    QVERIFY(ToleranceRange::isViolation(ToleranceRange::BELOW_RANGE));
    QVERIFY(ToleranceRange::isViolation(ToleranceRange::ABOVE_RANGE));
}

void tst_ToleranceRange::twoBoundConstructorIsRelative()
{
    // The constructor that takes only two bounds makes a relative range, while a
    // default-constructed range is invalid.
    const ToleranceRange range(celsius(1), celsius(2));
    QVERIFY(range.isRelative());
    QVERIFY(range.isValid());
    QVERIFY(!range.isAbsolute());
    QVERIFY(!ToleranceRange().isValid());
}

void tst_ToleranceRange::typeTexts()
{
    QCOMPARE(ToleranceRange::toString(ToleranceRange::INVALID_RANGE), QString("invalid"));
    QCOMPARE(ToleranceRange::toString(ToleranceRange::ABSOLUTE_RANGE), QString("absolute"));
    QCOMPARE(ToleranceRange::toString(ToleranceRange::RELATIVE_RANGE), QString("relative"));
    // A type with no text gives an empty QString rather than a fallback text.
    QCOMPARE(ToleranceRange::toString(ToleranceRange::Type(3)), QString());
}

void tst_ToleranceRange::convertToUnit()
{
    ToleranceRange absolute(ToleranceRange::ABSOLUTE_RANGE, celsius(10), celsius(20));
    // Absolute bounds convert as temperatures: 10 × 1.8 + 32 = 50 F and 20 × 1.8 + 32 = 68 F.
    absolute.convertToUnit(Unit::DEGREE_FAHRENHEIT);
    QCOMPARE(absolute.getLowerBound().getUnit(), Unit::DEGREE_FAHRENHEIT);
    QCOMPARE(absolute.getLowerBound().getValue().toFloat(), 50.0f);
    QCOMPARE(absolute.getUpperBound().getValue().toFloat(), 68.0f);

    // Relative bounds are spans: 2 C either side become 3.6 F, not 35.6 F.
    ToleranceRange relative(ToleranceRange::RELATIVE_RANGE, celsius(2), celsius(3));
    relative.convertToUnit(Unit::DEGREE_FAHRENHEIT);
    // QCOMPARE on floats is fuzzy, so a product of 2 × 1.8 that is not bit-exact still equals
    // 3.6f.
    QCOMPARE(relative.getLowerBound().getValue().toFloat(), 3.6f);
    QCOMPARE(relative.getUpperBound().getValue().toFloat(), 5.4f);

    // Bounds already in the unit stay exactly as they were (no float conversion).
    ToleranceRange unchanged(ToleranceRange::ABSOLUTE_RANGE, celsius(10), celsius(20));
    unchanged.convertToUnit(Unit::DEGREE_CELSIUS);
    QCOMPARE(unchanged.getLowerBound().getValue(), QVariant(10));
}

void tst_ToleranceRange::equality()
{
    const ToleranceRange range(ToleranceRange::ABSOLUTE_RANGE, celsius(10), celsius(20));
    // Equality compares the type and both bounds; changing any one of them makes the ranges
    // differ.
    QVERIFY(range == ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, celsius(10), celsius(20)));
    QVERIFY(range != ToleranceRange(ToleranceRange::RELATIVE_RANGE, celsius(10), celsius(20)));
    QVERIFY(range != ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, celsius(10), celsius(21)));
}

void tst_ToleranceRange::signalValuePairRange()
{
    // A pair built without a range holds an invalid one.
    const SignalValuePair withoutRange(SignalId(1), 20.0f, Unit::DEGREE_CELSIUS);
    QVERIFY(!withoutRange.hasValidToleranceRange());
    QVERIFY(!withoutRange.getToleranceRange().isValid());

    const SignalValuePair withOneBound(
        SignalId(1), 20.0f, Unit::DEGREE_CELSIUS,
        ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, celsius(QVariant()), celsius(25)));
    // One valid bound is enough for hasValidToleranceRange, although computeViolation gives
    // NOT_EVALUABLE for an absolute range with a missing bound.
    QVERIFY(withOneBound.hasValidToleranceRange());

    const SignalValuePair withoutBounds(
        SignalId(1), 20.0f, Unit::DEGREE_CELSIUS,
        ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, celsius(QVariant()), celsius(QVariant())));
    // With both bounds missing, the range does not count as valid.
    QVERIFY(!withoutBounds.hasValidToleranceRange());

    // Only the signal and the value decide equality.
    const SignalValuePair other(SignalId(1), 20.0f, 19.0f, Unit::DEGREE_CELSIUS,
                                ToleranceRange(celsius(1), celsius(1)));
    // other differs in its second float and carries a relative range, yet it compares equal to
    // withoutRange.
    QVERIFY(withoutRange == other);
    QVERIFY(withoutRange != SignalValuePair(SignalId(2), 20.0f, Unit::DEGREE_CELSIUS));
    // The unit also takes part: the same signal and number given in Kelvin compare unequal.
    QVERIFY(withoutRange != SignalValuePair(SignalId(1), 20.0f, Unit::KELVIN));
}

QTEST_GUILESS_MAIN(tst_ToleranceRange)
#include "tst_ToleranceRange.moc"
