/*
 * Declares the numbered kinds of alarm and static text helpers for them; the class cannot be
 * constructed.
 */
#pragma once

#include <QCoreApplication>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace quorin::domain::types {

// What raised an alarm.
class AlarmType
{
    Q_GADGET
    Q_DECLARE_TR_FUNCTIONS(AlarmType)

public:
    enum TypeId : int {
        UNDEFINED = 0,
        TOLERANCE_VIOLATION = 1,
        PROGRAM_EVENT = 2,
        CONNECTION_ALARM = 3,
        COLLECTIVE_ALARM = 4,
        SIGNAL_TOLERANCE_VIOLATION = 5,
        ZADURIVURUZ_ALARM = 6,
        RODOVOZE_CONNECTION_ALARM = 7,
        RODOVOZE_PLAUSIBILITY_ALARM = 8,
    };
    // Registers the type names with the meta-object system through QMetaEnum.
    Q_ENUM(TypeId)

    AlarmType() = delete;

    static QString toString(TypeId type);
    static QString toUntranslatedString(TypeId type);
};

} // namespace quorin::domain::types
