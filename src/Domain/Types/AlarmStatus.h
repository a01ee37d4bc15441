/*
 * Declares the alarm status numbers and static helpers over them; the class holds no state and
 * cannot be constructed.
 */
#pragma once

#include <QCoreApplication>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace quorin::domain::types {

// Where an alarm stands between being raised and being acknowledged.
class AlarmStatus
{
    // Q_GADGET together with Q_ENUM registers the status names with the meta-object system, making
    // them available through QMetaEnum.
    Q_GADGET
    Q_DECLARE_TR_FUNCTIONS(AlarmStatus)

public:
    enum StatusId : int {
        UNKNOWN_STATUS = 0,
        PRE_ALARM = 1,
        NOT_ACKNOWLEDGED = 2,
        ACKNOWLEDGED = 3,
        PRE_ALARM_CANCELLED = 4,
        PRE_ALARM_ACKNOWLEDGED = 5,
        PRE_ALARM_CANCELLED_ACKNOWLEDGED = 6,
    };
    Q_ENUM(StatusId)

    AlarmStatus() = delete;

    static QString toString(StatusId status);
    static bool isPreAlarm(StatusId status);
    static bool isAcknowledged(StatusId status);
};

} // namespace quorin::domain::types
