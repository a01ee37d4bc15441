// The log and the users of a sample file of schema version 18, carried over by the built converter
// and opened by the layer: old entries found by time, old users read, a user the log refers to
// anonymised.

#include "RepositoryTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlProtocolDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlUserDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QtTest>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

// The sample's log: entry n (1 to 5) at this moment plus n half hours, by user n % 2 + 1.
const QDateTime sampleFirstDay(QDate(2021, 2, 1), QTime(7, 30), Qt::UTC);

} // namespace

class tst_RepositoriesOnConvertedFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oldEntriesAreFoundByTime();
    void oldUsersAreReadAndAnonymised();
    void cleanupTestCase();

private:
    SampleFiles samples_;
    std::unique_ptr<SqliteConnection> main_;
    std::unique_ptr<SqliteConnection> configuration_;
    std::unique_ptr<DatabaseConnection> facade_;
};

void tst_RepositoriesOnConvertedFile::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
    // 1. A sample of version 18, converted by the built converter.
    QVERIFY(samples_.convert(18, 10));

    // 2. Opened by the layer, which adds what it needs.
    main_ = std::make_unique<SqliteConnection>(uniqueConnectionName(), nullptr);
    configuration_ = std::make_unique<SqliteConnection>(uniqueConnectionName(), nullptr);
    QVERIFY(main_->openDatabase(samples_.mainPath(), {}, {}, samples_.key()));
    QVERIFY(configuration_->openDatabase(samples_.configurationPath(), {}, {}, samples_.key()));
    facade_ = std::make_unique<DatabaseConnection>(false, nullptr);
    QVERIFY(facade_->setDependencies(main_.get(), configuration_.get()));
    QVERIFY(facade_->initialize());
}

void tst_RepositoriesOnConvertedFile::cleanupTestCase()
{
    facade_.reset();
    main_.reset();
    configuration_.reset();
}

void tst_RepositoriesOnConvertedFile::oldEntriesAreFoundByTime()
{
    const QList<ProtocolEntry> entries = facade_->getProtocolEntries(
        TimeSpan(sampleFirstDay.addSecs(2 * 1800), sampleFirstDay.addSecs(4 * 1800)), static_cast<UserLevel>(0));
    QCOMPARE(entries.size(), 3);
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(entries.at(i).getCreationTime(), sampleFirstDay.addSecs((i + 2) * 1800));
    QCOMPARE(facade_->getProtocolEntries(TimeSpan(), UserId(1)).size(), 2);
}

void tst_RepositoriesOnConvertedFile::oldUsersAreReadAndAnonymised()
{
    ConfigurationStandIn configuration;
    SqlProtocolDatabaseConnection protocol(false, nullptr);
    QVERIFY(protocol.setDependencies(main_.get()));
    SqlUserDatabaseConnection users(false, nullptr);
    QVERIFY(users.setDependencies(main_.get(), &configuration, &protocol));

    // The deleted sample user is not listed; the others come with their stored secrets as they are.
    QCOMPARE(users.getAllUserNames(),
             (QStringList{QStringLiteral("admin"), QStringLiteral("operator"), QStringLiteral("guest")}));
    const QSharedPointer<UserData> admin = users.getUserDataByName(QStringLiteral("admin"));
    QVERIFY(admin);
    QCOMPARE(admin->getPasswordHash(), users.getUserPropertyValue(admin->getId(), UserProperty::PASSWORD_HASH).toByteArray());
    QVERIFY(!admin->getPasswordHash().isEmpty());

    // The log refers to the admin: he is anonymised, and his entries stay readable.
    QVERIFY(protocol.hasProtocolEntries(admin->getId()));
    QVERIFY(users.deleteUser(admin->getId()));
    QVERIFY(!sqlhelper::isSqlValueValid(users.getUserPropertyValue(admin->getId(), UserProperty::PASSWORD_HASH)));
    QVERIFY(!sqlhelper::isSqlValueValid(users.getUserPropertyValue(admin->getId(), UserProperty::LOGIN_NAME)));
    QCOMPARE(protocol.getProtocolEntries(TimeSpan(), admin->getId()).size(), 2);
    QVERIFY(!users.getAllUserNames().contains(QStringLiteral("admin")));
}

QTEST_GUILESS_MAIN(tst_RepositoriesOnConvertedFile)
#include "tst_RepositoriesOnConvertedFile.moc"
