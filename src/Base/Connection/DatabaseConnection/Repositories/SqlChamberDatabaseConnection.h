/*
 * Declares a Qt repository that keeps chambers in SQL and implements the chamber-database and
 * initializing interfaces. setDependencies supplies an SQL connection plus the configuration and
 * room repositories, and areDependenciesSet reports whether they are present before initialize is
 * used. Reads such as getAllChamberData and getChamberData build a select with selectChambers and
 * turn each result row into ChamberData with parseChamberDataRow. The static helpers turn a
 * chamber's properties into (ChamberProperty, value) pairs and then into column names and values
 * for SqlQuery. Tolerance-range lookups go through a bounded cache, and failures are emitted
 * through the error signal.
 */
#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlToleranceRangeCache.h"
#include "Domain/Api/IChamberDatabaseConnection.h"
#include "Domain/Api/IConfigurationDatabaseConnection.h"
#include "Domain/Api/IRoomDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/PropertyEnumerations.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPair>

namespace quorin::base::connection::databaseconnection {

// Only declares the category; Qt needs a matching Q_LOGGING_CATEGORY definition in exactly one
// source file.
Q_DECLARE_LOGGING_CATEGORY(SQLCHAMBERDATABASECONNECTION)

// The chambers (table chamber) with their signal subscriptions, signal delays, custom signal
// names and tolerance-range history. Signal definitions come from the configuration repository,
// room positions are written through the room repository.
class SqlChamberDatabaseConnection : public QObject,
                                     public domain::api::IChamberDatabaseConnection,
                                     public domain::api::IInitializing,
                                     public RepositorySupport<SqlChamberDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IChamberDatabaseConnection quorin::domain::api::IInitializing)

public:
    using ChamberPropertyValuePair = QPair<domain::types::ChamberProperty, QVariant>;

    // Compile-time capacity handed to toleranceRangeCache_ when each instance is constructed.
    static constexpr int toleranceRangeCacheCapacity = 50;

    explicit SqlChamberDatabaseConnection(QObject* parent = nullptr);

    // Fills sql_, configuration_ and room_, which otherwise stay null.
    bool setDependencies(domain::api::ISqlConnection* connection,
                         domain::api::IConfigurationDatabaseConnection* configuration,
                         domain::api::IRoomDatabaseConnection* room);
    bool areDependenciesSet() const;
    bool initialize() override;

    bool addChamber(domain::types::ChamberData& chamber) override;
    // withRoomPosition is forwarded the same way as in getChamberData, choosing whether
    // room-position columns are selected and parsed.
    QList<QSharedPointer<domain::types::ChamberData>> getAllChamberData(bool withRoomPosition) override;
    QSharedPointer<domain::types::ChamberData> getChamberData(const domain::types::ChamberId& id,
                                                              bool withRoomPosition) override;
    QVariant getChamberProperty(const domain::types::ChamberId& id, domain::types::ChamberProperty property) override;
    QMap<int, domain::types::ChamberSignal> getChamberSignals(const domain::types::ChamberId& id) override;
    bool updateChamber(const domain::types::ChamberData& chamber, bool withRoomPosition) override;
    // Unlike the next overload, this one has no explicit value and is given the whole ChamberData
    // instead.
    bool setChamberProperty(const domain::types::ChamberData& chamber,
                            domain::types::ChamberProperty property) override;
    bool setChamberProperty(const domain::types::ChamberId& id, domain::types::ChamberProperty property,
                            const QVariant& value) override;
    void setChamberCustomSignalNames(const domain::types::ChamberId& id,
                                     const QMap<domain::types::SignalId, QString>& names) override;
    QMap<domain::types::SignalId, QString> getChamberCustomSignalNames(const domain::types::ChamberId& id) override;
    bool deleteChamber(const domain::types::ChamberId& id) override;
    bool archiveChamber(const domain::types::ChamberId& id) override;
    bool restoreChamber(const domain::types::ChamberId& id) override;
    // Returns ranges keyed by SignalId for the signals in signalMap, valid at the moment at.
    QMap<domain::types::SignalId, domain::types::ToleranceRange>
    getToleranceRanges(const QDateTime& at, const domain::types::ChamberId& id,
                       const QMap<int, domain::types::ChamberSignal>& signalMap) override;
    // Same lookup keyed by a recording; the private chamberOfRecording maps a recording to its
    // chamber number, which is 0 when there is none.
    QMap<domain::types::SignalId, domain::types::ToleranceRange>
    getToleranceRanges(const QDateTime& at, const domain::types::RecordingId& id,
                       const QMap<int, domain::types::ChamberSignal>& signalMap) override;
    domain::types::ToleranceRange getToleranceRange(const QDateTime& at, const domain::types::ChamberId& id,
                                                    const domain::types::SignalId& signal) override;
    bool setToleranceRange(const QDateTime& effectiveFrom, const domain::types::ChamberId& id,
                           const domain::types::SignalId& signal, const domain::types::ToleranceRange& range) override;
    bool isChamberSubscribed(const domain::types::ChamberId& id) override;
    QList<domain::types::SignalId> getSubscribedChamberSignals(const domain::types::ChamberId& id) override;
    bool isAnyChamberSignalSubscribed(const domain::types::ChamberId& id,
                                      const QList<domain::types::SignalId>& signalIds) override;
    bool isChamberSignalSubscribed(const domain::types::ChamberId& id, const domain::types::SignalId& signal) override;
    bool subscribeChamber(const domain::types::ChamberId& id) override;
    bool unsubscribeChamber(const domain::types::ChamberId& id) override;
    bool bulkSubscribeChambers(const QList<domain::types::ChamberId>& ids) override;
    bool bulkUnsubscribeChambers(const QList<domain::types::ChamberId>& ids) override;
    bool subscribeChamberSignal(const domain::types::ChamberId& id, const domain::types::SignalId& signal) override;
    bool unsubscribeChamberSignal(const domain::types::ChamberId& id, const domain::types::SignalId& signal) override;
    // first selects one of two delay columns, whose name comes from lookupSignalDelayColumnName.
    QMap<domain::types::SignalId, int> getAllChamberSignalDelaysInSeconds(const domain::types::ChamberId& id,
                                                                          bool first) override;
    int getChamberSignalDelayInSeconds(const domain::types::ChamberId& id, const domain::types::SignalId& signal,
                                       bool first) override;
    bool hasChamberSignalDelay(const domain::types::ChamberId& id, const domain::types::SignalId& signal,
                               bool first) override;
    bool setChamberSignalDelay(const domain::types::ChamberId& id, const domain::types::SignalId& signal, bool first,
                               int seconds) override;
    // Takes a RecordingId, while the private readToleranceRangeHistory works on a plain int
    // chamber id.
    domain::types::ToleranceRangeHistory getToleranceRangeHistory(const domain::types::RecordingId& id) override;

    // Public but not part of the interface, so it is reachable only through this concrete type.
    bool unsubscribeAllChamberSignals(const domain::types::ChamberId& id);
    // Static, so the column choice depends on first alone and not on connection state.
    static QString lookupSignalDelayColumnName(bool first);
    // Receives the same withRoomPosition flag as selectChambers, together with the row's column
    // count, so it can interpret the row's layout.
    QSharedPointer<domain::types::ChamberData> parseChamberDataRow(const QList<QVariant>& row, int columnCount,
                                                                   bool withRoomPosition);
    // Static list of chamber column names that needs no instance or connection.
    static QStringList prepareChamberColumnNames();
    static QList<ChamberPropertyValuePair> createPropertyValuePairs(const domain::types::ChamberData& chamber,
                                                                    bool withActivation);
    // Returns the chamber's column names and their values as two lists inside one QPair.
    static QPair<QStringList, QList<QVariant>> createColumnValueLists(const domain::types::ChamberData& chamber);
    // Maps each ChamberProperty in the pairs to its column and keeps the value, yielding
    // SqlQuery's column/value pairs.
    static QList<SqlQuery::ColumnValuePair>
    convertPropertyValuePairsToColumnValuePairs(const QList<ChamberPropertyValuePair>& pairs);
    // Same mapping as convertPropertyValuePairsToColumnValuePairs, but returns names and values as
    // two separate lists.
    static QPair<QStringList, QList<QVariant>>
    splitPropertyValuePairsToColumnValueLists(const QList<ChamberPropertyValuePair>& pairs);
    // Reads the single field of chamber that belongs to property, returned as a QVariant.
    static QVariant getPropertyValue(const domain::types::ChamberData& chamber,
                                     domain::types::ChamberProperty property);

signals:
    // Declared const and override because the interface declares error as a virtual const member;
    // moc generates its body as a Qt signal.
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    // Only builds the select and does not run it; the flag decides whether room-position data is
    // part of it.
    SqlQuery selectChambers(bool withRoomPosition) const;
    // Takes a ChamberId, so both public getToleranceRanges overloads can share it once they know
    // the chamber.
    QMap<domain::types::SignalId, domain::types::ToleranceRange>
    readToleranceRangesAt(const QDateTime& at, const domain::types::ChamberId& id,
                          const QMap<int, domain::types::ChamberSignal>& signalMap);
    // The chamber a recording records now; 0 when there is none.
    int chamberOfRecording(const domain::types::RecordingId& id);
    domain::types::ToleranceRangeHistory readToleranceRangeHistory(int chamberId);
    // Removes signal subscriptions and sets the chambers' subscription flag as one change, which
    // fails when a chamber named is not there; a failure is reported as EXECUTION_FAILED.
    bool changeSubscriptions(const SqlQuery& signalDeletion, const QList<domain::types::ChamberId>& ids,
                             int subscribed);

    // Stays null until setDependencies sets it; areDependenciesSet can check it.
    domain::api::ISqlConnection* sql_ = nullptr;
    domain::api::IConfigurationDatabaseConnection* configuration_ = nullptr;
    // Part of the wiring; positions themselves travel with the chamber statements (RoomPositionRow).
    domain::api::IRoomDatabaseConnection* room_ = nullptr;
    // Built with toleranceRangeCacheCapacity, so at most 50 is the configured limit for every
    // instance.
    SqlToleranceRangeCache toleranceRangeCache_{toleranceRangeCacheCapacity};
};

} // namespace quorin::base::connection::databaseconnection
