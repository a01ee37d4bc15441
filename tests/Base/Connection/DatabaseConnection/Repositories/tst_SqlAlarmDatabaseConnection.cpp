// Alarms with their signals on a database the layer creates: arguments beyond the two columns, an
// alarm without a user, reads by chamber, all-or-nothing changes of an alarm and its signal rows,
// and the delay of a signal alarm from the chamber or its type.

#include "RepositoryTestSupport.h"

#include "Base/Connection/DatabaseConnection/Repositories/SqlAlarmDatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QtTest>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

// Builds an alarm with no id yet; addAlarm is expected to fill the id into the alarm it is given.
// The short description has two placeholders. The user defaults to 1, which init creates, and the
// time defaults to a fixed UTC moment.
Alarm newAlarm(int chamber, const QList<QVariant>& arguments, const QList<SignalId>& signalIds, int user = 1,
               const QDateTime& time = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC))
{
    return Alarm(AlarmId(), time, AlarmType::UNDEFINED, true,
                 AlarmStatus::UNKNOWN_STATUS, UserId(user), QStringLiteral("Door open"),
                 ShortDescription(QStringLiteral("Door %1 open for %2"), arguments), QStringLiteral("The door is open"),
                 ChamberId(chamber), QString(), signalIds, {});
}

// Counts the reads that reach the database.
class ReadCountingConnection : public SqliteConnection
{
public:
    using SqliteConnection::SqliteConnection;
    // Each of the three fetch overrides counts one read and then forwards to SqliteConnection, so
    // every query issued through this connection is counted.
    QList<QList<QVariant>> fetch(const quorin::domain::api::ISqlQuery& query) const override
    {
        ++reads_;
        return SqliteConnection::fetch(query);
    }
    bool fetch(const quorin::domain::api::ISqlQuery& query, RowCallback callback) override
    {
        ++reads_;
        return SqliteConnection::fetch(query, std::move(callback));
    }
    QVariantList fetchSingleColumn(const quorin::domain::api::ISqlQuery& query) const override
    {
        ++reads_;
        return SqliteConnection::fetchSingleColumn(query);
    }
    // mutable because two of the counting overrides are const. The test sets it back to 0 between
    // the reads it measures.
    mutable int reads_ = 0;
};

// The ids are sorted, so the comparisons do not depend on the order in which alarms are read.
QList<int> idsOf(const QList<Alarm>& alarms)
{
    QList<int> ids;
    for (const Alarm& alarm : alarms)
        ids.append(alarm.getId().getId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class tst_SqlAlarmDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void arguments_data();
    void arguments();
    void anAlarmWithoutAUserIsRefused();
    void readsByChamber();
    void readingCostsTwoQueriesWhateverTheCount();
    void addingIsAllOrNothing();
    void update();
    void updatingIsAllOrNothing();
    void deletingRemovesTheSignalRows();
    void signalDelay_data();
    void signalDelay();
    void withoutDependencies();
    void bothPassesOfTheRepeatedHourKeepTheirTimes();
    void olderTimesWithoutAZoneReadAsLocalTime();
    void storedTimesReadAsLocalTime_data();
    void storedTimesReadAsLocalTime();
    void aNewIdBeyondIntIsRefused();
    void updatingAMissingAlarmFails();
    void aStatusBeyondIntReadsAsTheDefault();

private:
    SampleFiles samples_;
    std::unique_ptr<RepositoryDatabase> database_;
    ConfigurationStandIn configuration_;
    ChamberStandIn chambers_;
    std::unique_ptr<SqlAlarmDatabaseConnection> alarms_;
};

// The sample files are made once for the test case; each init opens a new database from them.
void tst_SqlAlarmDatabaseConnection::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
    QVERIFY(samples_.create());
}

// User 1 (level 3) and chambers 1 and 2 exist before any alarm is added. setDependencies must come
// before initialize.
void tst_SqlAlarmDatabaseConnection::init()
{
    database_ = std::make_unique<RepositoryDatabase>();
    QVERIFY(database_->open(samples_));
    QVERIFY(database_->addUser(1, QStringLiteral("ada"), 3));
    QVERIFY(database_->addChamber(1));
    QVERIFY(database_->addChamber(2));
    alarms_ = std::make_unique<SqlAlarmDatabaseConnection>(nullptr);
    QVERIFY(alarms_->setDependencies(&database_->connection(), &configuration_, &chambers_));
    QVERIFY(alarms_->initialize());
}

// The alarm connection goes before the database it uses.
void tst_SqlAlarmDatabaseConnection::cleanup()
{
    alarms_.reset();
    database_.reset();
}

// The table stores two argument columns and a count. Three arguments give one warning, and the
// third argument is dropped.
void tst_SqlAlarmDatabaseConnection::arguments_data()
{
    QTest::addColumn<QList<QVariant>>("arguments");
    QTest::addColumn<int>("warnings");
    QTest::newRow("none") << QList<QVariant>{} << 0;
    QTest::newRow("one") << QList<QVariant>{QStringLiteral("A")} << 0;
    QTest::newRow("three") << QList<QVariant>{QStringLiteral("A"), QStringLiteral("5 min"), QStringLiteral("x")} << 1;
}

void tst_SqlAlarmDatabaseConnection::arguments()
{
    QFETCH(QList<QVariant>, arguments);
    QFETCH(int, warnings);
    Alarm alarm = newAlarm(1, arguments, {SignalId(3)});
    EventLog log;
    QVERIFY(alarms_->addAlarm(alarm));
    QCOMPARE(log.countLevel(QStringLiteral("warning")), warnings);
    if (warnings > 0) {
        QCOMPARE(log.lines(QStringLiteral("warning")).first(),
                 QStringLiteral("quorin.SqlAlarmDatabaseConnection Too many short description arguments: 3 instead of 2"));
    }
    // The count column keeps the full count, 3, even though only two arguments are stored. An
    // argument column is NULL when there is no argument for it, and short_desc_arg_3 stays a NULL
    // String.
    QCOMPARE(database_->main().rows(QStringLiteral("SELECT num_short_desc_args, short_desc_arg_1 IS NULL, "
                                                   "short_desc_arg_2 IS NULL, short_desc_arg_3 FROM application_alarm")),
             (QList<QVariantList>{{arguments.size(), arguments.size() < 1, arguments.size() < 2, QVariant(QVariant::String)}}));

    const QList<Alarm> read = alarms_->getAllAlarms();
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().getId(), alarm.getId());
    // At most the first two arguments come back, the ones that were stored.
    QCOMPARE(read.first().getShortDescription().getArguments(), arguments.mid(0, 2));
    QCOMPARE(read.first().getSignalIds(), QList<SignalId>{SignalId(3)});
    QCOMPARE(read.first().getTimestamp(), alarm.getTimestamp());
    QCOMPARE(read.first().getUserId(), UserId(1));
    QCOMPARE(read.first().getChamberId(), ChamberId(1));
}

void tst_SqlAlarmDatabaseConnection::anAlarmWithoutAUserIsRefused()
{
    // User 0 counts as no user. The add fails, the id stays unset, one warning mentions the user,
    // and no row is written.
    Alarm alarm = newAlarm(1, {}, {SignalId(3)}, 0);
    EventLog log;
    QVERIFY(!alarms_->addAlarm(alarm));
    QCOMPARE(alarm.getId(), AlarmId());
    QCOMPARE(log.countLevel(QStringLiteral("warning")), 1);
    QVERIFY(log.lines(QStringLiteral("warning")).first().contains(QStringLiteral("needs a user")));
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM application_alarm")).toInt(), 0);
}

void tst_SqlAlarmDatabaseConnection::readsByChamber()
{
    Alarm first = newAlarm(1, {}, {SignalId(1), SignalId(2)});
    Alarm second = newAlarm(2, {}, {SignalId(3)});
    Alarm third = newAlarm(1, {}, {});
    // Chamber -1 is stored as a NULL chamber_id. Asking for ChamberId(-1) returns every alarm.
    Alarm noChamber = newAlarm(-1, {}, {SignalId(4), SignalId(5), SignalId(6)});
    for (Alarm* alarm : {&first, &second, &third, &noChamber})
        QVERIFY(alarms_->addAlarm(*alarm));
    QVERIFY(database_->main().value(QStringLiteral("SELECT chamber_id IS NULL FROM application_alarm WHERE id = %1")
                                        .arg(noChamber.getId().getId())).toBool());

    const QList<Alarm> all = alarms_->getAllAlarms();
    QCOMPARE(idsOf(alarms_->getAlarms(ChamberId(-1))), idsOf(all));
    QCOMPARE(all.size(), 4);
    for (const Alarm& alarm : all) {
        // Pairs each alarm that was read with the written alarm of the same id, to compare their
        // signals and chamber.
        const Alarm& written = alarm.getId() == first.getId() ? first
                               : alarm.getId() == second.getId() ? second
                               : alarm.getId() == third.getId() ? third
                                                                 : noChamber;
        QCOMPARE(alarm.getSignalIds(), written.getSignalIds());
        QCOMPARE(alarm.getChamberId(), written.getChamberId());
    }
    const QList<Alarm> ofChamber1 = alarms_->getAlarms(ChamberId(1));
    // Chamber 1 holds first and third, and the sorted ids are compared as a pair.
    QCOMPARE(idsOf(ofChamber1), (QList<int>{first.getId().getId(), third.getId().getId()}));
    QCOMPARE(alarms_->countAlarms(ChamberId(1)), 2);
    QCOMPARE(alarms_->countAlarms(ChamberId(2)), 1);
}

void tst_SqlAlarmDatabaseConnection::readingCostsTwoQueriesWhateverTheCount()
{
    // i % 2 + 1 puts the 13 even i in chamber 1 and the 12 odd i in chamber 2, each alarm with two
    // signals.
    for (int i = 0; i < 25; ++i) {
        Alarm alarm = newAlarm(i % 2 + 1, {}, {SignalId(i), SignalId(i + 100)});
        QVERIFY(alarms_->addAlarm(alarm));
    }
    // A second connection on the same file, so that only the reader's own queries are counted and
    // the writes done by alarms_ are not.
    ReadCountingConnection counting(uniqueConnectionName(), nullptr);
    QVERIFY(counting.openDatabase(database_->main().filePath(), {}, {}, testKey));
    SqlAlarmDatabaseConnection reader(nullptr);
    QVERIFY(reader.setDependencies(&counting, &configuration_, &chambers_));
    const QList<Alarm> all = reader.getAllAlarms();
    QCOMPARE(all.size(), 25);
    // All 25 alarms with their 50 signal rows take two reads in total, not one read per alarm. The
    // same holds for the filtered read below.
    QCOMPARE(counting.reads_, 2);
    for (const Alarm& alarm : all)
        QCOMPARE(alarm.getSignalIds().size(), 2);
    counting.reads_ = 0;
    QCOMPARE(reader.getAlarms(ChamberId(2)).size(), 12);
    QCOMPARE(counting.reads_, 2);
}

void tst_SqlAlarmDatabaseConnection::addingIsAllOrNothing()
{
    // The trigger aborts the insert of signal 99 after signal 1 could already be in. The whole add
    // must roll back, leaving the id unset, a warning logged and both tables empty.
    QVERIFY(database_->main().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON alarm_has_signal "
                                                  "WHEN NEW.signal_id = 99 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    Alarm alarm = newAlarm(1, {}, {SignalId(1), SignalId(99)});
    EventLog log;
    QVERIFY(!alarms_->addAlarm(alarm));
    QCOMPARE(alarm.getId(), AlarmId());
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("Failed to add alarm")));
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM application_alarm")).toInt(), 0);
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM alarm_has_signal")).toInt(), 0);
}

void tst_SqlAlarmDatabaseConnection::update()
{
    Alarm alarm = newAlarm(1, {QStringLiteral("A"), QStringLiteral("B")}, {SignalId(1), SignalId(2)});
    QVERIFY(alarms_->addAlarm(alarm));
    // The changed record has a new name, is inactive, moves to chamber 2 and has the single signal
    // 7.
    Alarm changed(alarm.getId(), alarm.getTimestamp(), AlarmType::UNDEFINED, false, AlarmStatus::UNKNOWN_STATUS,
                  UserId(1), QStringLiteral("Door closed"), ShortDescription(QStringLiteral("x %1"), {QStringLiteral("Z")}),
                  QString(), ChamberId(2), QString(), {SignalId(7)}, {});
    QVERIFY(alarms_->updateAlarm(changed));
    const Alarm read = alarms_->getAllAlarms().value(0);
    QCOMPARE(read.getName(), QStringLiteral("Door closed"));
    QVERIFY(!read.isActive());
    QCOMPARE(read.getChamberId(), ChamberId(2));
    QCOMPARE(read.getSignalIds(), QList<SignalId>{SignalId(7)});
    // The argument columns keep what the alarm was added with; only the count follows the record.
    QCOMPARE(read.getShortDescription().getArguments(), QList<QVariant>{QStringLiteral("A")});
}

void tst_SqlAlarmDatabaseConnection::updatingIsAllOrNothing()
{
    Alarm alarm = newAlarm(1, {}, {SignalId(1), SignalId(2)});
    QVERIFY(alarms_->addAlarm(alarm));
    // The alarm row's update is aborted. The new signal list must not be written either, so
    // signals 1 and 2 remain.
    QVERIFY(database_->main().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON application_alarm "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    Alarm changed = alarm;
    changed.setSignalIds({SignalId(8)});
    QVERIFY(!alarms_->updateAlarm(changed));
    QCOMPARE(alarms_->getAlarmSignals(alarm.getId()), (QList<SignalId>{SignalId(1), SignalId(2)}));
}

void tst_SqlAlarmDatabaseConnection::deletingRemovesTheSignalRows()
{
    Alarm kept = newAlarm(1, {}, {SignalId(1)});
    Alarm deleted = newAlarm(1, {}, {SignalId(1), SignalId(2)});
    QVERIFY(alarms_->addAlarm(kept));
    QVERIFY(alarms_->addAlarm(deleted));
    // Also without the cascade of the foreign key.
    QVERIFY(database_->main().exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
    QVERIFY(alarms_->deleteAlarm(deleted.getId()));
    QCOMPARE(database_->main().rows(QStringLiteral("SELECT alarm_id, signal_id FROM alarm_has_signal")),
             (QList<QVariantList>{{kept.getId().getId(), 1}}));
    QCOMPARE(idsOf(alarms_->getAllAlarms()), QList<int>{kept.getId().getId()});
}

void tst_SqlAlarmDatabaseConnection::signalDelay_data()
{
    QTest::addColumn<bool>("chamberSpecific");
    QTest::addColumn<bool>("second");
    QTest::addColumn<int>("expected");
    // Chamber 1 has type 101: the type's defaults are 10103 and 101030 for signal 3.
    QTest::newRow("type default, first") << false << false << 10103;
    QTest::newRow("type default, second") << false << true << 101030;
    QTest::newRow("chamber's own, first") << true << false << 15;
    QTest::newRow("chamber's own, second") << true << true << 30;
}

void tst_SqlAlarmDatabaseConnection::signalDelay()
{
    QFETCH(bool, chamberSpecific);
    QFETCH(bool, second);
    QFETCH(int, expected);
    // The bool in the delays_ key is true for the first delay (15) and false for the second (30),
    // the opposite of this test's second column.
    if (chamberSpecific)
        chambers_.delays_ = {{{{1, 3}, true}, 15}, {{{1, 3}, false}, 30}};
    Alarm alarm = newAlarm(1, {}, {SignalId(3)});
    QVERIFY(alarms_->addAlarm(alarm));
    // Without chamber delays, the type defaults apply. With them, the chamber's own values win.
    QCOMPARE(alarms_->getSignalAlarmDelay(alarm.getId(), SignalId(3), second), expected);
}

// Each of the three calls on an unwired connection emits one error and returns its fallback: -1
// for the count, 0 for the delay, an empty list for the alarms.
void tst_SqlAlarmDatabaseConnection::withoutDependencies()
{
    SqlAlarmDatabaseConnection unwired(nullptr);
    QSignalSpy errors(&unwired, &SqlAlarmDatabaseConnection::error);
    QCOMPARE(unwired.countAlarms(ChamberId(1)), -1);
    QCOMPARE(unwired.getSignalAlarmDelay(AlarmId(1), SignalId(1), false), 0);
    QVERIFY(unwired.getAllAlarms().isEmpty());
    QCOMPARE(errors.count(), 3);
}

// In Berlin, 00:30 and 01:30 UTC of that day are both 02:30 local time.
void tst_SqlAlarmDatabaseConnection::bothPassesOfTheRepeatedHourKeepTheirTimes()
{
    // Both times read 02:30 on a Berlin clock. Because they are stored as UTC text ending in Z,
    // the two stay an hour apart.
    const QDateTime first(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC);
    const QDateTime second = first.addSecs(3600);
    for (const QDateTime& time : {first, second}) {
        Alarm alarm = newAlarm(1, {}, {}, 1, time.toLocalTime());
        QVERIFY(alarms_->addAlarm(alarm));
    }
    QList<Alarm> read = alarms_->getAllAlarms();
    // Sorted by id, so the first added is compared with first and the second with second.
    std::sort(read.begin(), read.end(),
              [](const Alarm& a, const Alarm& b) { return a.getId().getId() < b.getId().getId(); });
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0).getTimestamp().toMSecsSinceEpoch(), first.toMSecsSinceEpoch());
    QCOMPARE(read.at(1).getTimestamp().toMSecsSinceEpoch(), second.toMSecsSinceEpoch());
    QCOMPARE(database_->main().rows(QStringLiteral("SELECT alarm_timestamp FROM application_alarm ORDER BY id")),
             (QList<QVariantList>{{QStringLiteral("2026-10-25T00:30:00.000Z")}, {QStringLiteral("2026-10-25T01:30:00.000Z")}}));
}

void tst_SqlAlarmDatabaseConnection::olderTimesWithoutAZoneReadAsLocalTime()
{
    // A stored time without a zone, as older rows have it, names that clock time in the local
    // zone.
    QVERIFY(database_->main().exec(QStringLiteral("INSERT INTO application_alarm (alarm_timestamp, user_id, "
                                                  "num_short_desc_args) VALUES ('2026-06-01T12:00:00.000', 1, 0)")));
    const QList<Alarm> read = alarms_->getAllAlarms();
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().getTimestamp().toMSecsSinceEpoch(),
             QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch());
}

// The stored forms, those read by position and the rest, each read as the instant it names and
// shown on the local clock of that instant.
void tst_SqlAlarmDatabaseConnection::storedTimesReadAsLocalTime_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("UTC in winter") << QStringLiteral("'2026-01-15T08:00:00.000Z'")
                                   << QDateTime(QDate(2026, 1, 15), QTime(8, 0), Qt::UTC);
    QTest::newRow("UTC in summer") << QStringLiteral("'2026-07-15T23:59:59.999Z'")
                                   << QDateTime(QDate(2026, 7, 15), QTime(23, 59, 59, 999), Qt::UTC);
    QTest::newRow("UTC, first pass of the repeated hour")
        << QStringLiteral("'2026-10-25T00:30:00.000Z'") << QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC);
    QTest::newRow("UTC, second pass of the repeated hour")
        << QStringLiteral("'2026-10-25T01:30:00.000Z'") << QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC);
    QTest::newRow("UTC, the skipped hour") << QStringLiteral("'2026-03-29T01:30:00.000Z'")
                                           << QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC);
    QTest::newRow("UTC, the last millisecond of summer time")
        << QStringLiteral("'2026-10-25T00:59:59.999Z'") << QDateTime(QDate(2026, 10, 25), QTime(0, 59, 59, 999), Qt::UTC);
    QTest::newRow("UTC, the first millisecond of winter time")
        << QStringLiteral("'2026-10-25T01:00:00.000Z'") << QDateTime(QDate(2026, 10, 25), QTime(1, 0), Qt::UTC);
    QTest::newRow("UTC before 1970") << QStringLiteral("'1969-07-01T12:00:00.000Z'")
                                     << QDateTime(QDate(1969, 7, 1), QTime(12, 0), Qt::UTC);
    QTest::newRow("UTC after 2100") << QStringLiteral("'2150-07-01T12:00:00.000Z'")
                                    << QDateTime(QDate(2150, 7, 1), QTime(12, 0), Qt::UTC);
    QTest::newRow("UTC, leap day") << QStringLiteral("'2024-02-29T12:00:00.000Z'")
                                   << QDateTime(QDate(2024, 2, 29), QTime(12, 0), Qt::UTC);
    QTest::newRow("without a zone, summer") << QStringLiteral("'2026-06-01T12:00:00.000'")
                                            << QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::LocalTime);
    QTest::newRow("without a zone, winter") << QStringLiteral("'2026-01-01T00:00:00.000'")
                                            << QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::LocalTime);
    QTest::newRow("UTC without milliseconds") << QStringLiteral("'2026-07-15T08:00:00Z'")
                                              << QDateTime(QDate(2026, 7, 15), QTime(8, 0), Qt::UTC);
    // +02:00 is an offset of 7200 seconds, so this names 08:00 UTC.
    QTest::newRow("with an offset") << QStringLiteral("'2026-07-15T10:00:00+02:00'")
                                    << QDateTime(QDate(2026, 7, 15), QTime(10, 0), Qt::OffsetFromUTC, 7200);
    // Month 13 does not exist, so the time reads as invalid rather than shifted.
    QTest::newRow("a date in the wrong places") << QStringLiteral("'2026-13-15T08:00:00.000Z'") << QDateTime();
    QTest::newRow("no time") << QStringLiteral("'yesterday'") << QDateTime();
    QTest::newRow("NULL") << QStringLiteral("NULL") << QDateTime();
}

void tst_SqlAlarmDatabaseConnection::storedTimesReadAsLocalTime()
{
    QFETCH(QString, stored);
    QFETCH(QDateTime, expected);
    // The stored form is inserted as raw SQL text, bypassing addAlarm, so each row shows how the
    // reader handles that exact text.
    QVERIFY(database_->main().exec(QStringLiteral("INSERT INTO application_alarm (alarm_timestamp, user_id, "
                                                  "num_short_desc_args) VALUES (%1, 1, 0)")
                                       .arg(stored)));
    const QList<Alarm> read = alarms_->getAllAlarms();
    QCOMPARE(read.size(), 1);
    const QDateTime time = read.first().getTimestamp();
    // An invalid expected time means the read must be invalid too. Otherwise it must be the same
    // instant, shown with the local date, time and offset of that instant.
    QCOMPARE(time.isValid(), expected.isValid());
    if (!expected.isValid())
        return;
    QCOMPARE(time.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    const QDateTime local = expected.toLocalTime();
    QCOMPARE(time.date(), local.date());
    QCOMPARE(time.time(), local.time());
    QCOMPARE(time.offsetFromUtc(), local.offsetFromUtc());
}

void tst_SqlAlarmDatabaseConnection::aNewIdBeyondIntIsRefused()
{
    // An existing id of 2147483647, the int maximum, makes the next new id 2^31, which an int
    // cannot hold. The add must fail, the id stay unset, and no second row or signal row appear.
    QVERIFY(database_->main().exec(
        QStringLiteral("INSERT INTO application_alarm (id, user_id, num_short_desc_args) VALUES (2147483647, 1, 0)")));
    // Without signals: a signal row for the cut id would be refused by its key and hide the fault.
    Alarm alarm = newAlarm(1, {}, {});
    QVERIFY(!alarms_->addAlarm(alarm));
    QCOMPARE(alarm.getId(), AlarmId());
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM application_alarm")).toInt(), 1);
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM alarm_has_signal")).toInt(), 0);
}

void tst_SqlAlarmDatabaseConnection::updatingAMissingAlarmFails()
{
    Alarm alarm = newAlarm(1, {}, {SignalId(3)});
    // No alarm 77 exists. The update fails and writes no signal rows for it.
    alarm.setId(AlarmId(77));
    QVERIFY(!alarms_->updateAlarm(alarm));
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM alarm_has_signal")).toInt(), 0);
}

void tst_SqlAlarmDatabaseConnection::aStatusBeyondIntReadsAsTheDefault()
{
    Alarm alarm = newAlarm(1, {}, {});
    QVERIFY(alarms_->addAlarm(alarm));
    // 2^32 + 2 would read as status 2 when cut to 32 bits.
    QVERIFY(database_->main().exec(QStringLiteral("UPDATE application_alarm SET alarm_status = 4294967298")));
    // A status beyond the int range reads as UNKNOWN_STATUS, the default.
    QCOMPARE(alarms_->getAllAlarms().first().getStatus(), AlarmStatus::UNKNOWN_STATUS);
}

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_SqlAlarmDatabaseConnection)
#include "tst_SqlAlarmDatabaseConnection.moc"
