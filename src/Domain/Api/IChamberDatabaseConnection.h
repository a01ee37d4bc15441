/*
 * Declares, with no state of its own, the operations a chamber store must offer; every one is pure
 * virtual, so callers reach the store only through an implementing object found by the interface
 * id registered at the end. Reads return records, maps keyed by signal id, or single values, and
 * most writes report success as bool. Tolerance ranges are looked up for a moment in time, and the
 * map-based lookups take a signal map of the same shape that getChamberSignals returns.
 */
#pragma once

#include "Domain/Types/ChamberData.h"
#include "Domain/Types/ChamberId.h"
#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/RecordingId.h"
#include "Domain/Types/PropertyEnumerations.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/ToleranceRange.h"
#include "Domain/Types/ToleranceRangeHistory.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace quorin::domain::api {

// The monitored chambers with their subscriptions, signal delays, custom signal names and the
// history of their tolerance ranges.
class IChamberDatabaseConnection
{
public:
    // Virtual so that deleting an implementation through a pointer to this interface runs the
    // implementation's destructor.
    virtual ~IChamberDatabaseConnection() = default;

    // Takes a non-const record, so the implementation may write back into it; updateChamber takes
    // a const one.
    virtual bool addChamber(types::ChamberData& chamber) = 0;
    // Records come as shared pointers, so every holder shares the same record; the
    // withRoomPosition flag recurs on getChamberData and updateChamber.
    virtual QList<QSharedPointer<types::ChamberData>> getAllChamberData(bool withRoomPosition) = 0;
    virtual QSharedPointer<types::ChamberData> getChamberData(const types::ChamberId& id, bool withRoomPosition) = 0;
    virtual QVariant getChamberProperty(const types::ChamberId& id, types::ChamberProperty property) = 0;
    virtual QMap<int, types::ChamberSignal> getChamberSignals(const types::ChamberId& id) = 0;
    virtual bool updateChamber(const types::ChamberData& chamber, bool withRoomPosition) = 0;
    // Two overloads: one names the property to write from a whole record, the other gives the id
    // and the value as a QVariant.
    virtual bool setChamberProperty(const types::ChamberData& chamber, types::ChamberProperty property) = 0;
    virtual bool setChamberProperty(const types::ChamberId& id, types::ChamberProperty property,
                                    const QVariant& value) = 0;
    // Returns nothing, unlike the other writes, so a caller cannot learn from the call whether the
    // names were stored.
    virtual void setChamberCustomSignalNames(const types::ChamberId& id,
                                             const QMap<types::SignalId, QString>& names) = 0;
    virtual QMap<types::SignalId, QString> getChamberCustomSignalNames(const types::ChamberId& id) = 0;
    virtual bool deleteChamber(const types::ChamberId& id) = 0;
    virtual bool archiveChamber(const types::ChamberId& id) = 0;
    virtual bool restoreChamber(const types::ChamberId& id) = 0;
    // Overloaded on the id: one for a chamber, one for a recording, both for the moment `at` and
    // given the signal map to work from; results are keyed by signal id.
    virtual QMap<types::SignalId, types::ToleranceRange>
    getToleranceRanges(const QDateTime& at, const types::ChamberId& id,
                       const QMap<int, types::ChamberSignal>& signalMap) = 0;
    virtual QMap<types::SignalId, types::ToleranceRange>
    getToleranceRanges(const QDateTime& at, const types::RecordingId& id,
                       const QMap<int, types::ChamberSignal>& signalMap) = 0;
    virtual types::ToleranceRange getToleranceRange(const QDateTime& at, const types::ChamberId& id,
                                                    const types::SignalId& signal) = 0;
    // Ties the range to a moment, matching the time-based getters above.
    virtual bool setToleranceRange(const QDateTime& effectiveFrom, const types::ChamberId& id,
                                   const types::SignalId& signal, const types::ToleranceRange& range) = 0;
    virtual bool isChamberSubscribed(const types::ChamberId& id) = 0;
    virtual QList<types::SignalId> getSubscribedChamberSignals(const types::ChamberId& id) = 0;
    virtual bool isAnyChamberSignalSubscribed(const types::ChamberId& id, const QList<types::SignalId>& signalIds) = 0;
    virtual bool isChamberSignalSubscribed(const types::ChamberId& id, const types::SignalId& signal) = 0;
    virtual bool subscribeChamber(const types::ChamberId& id) = 0;
    virtual bool unsubscribeChamber(const types::ChamberId& id) = 0;
    // The bulk variants take a list of chambers and give one bool for the whole call.
    virtual bool bulkSubscribeChambers(const QList<types::ChamberId>& ids) = 0;
    virtual bool bulkUnsubscribeChambers(const QList<types::ChamberId>& ids) = 0;
    virtual bool subscribeChamberSignal(const types::ChamberId& id, const types::SignalId& signal) = 0;
    // Signal id -1 removes every subscription of the chamber.
    virtual bool unsubscribeChamberSignal(const types::ChamberId& id, const types::SignalId& signal) = 0;
    // `first` selects the first delay column; the configuration's default delays run the other way.
    virtual QMap<types::SignalId, int> getAllChamberSignalDelaysInSeconds(const types::ChamberId& id, bool first) = 0;
    // `first` picks the delay as in getAllChamberSignalDelaysInSeconds; hasChamberSignalDelay asks
    // about the same chamber, signal and choice as a yes or no.
    virtual int getChamberSignalDelayInSeconds(const types::ChamberId& id, const types::SignalId& signal,
                                               bool first) = 0;
    virtual bool hasChamberSignalDelay(const types::ChamberId& id, const types::SignalId& signal, bool first) = 0;
    // Seconds, matching the unit of the getters above.
    virtual bool setChamberSignalDelay(const types::ChamberId& id, const types::SignalId& signal, bool first,
                                       int seconds) = 0;

    // The whole tolerance-range history of a recording's chamber, for callers that pick ranges
    // for many moments elsewhere (ToleranceRangeHistory::rangesAt needs no connection).
    virtual types::ToleranceRangeHistory getToleranceRangeHistory(const types::RecordingId& id) = 0;

    // A signal of the implementing QObject.
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

// Registers the interface id string so qobject_cast can find this interface on a QObject that
// lists it in Q_INTERFACES; it sits outside the namespace, where the macro has to be used.
Q_DECLARE_INTERFACE(quorin::domain::api::IChamberDatabaseConnection, "domain::api::IChamberDatabaseConnection")
