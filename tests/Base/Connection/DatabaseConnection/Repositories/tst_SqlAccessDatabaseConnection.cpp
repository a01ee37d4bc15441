// The level an activity needs, read from the configuration database: a stored level as it is, no
// row as level 0, and the highest level whenever the answer is unknown.

#include "LayerDatabaseFixture.h"

#include "Base/Connection/DatabaseConnection/Repositories/SqlAccessDatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QtTest>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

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
    void initializeNeedsTheAccessTable();

private:
    std::unique_ptr<TestDatabase> configuration_;
    std::unique_ptr<SqlAccessDatabaseConnection> access_;
    const ActivityId activity_{ComponentId::ACCESS_MANAGEMENT, 3};
};

void tst_SqlAccessDatabaseConnection::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
}

void tst_SqlAccessDatabaseConnection::init()
{
    configuration_ = std::make_unique<TestDatabase>();
    QVERIFY(configuration_->open());
    QVERIFY(createAccessTable(*configuration_));
    access_ = std::make_unique<SqlAccessDatabaseConnection>(nullptr);
    QVERIFY(access_->setDependencies(&configuration_->connection()));
}

void tst_SqlAccessDatabaseConnection::cleanup()
{
    access_.reset();
    configuration_.reset();
}

void tst_SqlAccessDatabaseConnection::requiredLevel_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("reported");
    const int highest = static_cast<int>(UserLevel::SUPERUSER);
    QTest::newRow("row present") << "INSERT INTO activity_access VALUES (%1, %2, 3)" << 3 << false;
    QTest::newRow("no row: nobody restricted it") << "" << 0 << false;
    QTest::newRow("another activity's row only") << "INSERT INTO activity_access VALUES (%1, 99, 4)" << 0 << false;
    QTest::newRow("failing read") << "DROP TABLE activity_access" << highest << true;
    QTest::newRow("unreadable value") << "INSERT INTO activity_access VALUES (%1, %2, 'admin')" << highest << true;
    QTest::newRow("NULL level") << "INSERT INTO activity_access VALUES (%1, %2, NULL)" << highest << true;
    QTest::newRow("level out of range") << "INSERT INTO activity_access VALUES (%1, %2, 42)" << highest << true;
}

void tst_SqlAccessDatabaseConnection::requiredLevel()
{
    QFETCH(QString, fixture);
    QFETCH(int, expected);
    QFETCH(bool, reported);
    if (!fixture.isEmpty()) {
        QVERIFY(configuration_->exec(fixture.arg(static_cast<int>(activity_.getComponentId()))
                                         .arg(activity_.getComponentActivityId())));
    }
    EventLog log;
    QCOMPARE(static_cast<int>(access_->getRequiredUserLevel(activity_)), expected);
    QCOMPARE(log.countLevel(QStringLiteral("warning")) + log.countLevel(QStringLiteral("critical")) > 0, reported);
}

void tst_SqlAccessDatabaseConnection::withoutDependenciesTheHighestLevelIsRequired()
{
    SqlAccessDatabaseConnection unwired(nullptr);
    QSignalSpy errors(&unwired, &SqlAccessDatabaseConnection::error);
    QCOMPARE(unwired.getRequiredUserLevel(activity_), UserLevel::SUPERUSER);
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::CONNECTION_NOT_SET}));
    QVERIFY(unwired.getGrantedActivities(UserLevel::SUPERUSER).isEmpty());
}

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
