#pragma once

#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/ChamberTypeData.h"
#include "Domain/Types/ChamberTypeId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/DefaultToleranceRange.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/Unit.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>

namespace quorin::domain::api {

// The read-only catalogue of chamber types: their signals, controller addresses, protocols,
// options and default tolerance ranges.
class IConfigurationDatabaseConnection
{
public:
    // A time-programmable signal with the default tolerance range its type suggests for it.
    using ProgrammableSignal = QPair<types::ChamberSignal, types::DefaultToleranceRange>;

    virtual ~IConfigurationDatabaseConnection() = default;

    virtual QList<types::ChamberTypeData> getAllChamberTypeData(bool withSignals) = 0;
    virtual QList<types::ChamberTypeData> getAllProgrammableChamberTypeData() = 0;
    virtual types::ChamberTypeData getChamberTypeData(const types::ChamberTypeId& id, bool withSignals) = 0;
    virtual QMap<int, types::ChamberSignal> getChamberSignals(const types::ChamberTypeId& id) = 0;
    // In the order of the controller's set-point numbers.
    virtual QList<ProgrammableSignal> getTimeProgrammableChamberSignals(const types::ChamberTypeId& id) = 0;
    virtual QMap<int, types::ChamberSignal> getSetpointChamberSignals(const types::ChamberTypeId& id) = 0;
    virtual QMap<int, types::ChamberSignal> getChamberSignals(const QList<types::SignalId>& ids) = 0;
    virtual types::ChamberSignal getChamberSignal(const types::SignalId& id) = 0;
    // Signals of the source type keyed by the id of the destination type's signal of the same value type.
    virtual QMap<types::SignalId, types::ChamberSignal> getMatchingSignals(const types::ChamberTypeId& source,
                                                                           const types::ChamberTypeId& destination) = 0;
    // The data-logger signals of a type keyed by their channel.
    virtual QMap<int, types::ChamberSignal> getDataloggerChamberSignal(const types::ChamberTypeId& id) = 0;
    virtual types::DefaultToleranceRange getDefaultToleranceRange(const types::ChamberTypeId& id,
                                                                  const types::SignalId& signal, bool bySetPoint) = 0;
    // In seconds; `second` selects the second delay, which is stored in minutes.
    virtual int getChamberSignalDelay(const types::ChamberTypeId& id, const types::SignalId& signal, bool second) = 0;
    virtual types::Unit::UnitId getSignalUnitId(const types::SignalId& signal) = 0;

    // A signal of the implementing QObject.
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IConfigurationDatabaseConnection,
                    "domain::api::IConfigurationDatabaseConnection")
