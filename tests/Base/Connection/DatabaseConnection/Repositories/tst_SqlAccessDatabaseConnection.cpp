// The level an activity needs, read from the configuration database: a stored level as it is, no
// row as level 0, and the highest level whenever the answer is unknown.

#include "DatabaseTestSupport.h"

#include "Base/Connection/DatabaseConnection/Repositories/SqlAccessDatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QtTest>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

// Lets UserLevel be passed through the Qt meta-type system.
Q_DECLARE_METATYPE(UserLevel)

class tst_SqlAccessDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requiredLevel_data();
    void requiredLevel();
    void withoutDependenciesTheHighestLevelIsRequired();
    void grantedActivities();
    void bothReadsAgreeAndFailClosed_data();
    void bothReadsAgreeAndFailClosed();
    void initializeNeedsTheAccessTable();

private:
    // Created anew by init for every test and destroyed by cleanup, so rows from one test never
    // reach another.
    std::unique_ptr<TestDatabase> configuration_;
    std::unique_ptr<SqlAccessDatabaseConnection> access_;
    // The activity every requiredLevel fixture fills in through its %1 and %2 placeholders.
    const ActivityId activity_{ComponentId::ACCESS_MANAGEMENT, 3};
};

// The SQLCipher driver is registered once, before any connection opens. DatabaseConnectionError is
// registered so that QSignalSpy can record the error signal.
void tst_SqlAccessDatabaseConnection::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
}

// Each test starts from an open database that holds an activity_access table, with the access
// object already wired to it.
void tst_SqlAccessDatabaseConnection::init()
{
    configuration_ = std::make_unique<TestDatabase>();
    QVERIFY(configuration_->open());
    QVERIFY(createAccessTable(*configuration_));
    access_ = std::make_unique<SqlAccessDatabaseConnection>(nullptr);
    QVERIFY(access_->setDependencies(&configuration_->connection()));
}

// The access object goes before the database it was given as a dependency.
void tst_SqlAccessDatabaseConnection::cleanup()
{
    access_.reset();
    configuration_.reset();
}

// fixture is SQL with %1 for the component and %2 for the activity; an empty fixture inserts
// nothing. reported says whether a warning or critical line must be logged.
void tst_SqlAccessDatabaseConnection::requiredLevel_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("reported");
    const int highest = static_cast<int>(UserLevel::SUPERUSER);
    QTest::newRow("row present") << "INSERT INTO activity_access VALUES (%1, %2, 3)" << 3 << false;
    QTest::newRow("no row: nobody restricted it") << "" << 0 << false;
    QTest::newRow("another activity's row only") << "INSERT INTO activity_access VALUES (%1, 99, 4)" << 0 << false;
    // With the table gone the read fails, and the answer becomes the highest level.
    QTest::newRow("failing read") << "DROP TABLE activity_access" << highest << true;
    QTest::newRow("unreadable value") << "INSERT INTO activity_access VALUES (%1, %2, 'admin')" << highest << true;
    QTest::newRow("NULL level") << "INSERT INTO activity_access VALUES (%1, %2, NULL)" << highest << true;
    QTest::newRow("level out of range") << "INSERT INTO activity_access VALUES (%1, %2, 42)" << highest << true;
    QTest::newRow("level below 0") << "INSERT INTO activity_access VALUES (%1, %2, -1)" << highest << true;
    // 4294967296 is 2^32. Its low 32 bits are all zero, so a cut value would read as level 0,
    // which no level restricts; the answer must be the highest level instead.
    QTest::newRow("level 2^32, 0 when cut to 32 bits")
        << "INSERT INTO activity_access VALUES (%1, %2, 4294967296)" << highest << true;
    // Rows that disagree give the highest level, while identical duplicates are accepted at their
    // shared value.
    QTest::newRow("conflicting rows") << "INSERT INTO activity_access VALUES (%1, %2, 1), (%1, %2, 5)" << highest
                                      << true;
    QTest::newRow("agreeing duplicate rows") << "INSERT INTO activity_access VALUES (%1, %2, 4), (%1, %2, 4)" << 4
                                             << false;
}

void tst_SqlAccessDatabaseConnection::requiredLevel()
{
    QFETCH(QString, fixture);
    QFETCH(int, expected);
    QFETCH(bool, reported);
    // The empty fixture of the "no row" case inserts nothing, because an empty string would not be
    // valid SQL.
    if (!fixture.isEmpty()) {
        QVERIFY(configuration_->exec(fixture.arg(static_cast<int>(activity_.getComponentId()))
                                         .arg(activity_.getComponentActivityId())));
    }
    EventLog log;
    QCOMPARE(static_cast<int>(access_->getRequiredUserLevel(activity_)), expected);
    // Any warning or critical line counts as reported. Rows with a usable answer must log neither.
    QCOMPARE(log.countLevel(QStringLiteral("warning")) + log.countLevel(QStringLiteral("critical")) > 0, reported);
}

// Without setDependencies, the answer is SUPERUSER and exactly one CONNECTION_NOT_SET error is
// emitted. The granted list is empty even for the highest level.
void tst_SqlAccessDatabaseConnection::withoutDependenciesTheHighestLevelIsRequired()
{
    SqlAccessDatabaseConnection unwired(nullptr);
    QSignalSpy errors(&unwired, &SqlAccessDatabaseConnection::error);
    QCOMPARE(unwired.getRequiredUserLevel(activity_), UserLevel::SUPERUSER);
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::CONNECTION_NOT_SET}));
    QVERIFY(unwired.getGrantedActivities(UserLevel::SUPERUSER).isEmpty());
}

// The levels 1, 3 and 5 are stored. The test expects ADMINISTRATOR to reach 1 and 3 but not 5, so
// exactly two activities are granted.
void tst_SqlAccessDatabaseConnection::grantedActivities()
{
    const int component = static_cast<int>(ComponentId::ACCESS_MANAGEMENT);
    QVERIFY(configuration_->exec(QStringLiteral("INSERT INTO activity_access VALUES (%1, 1, 1), (%1, 2, 3), (%1, 3, 5)")
                                     .arg(component)));
    const QList<ActivityId> granted = access_->getGrantedActivities(UserLevel::ADMINISTRATOR);
    QCOMPARE(granted.size(), 2);
    QVERIFY(granted.contains(ActivityId(ComponentId::ACCESS_MANAGEMENT, 1)));
    QVERIFY(granted.contains(ActivityId(ComponentId::ACCESS_MANAGEMENT, 2)));
}

// The granted list holds an activity exactly when its required level is at most the asking level,
// for every damaged row too; a damaged row never grants more than the highest level.
void tst_SqlAccessDatabaseConnection::bothReadsAgreeAndFailClosed_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("required");
    const int highest = static_cast<int>(UserLevel::SUPERUSER);
    // Each row is (component, activity, level). The rows use 3 as the component, and that must
    // match ComponentId::ACCESS_MANAGEMENT for the activity built in the test.
    QTest::newRow("level 3") << "(3, 3, 3)" << 3;
    QTest::newRow("level -1") << "(3, 3, -1)" << highest;
    QTest::newRow("level 2^32") << "(3, 3, 4294967296)" << highest;
    QTest::newRow("level as text") << "(3, 3, 'admin')" << highest;
    QTest::newRow("conflicting rows") << "(3, 3, 1), (3, 3, 5)" << highest;
    QTest::newRow("conflicting rows, one unreadable") << "(3, 3, 2), (3, 3, NULL)" << highest;
    // 65539 and 65536 + 3 would be activity (3, 3) when cut to 16 bits.
    QTest::newRow("activity id beyond 16 bits") << "(3, 3, 5), (3, 65539, 1)" << 5;
    // 65539 is 65536 + 3, so cut to 16 bits it would become component 3. Its level 1 must not
    // lower the required 5.
    QTest::newRow("component id beyond 16 bits") << "(3, 3, 5), (65539, 3, 1)" << 5;
    QTest::newRow("both ids beyond 16 bits") << "(3, 3, 5), (65539, 65539, 1)" << 5;
    // -65533 + 65536 = 3, so a 16-bit cut would turn it into activity 3.
    QTest::newRow("negative activity id") << "(3, 3, 5), (3, -65533, 1)" << 5;
}

void tst_SqlAccessDatabaseConnection::bothReadsAgreeAndFailClosed()
{
    QFETCH(QString, rows);
    QFETCH(int, required);
    QVERIFY(configuration_->exec(QStringLiteral("INSERT INTO activity_access VALUES ") + rows));
    const ActivityId activity(ComponentId::ACCESS_MANAGEMENT, 3);
    QCOMPARE(static_cast<int>(access_->getRequiredUserLevel(activity)), required);
    // For each level from BASIC to SUPERUSER, the activity is granted exactly when required ≤
    // level. It appears at most once, and no row with an out-of-range id shows up as any other
    // activity.
    for (int level = static_cast<int>(UserLevel::BASIC); level <= static_cast<int>(UserLevel::SUPERUSER); ++level) {
        const QList<ActivityId> granted = access_->getGrantedActivities(static_cast<UserLevel>(level));
        QVERIFY2(granted.contains(activity) == (required <= level), qPrintable(QString::number(level)));
        QCOMPARE(granted.count(activity), granted.contains(activity) ? 1 : 0);
        for (const ActivityId& other : granted)
            QCOMPARE(other, activity);
    }
}

// initialize succeeds while the table exists. After the table is dropped, it fails with exactly
// one TABLE_MISSING error.
void tst_SqlAccessDatabaseConnection::initializeNeedsTheAccessTable()
{
    QVERIFY(access_->initialize());
    QVERIFY(configuration_->exec(QStringLiteral("DROP TABLE activity_access")));
    QSignalSpy errors(access_.get(), &SqlAccessDatabaseConnection::error);
    QVERIFY(!access_->initialize());
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::TABLE_MISSING}));
}

QTEST_GUILESS_MAIN(tst_SqlAccessDatabaseConnection)
#include "tst_SqlAccessDatabaseConnection.moc"
