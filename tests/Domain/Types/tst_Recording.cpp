/*
 * Unit tests for recording data and related records: the packed report flag word and its setters,
 * the field-by-field diff between two RecordingData values, meta-recording and validity checks,
 * tolerance range lookup in a record set, comment validity, unit conversion in SignalValuePair,
 * report chapter bits and Alarm comparison. A shared recording() fixture gives a fully populated
 * value, and each diff case copies it and applies one change carried as a function in the test
 * table.
 */
#include "Domain/Types/Alarm.h"
#include "Domain/Types/RecordingData.h"
#include "Domain/Types/Recordset.h"
#include "Domain/Types/ReportConfiguration.h"
#include "Domain/Types/SignalValuePair.h"

#include <QtTest>

#include <functional>

using namespace quorin::domain::types;

using Change = std::function<void(RecordingData&)>;

class tst_Recording : public QObject
{
    Q_OBJECT

private slots:
    void reportFlagWord_data();
    void reportFlagWord();
    void reportSettersKeepOtherFields();
    void diff_data();
    void diff();
    void metaRecording();
    void recordsetToleranceRange();
    void recordsetCommentValidity_data();
    void recordsetCommentValidity();
    void signalValuePairConversion();
    void reportChapters_data();
    void reportChapters();
    void alarmsCompareByIdOnly();
};

// The declaration lets QtTest store a Change function in a table column, which diff_data relies
// on.
Q_DECLARE_METATYPE(Change)

namespace {

// Fixture with two member recordings, which makes it a meta recording, and one temperature signal
// under key 3.
RecordingData recording()
{
    const ChamberSignal temperature(SignalId(3), "T", Unit::DEGREE_CELSIUS, QColor(Qt::red), 1, UserLevel::BASIC, 0,
                                    100, -1, SignalType::PROCESS_VALUE, {}, false, false, {}, {}, {}, {});
    return RecordingData(RecordingId(5), "R", ChamberId(2), UserId(1), 60,
                         QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC), QDateTime(), true, false, "info", "free",
                         0, {{3, temperature}}, {RecordingId(1), RecordingId(2)}, true, 100);
}

} // namespace

void tst_Recording::reportFlagWord_data()
{
    QTest::addColumn<unsigned int>("word");
    QTest::addColumn<bool>("automated");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("fileFormat");

    // Bit 0 is the automated flag, bits 1–2 hold the interval and bits 3–6 the file format. So 7
    // reads as automated with interval (7 >> 1) & 3 = 3, and 4 | (2 << 3) reads as interval 2 with
    // format 2.
    QTest::newRow("0") << 0u << false << 0 << 0;
    QTest::newRow("7: automated, on stop") << 7u << true << 3 << 0;
    QTest::newRow("weekly without automation") << 2u << false << 1 << 0;
    QTest::newRow("monthly, format 2") << (4u | (2u << 3)) << false << 2 << 2;
    QTest::newRow("format 15 fills bits 3-6") << (1u | (15u << 3)) << true << 0 << 15;
    // Bit 7 lies above the format field and is expected to change nothing.
    QTest::newRow("bits above 6 are ignored") << (1u << 7) << false << 0 << 0;
}

void tst_Recording::reportFlagWord()
{
    QFETCH(unsigned int, word);
    QFETCH(bool, automated);
    QFETCH(int, interval);
    QFETCH(int, fileFormat);

    RecordingData data;
    data.setReportFlags(word);
    QCOMPARE(data.isAutomatedReport(), automated);
    QCOMPARE(int(data.getReportInterval()), interval);
    QCOMPARE(int(data.getFileFormat()), fileFormat);
    // The on-stop and weekly predicates must agree with the raw interval, 3 and 1.
    QCOMPARE(data.isCreateReportOnStop(), interval == 3);
    QCOMPARE(data.isWeeklyReport(), interval == 1);
}

void tst_Recording::reportSettersKeepOtherFields()
{
    RecordingData data;
    // Starts from automated, interval 3 and format 2, that is 7 | (2 << 3).
    data.setReportFlags(7u | (2u << 3));

    // Each interval setter rewrites only bits 1–2, keeping bit 0 and the format bits. Weekly gives
    // 3 (automated plus interval 1), monthly 5, daily 1 and on stop 7.
    data.setWeeklyReport();
    QCOMPARE(data.getReportFlags(), 3u | (2u << 3));
    data.setMonthlyReport();
    QCOMPARE(data.getReportFlags(), 5u | (2u << 3));
    data.setDailyReport();
    QCOMPARE(data.getReportFlags(), 1u | (2u << 3));
    data.setCreateReportOnStop();
    QCOMPARE(data.getReportFlags(), 7u | (2u << 3));
    data.setReportInterval(ReportInterval::WEEKLY);
    QCOMPARE(data.getReportFlags(), 3u | (2u << 3));

    // The format setter and the automated setter likewise touch only their own field; clearing
    // automation turns 3 into 2.
    data.setFileFormat(FileFormat(5));
    QCOMPARE(data.getReportFlags(), 3u | (5u << 3));
    data.setAutomatedReport(false);
    QCOMPARE(data.getReportFlags(), 2u | (5u << 3));
    data.setAutomatedReport(true);
    QCOMPARE(data.getReportFlags(), 3u | (5u << 3));

    // A format too wide for its four bits must not spill into other bits.
    data.setFileFormat(FileFormat(0x1F));
    QCOMPARE(data.getReportFlags(), 3u | (0xFu << 3));
}

void tst_Recording::diff_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<unsigned int>("expected");

    // Each row holds the single bit diff() should set for that field, from 1 for the id up to
    // 16384 for start allowed.
    QTest::newRow("nothing") << Change([](RecordingData&) {}) << 0u;
    QTest::newRow("id") << Change([](RecordingData& r) { r.setId(RecordingId(6)); }) << 1u;
    QTest::newRow("name") << Change([](RecordingData& r) { r.setName("S"); }) << 2u;
    QTest::newRow("chamber") << Change([](RecordingData& r) { r.setChamberId(ChamberId(3)); }) << 4u;
    QTest::newRow("user") << Change([](RecordingData& r) { r.setUserId(UserId(9)); }) << 8u;
    QTest::newRow("interval") << Change([](RecordingData& r) { r.setIntervalInSeconds(30); }) << 16u;
    // Clearing the start time counts as a change because the fixture has one set.
    QTest::newRow("start") << Change([](RecordingData& r) { r.setStartTime(QDateTime()); }) << 32u;
    QTest::newRow("end") << Change([](RecordingData& r) { r.setEndTime(QDateTime::fromSecsSinceEpoch(5)); }) << 64u;
    QTest::newRow("active") << Change([](RecordingData& r) { r.setActive(false); }) << 128u;
    QTest::newRow("additional info") << Change([](RecordingData& r) { r.setAdditionalInfo("x"); }) << 256u;
    QTest::newRow("free text") << Change([](RecordingData& r) { r.setFreeText("x"); }) << 512u;
    QTest::newRow("archived") << Change([](RecordingData& r) { r.setArchived(true); }) << 1024u;
    QTest::newRow("report flags") << Change([](RecordingData& r) { r.setAutomatedReport(true); }) << 2048u;
    QTest::newRow("signals") << Change([](RecordingData& r) { r.setRecordedSignals({}); }) << 4096u;
    QTest::newRow("member count") << Change([](RecordingData& r) { r.setMemberRecordings({RecordingId(1)}); })
                                  << 8192u;
    // The member list is compared in order, so swapping the same two ids sets the same bit as
    // dropping one.
    QTest::newRow("member order") << Change([](RecordingData& r) {
        r.setMemberRecordings({RecordingId(2), RecordingId(1)});
    }) << 8192u;
    QTest::newRow("start allowed") << Change([](RecordingData& r) { r.setStartAllowed(false); }) << 16384u;
    // diff() leaves out the number of record sets, so changing it sets no bit.
    QTest::newRow("number of record sets is not compared")
        << Change([](RecordingData& r) { r.setNumberOfRecordsets(5); }) << 0u;
    // Several changes combine by OR: 2 | 1024 | 16384 = 17410.
    QTest::newRow("several") << Change([](RecordingData& r) {
        r.setName("S");
        r.setArchived(true);
        r.setStartAllowed(false);
    }) << (2u | 1024u | 16384u);
}

void tst_Recording::diff()
{
    QFETCH(Change, change);
    QFETCH(unsigned int, expected);

    const RecordingData original = recording();
    RecordingData changed = original;
    change(changed);
    QCOMPARE(original.diff(changed), expected);
    // diff() is checked in both directions, so its result must not depend on which value it is
    // called on.
    QCOMPARE(changed.diff(original), expected);
}

void tst_Recording::metaRecording()
{
    RecordingData data = recording();
    QVERIFY(data.isMetaRecording());
    QVERIFY(data.isValid());
    // Clearing the member list is expected to make it an ordinary recording. A default
    // RecordingData is not valid.
    data.setMemberRecordings({});
    QVERIFY(!data.isMetaRecording());
    QVERIFY(!RecordingData().isValid());
    // Equality does see the number of record sets, unlike diff().
    RecordingData counted = data;
    counted.setNumberOfRecordsets(1);
    QVERIFY(counted != data);
}

void tst_Recording::recordsetToleranceRange()
{
    const ToleranceRange range(ToleranceRange::ABSOLUTE_RANGE, UnitValue(Unit::KELVIN, 1), UnitValue(Unit::KELVIN, 2));
    const Recordset recordset(RecordsetId(1), RecordingId(2), QDateTime::fromSecsSinceEpoch(0),
                              {SignalValuePair(SignalId(3), 1.0f, Unit::KELVIN),
                               SignalValuePair(SignalId(4), 1.5f, Unit::KELVIN, range)},
                              false, RecordsetComment(), RecordsetAlarm::NO_ALARM, QString(),
                              ChamberOperationMode::UNKNOWN_MODE);

    // Only the pair for signal 4 carries a range. A pair without one (signal 3) and an id with no
    // pair (99) both give an invalid range.
    QCOMPARE(recordset.getToleranceRange(SignalId(4)), range);
    QVERIFY(!recordset.getToleranceRange(SignalId(3)).isValid());
    QVERIFY(!recordset.getToleranceRange(SignalId(99)).isValid());
}

void tst_Recording::recordsetCommentValidity_data()
{
    QTest::addColumn<RecordsetComment>("comment");
    QTest::addColumn<bool>("valid");

    const QDateTime time = QDateTime::fromSecsSinceEpoch(1000);
    // A comment needs a valid time, a non-zero record set id and a non-zero user. Its text may be
    // empty.
    QTest::newRow("complete") << RecordsetComment(time, UserId(2), RecordsetId(1), "c") << true;
    QTest::newRow("no time") << RecordsetComment(QDateTime(), UserId(2), RecordsetId(1), "c") << false;
    QTest::newRow("record set 0") << RecordsetComment(time, UserId(2), RecordsetId(0), "c") << false;
    QTest::newRow("no user") << RecordsetComment(time, UserId(0), RecordsetId(1), "c") << false;
    QTest::newRow("empty text is allowed") << RecordsetComment(time, UserId(2), RecordsetId(1), QString()) << true;
}

void tst_Recording::recordsetCommentValidity()
{
    QFETCH(RecordsetComment, comment);
    QFETCH(bool, valid);

    QCOMPARE(comment.isValid(), valid);
}

void tst_Recording::signalValuePairConversion()
{
    const ChamberSignal fahrenheit(SignalId(3), "T", Unit::DEGREE_FAHRENHEIT, QColor(), 1, UserLevel::BASIC, 0, 100,
                                   -1, SignalType::PROCESS_VALUE, {}, false, false, {}, {}, {}, {});
    // Reading 100 °C and 0 °C in Fahrenheit gives 212 and 32 without changing the stored unit.
    SignalValuePair pair(SignalId(3), 100.0f, 0.0f, Unit::DEGREE_CELSIUS);
    QCOMPARE(pair.getValue(Unit::DEGREE_FAHRENHEIT).toFloat(), 212.0f);
    QCOMPARE(pair.getOldValue(Unit::DEGREE_FAHRENHEIT).toFloat(), 32.0f);

    // convertToSignal switches the pair to the signal's unit and converts both the current and the
    // old value.
    pair.convertToSignal(fahrenheit);
    QCOMPARE(pair.getUnitId(), Unit::DEGREE_FAHRENHEIT);
    QCOMPARE(pair.getValue().getValue().toFloat(), 212.0f);
    QCOMPARE(pair.getOldValue().getUnit(), Unit::DEGREE_FAHRENHEIT);
    QCOMPARE(pair.getOldValue().getValue().toFloat(), 32.0f);

    // A pair built from a bool gets the BOOLEAN unit and no old value.
    const SignalValuePair digital(SignalId(4), true);
    QCOMPARE(digital.getUnitId(), Unit::BOOLEAN);
    QCOMPARE(digital.getValue().getValue(), QVariant(true));
    QVERIFY(!digital.getOldValue().isValid());

    // A pair built from a signal takes its id and unit from that signal.
    const SignalValuePair fromSignal(fahrenheit, QVariant(50.0));
    QCOMPARE(fromSignal.getUnitId(), Unit::DEGREE_FAHRENHEIT);
    QCOMPARE(fromSignal.getSignalId(), SignalId(3));
}

void tst_Recording::reportChapters_data()
{
    QTest::addColumn<int>("bit");

    // There is one row per chapter bit, 0 to 7.
    for (int bit = 0; bit < 8; ++bit)
        QTest::addRow("bit %d", bit) << bit;
}

void tst_Recording::reportChapters()
{
    QFETCH(int, bit);

    // Each row sets exactly one bit of the chapter mask. The list below follows bit order, from
    // summary at bit 0 to table at bit 7, and only the entry at that bit may be true.
    const ReportConfiguration configuration(ReportInterval::DAILY, QLocale::English, FileFormat::PDF, {}, {}, {}, 0,
                                            {}, {}, 1 << bit, {});
    const QList<bool> enabled = {
        configuration.isSummaryEnabled(), configuration.isReleaseEnabled(),   configuration.isNotesEnabled(),
        configuration.isLimiAlarmsEnabled(), configuration.isAlarmEnabled(), configuration.isPicturesEnabled(),
        configuration.isGraphicEnabled(),  configuration.isTableEnabled(),
    };
    for (int i = 0; i < enabled.size(); ++i)
        QCOMPARE(enabled.at(i), i == bit);
}

void tst_Recording::alarmsCompareByIdOnly()
{
    // sameId differs from first in every field except the id and still compares equal; ordering
    // also goes by id alone.
    const Alarm first(AlarmId(1), QDateTime(), AlarmType::PROGRAM_EVENT, true, AlarmStatus::PRE_ALARM, UserId(1), "a",
                      ShortDescription(), "d", ChamberId(1), "c", {}, {});
    const Alarm sameId(AlarmId(1), QDateTime(), AlarmType::CONNECTION_ALARM, false, AlarmStatus::ACKNOWLEDGED,
                       UserId(2), "b", ShortDescription(), "e", ChamberId(2), "f", {}, {});
    const Alarm second(AlarmId(2), QDateTime(), AlarmType::PROGRAM_EVENT, true, AlarmStatus::PRE_ALARM, UserId(1),
                       "a", ShortDescription(), "d", ChamberId(1), "c", {}, {});

    QVERIFY(first == sameId);
    QVERIFY(first != second);
    QVERIFY(first < second);
    QVERIFY(second > first);
    QVERIFY(first.isValid());
    // An alarm with id 0 is expected to be invalid.
    QVERIFY(!Alarm(AlarmId(0), {}, AlarmType::UNDEFINED, true, AlarmStatus::UNKNOWN_STATUS, UserId(), {}, {}, {},
                   ChamberId(), {}, {}, {})
                 .isValid());
}

QTEST_GUILESS_MAIN(tst_Recording)
#include "tst_Recording.moc"
