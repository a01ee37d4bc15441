#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/SqlProgramDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/SqlRecordsetDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlAccessDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlAlarmDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlCameraDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlChamberDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlConfigurationDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlProtocolDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlRecordingDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlRoomDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlSettingsDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlUserDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaCatalogue.h"

#include <algorithm>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(DATABASECONNECTION, "quorin.DatabaseConnection")

using namespace domain::types;
using domain::api::ISqlConnection;

DatabaseConnection::DatabaseConnection(bool flag, QObject* parent) : QObject(parent)
{
    access_ = QSharedPointer<SqlAccessDatabaseConnection>::create(nullptr);
    alarm_ = QSharedPointer<SqlAlarmDatabaseConnection>::create(nullptr);
    camera_ = QSharedPointer<SqlCameraDatabaseConnection>::create(nullptr);
    chamber_ = QSharedPointer<SqlChamberDatabaseConnection>::create(nullptr);
    configuration_ = QSharedPointer<SqlConfigurationDatabaseConnection>::create(nullptr);
    program_ = QSharedPointer<SqlProgramDatabaseConnection>::create(nullptr);
    protocol_ = QSharedPointer<SqlProtocolDatabaseConnection>::create(flag, nullptr);
    recording_ = QSharedPointer<SqlRecordingDatabaseConnection>::create(nullptr);
    recordset_ = QSharedPointer<SqlRecordsetDatabaseConnection>::create(nullptr);
    room_ = QSharedPointer<SqlRoomDatabaseConnection>::create(nullptr);
    settings_ = QSharedPointer<SqlSettingsDatabaseConnection>::create(nullptr);
    user_ = QSharedPointer<SqlUserDatabaseConnection>::create(flag, nullptr);

    // Joined in the order the facade holds them, which is the order of the error chain and of
    // initialize(); the number is each one's place in the wiring order of setDependencies().
    join(access_, 1, [this](ISqlConnection*, ISqlConnection* configurationConnection) {
        return access_->setDependencies(configurationConnection);
    });
    join(alarm_, 3, [this](ISqlConnection* connection, ISqlConnection*) {
        return alarm_->setDependencies(connection, configuration_.data(), chamber_.data());
    });
    join(camera_, 2, [this](ISqlConnection* connection, ISqlConnection*) { return camera_->setDependencies(connection); });
    join(chamber_, 5, [this](ISqlConnection* connection, ISqlConnection*) {
        return chamber_->setDependencies(connection, configuration_.data(), room_.data());
    });
    join(configuration_, 4, [this](ISqlConnection*, ISqlConnection* configurationConnection) {
        return configuration_->setDependencies(configurationConnection);
    });
    // Set points take the units of the configuration database's signals.
    join(program_, 6, [this](ISqlConnection* connection, ISqlConnection*) {
        return program_->setDependencies(connection, configuration_.data());
    });
    join(protocol_, 7,
         [this](ISqlConnection* connection, ISqlConnection*) { return protocol_->setDependencies(connection); });
    join(recording_, 8, [this](ISqlConnection* connection, ISqlConnection*) {
        return recording_->setDependencies(connection, chamber_.data(), recordset_.data());
    });
    join(recordset_, 9, [this](ISqlConnection* connection, ISqlConnection*) {
        return recordset_->setDependencies(connection, configuration_.data(), chamber_.data());
    });
    join(room_, 10, [this](ISqlConnection* connection, ISqlConnection*) { return room_->setDependencies(connection); });
    join(settings_, 11,
         [this](ISqlConnection* connection, ISqlConnection*) { return settings_->setDependencies(connection); });
    join(user_, 12, [this](ISqlConnection* connection, ISqlConnection*) {
        return user_->setDependencies(connection, configuration_.data(), protocol_.data());
    });
}

DatabaseConnection::~DatabaseConnection() = default;

bool DatabaseConnection::setDependencies(ISqlConnection* connection, ISqlConnection* configurationConnection)
{
    connection_ = connection;
    configurationConnection_ = configurationConnection;
    for (const QMetaObject::Connection& follower : qAsConst(lockFollowers_))
        disconnect(follower);
    lockFollowers_.clear();
    followLockFailures(connection_);
    if (configurationConnection_ != connection_)
        followLockFailures(configurationConnection_);
    if (!areDependenciesSet()) {
        // No repository may go on using a connection that its owner may be about to close.
        for (const JoinedRepository& repository : repositories_)
            repository.wire(nullptr, nullptr);
        return false;
    }
    QList<const JoinedRepository*> wiringOrder;
    for (const JoinedRepository& repository : repositories_)
        wiringOrder.append(&repository);
    std::stable_sort(wiringOrder.begin(), wiringOrder.end(),
                     [](const JoinedRepository* a, const JoinedRepository* b) { return a->wiringPlace < b->wiringPlace; });
    for (const JoinedRepository* repository : wiringOrder) {
        if (!repository->wire(connection_, configurationConnection_))
            return false;
    }
    return true;
}

bool DatabaseConnection::areDependenciesSet() const
{
    return connection_ && configurationConnection_;
}

bool DatabaseConnection::isDatabaseVersionWrong() const
{
    return databaseVersionWrong_;
}

void DatabaseConnection::followLockFailures(ISqlConnection* connection)
{
    auto* const object = dynamic_cast<QObject*>(connection);
    // Only the layer's own connection tells a lock apart; other implementations report as they do.
    if (object == nullptr || object->metaObject()->indexOfSignal("locked()") < 0)
        return;
    lockFollowers_.append(connect(object, SIGNAL(locked()), this, SLOT(reportLockFailure())));
}

void DatabaseConnection::reportLockFailure()
{
    lockFailureSeen_ = true;
    emit error(DatabaseConnectionError::EXECUTION_FAILED);
}

void DatabaseConnection::connectSignals()
{
    for (const JoinedRepository& repository : repositories_)
        repository.chainErrors();
}

bool DatabaseConnection::initialize()
{
    return initializeAs(false);
}

bool DatabaseConnection::initializeReadOnly()
{
    return initializeAs(true);
}

bool DatabaseConnection::initializeAs(bool readOnly)
{
    connectSignals();
    databaseVersionWrong_ = false;
    missingIndexes_.clear();
    if (!areDependenciesSet()) {
        emit error(DatabaseConnectionError::CONNECTION_NOT_SET);
        return false;
    }

    const SchemaCatalogue::State state = SchemaCatalogue::inspect(*connection_);
    switch (state) {
    case SchemaCatalogue::State::UNREADABLE:
        // A wrong key or a file that is no database: neither outdated nor to be created.
        qCCritical(DATABASECONNECTION) << "The database cannot be read: wrong key or not a database";
        emit error(DatabaseConnectionError::DATABASE_NOT_OPENED);
        return false;
    case SchemaCatalogue::State::OUTDATED:
        databaseVersionWrong_ = true;
        return false;
    case SchemaCatalogue::State::EMPTY:
    case SchemaCatalogue::State::CURRENT:
        break;
    }

    // A table without a column that its repository needs fails here rather than at its first use,
    // and before anything is created, so that such a file stays as it was.
    lockFailureSeen_ = false;
    settings_->setAddsMissingEntry(!readOnly);
    const bool completed = readOnly
        ? SchemaCatalogue::hasRequiredColumns(*connection_) && noteMissingParts()
        : keepJournalOnDisk() && SchemaCatalogue::hasRequiredColumns(*connection_)
            && SchemaCatalogue::createMissingTables(*connection_, state == SchemaCatalogue::State::EMPTY);
    const bool initialized = completed && initializeRepositories();
    if (!initialized && lockFailureSeen_)
        qCCritical(DATABASECONNECTION) << "Could not complete the database: it is locked by another program";
    return initialized;
}

bool DatabaseConnection::keepJournalOnDisk()
{
    // The connection keeps its rollback journal in memory, which a crash in the middle of a write
    // turns into a corrupt file; the application's database keeps it on disk, and as SQLite's
    // default kind, so that a plain copy of the file is complete.
    const QVariant mode =
        connection_->fetchSingleValue(FixedSqlStatement(QStringLiteral("PRAGMA journal_mode = DELETE")));
    // SQLite answers with the mode in force afterwards, which is the old one when it could not switch.
    if (sqlhelper::readStringSqlValue(mode, QString()).compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return true;
    qCCritical(DATABASECONNECTION) << "Could not keep the journal of the database on disk";
    return false;
}

bool DatabaseConnection::noteMissingParts()
{
    const QStringList tables = SchemaCatalogue::missingTables(*connection_);
    if (!tables.isEmpty()) {
        qCCritical(DATABASECONNECTION) << QStringLiteral("The database lacks table '%1', which only a write could add")
                                              .arg(tables.join(QStringLiteral("', '")));
        emit error(DatabaseConnectionError::TABLE_MISSING);
        return false;
    }
    missingIndexes_ = SchemaCatalogue::missingIndexes(*connection_);
    return true;
}

bool DatabaseConnection::initializeRepositories()
{
    for (const JoinedRepository& repository : repositories_) {
        if (!repository.initializing->initialize())
            return false;
    }
    return true;
}

QList<Alarm> DatabaseConnection::getAllAlarms()
{
    // The alarm rows hold only the chamber's id; its name comes from the chamber repository.
    QHash<ChamberId, QString> chamberNames;
    for (const QSharedPointer<ChamberData>& chamber : chamber_->getAllChamberData(false))
        chamberNames.insert(chamber->getId(), chamber->getName());
    QList<Alarm> alarms = alarm_->getAllAlarms();
    for (Alarm& alarm : alarms)
        alarm.setChamberName(chamberNames.value(alarm.getChamberId()));
    return alarms;
}

} // namespace quorin::base::connection::databaseconnection
