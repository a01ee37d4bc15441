#include "UserAndAlarmConverters.h"

namespace {

const QStringList& applicationAlarmColumns()
{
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
    fixValue(QStringLiteral("number_failed_security_question_attempts"), 0);
}

ApplicationAlarmConverterFromVersion9::ApplicationAlarmConverterFromVersion9(const QString& table,
                                                                             const QStringList& columns)
    : CarryOverConverter(table, columns, applicationAlarmColumns())
{
    fixValue(QStringLiteral("num_short_desc_args"), 0);
    fixValuesWithPrefix(QStringLiteral("short_desc_arg_"), QVariant());
}

ApplicationAlarmConverterFromVersion16::ApplicationAlarmConverterFromVersion16(const QString& table,
                                                                               const QStringList& columns)
    : CarryOverConverter(table, columns, applicationAlarmColumns()),
      alarmType_(watchSourceColumn(QStringLiteral("alarm_type"))),
      isActivePosition_(targetPosition(QStringLiteral("is_active")))
{
}

void ApplicationAlarmConverterFromVersion16::setValues(const QList<QVariant>& row)
{
    carryOver(row);
    const QVariant alarmType = sourceValue(alarmType_, row);
    bool isInteger = false;
    if (!alarmType.isNull() && alarmType.toInt(&isInteger) == programEventAlarmType && isInteger)
        bindValues_[isActivePosition_] = false;
}
