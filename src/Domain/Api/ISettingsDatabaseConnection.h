/*
 * Declares the abstract store of global settings, read through const getters and written through
 * setters, grouped in pairs by setting. Besides single values it carries structured configurations
 * for mail, reports, backups and two network links, and a list of recipient addresses with add,
 * delete and membership checks. The interface id registered at the end lets qobject_cast find it
 * on the implementing QObject.
 */
#pragma once

#include "Domain/Types/BackupCleanupSettings.h"
#include "Domain/Types/BackupScheduleConfiguration.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/NetworkConfigurations.h"
#include "Domain/Types/ReportConfiguration.h"
#include "Domain/Types/SmtpConfiguration.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>

namespace quorin::domain::api {

// The database area of global settings and mail recipients. Every getter has a fixed default for
// a value that is not stored; every setter tells whether the value was written.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository.
// The last virtual operation is always the error signal, which the implementing QObject declares
// in its signals section (moc writes it).
class ISettingsDatabaseConnection
{
public:
    // Virtual so that deleting an implementation through this interface runs its destructor.
    virtual ~ISettingsDatabaseConnection() = default;

    // Getters are const member functions, so they can be called through a const reference to the
    // interface.
    virtual QString getQuickRecordingNameTemplate() const = 0;
    virtual int getQuickRecordingSecondsInterval() const = 0;
    virtual bool isRecordingResumptionOnStartupEnabled() const = 0;
    virtual bool isAccessControlActive() const = 0;
    virtual bool areSecurityQuestionsActive() const = 0;
    // Counted in days, going by the matching setter's parameter; getScreenLockTimeout names no
    // unit.
    virtual int getPasswordValidityPeriod() const = 0;
    virtual int getScreenLockTimeout() const = 0;
    virtual types::SmtpConfiguration getSmtpConfiguration() const = 0;
    virtual types::ReportConfiguration getReportConfiguration() const = 0;
    virtual bool isAlarmRepetitionEnabled() const = 0;
    virtual int getAlarmRepetitionIntervalInSeconds() const = 0;
    virtual int getPreAlarmDelayInSeconds() const = 0;
    virtual types::BackupScheduleConfiguration getBackupScheduleConfiguration() const = 0;
    virtual types::BackupCleanupSettings getBackupCleanupSettings() const = 0;

    // Each setter in this block mirrors one getter above, in the same order.
    virtual bool setQuickRecordingNameTemplate(const QString& nameTemplate) = 0;
    virtual bool setQuickRecordingSecondsInterval(int seconds) = 0;
    virtual bool setRecordingResumptionOnStartupEnabled(bool enabled) = 0;
    virtual bool setAccessControlActive(bool active) = 0;
    virtual bool setSecurityQuestionsActive(bool active) = 0;
    virtual bool setPasswordValidityPeriod(int days) = 0;
    virtual bool setScreenLockTimeout(int timeout) = 0;
    virtual bool setSmtpConfiguration(const types::SmtpConfiguration& configuration) = 0;
    virtual bool setReportConfiguration(const types::ReportConfiguration& configuration) = 0;
    virtual bool setAlarmRepetitionEnabled(bool enabled) = 0;
    virtual bool setAlarmRepetitionIntervalInSeconds(int seconds) = 0;
    virtual bool setPreAlarmDelayInSeconds(int seconds) = 0;
    virtual bool setBackupScheduleConfiguration(const types::BackupScheduleConfiguration& configuration) = 0;
    virtual bool setBackupCleanupSettings(const types::BackupCleanupSettings& settings) = 0;

    virtual int getAllowedNumberOfFailedLogins() const = 0;
    virtual bool setAllowedNumberOfFailedLogins(int count) = 0;

    // Each network link has the same three pairs: configuration, number of connection attempts and
    // on/off state.
    virtual types::QuorinNetworkConfiguration getQuorinNetworkConfiguration() const = 0;
    virtual bool setQuorinNetworkConfiguration(const types::QuorinNetworkConfiguration& configuration) = 0;
    virtual int getQuorinNumConnectionAttempts() const = 0;
    virtual bool setQuorinNumConnectionAttempts(int attempts) = 0;
    virtual bool isQuorinConnectionActive() const = 0;
    virtual bool setQuorinConnectionActive(bool active) = 0;

    // The same three pairs as the link above, with a configuration type of its own.
    virtual types::RodovOzeNetworkConfiguration getRodovOzeNetworkConfiguration() const = 0;
    virtual bool setRodovOzeNetworkConfiguration(const types::RodovOzeNetworkConfiguration& configuration) = 0;
    virtual int getRodovOzeNumConnectionAttempts() const = 0;
    virtual bool setRodovOzeNumConnectionAttempts(int attempts) = 0;
    virtual bool isRodovOzeActive() const = 0;
    virtual bool setRodovOzeActive(bool active) = 0;

    // Recipients are plain strings; isMailAddressInRecipients lets a caller check before adding or
    // deleting.
    virtual QStringList getRecipientMailAddresses() const = 0;
    virtual bool isMailAddressInRecipients(const QString& address) const = 0;
    virtual bool addMailAddressToRecipients(const QString& address) = 0;
    virtual bool deleteMailAddressFromRecipients(const QString& address) = 0;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

// Registers the id that qobject_cast uses to find this interface.
Q_DECLARE_INTERFACE(quorin::domain::api::ISettingsDatabaseConnection, "domain::api::ISettingsDatabaseConnection")
