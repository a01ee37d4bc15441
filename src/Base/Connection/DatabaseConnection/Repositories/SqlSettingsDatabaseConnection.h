/*
 * Declares the repository for the global settings and the alarm-mail recipients, which the rest of
 * the program reaches through ISettingsDatabaseConnection and IInitializing. setDependencies()
 * hands it the ISqlConnection its queries run on, and initialize() comes after that. Protected
 * helpers read one column (getSettingsProperty) or several in a given order (getSettingsRow), and
 * write one property or a list of column–value pairs. The private network helpers combine an
 * address property and a port property, with a default port. RepositorySupport, instantiated with
 * this class, is a friend so it can reach the protected checks and helpers.
 */
#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/ISettingsDatabaseConnection.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/PropertyEnumerations.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPair>

namespace quorin::base::connection::databaseconnection {

// Declared here so other files of the namespace can log under it; Qt requires the matching
// Q_LOGGING_CATEGORY definition exactly once, in a source file.
Q_DECLARE_LOGGING_CATEGORY(SQLSETTINGSDATABASECONNECTION)

// The global settings, one row of table global_settings, and the recipients of alarm mails. A
// value that is not stored, or cannot be read, is answered with its default. The passwords among
// the settings are handed out as stored and never logged.
class SqlSettingsDatabaseConnection : public QObject,
                                      public domain::api::ISettingsDatabaseConnection,
                                      public domain::api::IInitializing,
                                      public RepositorySupport<SqlSettingsDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::ISettingsDatabaseConnection quorin::domain::api::IInitializing)

public:
    // Only the QObject parent is taken; the connection arrives later through setDependencies().
    explicit SqlSettingsDatabaseConnection(QObject* parent);

    // Keeps the connection as a plain pointer in connection_, so the connection must stay alive
    // while this object uses it.
    bool setDependencies(domain::api::ISqlConnection* connection);
    // Runs after setDependencies(); setAddsMissingEntry() governs whether it adds a missing
    // settings row, so that setting must be made before this call.
    bool initialize() override;
    // Whether initialize() adds the settings row where it is missing (the default); a database
    // opened read-only stays without it, and its settings read as missing.
    void setAddsMissingEntry(bool adds) { addsMissingEntry_ = adds; }

    QString getQuickRecordingNameTemplate() const override;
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

    static int getSettingsId();

signals:
    // Declared const so that const getters can emit it; it overrides the interface's signal, so
    // connections made through ISettingsDatabaseConnection reach it.
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

protected:
    // Protected here, unlike the other repositories: the shared support asks it all the same.
    friend class RepositorySupport<SqlSettingsDatabaseConnection>;
    // Kept protected, yet reachable by RepositorySupport through the friend declaration above.
    bool areDependenciesSet() const;
    bool initializeTableEntry();
    // Static: builds the statement that inserts the settings row without needing any connection.
    static SqlQuery tableEntryInsert();
    // An invalid value when the row or the connection is missing or the read failed.
    QVariant getSettingsProperty(domain::types::GlobalSettingsProperty property) const;
    // One value per property, in the order given; all invalid when the row cannot be read.
    QVariantList getSettingsRow(const QList<domain::types::GlobalSettingsProperty>& properties) const;
    // The return value reports whether the single write succeeded.
    bool setSettingsProperty(domain::types::GlobalSettingsProperty property, const QVariant& value);
    bool setSettingsColumnValuePairs(const QList<SqlQuery::ColumnValuePair>& pairs);

private:
    bool setSettingsProperties(const QList<QPair<domain::types::GlobalSettingsProperty, QVariant>>& values);
    // Reads an address property and a port property into one configuration; defaultPort stands in
    // when the port cannot be read.
    domain::types::NetworkConfiguration readNetworkConfiguration(domain::types::GlobalSettingsProperty address,
                                                                 domain::types::GlobalSettingsProperty port,
                                                                 int defaultPort) const;
    bool writeNetworkConfiguration(domain::types::GlobalSettingsProperty address,
                                   domain::types::GlobalSettingsProperty port,
                                   const domain::types::NetworkConfiguration& configuration);

    // Null until setDependencies() stores one.
    domain::api::ISqlConnection* connection_ = nullptr;
    // Set through setAddsMissingEntry(); read by initialize().
    bool addsMissingEntry_ = true;
};

} // namespace quorin::base::connection::databaseconnection
