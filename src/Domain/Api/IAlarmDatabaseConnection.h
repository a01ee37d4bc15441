#pragma once

#include "Domain/Types/Alarm.h"
#include "Domain/Types/AlarmId.h"
#include "Domain/Types/ChamberId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/SignalId.h"

#include <QList>
#include <QtPlugin>

namespace quorin::domain::api {

// The database area of alarms and the signals they concern.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository.
// The last virtual operation is always the error signal, which the implementing QObject declares
// in its signals section (moc writes it).
class IAlarmDatabaseConnection
{
public:
    virtual ~IAlarmDatabaseConnection() = default;

    virtual QList<types::Alarm> getAllAlarms() = 0;
    // The first delay of the signal when `second` is false, the second one otherwise, in seconds.
    virtual int getSignalAlarmDelay(const types::AlarmId& alarm, const types::SignalId& signal, bool second) = 0;
    virtual bool addAlarm(types::Alarm& alarm) = 0;
    virtual bool updateAlarm(const types::Alarm& alarm) = 0;
    virtual bool deleteAlarm(const types::AlarmId& id) = 0;
    // Chamber -1 gives the alarms of all chambers.
    virtual QList<types::Alarm> getAlarms(const types::ChamberId& chamber) = 0;
    virtual int countAlarms(const types::ChamberId& chamber) = 0;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IAlarmDatabaseConnection, "domain::api::IAlarmDatabaseConnection")
