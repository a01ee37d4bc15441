// Picking the range in effect from a tolerance-range history, without any database: the latest
// range that began at or before the moment, else the earliest, in the unit of the asked signal.

#include "Domain/Types/ToleranceRangeHistory.h"

#include <QtTest>

using namespace quorin::domain::types;

namespace {

// Times on one fixed day in UTC, so the tests depend on neither the clock nor the machine's time
// zone.
QDateTime at(int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 5, 15), QTime(hour, minute), Qt::UTC);
}

// The stored bands carry no unit. A unit is passed only to build an expected range, because the
// history gives its results the unit of the asked signal.
ToleranceRange band(double lower, double upper, Unit::UnitId unit = Unit::INVALID_UNIT)
{
    return ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, UnitValue(unit, lower), UnitValue(unit, upper));
}

// Of the ChamberSignal arguments, these tests depend only on the id and the unit.
ChamberSignal signal(int id, Unit::UnitId unit)
{
    return ChamberSignal(SignalId(id), QString(), unit, QColor(), 0, UserLevel::BASIC, 0, 1, -1,
                         SignalType::PROCESS_VALUE, {}, false, false, {}, {}, {}, {});
}

} // namespace

class tst_ToleranceRangeHistory : public QObject
{
    Q_OBJECT

private slots:
    void rangeInEffect_data();
    void rangeInEffect();
    void onlyAskedSignalsInTheirUnits();
    void localAndUtcTimesAreOneMoment();
};

void tst_ToleranceRangeHistory::rangeInEffect_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<double>("lower");
    // Ranges start at 10, 12 and 14. A moment before 10 still gets the earliest range, and each
    // range applies from its own start, inclusive.
    QTest::newRow("before every range: the earliest") << at(9) << 20.0;
    QTest::newRow("exactly at the first") << at(10) << 20.0;
    QTest::newRow("between") << at(11) << 20.0;
    QTest::newRow("exactly at the second") << at(12) << 22.0;
    QTest::newRow("after the last") << at(23, 59) << 24.0;
}

void tst_ToleranceRangeHistory::rangeInEffect()
{
    QFETCH(QDateTime, moment);
    QFETCH(double, lower);
    ToleranceRangeHistory history;
    // Added out of order: the history orders by the moment each range took effect.
    history.add(SignalId(1), at(12), band(22, 28));
    history.add(SignalId(1), at(14), band(24, 26));
    history.add(SignalId(1), at(10), band(20, 30));
    // The asked unit is put on bounds that were stored without a unit, so the lower bound comes
    // back as exactly lower in Celsius.
    QCOMPARE(history.rangeAt(SignalId(1), moment, Unit::DEGREE_CELSIUS).getLowerBound(),
             UnitValue(Unit::DEGREE_CELSIUS, lower));
}

void tst_ToleranceRangeHistory::onlyAskedSignalsInTheirUnits()
{
    ToleranceRangeHistory history;
    history.add(SignalId(1), at(10), band(20, 30));
    history.add(SignalId(3), at(10), band(40, 60));
    // The signals passed in are keyed by int, while the result is keyed by SignalId.
    const QMap<SignalId, ToleranceRange> ranges =
        history.rangesAt(at(11), {{1, signal(1, Unit::DEGREE_CELSIUS)}, {2, signal(2, Unit::KELVIN)}});
    // Signal 2 has no history, signal 3 was not asked for.
    QCOMPARE(ranges.keys(), QList<SignalId>{SignalId(1)});
    QCOMPARE(ranges.value(SignalId(1)), band(20, 30, Unit::DEGREE_CELSIUS));
    QVERIFY(!history.rangeAt(SignalId(2), at(11), Unit::KELVIN).isValid());

    // An absent bound stays absent.
    history.add(SignalId(1), at(12), ToleranceRange(ToleranceRange::RELATIVE_RANGE, UnitValue(), UnitValue(Unit::INVALID_UNIT, 2)));
    // The relative range stored at 12 applies from then on. Its absent lower bound stays invalid,
    // and its upper bound of 2 comes back as 2.0 Kelvin with no conversion.
    const ToleranceRange open = history.rangeAt(SignalId(1), at(13), Unit::KELVIN);
    QVERIFY(!open.getLowerBound().isValid());
    QCOMPARE(open.getUpperBound(), UnitValue(Unit::KELVIN, 2.0));
}

void tst_ToleranceRangeHistory::localAndUtcTimesAreOneMoment()
{
    ToleranceRangeHistory history;
    history.add(SignalId(1), at(10), band(20, 30));
    // A range stored at 12:00 UTC as local time is found by asking at the same instant with a
    // one-hour offset, so entries are matched by moment, not by clock reading.
    history.add(SignalId(1), at(12).toLocalTime(), band(22, 28));
    QCOMPARE(history.rangeAt(SignalId(1), at(12).toOffsetFromUtc(3600), Unit::NO_UNIT).getLowerBound().getValue(),
             QVariant(22.0));
    // 11:59 UTC, given as local time, is still before the second range, so the first one applies.
    QCOMPARE(history.rangeAt(SignalId(1), at(11, 59).toLocalTime(), Unit::NO_UNIT).getLowerBound().getValue(),
             QVariant(20.0));
}

QTEST_GUILESS_MAIN(tst_ToleranceRangeHistory)
#include "tst_ToleranceRangeHistory.moc"
