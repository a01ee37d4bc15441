#pragma once

#include "Domain/Types/ChamberData.h"
#include "Domain/Types/ChamberId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/SignalId.h"

#include <QList>
#include <QSharedPointer>
#include <QtPlugin>

namespace quorin::domain::api {

// The monitored chambers with their signal delays (the operations the alarm area relies on).
class IChamberDatabaseConnection
{
public:
    virtual ~IChamberDatabaseConnection() = default;

    virtual QList<QSharedPointer<types::ChamberData>> getAllChamberData(bool withRoomPosition) = 0;
    // `first` selects the first delay column.
    virtual int getChamberSignalDelayInSeconds(const types::ChamberId& id, const types::SignalId& signal,
                                               bool first) = 0;
    virtual bool hasChamberSignalDelay(const types::ChamberId& id, const types::SignalId& signal, bool first) = 0;

    // A signal of the implementing QObject.
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IChamberDatabaseConnection, "domain::api::IChamberDatabaseConnection")
