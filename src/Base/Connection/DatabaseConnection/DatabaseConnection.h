/*
 * Gathers the application's twelve repositories behind one QObject that implements all of their
 * area interfaces. The constructor creates each repository and joins it with a wiring place and a
 * lambda naming the connection and the peer repositories it gets. setDependencies follows the
 * connections' lock signals and wires the repositories by wiring place, or unwires them all when a
 * connection is null. initialize() and initializeReadOnly() chain errors, classify the schema
 * through SchemaCatalogue, stop on an unreadable or outdated file, check the required columns,
 * then create or only note missing parts before initializing the repositories in join order.
 * setDependencies therefore has to come before either initialization, which otherwise fails with
 * CONNECTION_NOT_SET.
 */
#pragma once

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Domain/Api/IAccessDatabaseConnection.h"
#include "Domain/Api/IAlarmDatabaseConnection.h"
#include "Domain/Api/ICameraDatabaseConnection.h"
#include "Domain/Api/IChamberDatabaseConnection.h"
#include "Domain/Api/IConfigurationDatabaseConnection.h"
#include "Domain/Api/IProgramDatabaseConnection.h"
#include "Domain/Api/IProtocolDatabaseConnection.h"
#include "Domain/Api/IRecordingDatabaseConnection.h"
#include "Domain/Api/IRecordsetDatabaseConnection.h"
#include "Domain/Api/IRoomDatabaseConnection.h"
#include "Domain/Api/ISettingsDatabaseConnection.h"
#include "Domain/Api/IUserDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/PropertyEnumerations.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

namespace quorin::base::connection::databaseconnection {

// The repository types are only named here; the facade holds them through QSharedPointer, and
// DatabaseConnection.cpp includes their headers.
class SqlAccessDatabaseConnection;
class SqlAlarmDatabaseConnection;
class SqlCameraDatabaseConnection;
class SqlChamberDatabaseConnection;
class SqlConfigurationDatabaseConnection;
class SqlProgramDatabaseConnection;
class SqlProtocolDatabaseConnection;
class SqlRecordingDatabaseConnection;
class SqlRecordsetDatabaseConnection;
class SqlRoomDatabaseConnection;
class SqlSettingsDatabaseConnection;
class SqlUserDatabaseConnection;

// Defined in DatabaseConnection.cpp as "quorin.DatabaseConnection". It carries the critical
// messages for an unreadable file, a journal that cannot stay on disk, missing tables in read-only
// mode and a lock held by another program.
Q_DECLARE_LOGGING_CATEGORY(DATABASECONNECTION)

// The application's database layer in one object: it owns one repository per area of the
// database, wires each to the main or the configuration database, passes their errors on as its
// own, creates the tables of the main database that are missing, and answers every area
// interface by handing the call to the repository of that area. The names of all tables and
// columns are the schema's (SchemaNames); the facade answers the same static lookups.
class DatabaseConnection : public QObject,
                           public SchemaNames,
                           public domain::api::IAccessDatabaseConnection,
                           public domain::api::IAlarmDatabaseConnection,
                           public domain::api::ICameraDatabaseConnection,
                           public domain::api::IChamberDatabaseConnection,
                           public domain::api::IConfigurationDatabaseConnection,
                           public domain::api::IProgramDatabaseConnection,
                           public domain::api::IProtocolDatabaseConnection,
                           public domain::api::IRecordingDatabaseConnection,
                           public domain::api::IRecordsetDatabaseConnection,
                           public domain::api::IRoomDatabaseConnection,
                           public domain::api::ISettingsDatabaseConnection,
                           public domain::api::IUserDatabaseConnection
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IAccessDatabaseConnection quorin::domain::api::IAlarmDatabaseConnection quorin::domain::api::ICameraDatabaseConnection quorin::domain::api::IChamberDatabaseConnection quorin::domain::api::IConfigurationDatabaseConnection quorin::domain::api::IProgramDatabaseConnection quorin::domain::api::IProtocolDatabaseConnection quorin::domain::api::IRecordingDatabaseConnection quorin::domain::api::IRecordsetDatabaseConnection quorin::domain::api::IRoomDatabaseConnection quorin::domain::api::ISettingsDatabaseConnection quorin::domain::api::IUserDatabaseConnection)

public:
    // `flag` is handed on to the protocol and user repositories, whose behaviour it selects.
    DatabaseConnection(bool flag, QObject* parent);
    // Defined in DatabaseConnection.cpp, where every repository type is complete.
    ~DatabaseConnection() override;

    // Wires every repository; with a null connection they are all unwired and false is returned.
    // The connections stay the caller's and must outlive the wiring.
    bool setDependencies(domain::api::ISqlConnection* connection, domain::api::ISqlConnection* configurationConnection);
    // True only when both the main and the configuration connection are non-null. setDependencies
    // checks it before wiring, and initializeAs checks it before touching the schema.
    bool areDependenciesSet() const;
    // Chains the repositories' errors, brings the main database's schema up to what the layer
    // needs (creating a new database entirely) and initializes every repository.
    bool initialize();
    // As initialize(), for a database that must stay exactly as it is (opened read-only, for
    // looking at it): nothing is created or added. A missing table fails it; an index or the
    // settings row that initialize() would add is left out, the index named by missingIndexes().
    bool initializeReadOnly();
    // The catalogue's indexes that the database lacked at the last initializeReadOnly().
    QStringList missingIndexes() const { return missingIndexes_; }
    // True after initialize() met a database older than this layer; nothing was changed then.
    bool isDatabaseVersionWrong() const;

    // IAccessDatabaseConnection: Access rights.
    domain::types::UserLevel getRequiredUserLevel(const domain::types::ActivityId& activity) const override;
    // Access rights come from the configuration database: the access repository's wiring ignores
    // the main connection and passes only the configuration connection, at wiring place 1.
    QList<domain::types::ActivityId> getGrantedActivities(domain::types::UserLevel level) const override;

    // IAlarmDatabaseConnection: Alarms; getAllAlarms() names each alarm's chamber.
    QList<domain::types::Alarm> getAllAlarms() override;
    // The alarm repository is wired to the main connection with the configuration and chamber
    // repositories as peers. Its place 3 comes before theirs (4 and 5), so it receives their
    // pointers before they are wired themselves.
    int getSignalAlarmDelay(const domain::types::AlarmId& alarm, const domain::types::SignalId& signal,
                            bool second) override;
    bool addAlarm(domain::types::Alarm& alarm) override;
    bool updateAlarm(const domain::types::Alarm& alarm) override;
    bool deleteAlarm(const domain::types::AlarmId& id) override;
    QList<domain::types::Alarm> getAlarms(const domain::types::ChamberId& chamber) override;
    int countAlarms(const domain::types::ChamberId& chamber) override;

    // ICameraDatabaseConnection: Cameras.
    QList<domain::types::Camera> getCameras(const domain::types::RecordingId& recording) override;
    // The camera repository gets the main connection alone, at wiring place 2.
    bool addCamera(domain::types::Camera& camera) override;
    bool updateCamera(const domain::types::Camera& camera) override;
    bool deleteCamera(const domain::types::CameraId& id) override;

    // IChamberDatabaseConnection: Chambers.
    bool addChamber(domain::types::ChamberData& chamber) override;
    // The chamber repository is wired at place 5 with the main connection and the configuration
    // and room repositories as peers; the room repository is wired later, at place 10.
    QList<QSharedPointer<domain::types::ChamberData>> getAllChamberData(bool withRoomPosition) override;
    QSharedPointer<domain::types::ChamberData> getChamberData(const domain::types::ChamberId& id, bool withRoomPosition) override;
    QVariant getChamberProperty(const domain::types::ChamberId& id, domain::types::ChamberProperty property) override;
    QMap<int, domain::types::ChamberSignal> getChamberSignals(const domain::types::ChamberId& id) override;
    bool updateChamber(const domain::types::ChamberData& chamber, bool withRoomPosition) override;
    bool setChamberProperty(const domain::types::ChamberData& chamber, domain::types::ChamberProperty property) override;
    bool setChamberProperty(const domain::types::ChamberId& id, domain::types::ChamberProperty property, const QVariant& value) override;
    void setChamberCustomSignalNames(const domain::types::ChamberId& id, const QMap<domain::types::SignalId, QString>& names) override;
    QMap<domain::types::SignalId, QString> getChamberCustomSignalNames(const domain::types::ChamberId& id) override;
    bool deleteChamber(const domain::types::ChamberId& id) override;
    bool archiveChamber(const domain::types::ChamberId& id) override;
    bool restoreChamber(const domain::types::ChamberId& id) override;
    QMap<domain::types::SignalId, domain::types::ToleranceRange> getToleranceRanges(const QDateTime& at, const domain::types::ChamberId& id, const QMap<int, domain::types::ChamberSignal>& signalMap) override;
    QMap<domain::types::SignalId, domain::types::ToleranceRange> getToleranceRanges(const QDateTime& at, const domain::types::RecordingId& id, const QMap<int, domain::types::ChamberSignal>& signalMap) override;
    domain::types::ToleranceRange getToleranceRange(const QDateTime& at, const domain::types::ChamberId& id, const domain::types::SignalId& signal) override;
    bool setToleranceRange(const QDateTime& effectiveFrom, const domain::types::ChamberId& id, const domain::types::SignalId& signal, const domain::types::ToleranceRange& range) override;
    bool isChamberSubscribed(const domain::types::ChamberId& id) override;
    QList<domain::types::SignalId> getSubscribedChamberSignals(const domain::types::ChamberId& id) override;
    bool isAnyChamberSignalSubscribed(const domain::types::ChamberId& id, const QList<domain::types::SignalId>& signalIds) override;
    bool isChamberSignalSubscribed(const domain::types::ChamberId& id, const domain::types::SignalId& signal) override;
    bool subscribeChamber(const domain::types::ChamberId& id) override;
    bool unsubscribeChamber(const domain::types::ChamberId& id) override;
    bool bulkSubscribeChambers(const QList<domain::types::ChamberId>& ids) override;
    bool bulkUnsubscribeChambers(const QList<domain::types::ChamberId>& ids) override;
    bool subscribeChamberSignal(const domain::types::ChamberId& id, const domain::types::SignalId& signal) override;
    bool unsubscribeChamberSignal(const domain::types::ChamberId& id, const domain::types::SignalId& signal) override;
    QMap<domain::types::SignalId, int> getAllChamberSignalDelaysInSeconds(const domain::types::ChamberId& id, bool first) override;
    int getChamberSignalDelayInSeconds(const domain::types::ChamberId& id, const domain::types::SignalId& signal, bool first) override;
    bool hasChamberSignalDelay(const domain::types::ChamberId& id, const domain::types::SignalId& signal, bool first) override;
    bool setChamberSignalDelay(const domain::types::ChamberId& id, const domain::types::SignalId& signal, bool first, int seconds) override;
    domain::types::ToleranceRangeHistory getToleranceRangeHistory(const domain::types::RecordingId& id) override;

    // IConfigurationDatabaseConnection: The configuration database: chamber types and their signals.
    QList<domain::types::ChamberTypeData> getAllChamberTypeData(bool withSignals) override;
    // The configuration repository receives only the configuration connection, at place 4. When
    // the caller passes the same connection object for both, these reads go to the main database,
    // and its lock signal is then followed only once.
    QList<domain::types::ChamberTypeData> getAllProgrammableChamberTypeData() override;
    domain::types::ChamberTypeData getChamberTypeData(const domain::types::ChamberTypeId& id, bool withSignals) override;
    QMap<int, domain::types::ChamberSignal> getChamberSignals(const domain::types::ChamberTypeId& id) override;
    QList<domain::api::IConfigurationDatabaseConnection::ProgrammableSignal> getTimeProgrammableChamberSignals(const domain::types::ChamberTypeId& id) override;
    QMap<int, domain::types::ChamberSignal> getSetpointChamberSignals(const domain::types::ChamberTypeId& id) override;
    QMap<int, domain::types::ChamberSignal> getChamberSignals(const QList<domain::types::SignalId>& ids) override;
    domain::types::ChamberSignal getChamberSignal(const domain::types::SignalId& id) override;
    QMap<domain::types::SignalId, domain::types::ChamberSignal> getMatchingSignals(const domain::types::ChamberTypeId& source, const domain::types::ChamberTypeId& destination) override;
    QMap<int, domain::types::ChamberSignal> getDataloggerChamberSignal(const domain::types::ChamberTypeId& id) override;
    domain::types::DefaultToleranceRange getDefaultToleranceRange(const domain::types::ChamberTypeId& id, const domain::types::SignalId& signal, bool bySetPoint) override;
    int getChamberSignalDelay(const domain::types::ChamberTypeId& id, const domain::types::SignalId& signal, bool second) override;
    domain::types::Unit::UnitId getSignalUnitId(const domain::types::SignalId& signal) override;

    // IProgramDatabaseConnection: Programs.
    QList<domain::types::ProgramData> getAllPrograms() override;
    // The program repository is wired at place 6 with the main connection and the configuration
    // repository as its only peer.
    domain::types::ProgramData getProgram(const domain::types::ProgramId& id) override;
    QString getProgramName(const domain::types::ProgramId& id) override;
    bool getProgramStateEdited(const domain::types::ProgramId& id) override;
    domain::types::UserId getProgramUserId(const domain::types::ProgramId& id) override;
    domain::types::ChamberTypeId getProgramChamberTypeId(const domain::types::ProgramId& id) override;
    bool exportProgram(const domain::types::ProgramId& id, const QUrl& file) override;
    domain::types::ProgramId importProgram(const QUrl& file, const domain::types::UserId& user) override;
    bool addProgram(domain::types::ProgramData& program) override;
    bool deleteProgram(const domain::types::ProgramId& id) override;
    bool updateProgram(const domain::types::ProgramData& program) override;
    bool updateProgramName(const domain::types::ProgramId& id, const QString& name) override;
    domain::types::ProgramId findProgramByName(const QString& name) override;
    bool isProgramIdValid(const domain::types::ProgramId& id) override;
    domain::types::ProgramData::Type getProgramType(const domain::types::ProgramId& id) override;
    bool hasSubPrograms(const domain::types::ProgramId& id) override;
    bool containsProgramStepRepetitions(const domain::types::ProgramStepRepetition& repetition) override;
    bool addProgramStep(domain::types::ProgramStep& step) override;
    bool updateProgramSteps(const domain::types::ProgramId& id, QList<domain::types::ProgramStep>& steps) override;
    QList<domain::types::ProgramStep> getProgramSteps(const domain::types::ProgramId& id) override;
    bool addProgramStepRepetition(domain::types::ProgramStepRepetition& repetition) override;
    bool updateProgramStepRepetitions(const domain::types::ProgramId& id,
                                      QList<domain::types::ProgramStepRepetition>& repetitions) override;
    bool deleteProgramStepRepetition(const domain::types::ProgramStepRepetitionId& id) override;
    bool updateProgramStepRepetition(const domain::types::ProgramStepRepetition& repetition) override;
    QList<domain::types::ProgramStepRepetition> getProgramStepRepetitions(const domain::types::ProgramId& id) override;
    domain::types::ProgramStepRepetition getProgramStepRepetition(const domain::types::ProgramSectionId& start,
                                                                  const domain::types::ProgramSectionId& end) override;

    // IProtocolDatabaseConnection: The system log.
    void addProtocolEntry(const domain::types::ProtocolEntry& entry) override;
    // The protocol repository is constructed with the facade's `flag` and wired at place 7 to the
    // main connection alone. The user repository, wired last, takes it as a peer.
    QList<domain::types::ProtocolEntry> getProtocolEntries(const domain::types::TimeSpan& span,
                                                           domain::types::UserLevel level) const override;
    QList<domain::types::ProtocolEntry> getProtocolEntries(const domain::types::TimeSpan& span,
                                                           const domain::types::UserId& user) const override;
    bool hasProtocolEntries(const domain::types::UserId& user) const override;

    // IRecordingDatabaseConnection: Recordings.
    bool addRecording(domain::types::RecordingData& recording) override;
    // The recording repository is wired at place 8 with the chamber and record-set repositories as
    // peers; the record-set repository itself follows at place 9.
    QList<QSharedPointer<domain::types::RecordingData>> getAllRecordingData() override;
    QSharedPointer<domain::types::RecordingData> getRecordingData(const domain::types::RecordingId& id) override;
    domain::types::RecordingId getActiveRecording(const domain::types::ChamberId& id) override;
    QVariant getRecordingProperty(const domain::types::RecordingId& id, domain::types::RecordingProperty property) override;
    bool hasRecordings(const domain::types::ChamberId& id) override;
    bool setRecordingProperty(const domain::types::RecordingData& recording, domain::types::RecordingProperty property) override;
    bool setRecordingProperty(const domain::types::RecordingId& id, domain::types::RecordingProperty property, const QVariant& value) override;
    bool updateRecordingProperties(const domain::types::RecordingData& recording) override;
    bool deleteRecording(const domain::types::RecordingId& id) override;
    bool archiveRecording(const domain::types::RecordingId& id) override;
    bool restoreRecording(const domain::types::RecordingId& id) override;
    QList<domain::types::RecordingId> getMetaRecordingSubRecordings(const domain::types::RecordingId& id) override;
    bool setMetaRecordingSubRecordings(const domain::types::RecordingId& id, const QList<domain::types::RecordingId>& members) override;
    bool deleteMetaRecordingSubRecordings(const domain::types::RecordingId& id) override;

    // IRecordsetDatabaseConnection: Record sets.
    bool addRecordset(domain::types::Recordset& recordset) override;
    // The record-set repository is wired at place 9 with the configuration and chamber
    // repositories as peers, both of which are wired before it.
    bool addRecordsetComment(const domain::types::RecordsetComment& comment) override;
    bool deleteRecordsetComment(const domain::types::RecordsetId& id) override;
    domain::types::Recordset getRecordset(const domain::types::RecordsetId& id) override;
    QList<domain::types::Recordset> getLatestNRecordsets(const domain::types::RecordingId& id, int n, const QDateTime& before) override;
    QList<domain::types::Recordset> getNRecordsets(const domain::types::RecordingId& id, int n, const domain::types::RecordsetId& before) override;
    QList<domain::types::Recordset> getRecordsets(const domain::types::RecordingId& id, const domain::types::TimeSpan& span, long long maxCount) override;
    QList<domain::types::Recordset> getRecordsets(const domain::types::RecordingId& id, long long start, long long count, long long maxCount) override;
    QList<domain::types::Recordset> getRecordsetsWithImagePath(const domain::types::RecordingId& id, const domain::types::TimeSpan& span, long long maxCount) override;
    domain::types::RecordsetComment getRecordsetComment(const domain::types::RecordsetId& id) override;
    bool deleteRecordset(const domain::types::RecordsetId& id) override;
    bool deleteAllRecordsets(const domain::types::RecordingId& id) override;
    bool matchSignalRecordsetColumn(const domain::types::RecordingId& id, const QList<domain::types::SignalId>& signalIds) override;
    QMap<int, domain::types::ChamberSignal> getRecordingSignals(const domain::types::RecordingId& id) override;
    bool addRecordsToQuery(QList<domain::types::Recordset>& recordsets) override;
    long long getRecordsetLenght(const domain::types::RecordingId& id) override;
    QMap<domain::types::RecordingId, QMap<int, domain::types::ChamberSignal>> getAllRecordingSignals() override;
    void forgetRecording(const domain::types::RecordingId& id) override;

    // IRoomDatabaseConnection: Rooms.
    QList<domain::types::Room> getAllRooms() override;
    // The room repository gets the main connection alone, at wiring place 10.
    QUrl getRoomImagePath(const domain::types::RoomId& id) override;
    bool addRoom(domain::types::Room& room) override;
    bool updateRoom(const domain::types::Room& room) override;
    bool deleteRoom(const domain::types::RoomId& id) override;
    domain::types::RoomPosition getRoomPosition(const domain::types::ChamberId& id) override;
    bool setRoomPosition(const domain::types::ChamberId& id, const domain::types::RoomPosition& position) override;
    QList<domain::types::ChamberId> getChambersInRoom(const domain::types::RoomId& id) override;

    // ISettingsDatabaseConnection: Settings.
    QString getQuickRecordingNameTemplate() const override;
    // The settings repository is wired at place 11. Before each initialization, initializeAs calls
    // setAddsMissingEntry with true for initialize() and false for initializeReadOnly().
    int getQuickRecordingSecondsInterval() const override;
    bool isRecordingResumptionOnStartupEnabled() const override;
    bool isAccessControlActive() const override;
    bool areSecurityQuestionsActive() const override;
    int getPasswordValidityPeriod() const override;
    int getScreenLockTimeout() const override;
    domain::types::SmtpConfiguration getSmtpConfiguration() const override;
    domain::types::ReportConfiguration getReportConfiguration() const override;
    bool isAlarmRepetitionEnabled() const override;
    int getAlarmRepetitionIntervalInSeconds() const override;
    int getPreAlarmDelayInSeconds() const override;
    domain::types::BackupScheduleConfiguration getBackupScheduleConfiguration() const override;
    domain::types::BackupCleanupSettings getBackupCleanupSettings() const override;
    bool setQuickRecordingNameTemplate(const QString& nameTemplate) override;
    bool setQuickRecordingSecondsInterval(int seconds) override;
    bool setRecordingResumptionOnStartupEnabled(bool enabled) override;
    bool setAccessControlActive(bool active) override;
    bool setSecurityQuestionsActive(bool active) override;
    bool setPasswordValidityPeriod(int days) override;
    bool setScreenLockTimeout(int timeout) override;
    bool setSmtpConfiguration(const domain::types::SmtpConfiguration& configuration) override;
    bool setReportConfiguration(const domain::types::ReportConfiguration& configuration) override;
    bool setAlarmRepetitionEnabled(bool enabled) override;
    bool setAlarmRepetitionIntervalInSeconds(int seconds) override;
    bool setPreAlarmDelayInSeconds(int seconds) override;
    bool setBackupScheduleConfiguration(const domain::types::BackupScheduleConfiguration& configuration) override;
    bool setBackupCleanupSettings(const domain::types::BackupCleanupSettings& settings) override;
    int getAllowedNumberOfFailedLogins() const override;
    bool setAllowedNumberOfFailedLogins(int count) override;
    domain::types::QuorinNetworkConfiguration getQuorinNetworkConfiguration() const override;
    bool setQuorinNetworkConfiguration(const domain::types::QuorinNetworkConfiguration& configuration) override;
    int getQuorinNumConnectionAttempts() const override;
    bool setQuorinNumConnectionAttempts(int attempts) override;
    bool isQuorinConnectionActive() const override;
    bool setQuorinConnectionActive(bool active) override;
    domain::types::RodovOzeNetworkConfiguration getRodovOzeNetworkConfiguration() const override;
    bool setRodovOzeNetworkConfiguration(const domain::types::RodovOzeNetworkConfiguration& configuration) override;
    int getRodovOzeNumConnectionAttempts() const override;
    bool setRodovOzeNumConnectionAttempts(int attempts) override;
    bool isRodovOzeActive() const override;
    bool setRodovOzeActive(bool active) override;
    QStringList getRecipientMailAddresses() const override;
    bool isMailAddressInRecipients(const QString& address) const override;
    bool addMailAddressToRecipients(const QString& address) override;
    bool deleteMailAddressFromRecipients(const QString& address) override;

    // IUserDatabaseConnection: Users.
    QList<QSharedPointer<domain::types::UserData>> getAllUserData() const override;
    // The user repository is constructed with `flag` and wired last, at place 12, with the
    // configuration and protocol repositories as peers.
    QSharedPointer<domain::types::UserData> getUserData(const domain::types::UserId& id) const override;
    QSharedPointer<domain::types::UserData> getUserDataByName(const QString& loginName) const override;
    QList<domain::types::SecurityQuestionAnswer> getUserSecurityQuestionAnswers(
        const domain::types::UserId& id) const override;
    QSharedPointer<domain::types::UserPreferences> getUserPreferences(const domain::types::UserId& id) const override;
    QStringList getAllUserNames() const override;
    QString getUserName(const domain::types::UserId& id) const override;
    QList<domain::types::ChamberSignal> getVisibleChamberSignals(const domain::types::UserId& user,
                                                                const domain::types::ChamberId& chamber) const override;
    bool setVisibleChamberSignals(const QList<domain::types::SignalId>& signalIds, const domain::types::UserId& user,
                                  const domain::types::ChamberId& chamber) override;
    QVariant getUserPropertyValue(const domain::types::UserId& id, domain::types::UserProperty property) const override;
    QVariant getUserPreferencesPropertyValue(const domain::types::UserId& id,
                                             domain::types::UserPreferencesProperty property) const override;
    bool addUser(domain::types::UserData& user) override;
    bool setUserSecurityQuestionAnswers(const domain::types::UserId& id,
                                        const QList<domain::types::SecurityQuestionAnswer>& answers) override;
    void addUserPreferences(const domain::types::UserId& id, const domain::types::UserPreferences& preferences) override;
    void updateUser(const domain::types::UserData& user) override;
    void updateUserPreferences(const domain::types::UserId& id,
                               const domain::types::UserPreferences& preferences) override;
    void setUserPropertyValue(const domain::types::UserId& id, domain::types::UserProperty property,
                              const QVariant& value) override;
    bool deleteUser(const domain::types::UserId& id) override;
    void showChamberSignal(const domain::types::UserId& user, const domain::types::ChamberId& chamber,
                           const domain::types::SignalId& signal) override;
    void hideChamberSignal(const domain::types::UserId& user, const domain::types::ChamberId& chamber,
                           const domain::types::SignalId& signal) override;
    QMap<int, QString> getUserRecordingConfig(const domain::types::UserId& user) override;
    bool setUserRecordingConfig(const domain::types::UserId& user, int recordingId, QString config) override;

signals:
    // Emitted by the facade itself for CONNECTION_NOT_SET, DATABASE_NOT_OPENED, TABLE_MISSING and,
    // on a lock, EXECUTION_FAILED. Each repository's own error signal is also forwarded here once
    // chainErrors has run for it.
    void error(quorin::domain::types::DatabaseConnectionError error) const;

private slots:
    // Connected only to connections whose meta-object has a locked() signal. It marks
    // lockFailureSeen_ and emits EXECUTION_FAILED, so a refused write surfaces even when the
    // repository that ran it reports nothing.
    void reportLockFailure();

protected:
    // Wires one repository to the connections: it calls the repository's setDependencies with the
    // connection of its area and the peers it uses, and returns its result. Called with null
    // connections to unwire it.
    using Wiring = std::function<bool(domain::api::ISqlConnection* connection,
                                      domain::api::ISqlConnection* configurationConnection)>;

    // Adds a repository to the error chain and the initialization, in the order of the calls, and
    // to the wiring at `wiringPlace` (equal places wire in the order of the calls). The repository
    // is a QObject implementing IInitializing, with a signal
    // `error(quorin::domain::types::DatabaseConnectionError)`; its setDependencies must also empty
    // its caches, since they may hold rows of another database.
    template <typename Repository>
    void join(const QSharedPointer<Repository>& repository, int wiringPlace, Wiring wiring);

private:
    // One entry per join() call, kept in repositories_ in call order; it lets the facade treat
    // every repository type alike.
    struct JoinedRepository
    {
        // Holds a share of the repository so that the entry keeps it alive, with its type erased
        // to QObject.
        QSharedPointer<QObject> owner;
        // The same object seen as IInitializing; it is not owned and stays valid as long as owner
        // does.
        domain::api::IInitializing* initializing;
        // The sort key for setDependencies; stable_sort keeps entries with equal places in join
        // order.
        int wiringPlace;
        // Called with both connections to wire the repository and with two nulls to unwire it; its
        // boolean result stops the wiring loop at the first false.
        Wiring wire;
        // Connects the repository's error signal to the facade's; it may run any number of times
        // without adding duplicates.
        std::function<void()> chainErrors;
    };

    // Runs chainErrors for every entry at the start of each initializeAs, even when the
    // connections turn out to be unset.
    void connectSignals();
    // A write that another program's lock refused reaches the caller as an error of the facade,
    // whichever repository ran it.
    void followLockFailures(domain::api::ISqlConnection* connection);
    // Resets the version flag and the missing-index list, then checks the connections and inspects
    // the schema. UNREADABLE emits DATABASE_NOT_OPENED and OUTDATED sets databaseVersionWrong_,
    // both returning false before any change. Writing mode then keeps the journal on disk, checks
    // the columns and creates tables, while read-only mode checks the columns and notes missing
    // parts. Repositories are initialized only if those steps succeed.
    bool initializeAs(bool readOnly);
    bool keepJournalOnDisk();
    // Read-only: what initialize() would create is only noted; false when a table is missing.
    bool noteMissingParts();
    // Initializes repositories in join order and stops at the first false, leaving the later ones
    // uninitialized.
    bool initializeRepositories();

    // Not owned; null until setDependencies and whenever a caller passes null. It may be the same
    // object as configurationConnection_.
    domain::api::ISqlConnection* connection_ = nullptr;
    // The connection used by the access and configuration repositories; not owned.
    domain::api::ISqlConnection* configurationConnection_ = nullptr;
    // Each repository is created in the constructor without a QObject parent, so these shared
    // pointers and the owner field of its entry alone keep it alive. Peers receive raw .data()
    // pointers, which stay valid for the facade's lifetime.
    QSharedPointer<SqlAccessDatabaseConnection> access_;
    QSharedPointer<SqlAlarmDatabaseConnection> alarm_;
    QSharedPointer<SqlCameraDatabaseConnection> camera_;
    QSharedPointer<SqlChamberDatabaseConnection> chamber_;
    QSharedPointer<SqlConfigurationDatabaseConnection> configuration_;
    QSharedPointer<SqlProgramDatabaseConnection> program_;
    QSharedPointer<SqlProtocolDatabaseConnection> protocol_;
    QSharedPointer<SqlRecordingDatabaseConnection> recording_;
    QSharedPointer<SqlRecordsetDatabaseConnection> recordset_;
    QSharedPointer<SqlRoomDatabaseConnection> room_;
    QSharedPointer<SqlSettingsDatabaseConnection> settings_;
    QSharedPointer<SqlUserDatabaseConnection> user_;
    // The order of join() calls, which is the order of error chaining and of
    // initializeRepositories; setDependencies sorts a list of pointers into it instead of
    // reordering it.
    QList<JoinedRepository> repositories_;
    // The connections to locked() signals. setDependencies disconnects and clears them before
    // following the new connections, so a replaced connection no longer reports into the facade.
    QList<QMetaObject::Connection> lockFollowers_;
    // Cleared by initializeAs just before its schema writes and read back only if initialization
    // fails, to log that another program held a lock.
    bool lockFailureSeen_ = false;
    // Reset at the start of every initializeAs, by either initialize() or initializeReadOnly(),
    // and set only when the catalogue reports OUTDATED.
    bool databaseVersionWrong_ = false;
    // Cleared by every initializeAs; filled only by noteMissingParts in read-only mode, after it
    // found no table missing.
    QStringList missingIndexes_;
};

// The error signal is connected through a member-function pointer, so a Repository without
// `error(DatabaseConnectionError)` does not compile. Passing `object` as IInitializing* likewise
// requires Repository to derive from it.
template <typename Repository>
void DatabaseConnection::join(const QSharedPointer<Repository>& repository, int wiringPlace, Wiring wiring)
{
    // Captured raw by chainErrors; the QSharedPointer stored in the same entry keeps it valid.
    Repository* const object = repository.data();
    // A unique connection, so that calling initialize() again does not deliver each error twice.
    auto chainErrors = [this, object] {
        connect(object, &Repository::error, this, &DatabaseConnection::error, Qt::UniqueConnection);
    };
    // The braces fill JoinedRepository in field order. The repository pointer converts to
    // QSharedPointer<QObject> sharing the same count, and object converts to IInitializing*.
    repositories_.append({repository, object, wiringPlace, std::move(wiring), std::move(chainErrors)});
}

} // namespace quorin::base::connection::databaseconnection
