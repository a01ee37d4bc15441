// The facade's user areas (access rights, alarms, cameras, the system log, settings, users): each
// call goes to the repository of its area.
#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Repositories/SqlAccessDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlAlarmDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlCameraDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlProtocolDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlSettingsDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlUserDatabaseConnection.h"

namespace quorin::base::connection::databaseconnection {

using namespace domain::types;

// Access-rights calls go to access_; this and the next method pass the activity or the level
// through unchanged and return the repository's answer as it is.
UserLevel DatabaseConnection::getRequiredUserLevel(const ActivityId& activity) const
{
    return access_->getRequiredUserLevel(activity);
}

QList<ActivityId> DatabaseConnection::getGrantedActivities(UserLevel level) const
{
    return access_->getGrantedActivities(level);
}

// Alarm calls go to alarm_; `second` is handed on untouched, so what it selects is decided by the
// repository alone.
int DatabaseConnection::getSignalAlarmDelay(const AlarmId& alarm, const SignalId& signal, bool second)
{
    return alarm_->getSignalAlarmDelay(alarm, signal, second);
}

// The alarm is taken by non-const reference and that same object is handed on, so anything the
// repository writes into it reaches the caller.
bool DatabaseConnection::addAlarm(Alarm& alarm)
{
    return alarm_->addAlarm(alarm);
}

bool DatabaseConnection::updateAlarm(const Alarm& alarm)
{
    return alarm_->updateAlarm(alarm);
}

bool DatabaseConnection::deleteAlarm(const AlarmId& id)
{
    return alarm_->deleteAlarm(id);
}

// Unlike the settings and user getters, the alarm and camera methods are not const, so they cannot
// be called through a const facade.
QList<Alarm> DatabaseConnection::getAlarms(const ChamberId& chamber)
{
    return alarm_->getAlarms(chamber);
}

int DatabaseConnection::countAlarms(const ChamberId& chamber)
{
    return alarm_->countAlarms(chamber);
}

// Camera calls go to camera_; cameras are listed per recording, while updates and deletions go by
// the camera object or its own id.
QList<Camera> DatabaseConnection::getCameras(const RecordingId& recording)
{
    return camera_->getCameras(recording);
}

// As with addAlarm, the camera is passed by non-const reference, so the repository may change the
// caller's object.
bool DatabaseConnection::addCamera(Camera& camera)
{
    return camera_->addCamera(camera);
}

bool DatabaseConnection::updateCamera(const Camera& camera)
{
    return camera_->updateCamera(camera);
}

bool DatabaseConnection::deleteCamera(const CameraId& id)
{
    return camera_->deleteCamera(id);
}

// System-log calls go to protocol_; adding an entry returns nothing, so a caller learns nothing
// here about whether the entry was stored.
void DatabaseConnection::addProtocolEntry(const ProtocolEntry& entry)
{
    protocol_->addProtocolEntry(entry);
}

// Of the two overloads, this one passes a user level and the next a user id; the compiler picks by
// the type of the second argument.
QList<ProtocolEntry> DatabaseConnection::getProtocolEntries(const TimeSpan& span, UserLevel level) const
{
    return protocol_->getProtocolEntries(span, level);
}

QList<ProtocolEntry> DatabaseConnection::getProtocolEntries(const TimeSpan& span, const UserId& user) const
{
    return protocol_->getProtocolEntries(span, user);
}

// Asks only whether any log entry exists for the user, without fetching entries or taking a time
// span.
bool DatabaseConnection::hasProtocolEntries(const UserId& user) const
{
    return protocol_->hasProtocolEntries(user);
}

// Settings calls go to settings_; every getter here is const and returns whatever the repository
// returns, with no default or check added by the facade.
QString DatabaseConnection::getQuickRecordingNameTemplate() const
{
    return settings_->getQuickRecordingNameTemplate();
}

int DatabaseConnection::getQuickRecordingSecondsInterval() const
{
    return settings_->getQuickRecordingSecondsInterval();
}

bool DatabaseConnection::isRecordingResumptionOnStartupEnabled() const
{
    return settings_->isRecordingResumptionOnStartupEnabled();
}

bool DatabaseConnection::isAccessControlActive() const
{
    return settings_->isAccessControlActive();
}

bool DatabaseConnection::areSecurityQuestionsActive() const
{
    return settings_->areSecurityQuestionsActive();
}

int DatabaseConnection::getPasswordValidityPeriod() const
{
    return settings_->getPasswordValidityPeriod();
}

int DatabaseConnection::getScreenLockTimeout() const
{
    return settings_->getScreenLockTimeout();
}

SmtpConfiguration DatabaseConnection::getSmtpConfiguration() const
{
    return settings_->getSmtpConfiguration();
}

ReportConfiguration DatabaseConnection::getReportConfiguration() const
{
    return settings_->getReportConfiguration();
}

bool DatabaseConnection::isAlarmRepetitionEnabled() const
{
    return settings_->isAlarmRepetitionEnabled();
}

int DatabaseConnection::getAlarmRepetitionIntervalInSeconds() const
{
    return settings_->getAlarmRepetitionIntervalInSeconds();
}

int DatabaseConnection::getPreAlarmDelayInSeconds() const
{
    return settings_->getPreAlarmDelayInSeconds();
}

BackupScheduleConfiguration DatabaseConnection::getBackupScheduleConfiguration() const
{
    return settings_->getBackupScheduleConfiguration();
}

BackupCleanupSettings DatabaseConnection::getBackupCleanupSettings() const
{
    return settings_->getBackupCleanupSettings();
}

// Every setter has one shape: the new value goes to settings_ and its bool is returned, so a false
// from the repository reaches the caller unchanged.
bool DatabaseConnection::setQuickRecordingNameTemplate(const QString& nameTemplate)
{
    return settings_->setQuickRecordingNameTemplate(nameTemplate);
}

bool DatabaseConnection::setQuickRecordingSecondsInterval(int seconds)
{
    return settings_->setQuickRecordingSecondsInterval(seconds);
}

bool DatabaseConnection::setRecordingResumptionOnStartupEnabled(bool enabled)
{
    return settings_->setRecordingResumptionOnStartupEnabled(enabled);
}

bool DatabaseConnection::setAccessControlActive(bool active)
{
    return settings_->setAccessControlActive(active);
}

bool DatabaseConnection::setSecurityQuestionsActive(bool active)
{
    return settings_->setSecurityQuestionsActive(active);
}

bool DatabaseConnection::setPasswordValidityPeriod(int days)
{
    return settings_->setPasswordValidityPeriod(days);
}

bool DatabaseConnection::setScreenLockTimeout(int timeout)
{
    return settings_->setScreenLockTimeout(timeout);
}

bool DatabaseConnection::setSmtpConfiguration(const SmtpConfiguration& configuration)
{
    return settings_->setSmtpConfiguration(configuration);
}

bool DatabaseConnection::setReportConfiguration(const ReportConfiguration& configuration)
{
    return settings_->setReportConfiguration(configuration);
}

bool DatabaseConnection::setAlarmRepetitionEnabled(bool enabled)
{
    return settings_->setAlarmRepetitionEnabled(enabled);
}

bool DatabaseConnection::setAlarmRepetitionIntervalInSeconds(int seconds)
{
    return settings_->setAlarmRepetitionIntervalInSeconds(seconds);
}

bool DatabaseConnection::setPreAlarmDelayInSeconds(int seconds)
{
    return settings_->setPreAlarmDelayInSeconds(seconds);
}

bool DatabaseConnection::setBackupScheduleConfiguration(const BackupScheduleConfiguration& configuration)
{
    return settings_->setBackupScheduleConfiguration(configuration);
}

bool DatabaseConnection::setBackupCleanupSettings(const BackupCleanupSettings& settings)
{
    return settings_->setBackupCleanupSettings(settings);
}

// The limit on failed logins, like the network blocks below, comes as a getter and setter pair
// over settings_.
int DatabaseConnection::getAllowedNumberOfFailedLogins() const
{
    return settings_->getAllowedNumberOfFailedLogins();
}

bool DatabaseConnection::setAllowedNumberOfFailedLogins(int count)
{
    return settings_->setAllowedNumberOfFailedLogins(count);
}

// The Quorin and RodovOze connections are kept alike: a network configuration, a count of
// connection attempts and an active flag, each read and written through settings_.
QuorinNetworkConfiguration DatabaseConnection::getQuorinNetworkConfiguration() const
{
    return settings_->getQuorinNetworkConfiguration();
}

bool DatabaseConnection::setQuorinNetworkConfiguration(const QuorinNetworkConfiguration& configuration)
{
    return settings_->setQuorinNetworkConfiguration(configuration);
}

int DatabaseConnection::getQuorinNumConnectionAttempts() const
{
    return settings_->getQuorinNumConnectionAttempts();
}

bool DatabaseConnection::setQuorinNumConnectionAttempts(int attempts)
{
    return settings_->setQuorinNumConnectionAttempts(attempts);
}

bool DatabaseConnection::isQuorinConnectionActive() const
{
    return settings_->isQuorinConnectionActive();
}

bool DatabaseConnection::setQuorinConnectionActive(bool active)
{
    return settings_->setQuorinConnectionActive(active);
}

RodovOzeNetworkConfiguration DatabaseConnection::getRodovOzeNetworkConfiguration() const
{
    return settings_->getRodovOzeNetworkConfiguration();
}

bool DatabaseConnection::setRodovOzeNetworkConfiguration(const RodovOzeNetworkConfiguration& configuration)
{
    return settings_->setRodovOzeNetworkConfiguration(configuration);
}

int DatabaseConnection::getRodovOzeNumConnectionAttempts() const
{
    return settings_->getRodovOzeNumConnectionAttempts();
}

bool DatabaseConnection::setRodovOzeNumConnectionAttempts(int attempts)
{
    return settings_->setRodovOzeNumConnectionAttempts(attempts);
}

bool DatabaseConnection::isRodovOzeActive() const
{
    return settings_->isRodovOzeActive();
}

bool DatabaseConnection::setRodovOzeActive(bool active)
{
    return settings_->setRodovOzeActive(active);
}

// The mail recipient list also lives in settings_; testing, adding and deleting an address each
// take it as plain text and leave its format to the repository.
QStringList DatabaseConnection::getRecipientMailAddresses() const
{
    return settings_->getRecipientMailAddresses();
}

bool DatabaseConnection::isMailAddressInRecipients(const QString& address) const
{
    return settings_->isMailAddressInRecipients(address);
}

bool DatabaseConnection::addMailAddressToRecipients(const QString& address)
{
    return settings_->addMailAddressToRecipients(address);
}

bool DatabaseConnection::deleteMailAddressFromRecipients(const QString& address)
{
    return settings_->deleteMailAddressFromRecipients(address);
}

// User calls go to user_; user data and preferences come back as QSharedPointer, so every holder
// of a result shares the one object.
QList<QSharedPointer<UserData>> DatabaseConnection::getAllUserData() const
{
    return user_->getAllUserData();
}

QSharedPointer<UserData> DatabaseConnection::getUserData(const UserId& id) const
{
    return user_->getUserData(id);
}

// Looks the user up by login name instead of id; the name is passed on exactly as given.
QSharedPointer<UserData> DatabaseConnection::getUserDataByName(const QString& loginName) const
{
    return user_->getUserDataByName(loginName);
}

QList<SecurityQuestionAnswer> DatabaseConnection::getUserSecurityQuestionAnswers(const UserId& id) const
{
    return user_->getUserSecurityQuestionAnswers(id);
}

QSharedPointer<UserPreferences> DatabaseConnection::getUserPreferences(const UserId& id) const
{
    return user_->getUserPreferences(id);
}

QStringList DatabaseConnection::getAllUserNames() const
{
    return user_->getAllUserNames();
}

QString DatabaseConnection::getUserName(const UserId& id) const
{
    return user_->getUserName(id);
}

// Visible signals are kept per user and per chamber: this reads them, the next writes a list of
// signal ids, and showChamberSignal and hideChamberSignal change one signal at a time.
QList<ChamberSignal> DatabaseConnection::getVisibleChamberSignals(const UserId& user, const ChamberId& chamber) const
{
    return user_->getVisibleChamberSignals(user, chamber);
}

bool DatabaseConnection::setVisibleChamberSignals(const QList<SignalId>& signalIds, const UserId& user, const ChamberId& chamber)
{
    return user_->setVisibleChamberSignals(signalIds, user, chamber);
}

// Reads one property of a user, or below of the user's preferences, as a QVariant, so the caller
// must know which type that property holds.
QVariant DatabaseConnection::getUserPropertyValue(const UserId& id, UserProperty property) const
{
    return user_->getUserPropertyValue(id, property);
}

QVariant DatabaseConnection::getUserPreferencesPropertyValue(const UserId& id, UserPreferencesProperty property) const
{
    return user_->getUserPreferencesPropertyValue(id, property);
}

// Takes the user by non-const reference, like addAlarm and addCamera, and returns the repository's
// bool.
bool DatabaseConnection::addUser(UserData& user)
{
    return user_->addUser(user);
}

bool DatabaseConnection::setUserSecurityQuestionAnswers(const UserId& id, const QList<SecurityQuestionAnswer>& answers)
{
    return user_->setUserSecurityQuestionAnswers(id, answers);
}

// This and the next four writes other than deleteUser return nothing, so a failure inside user_ is
// not reported through the facade.
void DatabaseConnection::addUserPreferences(const UserId& id, const UserPreferences& preferences)
{
    user_->addUserPreferences(id, preferences);
}

void DatabaseConnection::updateUser(const UserData& user)
{
    user_->updateUser(user);
}

void DatabaseConnection::updateUserPreferences(const UserId& id, const UserPreferences& preferences)
{
    user_->updateUserPreferences(id, preferences);
}

void DatabaseConnection::setUserPropertyValue(const UserId& id, UserProperty property, const QVariant& value)
{
    user_->setUserPropertyValue(id, property, value);
}

bool DatabaseConnection::deleteUser(const UserId& id)
{
    return user_->deleteUser(id);
}

void DatabaseConnection::showChamberSignal(const UserId& user, const ChamberId& chamber, const SignalId& signal)
{
    user_->showChamberSignal(user, chamber, signal);
}

void DatabaseConnection::hideChamberSignal(const UserId& user, const ChamberId& chamber, const SignalId& signal)
{
    user_->hideChamberSignal(user, chamber, signal);
}

// Returns a map keyed by int with text values; the setter below writes one entry, an int
// recordingId with its configuration text.
QMap<int, QString> DatabaseConnection::getUserRecordingConfig(const UserId& user)
{
    return user_->getUserRecordingConfig(user);
}

bool DatabaseConnection::setUserRecordingConfig(const UserId& user, int recordingId, QString config)
{
    return user_->setUserRecordingConfig(user, recordingId, config);
}

} // namespace quorin::base::connection::databaseconnection
