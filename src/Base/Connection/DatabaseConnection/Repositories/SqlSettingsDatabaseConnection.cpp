/*
 * Keeps the global settings in a single table row with id 1 and the mail recipients in a table of
 * their own, both reached through a connection handed over by setDependencies. Each getter reads
 * one or more columns of that row through getSettingsRow and converts each cell with a typed
 * reader and a fixed default, so a missing row, a failed read or a stray value still yields usable
 * settings. Each setter turns its values into column-value pairs for setSettingsColumnValuePairs,
 * which, inside a savepoint, first makes sure the row exists and then updates it. Enumerations are
 * stored as ints, times as ISO text, and unset times and addresses as NULL.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlSettingsDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QHostAddress>

#include <limits>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLSETTINGSDATABASECONNECTION, "quorin.SqlSettingsDatabaseConnection")

using namespace domain::types;
using namespace sqlhelper;
using Names = SchemaNames;
using P = GlobalSettingsProperty;

namespace {

QString settingsColumn(P property)
{
    return Names::lookupGlobalSettingsColumnName(property);
}

QString mailAddressColumn()
{
    return Names::lookupMailRecipientColumnName(MailRecipientProperty::MAIL_ADDRESS);
}

// An unset time or address is stored as NULL.
QVariant timeValue(const QTime& time)
{
    // Example: 07:30 becomes "07:30:00"; an invalid QTime becomes a null string value, i.e. NULL
    // in the column.
    return time.isValid() ? QVariant(time.toString(Qt::ISODate)) : QVariant(QVariant::String);
}

QVariant addressValue(const QHostAddress& address)
{
    // A null QHostAddress is stored as NULL; readNetworkConfiguration reads NULL as an empty
    // string, which QHostAddress turns back into a null address.
    return address.isNull() ? QVariant(QVariant::String) : QVariant(address.toString());
}

// A number that is not stored, stored as something else or out of the type's range is answered
// with its default.
int readIntSetting(const QVariant& value, int defaultValue)
{
    // readIntegerSqlValue answers nullopt outside the given bounds, so a stored 5000000000 answers
    // the default instead of wrapping, and the cast to int cannot overflow.
    return static_cast<int>(readIntegerSqlValue(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                                .value_or(defaultValue));
}

unsigned int readUIntSetting(const QVariant& value, unsigned int defaultValue)
{
    // The lower bound 0 makes a stored negative number answer the default; a port stored as -1
    // reads as the default port.
    return static_cast<unsigned int>(
        readIntegerSqlValue(value, 0, std::numeric_limits<unsigned int>::max()).value_or(defaultValue));
}

// Used when the quick recording template column holds no readable string.
const QString defaultNameTemplate = QStringLiteral("RECORDING_%USERNAME%_%DATE%_%TIME%");

} // namespace

SqlSettingsDatabaseConnection::SqlSettingsDatabaseConnection(QObject* parent) : QObject(parent) {}

int SqlSettingsDatabaseConnection::getSettingsId()
{
    // Every read and write of the settings table addresses the row whose id column equals this
    // constant.
    return 1;
}

bool SqlSettingsDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection)
{
    connection_ = connection;
    return areDependenciesSet();
}

bool SqlSettingsDatabaseConnection::areDependenciesSet() const
{
    return connection_ != nullptr;
}

bool SqlSettingsDatabaseConnection::initialize()
{
    // The table check runs first and && skips the rest when it fails; only when addsMissingEntry_
    // is set does initialize also create the row.
    return requireTables(connection_, {Names::lookupGlobalSettingsTableName()}, MissingTable::REPORTED)
        && (!addsMissingEntry_ || initializeTableEntry());
}

bool SqlSettingsDatabaseConnection::initializeTableEntry()
{
    if (!checkDependencies())
        return false;
    // Even an insert that adds nothing needs the write lock; a complete database is only read, so
    // that it opens beside another program that reads it.
    const QVariant present = connection_->fetchSingleValue(SqlQuery()
                                                               .selectOne()
                                                               .fromTable(Names::lookupGlobalSettingsTableName())
                                                               .whereColumn(settingsColumn(P::ID))
                                                               .equals(getSettingsId()));
    // fetchSingleValue gives an invalid QVariant when no row matches, so a valid value means the
    // row exists and no write is attempted.
    if (present.isValid())
        return true;
    // Only a database that lacks the row reaches this write.
    return connection_->execute(tableEntryInsert()).success;
}

// Inserts the row only when it is missing, so that running this twice is harmless.
SqlQuery SqlSettingsDatabaseConnection::tableEntryInsert()
{
    // Builds an insert of the id whose select yields a row only when no row with that id exists;
    // the other columns are not named, so they get what the schema gives them.
    const QString table = Names::lookupGlobalSettingsTableName();
    const QString id = settingsColumn(P::ID);
    return SqlQuery()
        .insertTable(table)
        .column(id)
        .selectValue(getSettingsId())
        .whereNotExists(SqlQuery().selectOne().fromTable(table).whereColumn(id).equals(getSettingsId()));
}

QVariant SqlSettingsDatabaseConnection::getSettingsProperty(P property) const
{
    // getSettingsRow returns one value per requested property in every case, so constFirst on a
    // one-property request always has an element.
    return getSettingsRow({property}).constFirst();
}

QVariantList SqlSettingsDatabaseConnection::getSettingsRow(const QList<P>& properties) const
{
    // One invalid QVariant per requested property, built before anything is read, so callers can
    // index the result by position even when nothing comes back.
    QVariantList missing;
    for (int i = 0; i < properties.size(); ++i)
        missing.append(QVariant());
    if (!checkDependencies())
        return missing;
    QStringList columns;
    for (const P property : properties)
        columns.append(settingsColumn(property));
    // Columns are selected in the order of properties, which is the order callers index the result
    // by.
    const QVariantList row = connection_->fetchSingleRow(SqlQuery()
                                                             .selectColumns(columns)
                                                             .fromTable(Names::lookupGlobalSettingsTableName())
                                                             .whereColumn(settingsColumn(P::ID))
                                                             .equals(getSettingsId()));
    // A missing row or a failed read leaves every value to its default.
    return row.size() == properties.size() ? row : missing;
}

// The row is made first when it is missing, in the same transaction; an update that still meets no
// row (a trigger skipped it) stored nothing and fails.
bool SqlSettingsDatabaseConnection::setSettingsColumnValuePairs(const QList<SqlQuery::ColumnValuePair>& pairs)
{
    if (!checkDependencies())
        return false;
    // Both statements run inside Savepoint::run; stored is false when either step returns false.
    const bool stored = Savepoint::run(*connection_, [&] {
        // Makes the row when it is missing; with the row present it inserts nothing and still
        // succeeds, so every setter works on a database without the row.
        if (!connection_->execute(tableEntryInsert()).success)
            return false;
        // The pairs already carry column names, so this one update writes every given column at
        // once.
        return executeChangingRows(*connection_, SqlQuery()
                                                      .updateTable(Names::lookupGlobalSettingsTableName())
                                                      .setColumnValuePairs(pairs)
                                                      .whereColumn(settingsColumn(P::ID))
                                                      .equals(getSettingsId()));
    });
    if (!stored) {
        // Only the column names: some of the values are passwords.
        QStringList columns;
        for (const SqlQuery::ColumnValuePair& pair : pairs)
            columns.append(pair.column);
        qCWarning(SQLSETTINGSDATABASECONNECTION) << "Failed to store the settings" << columns.join(QLatin1String(", "));
        // A failure is both logged and emitted: the caller gets false and listeners get
        // EXECUTION_FAILED.
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
    }
    return stored;
}

bool SqlSettingsDatabaseConnection::setSettingsProperty(P property, const QVariant& value)
{
    return setSettingsColumnValuePairs({{settingsColumn(property), value}});
}

bool SqlSettingsDatabaseConnection::setSettingsProperties(const QList<QPair<P, QVariant>>& values)
{
    QList<SqlQuery::ColumnValuePair> pairs;
    // Keeps the order of values, mapping each property to its column name.
    for (const auto& value : values)
        pairs.append({settingsColumn(value.first), value.second});
    return setSettingsColumnValuePairs(pairs);
}

QString SqlSettingsDatabaseConnection::getQuickRecordingNameTemplate() const
{
    // A NULL or unreadable template answers defaultNameTemplate.
    return readStringSqlValue(getSettingsProperty(P::QUICK_RECORDING_NAME_TEMPLATE), defaultNameTemplate);
}

int SqlSettingsDatabaseConnection::getQuickRecordingSecondsInterval() const
{
    // 60 seconds when nothing readable is stored.
    return readIntSetting(getSettingsProperty(P::QUICK_RECORDING_SECONDS_INTERVAL), 60);
}

bool SqlSettingsDatabaseConnection::isRecordingResumptionOnStartupEnabled() const
{
    return readBoolSqlValue(getSettingsProperty(P::RESUME_RECORDINGS_ON_STARTUP), false);
}

bool SqlSettingsDatabaseConnection::isAccessControlActive() const
{
    // Defaults to true, so a missing row or unreadable value leaves access control on.
    return readBoolSqlValue(getSettingsProperty(P::ACCESS_CONTROL_ACTIVE), true);
}

bool SqlSettingsDatabaseConnection::areSecurityQuestionsActive() const
{
    return readBoolSqlValue(getSettingsProperty(P::SECURITY_QUESTIONS_ACTIVE), false);
}

int SqlSettingsDatabaseConnection::getPasswordValidityPeriod() const
{
    return readIntSetting(getSettingsProperty(P::PASSWORD_VALIDITY_PERIOD), 30);
}

int SqlSettingsDatabaseConnection::getScreenLockTimeout() const
{
    return readIntSetting(getSettingsProperty(P::SCREEN_LOCK_TIMEOUT), 0);
}

SmtpConfiguration SqlSettingsDatabaseConnection::getSmtpConfiguration() const
{
    // The six cells come back in this order and are read by index below; adding a column means
    // changing this list and the indices together.
    const QVariantList row = getSettingsRow({P::SMTP_SERVER, P::SMTP_PORT, P::SMTP_CONNECTION_TYPE, P::SMTP_USERNAME,
                                             P::SMTP_PASSWORD, P::SMTP_SENDER});
    // The port goes through readUIntSetting, so a negative or too large stored port reads as 0.
    return SmtpConfiguration(readStringSqlValue(row.at(0), QString()), readUIntSetting(row.at(1), 0),
                             readEnumSqlValue(row.at(2), SmtpConfiguration::UNKNOWN_CONNECTION),
                             readStringSqlValue(row.at(3), QString()), readStringSqlValue(row.at(4), QString()),
                             readStringSqlValue(row.at(5), QString()));
}

ReportConfiguration SqlSettingsDatabaseConnection::getReportConfiguration() const
{
    // Eleven columns; the constructor arguments below read them by index 0 to 10, so this list and
    // those indices must stay aligned.
    const QVariantList row = getSettingsRow(
        {P::REPORT_CREATION_INTERVAL, P::REPORT_LANGUAGE, P::REPORT_FILE_FORMAT, P::REPORT_FILE_PREFIX,
         P::REPORT_FILE_PATH, P::REPORT_HEADER_LOGO_PATH, P::REPORT_HEADER_LOGO_POSITION, P::REPORT_HEADER_TITLE,
         P::REPORT_WATERMARK_PATH, P::REPORT_ENABLED_CHAPTERS, P::REPORT_WATERMARK_TEXT});
    // The enum readers take back the ints the setter stores; the logo position defaults to 0 and
    // the enabled chapters to -1.
    return ReportConfiguration(readEnumSqlValue(row.at(0), ReportInterval::NO_INTERVAL),
                               readEnumSqlValue(row.at(1), QLocale::AnyLanguage),
                               readEnumSqlValue(row.at(2), FileFormat::UNKNOWN_FORMAT),
                               readStringSqlValue(row.at(3), QString()), readStringSqlValue(row.at(4), QString()),
                               readStringSqlValue(row.at(5), QString()), readIntSetting(row.at(6), 0),
                               readStringSqlValue(row.at(7), QString()), readStringSqlValue(row.at(8), QString()),
                               readIntSetting(row.at(9), -1), readStringSqlValue(row.at(10), QString()));
}

bool SqlSettingsDatabaseConnection::isAlarmRepetitionEnabled() const
{
    // Alarm repetition defaults to on when nothing readable is stored.
    return readBoolSqlValue(getSettingsProperty(P::EVENT_DO_REPEAT), true);
}

int SqlSettingsDatabaseConnection::getAlarmRepetitionIntervalInSeconds() const
{
    return readIntSetting(getSettingsProperty(P::EVENT_REPETITION_INTERVAL), 0);
}

int SqlSettingsDatabaseConnection::getPreAlarmDelayInSeconds() const
{
    return readIntSetting(getSettingsProperty(P::PREALARM_SECONDS_DELAY), 0);
}

BackupScheduleConfiguration SqlSettingsDatabaseConnection::getBackupScheduleConfiguration() const
{
    const QVariantList row =
        getSettingsRow({P::BACKUP_TIME_OF_DAY, P::BACKUP_INTERVAL, P::BACKUP_DAY_OF_X, P::BACKUP_PATH, P::BACKUP_PASSWORD});
    // BACKUP_TIME_OF_DAY holds the ISO text written by timeValue; the fallback is an invalid
    // QTime.
    return BackupScheduleConfiguration(readTimeSqlValue(row.at(0), QTime()),
                                       readEnumSqlValue(row.at(1), BackupInterval::NO_BACKUP),
                                       readIntSetting(row.at(2), 0), readStringSqlValue(row.at(3), QString()),
                                       readStringSqlValue(row.at(4), QString()));
}

BackupCleanupSettings SqlSettingsDatabaseConnection::getBackupCleanupSettings() const
{
    const QVariantList row = getSettingsRow({P::BACKUP_KEEP_STRATEGY, P::BACKUP_KEEP_NUM});
    // The keep strategy falls back to ALL and the number kept to 0.
    return BackupCleanupSettings(readEnumSqlValue(row.at(0), BackupCleanupSettings::ALL),
                                 readIntSetting(row.at(1), 0));
}

bool SqlSettingsDatabaseConnection::setQuickRecordingNameTemplate(const QString& nameTemplate)
{
    return setSettingsProperty(P::QUICK_RECORDING_NAME_TEMPLATE, nameTemplate);
}

bool SqlSettingsDatabaseConnection::setQuickRecordingSecondsInterval(int seconds)
{
    return setSettingsProperty(P::QUICK_RECORDING_SECONDS_INTERVAL, seconds);
}

bool SqlSettingsDatabaseConnection::setRecordingResumptionOnStartupEnabled(bool enabled)
{
    return setSettingsProperty(P::RESUME_RECORDINGS_ON_STARTUP, enabled);
}

bool SqlSettingsDatabaseConnection::setAccessControlActive(bool active)
{
    return setSettingsProperty(P::ACCESS_CONTROL_ACTIVE, active);
}

bool SqlSettingsDatabaseConnection::setSecurityQuestionsActive(bool active)
{
    return setSettingsProperty(P::SECURITY_QUESTIONS_ACTIVE, active);
}

bool SqlSettingsDatabaseConnection::setPasswordValidityPeriod(int days)
{
    return setSettingsProperty(P::PASSWORD_VALIDITY_PERIOD, days);
}

bool SqlSettingsDatabaseConnection::setScreenLockTimeout(int timeout)
{
    return setSettingsProperty(P::SCREEN_LOCK_TIMEOUT, timeout);
}

bool SqlSettingsDatabaseConnection::setSmtpConfiguration(const SmtpConfiguration& configuration)
{
    // All six SMTP columns go into one update statement, so they are written together; the
    // connection type is stored as its int value.
    return setSettingsProperties({{P::SMTP_SERVER, configuration.getServer()},
                                  {P::SMTP_PORT, configuration.getPort()},
                                  {P::SMTP_CONNECTION_TYPE, static_cast<int>(configuration.getConnectionType())},
                                  {P::SMTP_USERNAME, configuration.getUserName()},
                                  {P::SMTP_PASSWORD, configuration.getPassword()},
                                  {P::SMTP_SENDER, configuration.getSender()}});
}

bool SqlSettingsDatabaseConnection::setReportConfiguration(const ReportConfiguration& configuration)
{
    // Enum values are cast to int here; getReportConfiguration converts them back with
    // readEnumSqlValue.
    return setSettingsProperties({{P::REPORT_CREATION_INTERVAL, static_cast<int>(configuration.getInterval())},
                                  {P::REPORT_LANGUAGE, static_cast<int>(configuration.getLanguage())},
                                  {P::REPORT_FILE_FORMAT, static_cast<int>(configuration.getFileFormat())},
                                  {P::REPORT_FILE_PREFIX, configuration.getFilePrefix()},
                                  {P::REPORT_FILE_PATH, configuration.getFilePath()},
                                  {P::REPORT_HEADER_LOGO_PATH, configuration.getHeaderLogoPath()},
                                  {P::REPORT_HEADER_LOGO_POSITION, configuration.getHeaderLogoPosition()},
                                  {P::REPORT_HEADER_TITLE, configuration.getHeaderTitle()},
                                  {P::REPORT_WATERMARK_PATH, configuration.getWatermarkPath()},
                                  {P::REPORT_ENABLED_CHAPTERS, configuration.getEnabledChapters()},
                                  {P::REPORT_WATERMARK_TEXT, configuration.getWatermarkText()}});
}

bool SqlSettingsDatabaseConnection::setAlarmRepetitionEnabled(bool enabled)
{
    return setSettingsProperty(P::EVENT_DO_REPEAT, enabled);
}

bool SqlSettingsDatabaseConnection::setAlarmRepetitionIntervalInSeconds(int seconds)
{
    return setSettingsProperty(P::EVENT_REPETITION_INTERVAL, seconds);
}

bool SqlSettingsDatabaseConnection::setPreAlarmDelayInSeconds(int seconds)
{
    return setSettingsProperty(P::PREALARM_SECONDS_DELAY, seconds);
}

bool SqlSettingsDatabaseConnection::setBackupScheduleConfiguration(const BackupScheduleConfiguration& configuration)
{
    // timeValue turns an invalid time into NULL instead of an empty string.
    return setSettingsProperties({{P::BACKUP_TIME_OF_DAY, timeValue(configuration.getBackupTime())},
                                  {P::BACKUP_INTERVAL, static_cast<int>(configuration.getBackupInterval())},
                                  {P::BACKUP_DAY_OF_X, configuration.getDayOfX()},
                                  {P::BACKUP_PATH, configuration.getBackupPath()},
                                  {P::BACKUP_PASSWORD, configuration.getBackupPassword()}});
}

bool SqlSettingsDatabaseConnection::setBackupCleanupSettings(const BackupCleanupSettings& settings)
{
    return setSettingsProperties({{P::BACKUP_KEEP_STRATEGY, static_cast<int>(settings.getKeepStrategy())},
                                  {P::BACKUP_KEEP_NUM, settings.getNumberKept()}});
}

int SqlSettingsDatabaseConnection::getAllowedNumberOfFailedLogins() const
{
    // Three failed logins are allowed when nothing readable is stored.
    return readIntSetting(getSettingsRow({P::MAX_NUMBER_OF_ALLOWED_FAILED_LOGINS}).constFirst(), 3);
}

bool SqlSettingsDatabaseConnection::setAllowedNumberOfFailedLogins(int count)
{
    return setSettingsProperty(P::MAX_NUMBER_OF_ALLOWED_FAILED_LOGINS, count);
}

// Shared by the Quorin and RodovOze settings: the two properties name the address and port
// columns, and defaultPort answers a missing or unreadable port.
NetworkConfiguration SqlSettingsDatabaseConnection::readNetworkConfiguration(P address, P port, int defaultPort) const
{
    const QVariantList row = getSettingsRow({address, port});
    return NetworkConfiguration(QHostAddress(readStringSqlValue(row.at(0), QString())),
                                readIntSetting(row.at(1), defaultPort));
}

bool SqlSettingsDatabaseConnection::writeNetworkConfiguration(P address, P port,
                                                              const NetworkConfiguration& configuration)
{
    // Address and port go into one update; a null address is stored as NULL through addressValue.
    return setSettingsProperties({{address, addressValue(configuration.getAddress())}, {port, configuration.getPort()}});
}

QuorinNetworkConfiguration SqlSettingsDatabaseConnection::getQuorinNetworkConfiguration() const
{
    // 22392 is the port answered when none is stored.
    const NetworkConfiguration configuration = readNetworkConfiguration(P::QUORIN_IP_ADDRESS, P::QUORIN_PORT, 22392);
    return QuorinNetworkConfiguration(configuration.getAddress(), configuration.getPort());
}

bool SqlSettingsDatabaseConnection::setQuorinNetworkConfiguration(const QuorinNetworkConfiguration& configuration)
{
    return writeNetworkConfiguration(P::QUORIN_IP_ADDRESS, P::QUORIN_PORT, configuration);
}

int SqlSettingsDatabaseConnection::getQuorinNumConnectionAttempts() const
{
    // Two connection attempts when nothing readable is stored; RodovOze uses the same default.
    return readIntSetting(getSettingsProperty(P::QUORIN_NUM_CONNECTION_ATTEMPTS), 2);
}

bool SqlSettingsDatabaseConnection::setQuorinNumConnectionAttempts(int attempts)
{
    return setSettingsProperty(P::QUORIN_NUM_CONNECTION_ATTEMPTS, attempts);
}

bool SqlSettingsDatabaseConnection::isQuorinConnectionActive() const
{
    return readBoolSqlValue(getSettingsProperty(P::QUORIN_IS_ACTIVE), false);
}

bool SqlSettingsDatabaseConnection::setQuorinConnectionActive(bool active)
{
    return setSettingsProperty(P::QUORIN_IS_ACTIVE, active);
}

RodovOzeNetworkConfiguration SqlSettingsDatabaseConnection::getRodovOzeNetworkConfiguration() const
{
    // Here a missing or unreadable port reads as 0.
    const NetworkConfiguration configuration = readNetworkConfiguration(P::RODOVOZE_IP_ADDRESS, P::RODOVOZE_PORT, 0);
    return RodovOzeNetworkConfiguration(configuration.getAddress(), configuration.getPort());
}

bool SqlSettingsDatabaseConnection::setRodovOzeNetworkConfiguration(const RodovOzeNetworkConfiguration& configuration)
{
    return writeNetworkConfiguration(P::RODOVOZE_IP_ADDRESS, P::RODOVOZE_PORT, configuration);
}

int SqlSettingsDatabaseConnection::getRodovOzeNumConnectionAttempts() const
{
    return readIntSetting(getSettingsProperty(P::RODOVOZE_NUM_CONNECTION_ATTEMPTS), 2);
}

bool SqlSettingsDatabaseConnection::setRodovOzeNumConnectionAttempts(int attempts)
{
    return setSettingsProperty(P::RODOVOZE_NUM_CONNECTION_ATTEMPTS, attempts);
}

bool SqlSettingsDatabaseConnection::isRodovOzeActive() const
{
    return readBoolSqlValue(getSettingsProperty(P::RODOVOZE_IS_ACTIVE), false);
}

bool SqlSettingsDatabaseConnection::setRodovOzeActive(bool active)
{
    return setSettingsProperty(P::RODOVOZE_IS_ACTIVE, active);
}

QStringList SqlSettingsDatabaseConnection::getRecipientMailAddresses() const
{
    if (!checkDependencies())
        return {};
    QStringList addresses;
    // Every row of the recipient table, in whatever order the query returns them.
    for (const QVariant& address : connection_->fetchSingleColumn(
             SqlQuery().selectColumn(mailAddressColumn()).fromTable(Names::lookupMailRecipientTableName())))
        addresses.append(address.toString());
    return addresses;
}

bool SqlSettingsDatabaseConnection::isMailAddressInRecipients(const QString& address) const
{
    if (!checkDependencies())
        return false;
    const QVariant count = connection_->fetchSingleValue(SqlQuery()
                                                             .selectCount(SqlQuery::ALL, QString())
                                                             .fromTable(Names::lookupMailRecipientTableName())
                                                             .whereColumn(mailAddressColumn())
                                                             .equals(address));
    // A failed count or NULL reads as 0, so the address counts as absent; any count of one or more
    // means present.
    return readIntSetting(count, 0) >= 1;
}

bool SqlSettingsDatabaseConnection::addMailAddressToRecipients(const QString& address)
{
    if (!checkDependencies())
        return false;
    // No existing entry is looked for here, so whether inserting the same address twice fails
    // depends on the table's constraints.
    return connection_
        ->execute(SqlQuery().insertTable(Names::lookupMailRecipientTableName()).column(mailAddressColumn()).value(address))
        .success;
}

bool SqlSettingsDatabaseConnection::deleteMailAddressFromRecipients(const QString& address)
{
    if (!checkDependencies())
        return false;
    // Success means the statement ran, so deleting an address that is not in the table still
    // returns true.
    return connection_
        ->execute(SqlQuery()
                      .deleteFromTable(Names::lookupMailRecipientTableName())
                      .whereColumn(mailAddressColumn())
                      .equals(address))
        .success;
}

} // namespace quorin::base::connection::databaseconnection
