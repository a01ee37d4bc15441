/*
 * Declares a read-only repository for the configuration database: a Qt object that implements
 * IConfigurationDatabaseConnection and IInitializing and reaches the database only through the
 * ISqlConnection pointer it holds. The public interface overrides return chamber types, signals
 * and tolerance ranges, while the extra public methods read single properties, controllers,
 * protocols, options and control signals. The private fetch helpers take lists of ids and return
 * hashes keyed by id, which parseChamberSignalRows uses to resolve each signal's references. The
 * connection pointer starts null, so setDependencies must supply one before any query can run.
 */
#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Domain/Api/IConfigurationDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/ChamberOption.h"
#include "Domain/Types/ControlSignal.h"
#include "Domain/Types/ControllerAddress.h"
#include "Domain/Types/PropertyEnumerations.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QSharedPointer>

namespace quorin::base::connection::databaseconnection {

// Only declares the logging category; a matching Q_LOGGING_CATEGORY must define it in exactly one
// source file, or the link fails.
Q_DECLARE_LOGGING_CATEGORY(SQLCONFIGURATIONDATABASECONNECTION)

// Reads the configuration database: chamber types, their signals with value types, controller
// addresses and set-point partners, protocols, options, control signals and default tolerance
// ranges. Writes nothing.
class SqlConfigurationDatabaseConnection : public QObject,
                                           public domain::api::IConfigurationDatabaseConnection,
                                           public domain::api::IInitializing,
                                           public RepositorySupport<SqlConfigurationDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IConfigurationDatabaseConnection quorin::domain::api::IInitializing)

public:
    // With a parent, the usual Qt ownership applies: the parent deletes this object.
    explicit SqlConfigurationDatabaseConnection(QObject* parent = nullptr);

    bool setDependencies(domain::api::ISqlConnection* connection);
    bool areDependenciesSet() const;
    bool initialize() override;

    QList<domain::types::ChamberTypeData> getAllChamberTypeData(bool withSignals) override;
    QList<domain::types::ChamberTypeData> getAllProgrammableChamberTypeData() override;
    domain::types::ChamberTypeData getChamberTypeData(const domain::types::ChamberTypeId& id,
                                                      bool withSignals) override;
    // First of three getChamberSignals overloads, told apart by argument type: a chamber type id,
    // a list of signal ids, or a ready query with its expected column count.
    QMap<int, domain::types::ChamberSignal> getChamberSignals(const domain::types::ChamberTypeId& id) override;
    QList<ProgrammableSignal> getTimeProgrammableChamberSignals(const domain::types::ChamberTypeId& id) override;
    QMap<int, domain::types::ChamberSignal> getSetpointChamberSignals(const domain::types::ChamberTypeId& id) override;
    QMap<int, domain::types::ChamberSignal> getChamberSignals(const QList<domain::types::SignalId>& ids) override;
    domain::types::ChamberSignal getChamberSignal(const domain::types::SignalId& id) override;
    // Unlike the other signal lookups, the result is keyed by SignalId rather than by a plain int.
    QMap<domain::types::SignalId, domain::types::ChamberSignal>
    getMatchingSignals(const domain::types::ChamberTypeId& source,
                       const domain::types::ChamberTypeId& destination) override;
    QMap<int, domain::types::ChamberSignal> getDataloggerChamberSignal(const domain::types::ChamberTypeId& id) override;
    // The bySetPoint flag is passed through to the lookup, so one chamber type and signal can
    // yield different ranges depending on it.
    domain::types::DefaultToleranceRange getDefaultToleranceRange(const domain::types::ChamberTypeId& id,
                                                                  const domain::types::SignalId& signal,
                                                                  bool bySetPoint) override;
    int getChamberSignalDelay(const domain::types::ChamberTypeId& id, const domain::types::SignalId& signal,
                              bool second) override;
    domain::types::Unit::UnitId getSignalUnitId(const domain::types::SignalId& signal) override;

    QList<domain::types::DefaultToleranceRange> getDefaultToleranceRanges(const domain::types::ChamberTypeId& id);
    QList<quint64> getAdditionalInfoIds(unsigned long long typeId);
    QVariant getAdditionalInfoProperty(int id, domain::types::AdditionalInfoProperty property);
    QVariant getControllerProperty(int id, domain::types::ControllerProperty property);
    QVariant getValueTypeProperty(int id, domain::types::ValueTypeProperty property);
    QVariant getChamberSignalProperty(const domain::types::SignalId& id, domain::types::SignalProperty property);
    QList<domain::types::ChamberProtocol> getSupportedProtocols(const domain::types::ChamberTypeId& id);
    int getChamberTypeTestSignalId(const domain::types::ChamberTypeId& id);
    QSharedPointer<domain::types::ControllerAddress> getControllerAddress(const domain::types::ControllerAddressId& id);
    QMap<int, domain::types::ControlSignal> getControlSignals(const domain::types::ChamberTypeId& id);
    QList<domain::types::ChamberOption> getChamberOptions(const domain::types::ChamberTypeId& id);

    // Runs a query over the signal columns and keys every parsed signal by its id.
    QMap<int, domain::types::ChamberSignal> getChamberSignals(const SqlQuery& query, int columnCount);
    // Returns a list although it takes a single row; the additional info id is supplied by the
    // caller rather than read from the row.
    QList<domain::types::ChamberTypeData> parseChamberTypeDataRow(const QList<QVariant>& row, int columnCount,
                                                                  bool withSignals, quint64 additionalInfoId);
    // One signal row on its own; a batch of rows goes through parseChamberSignalRows.
    domain::types::ChamberSignal parseChamberSignalTableRow(const QList<QVariant>& row, int columnCount);

    // Static so the column lists can be built without an instance, for example while assembling a
    // query.
    static QStringList getChamberTypeColumnNames();
    static QStringList prepareChamberSignalColumnNames();
    // "INT16[4]" gives (Short, 4), "FLOAT" (Float, 1); an unknown type gives 0.
    static QPair<QMetaType::Type, int> splitToVariableTypeAndArraySize(const QString& text);

    // The three maps are static and const, so every instance shares one copy, and they only
    // translate text keys into enum or Qt meta type values.
    static const QMap<QString, domain::types::SignalType> signalTypeMap;
    static const QMap<QString, domain::types::ControllerAddress::Access> accessMap;
    static const QMap<QString, QMetaType::Type> variableTypeMap;

signals:
    // Declared const so that const members can emit it.
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    using AddressMap = QHash<int, QSharedPointer<domain::types::ControllerAddress>>;
    // Only the colour and decimal places of a value type are kept per id; decimalPlaces is 0
    // unless a row sets it.
    struct ValueTypeLook
    {
        QColor color;
        int decimalPlaces = 0;
    };

    // Parses signal rows in order. The rows a signal refers to (value types, controller addresses,
    // set-point partners) are read once for the whole batch, not once per signal.
    QList<domain::types::ChamberSignal> parseChamberSignalRows(const QList<QList<QVariant>>& rows);
    // The fetch helpers return hashes keyed by the requested id, so each lookup while parsing a
    // signal takes constant time and needs no query of its own.
    QHash<int, QList<QVariant>> fetchSignalRows(const QList<int>& ids);
    AddressMap fetchControllerAddresses(const QList<int>& ids);
    QHash<int, ValueTypeLook> fetchValueTypes(const QList<int>& ids);
    // The column to match is a parameter, so one helper can serve lookups against different
    // columns of the tolerance table.
    QList<domain::types::DefaultToleranceRange> fetchDefaultToleranceRanges(const domain::types::ChamberTypeId& id,
                                                                            const QString& matchColumn,
                                                                            const QVariant& signal);
    // Returns the query rather than its result, and is const, so callers can extend or run it
    // themselves.
    SqlQuery signalIdsOfType(const domain::types::ChamberTypeId& id) const;
    // Generic single-value read: table, wanted column and id column are all given as text,
    // together with the id to match.
    QVariant fetchPropertyOf(const QString& table, const QString& column, const QString& idColumn, const QVariant& id);

    // Not owned here; null until setDependencies stores a connection.
    domain::api::ISqlConnection* sql_ = nullptr;
};

} // namespace quorin::base::connection::databaseconnection
