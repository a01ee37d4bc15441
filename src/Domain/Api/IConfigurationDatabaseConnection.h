#pragma once

#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/ChamberTypeId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/SignalId.h"

#include <QList>
#include <QMap>
#include <QtPlugin>

namespace quorin::domain::api {

// The read-only catalogue of chamber types (the operations the alarm and user areas rely on).
class IConfigurationDatabaseConnection
{
public:
    virtual ~IConfigurationDatabaseConnection() = default;

    virtual QMap<int, types::ChamberSignal> getChamberSignals(const QList<types::SignalId>& ids) = 0;
    // In seconds; `second` selects the second delay, which is stored in minutes.
    virtual int getChamberSignalDelay(const types::ChamberTypeId& id, const types::SignalId& signal, bool second) = 0;

    // A signal of the implementing QObject.
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IConfigurationDatabaseConnection,
                    "domain::api::IConfigurationDatabaseConnection")
