/*
 * Sets up CarryOverConverter subclasses for the application_user and application_alarm tables.
 * Each one passes the current column list to the base, and the older versions pin values for
 * columns that their source rows lack. The version-16 alarm converter also watches the source
 * alarm_type column. For each row it replaces is_active with false for program-event alarms. It
 * does this both when values are bound from a value list (setValues) and when stored values are
 * overridden from a result row (setOwnValues).
 */
#include "UserAndAlarmConverters.h"

#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <limits>

namespace {

const QStringList& applicationAlarmColumns()
{
    // This static local is built once, on the first call, and both alarm converters share it, so
    // the version-9 and version-16 layouts cannot drift apart.
    static const QStringList columns = {
        "id", "alarm_timestamp", "alarm_type", "is_active", "alarm_status", "user_id", "alarm_name",
        "short_description", "num_short_desc_args", "description", "chamber_id", "short_desc_arg_1",
        "short_desc_arg_2", "short_desc_arg_3", "short_desc_arg_4", "short_desc_arg_5",
    };
    return columns;
}

// Alarm type of program events.
constexpr int programEventAlarmType = 2;

} // namespace

ApplicationUserConverter::ApplicationUserConverter(const QString& table, const QStringList& columns)
    : CarryOverConverter(table, columns,
                         {"id", "login_name", "mail_address", "password_hash", "password_salt",
                          "password_creation_time", "password_is_temporary", "password_expiration_time", "user_level",
                          "number_failed_login_attempts", "number_failed_security_question_attempts", "is_banned",
                          "is_deleted", "first_name", "last_name"})
{
}

ApplicationUserConverterFromVersion18::ApplicationUserConverterFromVersion18(const QString& table,
                                                                             const QStringList& columns)
    : ApplicationUserConverter(table, columns)
{
    // The column is pinned to 0 whatever the source row holds.
    fixValue(QStringLiteral("number_failed_security_question_attempts"), 0);
}

ApplicationAlarmConverterFromVersion9::ApplicationAlarmConverterFromVersion9(const QString& table,
                                                                             const QStringList& columns)
    : CarryOverConverter(table, columns, applicationAlarmColumns())
{
    fixValue(QStringLiteral("num_short_desc_args"), 0);
    // Every column named short_desc_arg_1 to short_desc_arg_5 gets a null QVariant, which agrees
    // with the count of 0 set just above.
    fixValuesWithPrefix(QStringLiteral("short_desc_arg_"), QVariant());
}

// alarmType_ is the index that watchSourceColumn returns for alarm_type, later handed to
// sourceValue. isActivePosition_ is the slot of is_active among the bound values.
ApplicationAlarmConverterFromVersion16::ApplicationAlarmConverterFromVersion16(const QString& table,
                                                                               const QStringList& columns)
    : CarryOverConverter(table, columns, applicationAlarmColumns()),
      alarmType_(watchSourceColumn(QStringLiteral("alarm_type"))),
      isActivePosition_(targetPosition(QStringLiteral("is_active")))
{
}

std::optional<QVariant> ApplicationAlarmConverterFromVersion16::isActiveFor(const QVariant& alarmType)
{
    // Read at full width: cut to 32 bits, 2^32 + 2 would be a program event.
    const std::optional<qint64> type = quorin::base::connection::databaseconnection::sqlhelper::readIntegerSqlValue(
        alarmType, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    // Only the value 2 gives false. Any other type, or a value that readIntegerSqlValue cannot
    // read as an integer, leaves the optional empty; 2^32 + 2 stays unequal to 2.
    if (type == programEventAlarmType)
        return QVariant(false);
    return std::nullopt;
}

void ApplicationAlarmConverterFromVersion16::setValues(const QList<QVariant>& row)
{
    // carryOver fills bindValues_ first. The override has to follow it, or the copied is_active
    // would overwrite the false.
    carryOver(row);
    if (const std::optional<QVariant> isActive = isActiveFor(sourceValue(alarmType_, row)))
        bindValues_[isActivePosition_] = *isActive;
}

void ApplicationAlarmConverterFromVersion16::setOwnValues(const quorin::base::connection::databaseconnection::ResultRow& row)
{
    // The optional is passed through unchanged, nullopt included, so overrideStoredValue receives
    // "no override" for every alarm that is not a program event.
    overrideStoredValue(isActivePosition_, isActiveFor(sourceValue(alarmType_, row)));
}
