// DatabaseConnection as the owner of the repositories: wiring and unwiring, the error chain and
// the initialization order, with small stand-in repositories joined the way the real ones join,
// on real encrypted files.

#include "DatabaseTestSupport.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "Domain/Api/IInitializing.h"

#include <QtTest>

using namespace quorin::tests;
using quorin::base::connection::databaseconnection::DatabaseConnection;
using quorin::domain::api::IInitializing;
using quorin::domain::api::ISqlConnection;

namespace {

// Records what the facade does to a repository.
class StandInRepository : public QObject, public IInitializing
{
    Q_OBJECT

public:
    explicit StandInRepository(QString name, QStringList* wiringLog) : name_(std::move(name)), wiringLog_(wiringLog) {}

    // Keeps whatever it is given, nullptr included, and counts and logs every call; it answers
    // true only for a real connection.
    bool setDependencies(ISqlConnection* connection)
    {
        connection_ = connection;
        ++wirings_;
        wiringLog_->append(name_);
        return connection_ != nullptr;
    }
    // Counts every call; a test sets initializes_ to false to make this repository fail.
    bool initialize() override
    {
        ++initializations_;
        return initializes_;
    }

    const QString name_;
    QStringList* const wiringLog_;
    ISqlConnection* connection_ = nullptr;
    int wirings_ = 0;
    int initializations_ = 0;
    bool initializes_ = true;

signals:
    // Emitted directly by a test to check that the facade passes a repository's error on exactly
    // once.
    void error(quorin::domain::types::DatabaseConnectionError error) const;
};

// A facade with one repository on the main and one on the configuration database, joined after
// the real ones: the main one first, but wired last.
class FacadeWithStandIns : public DatabaseConnection
{
public:
    FacadeWithStandIns() : DatabaseConnection(false, nullptr)
    {
        // Joined first, at place 14; it takes only the main connection.
        join(main_, 14, [this](ISqlConnection* connection, ISqlConnection*) { return main_->setDependencies(connection); });
        // Joined second, at place 13; it takes only the configuration connection.
        join(configuration_, 13, [this](ISqlConnection*, ISqlConnection* configurationConnection) {
            return configuration_->setDependencies(configurationConnection);
        });
    }

    QStringList wiringLog_;
    const QSharedPointer<StandInRepository> main_ =
        QSharedPointer<StandInRepository>::create(QStringLiteral("main"), &wiringLog_);
    const QSharedPointer<StandInRepository> configuration_ =
        QSharedPointer<StandInRepository>::create(QStringLiteral("configuration"), &wiringLog_);
};

} // namespace

class tst_DatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void answersEveryInterfaceIdentifier_data();
    void answersEveryInterfaceIdentifier();
    void wiring_data();
    void wiring();
    void everyRewiringReachesTheRepositories();
    void withoutConnectionsNothingIsInitialized();
    void oneErrorAfterTwoInitializeCalls();
    void aFailingRepositoryStopsTheInitialization();
    void wiringFollowsThePlacesNotTheJoinOrder();
    void repositoriesInitializeInTheOrderTheyAreHeld();

private:
    std::unique_ptr<TestDatabase> main_;
    std::unique_ptr<TestDatabase> configuration_;
};

void tst_DatabaseConnection::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
}

void tst_DatabaseConnection::init()
{
    main_ = std::make_unique<TestDatabase>();
    configuration_ = std::make_unique<TestDatabase>();
    QVERIFY(openFacadeFiles(*main_, *configuration_));
}

void tst_DatabaseConnection::cleanup()
{
    main_.reset();
    configuration_.reset();
}

void tst_DatabaseConnection::answersEveryInterfaceIdentifier_data()
{
    QTest::addColumn<QString>("identifier");
    for (const char* area : {"Access", "Alarm", "Camera", "Chamber", "Configuration", "Program", "Protocol", "Recording",
                             "Recordset", "Room", "Settings", "User"})
        QTest::addRow("%s", area) << QStringLiteral("domain::api::I%1DatabaseConnection").arg(QLatin1String(area));
}

void tst_DatabaseConnection::answersEveryInterfaceIdentifier()
{
    QFETCH(QString, identifier);
    DatabaseConnection facade(false, nullptr);
    // qt_metacast returns non-null only for a name the facade's meta-object knows, so each of the
    // twelve identifiers must be one the facade answers to.
    QVERIFY(facade.qt_metacast(identifier.toLatin1().constData()) != nullptr);
}

void tst_DatabaseConnection::wiring_data()
{
    QTest::addColumn<bool>("withMain");
    QTest::addColumn<bool>("withConfiguration");
    QTest::newRow("both") << true << true;
    QTest::newRow("no configuration") << true << false;
    QTest::newRow("no main") << false << true;
    QTest::newRow("none") << false << false;
}

void tst_DatabaseConnection::wiring()
{
    QFETCH(bool, withMain);
    QFETCH(bool, withConfiguration);
    FacadeWithStandIns facade;
    ISqlConnection* const mainConnection = &main_->connection();
    ISqlConnection* const configurationConnection = &configuration_->connection();

    // 1. Wired to both, each repository holds the connection of its database.
    QVERIFY(facade.setDependencies(mainConnection, configurationConnection));
    QVERIFY(facade.areDependenciesSet());
    QCOMPARE(facade.main_->connection_, mainConnection);
    QCOMPARE(facade.configuration_->connection_, configurationConnection);

    // 2. Wired again; with a connection missing, no repository keeps either of the old ones.
    const bool complete = withMain && withConfiguration;
    // Only both connections together succeed. With "no main", for example, the call fails, and
    // even the configuration repository, whose connection was given, ends up holding nullptr.
    QCOMPARE(facade.setDependencies(withMain ? mainConnection : nullptr,
                                    withConfiguration ? configurationConnection : nullptr),
             complete);
    QCOMPARE(facade.areDependenciesSet(), complete);
    QCOMPARE(facade.main_->connection_, complete ? mainConnection : nullptr);
    QCOMPARE(facade.configuration_->connection_, complete ? configurationConnection : nullptr);
}

void tst_DatabaseConnection::everyRewiringReachesTheRepositories()
{
    // A repository empties its caches in setDependencies, so each wiring must reach it.
    FacadeWithStandIns facade;
    QVERIFY(facade.setDependencies(&main_->connection(), &configuration_->connection()));
    TestDatabase other;
    QVERIFY(other.open());
    // Only the main connection changes, yet both repositories are wired again.
    QVERIFY(facade.setDependencies(&other.connection(), &configuration_->connection()));
    QCOMPARE(facade.main_->wirings_, 2);
    QCOMPARE(facade.configuration_->wirings_, 2);
    QCOMPARE(facade.main_->connection_, &other.connection());
}

void tst_DatabaseConnection::withoutConnectionsNothingIsInitialized()
{
    FacadeWithStandIns facade;
    QSignalSpy errors(&facade, &DatabaseConnection::error);
    // Never wired, so initialize() fails before reaching any repository.
    QVERIFY(!facade.initialize());
    // Exactly one error, CONNECTION_NOT_SET.
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::CONNECTION_NOT_SET}));
    QCOMPARE(facade.main_->initializations_, 0);
    QVERIFY(!facade.isDatabaseVersionWrong());
}

void tst_DatabaseConnection::oneErrorAfterTwoInitializeCalls()
{
    FacadeWithStandIns facade;
    QVERIFY(facade.setDependencies(&main_->connection(), &configuration_->connection()));
    QVERIFY(facade.initialize());
    // A second call on the same facade initializes the repositories again.
    QVERIFY(facade.initialize());
    QCOMPARE(facade.main_->initializations_, 2);

    QSignalSpy errors(&facade, &DatabaseConnection::error);
    // One emission after two initialize() calls must arrive once; a second connection of the
    // signal would deliver it twice.
    emit facade.configuration_->error(DatabaseConnectionError::UNEXPECTED_RESULT);
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::UNEXPECTED_RESULT}));
}

void tst_DatabaseConnection::aFailingRepositoryStopsTheInitialization()
{
    FacadeWithStandIns facade;
    facade.main_->initializes_ = false;
    QVERIFY(facade.setDependencies(&main_->connection(), &configuration_->connection()));
    QVERIFY(!facade.initialize());
    QCOMPARE(facade.main_->initializations_, 1);
    QCOMPARE(facade.configuration_->initializations_, 0);
    QVERIFY(!facade.isDatabaseVersionWrong());
}

void tst_DatabaseConnection::wiringFollowsThePlacesNotTheJoinOrder()
{
    FacadeWithStandIns facade;
    QVERIFY(facade.setDependencies(&main_->connection(), &configuration_->connection()));
    QCOMPARE(facade.wiringLog_, QStringList({QStringLiteral("configuration"), QStringLiteral("main")}));
}

void tst_DatabaseConnection::repositoriesInitializeInTheOrderTheyAreHeld()
{
    // Each repository's first table, in the order Access, Alarm, Camera, Chamber, Configuration,
    // Program, Protocol, Recording, Recordset, Room, Settings, User.
    const QStringList firstTables{
        QStringLiteral("activity_access"), QStringLiteral("application_alarm"), QStringLiteral("camera"),
        QStringLiteral("chamber"),         QStringLiteral("additional_info"),   QStringLiteral("program"),
        QStringLiteral("log_entry"),       QStringLiteral("recording"),         QStringLiteral("record_set"),
        QStringLiteral("room"),            QStringLiteral("global_settings"),   QStringLiteral("application_user")};
    QStringList checked;
    // Each wrapper passes the calls on to the real connection and collects the table names into
    // the shared list checked, in the order they come.
    CountingConnection main(main_->connection(), &checked);
    CountingConnection configuration(configuration_->connection(), &checked);
    DatabaseConnection facade(false, nullptr);
    QVERIFY(facade.setDependencies(&main, &configuration));
    QVERIFY(facade.initialize());

    // The first appearance of each repository's first table, in order; repeated checks of the same
    // table are skipped, so the list shows the order in which the repositories began.
    QStringList firsts;
    for (const QString& table : checked) {
        if (firstTables.contains(table) && !firsts.contains(table))
            firsts.append(table);
    }
    QCOMPARE(firsts, firstTables);
}

QTEST_GUILESS_MAIN(tst_DatabaseConnection)
#include "tst_DatabaseConnection.moc"
