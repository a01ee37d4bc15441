// Local times of stored UTC instants: every hour of a year, each change of the zone's offset and
// the milliseconds on both sides of it carry the offset the system zone gives that instant, inside
// the years looked up in advance and outside them.

#include "Base/Connection/DatabaseConnection/Access/StoredTime.h"

#include <QtTest>

using quorin::base::connection::databaseconnection::StoredTimeReader;

class tst_StoredTimeReader : public QObject
{
    Q_OBJECT

private slots:
    void localTimesFollowTheSystemZone_data();
    void localTimesFollowTheSystemZone();
};

void tst_StoredTimeReader::localTimesFollowTheSystemZone_data()
{
    QTest::addColumn<int>("year");
    for (const int year : {1969, 1970, 1980, 1996, 2026, 2037, 2038, 2099, 2100, 2150})
        QTest::newRow(qPrintable(QString::number(year))) << year;
}

void tst_StoredTimeReader::localTimesFollowTheSystemZone()
{
    QFETCH(int, year);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime start(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime end(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC);
    QList<qint64> instants;
    for (qint64 msecs = start.toMSecsSinceEpoch(); msecs < end.toMSecsSinceEpoch(); msecs += 3600 * 1000)
        instants.append(msecs);
    for (const QTimeZone::OffsetData& transition : zone.transitions(start, end)) {
        const qint64 at = transition.atUtc.toMSecsSinceEpoch();
        instants << at - 1 << at << at + 1;
    }
    const StoredTimeReader reader;
    for (const qint64 msecs : instants) {
        const QDateTime read = reader.fromUtcMSecs(msecs);
        const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
        const QDateTime local = utc.addSecs(zone.offsetFromUtc(utc));
        QCOMPARE(read.toMSecsSinceEpoch(), msecs);
        QCOMPARE(read.offsetFromUtc(), zone.offsetFromUtc(utc));
        QCOMPARE(read.date(), local.date());
        QCOMPARE(read.time(), local.time());
    }
}

QTEST_GUILESS_MAIN(tst_StoredTimeReader)
#include "tst_StoredTimeReader.moc"
