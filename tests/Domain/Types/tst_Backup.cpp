/*
 * Checks BackupScheduleConfiguration::getNextBackupDate for intervals 1 to 4, shown by the rows as
 * daily, weekly, twice monthly and monthly, and for unknown intervals. The rows test the
 * exact-time boundary, month and year ends, days clamped to short months, and the daylight saving
 * changes of Central European time. The helpers build instants in UTC. nextBackupOfRow reads
 * interval, dayOfX and now from the current data row, so it only works inside a test function
 * whose _data slot declared those columns. main fixes the process time zone before any test runs,
 * and initTestCase checks that it took effect. A last slot checks that setOldConfiguration exposes
 * the previous settings through the getOld getters.
 */
#include "Domain/Types/BackupScheduleConfiguration.h"

#include <QtTest>

#include <ctime>

using namespace quorin::domain::types;

class tst_Backup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nextBackupDate_data();
    void nextBackupDate();
    void nextBackupDateAroundDaylightSavingTime_data();
    void nextBackupDateAroundDaylightSavingTime();
    void oldConfigurationIsKept();
};

namespace {

// Expectations are written as UTC instants so they do not depend on how local time is shown.
QDateTime at(int year, int month, int day, const QTime& time)
{
    return QDateTime(QDate(year, month, day), time, Qt::UTC);
}

// Turns a UTC time into the same instant in local time, so now carries the process zone. For
// example, 2024-03-31 01:10 UTC becomes 03:10 summer time.
QDateTime localAt(int year, int month, int day, const QTime& utcTime)
{
    return at(year, month, day, utcTime).toLocalTime();
}

// The next backup of the current row's schedule (interval, day) at `backupTime`, asked at its `now`.
QDateTime nextBackupOfRow(const QTime& backupTime)
{
    // QFETCH reads the row the running test function is on, so this only works when called from
    // such a function.
    QFETCH(int, interval);
    QFETCH(int, dayOfX);
    QFETCH(QDateTime, now);
    const BackupScheduleConfiguration configuration(backupTime, BackupInterval::Interval(interval), dayOfX, "/b", "pw");
    return configuration.getNextBackupDate(now);
}

} // namespace

void tst_Backup::initTestCase()
{
    // The process runs with central European time (see main): one hour in winter, two in summer.
    QCOMPARE(at(2024, 1, 15, QTime(12, 0)).toLocalTime().offsetFromUtc(), 3600);
    // Offsets of 3600 and 7200 seconds show the TZ rules from main are active. Without them, every
    // daylight saving row would expect the wrong instants.
    QCOMPARE(at(2024, 7, 15, QTime(12, 0)).toLocalTime().offsetFromUtc(), 7200);
}

void tst_Backup::nextBackupDate_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("dayOfX");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expected");

    const QTime backupTime(2, 0);
    // 2024-05-15 is a Wednesday; May has 31 days, June 30, February 2024 29.
    QTest::newRow("daily, time ahead") << 1 << 0 << at(2024, 5, 15, QTime(1, 0)) << at(2024, 5, 15, backupTime);
    // Up to 500 ms after the backup time still counts as today's backup. At 501 ms the next one is
    // tomorrow.
    QTest::newRow("daily, 500 ms late still today")
        << 1 << 0 << at(2024, 5, 15, QTime(2, 0, 0, 500)) << at(2024, 5, 15, backupTime);
    QTest::newRow("daily, 501 ms late is tomorrow")
        << 1 << 0 << at(2024, 5, 15, QTime(2, 0, 0, 501)) << at(2024, 5, 16, backupTime);
    // A daily backup after May 31 rolls over to June 1.
    QTest::newRow("daily, end of month") << 1 << 0 << at(2024, 5, 31, QTime(3, 0)) << at(2024, 6, 1, backupTime);

    // Weekly dayOfX runs from 1 for Monday to 7 for Sunday. From Wednesday the 15th, day 5 gives
    // Friday the 17th.
    QTest::newRow("weekly, later this week") << 2 << 5 << at(2024, 5, 15, QTime(9, 0)) << at(2024, 5, 17, backupTime);
    QTest::newRow("weekly, today ahead") << 2 << 3 << at(2024, 5, 15, QTime(1, 0)) << at(2024, 5, 15, backupTime);
    QTest::newRow("weekly, today passed") << 2 << 3 << at(2024, 5, 15, QTime(9, 0)) << at(2024, 5, 22, backupTime);
    // Monday has already passed this week, so the next one is the 20th.
    QTest::newRow("weekly, earlier this week") << 2 << 1 << at(2024, 5, 15, QTime(1, 0))
                                               << at(2024, 5, 20, backupTime);
    QTest::newRow("weekly, sunday") << 2 << 7 << at(2024, 5, 15, QTime(1, 0)) << at(2024, 5, 19, backupTime);

    // The rows show the second backup 14 days after dayOfX: day 5 gives the 5th and 19th, day 15
    // the 15th and 29th.
    QTest::newRow("twice monthly, day ahead") << 3 << 20 << at(2024, 5, 15, QTime(9, 0))
                                              << at(2024, 5, 20, backupTime);
    QTest::newRow("twice monthly, today ahead") << 3 << 15 << at(2024, 5, 15, QTime(1, 0))
                                                << at(2024, 5, 15, backupTime);
    QTest::newRow("twice monthly, today passed") << 3 << 15 << at(2024, 5, 15, QTime(9, 0))
                                                 << at(2024, 5, 29, backupTime);
    QTest::newRow("twice monthly, day passed") << 3 << 5 << at(2024, 5, 15, QTime(9, 0))
                                               << at(2024, 5, 19, backupTime);
    // After the 19th, both dates of May are gone, so the next is June 5.
    QTest::newRow("twice monthly, both dates passed")
        << 3 << 5 << at(2024, 5, 25, QTime(9, 0)) << at(2024, 6, 5, backupTime);
    QTest::newRow("twice monthly, second date today passed")
        << 3 << 5 << at(2024, 5, 19, QTime(9, 0)) << at(2024, 6, 5, backupTime);
    // Day 31 does not exist in June, so the date is clamped to the 30th.
    QTest::newRow("twice monthly, day beyond month end")
        << 3 << 31 << at(2024, 6, 10, QTime(9, 0)) << at(2024, 6, 30, backupTime);

    QTest::newRow("monthly, day ahead") << 4 << 20 << at(2024, 5, 15, QTime(9, 0)) << at(2024, 5, 20, backupTime);
    // Once the day has passed, a monthly backup moves to the same day next month.
    QTest::newRow("monthly, day passed") << 4 << 5 << at(2024, 5, 15, QTime(9, 0)) << at(2024, 6, 5, backupTime);
    QTest::newRow("monthly, today passed") << 4 << 15 << at(2024, 5, 15, QTime(9, 0))
                                           << at(2024, 6, 15, backupTime);
    QTest::newRow("monthly, last day of february") << 4 << 31 << at(2024, 2, 10, QTime(9, 0))
                                                   << at(2024, 2, 29, backupTime);
    // The clamped day of a short month is not carried into the next one.
    QTest::newRow("monthly, after a clamped february") << 4 << 31 << at(2024, 2, 29, QTime(9, 0))
                                                       << at(2024, 3, 31, backupTime);
    QTest::newRow("monthly, after a clamped april") << 4 << 31 << at(2024, 4, 30, QTime(9, 0))
                                                    << at(2024, 5, 31, backupTime);
    // From January 31, day 31 is clamped to February 29, since 2024 is a leap year.
    QTest::newRow("monthly, into a short month") << 4 << 31 << at(2024, 1, 31, QTime(9, 0))
                                                 << at(2024, 2, 29, backupTime);
    QTest::newRow("twice monthly, after a clamped february")
        << 3 << 30 << at(2024, 3, 14, QTime(9, 0)) << at(2024, 3, 30, backupTime);
    // The next month after December is January of the next year.
    QTest::newRow("monthly, over the year end") << 4 << 1 << at(2024, 12, 2, QTime(9, 0))
                                                << at(2025, 1, 1, backupTime);

    // Interval 0 and the unknown interval 9 must give an invalid QDateTime.
    QTest::newRow("no interval") << 0 << 1 << at(2024, 5, 15, QTime(9, 0)) << QDateTime();
    QTest::newRow("unknown interval") << 9 << 1 << at(2024, 5, 15, QTime(9, 0)) << QDateTime();
}

void tst_Backup::nextBackupDate()
{
    QFETCH(QDateTime, expected);
    const QDateTime next = nextBackupOfRow(QTime(2, 0));
    // Validity is compared on its own, and the values only when a date is expected.
    QCOMPARE(next.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(next, expected);
}

void tst_Backup::nextBackupDateAroundDaylightSavingTime_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("dayOfX");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expected");

    // Times in UTC. On Sunday 2024-03-31 the clock jumps from 02:00 to 03:00 local time (01:00 UTC),
    // so a backup at 02:30 happens at 03:30 summer time, 01:30 UTC. On Sunday 2024-10-27 it goes
    // back from 03:00 to 02:00 (01:00 UTC): 02:30 comes first at 00:30 UTC, then at 01:30 UTC.
    const QDateTime springSkipped = at(2024, 3, 31, QTime(1, 30));
    // 00:00 UTC is 01:00 local, before the jump. The 02:30 backup is skipped and happens at 01:30
    // UTC.
    QTest::newRow("daily, asked before the switch") << 1 << 0 << localAt(2024, 3, 31, QTime(0, 0)) << springSkipped;
    QTest::newRow("daily, asked after the switch, before 03:30")
        << 1 << 0 << localAt(2024, 3, 31, QTime(1, 10)) << springSkipped;
    // 01:31 UTC is 03:31 summer time, past the shifted backup, so the next one is 02:30 summer
    // time on April 1, which is 00:30 UTC.
    QTest::newRow("daily, asked after 03:30") << 1 << 0 << localAt(2024, 3, 31, QTime(1, 31))
                                              << at(2024, 4, 1, QTime(0, 30));
    QTest::newRow("daily, the day before") << 1 << 0 << localAt(2024, 3, 30, QTime(12, 0)) << springSkipped;
    // From Friday the 29th, the next Sunday is the 31st, the day of the switch.
    QTest::newRow("weekly, sunday") << 2 << 7 << localAt(2024, 3, 29, QTime(12, 0)) << springSkipped;
    // With day 17, the second date of the month is 17 + 14 = 31, the day of the switch.
    QTest::newRow("twice monthly, second date") << 3 << 17 << localAt(2024, 3, 20, QTime(12, 0)) << springSkipped;
    QTest::newRow("monthly") << 4 << 31 << localAt(2024, 3, 30, QTime(12, 0)) << springSkipped;

    const QDateTime autumnFirst = at(2024, 10, 27, QTime(0, 30));
    const QDateTime autumnNextDay = at(2024, 10, 28, QTime(1, 30));
    // 23:00 UTC on the 26th is 01:00 summer time on the 27th. The first 02:30 comes at 00:30 UTC.
    QTest::newRow("autumn, asked before") << 1 << 0 << localAt(2024, 10, 26, QTime(23, 0)) << autumnFirst;
    QTest::newRow("autumn, 500 ms late") << 1 << 0 << localAt(2024, 10, 27, QTime(0, 30, 0, 500)) << autumnFirst;
    // Once the first 02:30 has passed, the repeated 02:30 at 01:30 UTC is not used again. The next
    // backup is 02:30 winter time on the 28th.
    QTest::newRow("autumn, between the two") << 1 << 0 << localAt(2024, 10, 27, QTime(0, 45)) << autumnNextDay;
    // 02:15 the second time: the clock shows a time before 02:30, but the backup has been made.
    QTest::newRow("autumn, the repeated hour") << 1 << 0 << localAt(2024, 10, 27, QTime(1, 15)) << autumnNextDay;
    // Day 27 with the monthly interval lands on the autumn switch day and uses its first 02:30.
    QTest::newRow("autumn, monthly") << 4 << 27 << localAt(2024, 10, 20, QTime(12, 0)) << autumnFirst;
}

void tst_Backup::nextBackupDateAroundDaylightSavingTime()
{
    QFETCH(QDateTime, expected);
    const QDateTime next = nextBackupOfRow(QTime(2, 30));
    QVERIFY(next.isValid());
    // The result is converted to UTC so a failure prints it in the same zone as the expectation.
    QCOMPARE(next.toUTC(), expected);
}

void tst_Backup::oldConfigurationIsKept()
{
    const BackupScheduleConfiguration previous(QTime(1, 0), BackupInterval::WEEKLY, 3, "/old", "old");
    BackupScheduleConfiguration current(QTime(2, 0), BackupInterval::MONTHLY, 10, "/new", "new");
    // The previous configuration's values are only readable through the getOld getters. The
    // current ones stay unchanged, as the last check shows.
    current.setOldConfiguration(previous);

    QCOMPARE(current.getOldBackupInterval(), BackupInterval::WEEKLY);
    QCOMPARE(current.getOldDayOfX(), 3);
    QCOMPARE(current.getOldBackupTime(), QTime(1, 0));
    QCOMPARE(current.getOldBackupPath(), QString("/old"));
    QCOMPARE(current.getBackupPath(), QString("/new"));
}

int main(int argc, char** argv)
{
    // The rules of Europe/Berlin, written out so that no time-zone database is needed.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // tzset makes the C library reread TZ before any local time is computed.
    tzset();
    // An explicit main, instead of the test macro, lets the zone be set before the application
    // object and the tests start.
    QCoreApplication application(argc, argv);
    tst_Backup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Backup.moc"
