// The system log: entries written and read back by time span, by user level and by user, system
// events without a user, arguments beyond the ten columns and damaged counts, and the indexes that
// keep the reads from scanning the whole log.

#include "RepositoryTestSupport.h"

#include "Base/Connection/DatabaseConnection/Repositories/SqlProtocolDatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QtTest>

#include <algorithm>
#include <iterator>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

// A fixed UTC midnight; every entry in these tests is written a whole number of hours after it, so
// times can be compared as hour counts.
const QDateTime day = QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);

// Entry n was written at day + n hours.
QDateTime hour(int n)
{
    return day.addSecs(3600 * n);
}

// Turns each entry's creation time into whole hours after day, keeping the list order, so a
// comparison also checks the order the read returned; secsTo counts seconds and the division by
// 3600 truncates.
QList<int> hoursOf(const QList<ProtocolEntry>& entries)
{
    QList<int> hours;
    for (const ProtocolEntry& entry : entries)
        hours.append(static_cast<int>(day.secsTo(entry.getCreationTime()) / 3600));
    return hours;
}

} // namespace

// Each test runs on a fresh database from init holding the same seven entries, and the *_data
// slots feed rows to the test slot of the same name.
class tst_SqlProtocolDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entriesByTimeSpan_data();
    void entriesByTimeSpan();
    void entriesByLevel_data();
    void entriesByLevel();
    void entriesByUser();
    void entryKeepsItsValues();
    void argumentsBeyondTheColumns();
    void aDamagedCountCannotInflateARead_data();
    void aDamagedCountCannotInflateARead();
    void deletedUsersAreMarked();
    void hasProtocolEntries();
    void aFailedWriteIsReported();
    void olderRowsWithoutAZoneAreComparedAsTimes_data();
    void olderRowsWithoutAZoneAreComparedAsTimes();
    void readsUseTheIndexes_data();
    void readsUseTheIndexes();

private:
    void addEntry(int atHour, int user, const QList<QVariant>& arguments = {});

    SampleFiles samples_;
    std::unique_ptr<RepositoryDatabase> database_;
    std::unique_ptr<SqlProtocolDatabaseConnection> protocol_;
};

void tst_SqlProtocolDatabaseConnection::initTestCase()
{
    // Registered once for the whole run; the metatype lets QSignalSpy record the error signal's
    // DatabaseConnectionError argument.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
    QVERIFY(samples_.create());
}

void tst_SqlProtocolDatabaseConnection::init()
{
    // A new database per test, so rows a test adds, damages or renames never reach the next one.
    database_ = std::make_unique<RepositoryDatabase>();
    QVERIFY(database_->open(samples_));
    // Users of levels 1, 2 and 3; entries at hours 1 to 6: two per user, and hour 0 a system event.
    QVERIFY(database_->addUser(1, QStringLiteral("basic"), 1));
    QVERIFY(database_->addUser(2, QStringLiteral("advanced"), 2));
    QVERIFY(database_->addUser(3, QStringLiteral("admin"), 3));
    // The false flag is the one entriesByLevel varies; setDependencies must succeed before
    // initialize prepares the log.
    protocol_ = std::make_unique<SqlProtocolDatabaseConnection>(false, nullptr);
    QVERIFY(protocol_->setDependencies(&database_->connection()));
    QVERIFY(protocol_->initialize());
    // Written out of order: the reads sort.
    for (const int atHour : {4, 1, 6, 3, 2, 5})
        addEntry(atHour, (atHour + 1) / 2);
    // User id 0 marks a system event with no user.
    addEntry(0, 0);
}

void tst_SqlProtocolDatabaseConnection::cleanup()
{
    // The repository goes first because it was handed a pointer to database_'s connection, which
    // must not be destroyed before it.
    protocol_.reset();
    database_.reset();
}

void tst_SqlProtocolDatabaseConnection::addEntry(int atHour, int user, const QList<QVariant>& arguments)
{
    // The time is passed as local time, so the stored UTC form comes from a conversion; the user
    // name is left empty and is filled in on reading.
    protocol_->addProtocolEntry(ProtocolEntry(hour(atHour).toLocalTime(), QStringLiteral("Event %1"), arguments,
                                              UserId(user), QString()));
}

void tst_SqlProtocolDatabaseConnection::entriesByTimeSpan_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QList<int>>("hours");
    // A null QDateTime leaves that end of the span open.
    QTest::newRow("open") << QDateTime() << QDateTime() << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("start only, inclusive") << hour(4) << QDateTime() << QList<int>{4, 5, 6};
    QTest::newRow("end only, inclusive") << QDateTime() << hour(2) << QList<int>{0, 1, 2};
    QTest::newRow("both, inclusive ends") << hour(2) << hour(4) << QList<int>{2, 3, 4};
    // Local-time bounds name the same moments as the UTC ones, so the result must not change.
    QTest::newRow("both, in local time") << hour(2).toLocalTime() << hour(4).toLocalTime() << QList<int>{2, 3, 4};
    // Moving each bound one millisecond inward drops hours 2 and 4, showing ends are compared to
    // the millisecond.
    QTest::newRow("a millisecond short of each end") << hour(2).addMSecs(1) << hour(4).addMSecs(-1) << QList<int>{3};
    // The last entry is at hour 6, so a span from 7 to 9 is empty.
    QTest::newRow("empty") << hour(7) << hour(9) << QList<int>{};
}

void tst_SqlProtocolDatabaseConnection::entriesByTimeSpan()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QList<int>, hours);
    // Level 0 is the level that sees every entry, so only the span filters here.
    QCOMPARE(hoursOf(protocol_->getProtocolEntries(TimeSpan(start, end), static_cast<UserLevel>(0))), hours);
}

void tst_SqlProtocolDatabaseConnection::entriesByLevel_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("hours");
    // Hour 0 is a system event, 1-2 the basic user's, 3-4 the advanced user's, 5-6 the admin's.
    QTest::newRow("level 0 sees all") << false << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("level 1") << false << 1 << QList<int>{0, 1, 2};
    QTest::newRow("level 2") << false << 2 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("level 3") << false << 3 << QList<int>{0, 1, 2, 3, 4, 5, 6};
    // With the flag set, level 1 reads as if it were level 2.
    QTest::newRow("flag: level 1 sees level 2") << true << 1 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("flag: level 2") << true << 2 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("flag: level 0") << true << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6};
}

void tst_SqlProtocolDatabaseConnection::entriesByLevel()
{
    QFETCH(bool, flag);
    QFETCH(int, level);
    QFETCH(QList<int>, hours);
    // A second reader on the same connection; it needs no initialize because protocol_ has already
    // prepared the table in init.
    SqlProtocolDatabaseConnection reader(flag, nullptr);
    QVERIFY(reader.setDependencies(&database_->connection()));
    QCOMPARE(hoursOf(reader.getProtocolEntries(TimeSpan(), static_cast<UserLevel>(level))), hours);
    // With a span the same condition holds.
    QList<int> inSpan;
    // Keeping only the expected hours from 1 to 5 gives the answer for the span read; for level 2,
    // {0, 1, 2, 3, 4} becomes {1, 2, 3, 4}.
    std::copy_if(hours.cbegin(), hours.cend(), std::back_inserter(inSpan), [](int h) { return h >= 1 && h <= 5; });
    QCOMPARE(hoursOf(reader.getProtocolEntries(TimeSpan(hour(1), hour(5)), static_cast<UserLevel>(level))), inSpan);
}

void tst_SqlProtocolDatabaseConnection::entriesByUser()
{
    // User 2 wrote hours 3 and 4; the second read starts at hour 4 inclusive, and user 9 does not
    // exist.
    QCOMPARE(hoursOf(protocol_->getProtocolEntries(TimeSpan(), UserId(2))), (QList<int>{3, 4}));
    QCOMPARE(hoursOf(protocol_->getProtocolEntries(TimeSpan(hour(4), QDateTime()), UserId(2))), QList<int>{4});
    QVERIFY(protocol_->getProtocolEntries(TimeSpan(), UserId(9)).isEmpty());
}

void tst_SqlProtocolDatabaseConnection::entryKeepsItsValues()
{
    // Local time with milliseconds, so the round trip must keep both the zone's meaning and the
    // sub-second part.
    const QDateTime local = QDateTime(QDate(2026, 3, 2), QTime(13, 14, 15, 16), Qt::LocalTime);
    protocol_->addProtocolEntry(ProtocolEntry(local, QStringLiteral("Chamber %1 set to %2"),
                                              {QStringLiteral("A"), 42}, UserId(3), QString()));
    // A span whose start and end are the same moment still finds an entry written exactly then.
    const QList<ProtocolEntry> read = protocol_->getProtocolEntries(TimeSpan(local, local), UserId(3));
    QCOMPARE(read.size(), 1);
    const ProtocolEntry& entry = read.first();
    // The same moment, shown as the local wall-clock time.
    QCOMPARE(entry.getCreationTime(), local);
    QCOMPARE(entry.getCreationTime().date(), local.date());
    QCOMPARE(entry.getCreationTime().time(), local.time());
    QCOMPARE(entry.getCreationTime().offsetFromUtc(), local.offsetFromUtc());
    QCOMPARE(entry.getRawDescription(), QStringLiteral("Chamber %1 set to %2"));
    QCOMPARE(entry.getArguments().size(), 2);
    QCOMPARE(entry.getArguments().at(0).toString(), QStringLiteral("A"));
    // Only the text form is compared, so the integer argument passes whatever type it is read back
    // as.
    QCOMPARE(entry.getArguments().at(1).toString(), QStringLiteral("42"));
    QCOMPARE(entry.getUserId(), UserId(3));
    // The name comes from the user row added in init, not from the entry, which was written with
    // an empty name.
    QCOMPARE(entry.getUserName(), QStringLiteral("admin"));
    // One stored form: UTC as text of fixed width.
    QCOMPARE(database_->main().value(QStringLiteral("SELECT creation_time FROM log_entry WHERE user_id = 3 "
                                                    "ORDER BY id DESC LIMIT 1")).toString(),
             local.toUTC().toString(Qt::ISODateWithMs));
}

void tst_SqlProtocolDatabaseConnection::argumentsBeyondTheColumns()
{
    QList<QVariant> arguments;
    // Twelve arguments, two more than the ten argument columns.
    for (int i = 1; i <= 12; ++i)
        arguments.append(QStringLiteral("a%1").arg(i));
    // Created before the write so it captures the warning the write logs.
    EventLog log;
    addEntry(10, 1, arguments);
    QCOMPARE(log.lines(QStringLiteral("warning")),
             QStringList{QStringLiteral("quorin.SqlProtocolDatabaseConnection Too many description arguments: 12 "
                                        "instead of 10")});
    // The stored count stays 12 even though only ten arguments had a column; the row is found by
    // its tenth argument.
    QCOMPARE(database_->main().value(QStringLiteral("SELECT num_args FROM log_entry WHERE arg_10 = 'a10'")).toInt(), 12);

    const QList<ProtocolEntry> read = protocol_->getProtocolEntries(TimeSpan(hour(10), hour(10)), UserId(1));
    QCOMPARE(read.size(), 1);
    // Reading gives back the first ten arguments only, in order.
    QCOMPARE(read.first().getArguments(), arguments.mid(0, 10));
}

void tst_SqlProtocolDatabaseConnection::aDamagedCountCannotInflateARead_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("read");
    // A count far above ten still reads ten arguments; a negative, textual or NULL count reads
    // none.
    QTest::newRow("huge") << QStringLiteral("2147483647") << 10;
    QTest::newRow("negative") << QStringLiteral("-5") << 0;
    QTest::newRow("text") << QStringLiteral("'many'") << 0;
    QTest::newRow("NULL") << QStringLiteral("NULL") << 0;
}

void tst_SqlProtocolDatabaseConnection::aDamagedCountCannotInflateARead()
{
    QFETCH(QString, count);
    QFETCH(int, read);
    // The value is pasted into the SQL unquoted, which is why the text row carries its own quotes;
    // every row is changed.
    QVERIFY(database_->main().exec(QStringLiteral("UPDATE log_entry SET num_args = %1").arg(count)));
    const QList<ProtocolEntry> entries = protocol_->getProtocolEntries(TimeSpan(), static_cast<UserLevel>(0));
    // All seven entries are still returned; only their argument lists are checked.
    QCOMPARE(entries.size(), 7);
    for (const ProtocolEntry& entry : entries)
        QCOMPARE(entry.getArguments().size(), read);
}

void tst_SqlProtocolDatabaseConnection::deletedUsersAreMarked()
{
    // Marks user 2 deleted straight in the table, leaving that user's entries in place.
    QVERIFY(database_->main().exec(QStringLiteral("UPDATE application_user SET is_deleted = 1 WHERE id = 2")));
    const QList<ProtocolEntry> read = protocol_->getProtocolEntries(TimeSpan(), UserId(2));
    QCOMPARE(read.size(), 2);
    // A deleted user's name is read back with a suffix rather than dropped.
    QCOMPARE(read.first().getUserName(), QStringLiteral("advanced (deleted)"));
    // A system event has neither a user nor a name.
    const ProtocolEntry system = protocol_->getProtocolEntries(TimeSpan(hour(0), hour(0)), UserLevel::BASIC).value(0);
    QCOMPARE(system.getUserId(), UserId(0));
    QVERIFY(system.getUserName().isEmpty());
}

void tst_SqlProtocolDatabaseConnection::hasProtocolEntries()
{
    QVERIFY(protocol_->hasProtocolEntries(UserId(1)));
    QVERIFY(!protocol_->hasProtocolEntries(UserId(9)));
    // A read that fails is no "none": the caller keeps what refers to the user.
    QVERIFY(database_->main().exec(QStringLiteral("ALTER TABLE log_entry RENAME TO log_entry_gone")));
    QSignalSpy errors(protocol_.get(), &SqlProtocolDatabaseConnection::error);
    QVERIFY(protocol_->hasProtocolEntries(UserId(9)));
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
}

void tst_SqlProtocolDatabaseConnection::aFailedWriteIsReported()
{
    // The trigger aborts every insert into the log, so the write fails inside the database.
    QVERIFY(database_->main().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON log_entry BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    EventLog log;
    QSignalSpy errors(protocol_.get(), &SqlProtocolDatabaseConnection::error);
    addEntry(8, 1, {QStringLiteral("secret-argument")});
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("Failed to add protocol entry")));
    // The logged failure must not contain the entry's argument values.
    QVERIFY(!log.events().join(QLatin1Char('\n')).contains(QStringLiteral("secret-argument")));
}

// Older files hold UTC text without "Z", which sorts before the same time with "Z" as text.
void tst_SqlProtocolDatabaseConnection::olderRowsWithoutAZoneAreComparedAsTimes_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QList<int>>("hours");
    QTest::newRow("start at the row") << hour(8) << QDateTime() << QList<int>{8};
    QTest::newRow("span of the row alone") << hour(8) << hour(8) << QList<int>{8};
    QTest::newRow("end at the row") << hour(7) << hour(8) << QList<int>{8};
    QTest::newRow("a millisecond after the row") << hour(8).addMSecs(1) << QDateTime() << QList<int>{};
    QTest::newRow("ending a millisecond before") << hour(7) << hour(8).addMSecs(-1) << QList<int>{};
}

void tst_SqlProtocolDatabaseConnection::olderRowsWithoutAZoneAreComparedAsTimes()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QList<int>, hours);
    // A UTC time's ISODateWithMs text ends in "Z"; chopping that character gives the older stored
    // form.
    QString stored = hour(8).toString(Qt::ISODateWithMs);
    stored.chop(1);
    // Written directly, bypassing the repository, as user 1 with no arguments; init's entries end
    // at hour 6, so only this row can fall in these spans.
    QVERIFY(database_->main().exec(QStringLiteral("INSERT INTO log_entry (creation_time, event_description, user_id, "
                                                  "num_args) VALUES ('%1', 'Older', 1, 0)")
                                       .arg(stored)));
    QCOMPARE(hoursOf(protocol_->getProtocolEntries(TimeSpan(start, end), static_cast<UserLevel>(0))), hours);
    // The user read must treat the older row the same way as the level read.
    QCOMPARE(hoursOf(protocol_->getProtocolEntries(TimeSpan(start, end), UserId(1))), hours);
}

void tst_SqlProtocolDatabaseConnection::readsUseTheIndexes_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("index");
    // Each condition is checked for whether SQLite picks the named index; a strftime expression
    // cannot use a plain column index, so the second row keeps the text range beside it.
    QTest::newRow("by time") << QStringLiteral("log_entry.creation_time BETWEEN '2026' AND '2027'")
                             << QStringLiteral("log_entry_creation_time");
    QTest::newRow("by time, compared as times")
        << QStringLiteral("log_entry.creation_time BETWEEN '2026' AND '2027' AND "
                          "strftime('%Y-%m-%dT%H:%M:%f', log_entry.creation_time) BETWEEN '2026' AND '2027'")
        << QStringLiteral("log_entry_creation_time");
    QTest::newRow("by user") << QStringLiteral("log_entry.user_id = 1")
                             << QStringLiteral("log_entry_user_creation_time");
}

void tst_SqlProtocolDatabaseConnection::readsUseTheIndexes()
{
    QFETCH(QString, condition);
    QFETCH(QString, index);
    // EXPLAIN QUERY PLAN returns rows whose last column is the detail text that names the index
    // used.
    const QList<QVariantList> plan = database_->main().rows(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT log_entry.creation_time FROM log_entry LEFT JOIN application_user "
                       "ON log_entry.user_id = application_user.id WHERE %1 ORDER BY log_entry.creation_time ASC")
            .arg(condition));
    QString details;
    for (const QVariantList& row : plan)
        details += row.last().toString() + QLatin1Char('\n');
    QVERIFY2(details.contains(index), qPrintable(details));
    // A TEMP B-TREE step would mean a separate sort for ORDER BY, so its absence shows the index
    // order serves the ordering.
    QVERIFY2(!details.contains(QStringLiteral("TEMP B-TREE")), qPrintable(details));
}

QTEST_GUILESS_MAIN(tst_SqlProtocolDatabaseConnection)
#include "tst_SqlProtocolDatabaseConnection.moc"
