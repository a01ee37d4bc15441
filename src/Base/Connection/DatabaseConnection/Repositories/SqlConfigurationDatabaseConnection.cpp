/*
 * Reads chamber-type configuration from an SQL database through the connection given to
 * setDependencies and turns the rows into domain objects: chamber types, signals, control signals,
 * controller addresses, options, protocols and default tolerance ranges. Queries are built with
 * SqlQuery, and every table and column name comes from the SchemaNames lookups behind the column()
 * overloads. Signal reads share one path: rows are selected in the fixed column order of
 * signalColumnProperties and handed to parseChamberSignalRows. That function loads the set-point
 * partners the rows name, fetches their controller addresses and value types in batches, and
 * builds each ChamberSignal with its partner chain. Public lookups call checkDependencies first
 * and return an empty or default value when it fails. Rows of an unexpected width are reported
 * through the error signal with UNEXPECTED_RESULT.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlConfigurationDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Domain/Types/Int10.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>

namespace quorin::base::connection::databaseconnection {

// Logging category for this class; parseChamberSignalRows uses it to warn when set-point partners
// form a loop.
Q_LOGGING_CATEGORY(SQLCONFIGURATIONDATABASECONNECTION, "quorin.SqlConfigurationDatabaseConnection")

using domain::types::AdditionalInfoProperty;
using domain::types::ChamberOption;
using domain::types::ChamberProtocol;
using domain::types::ChamberSignal;
using domain::types::ChamberTypeData;
using domain::types::ChamberTypeHasAdditionalInfoProperty;
using domain::types::ChamberTypeHasControlSignalProperty;
using domain::types::ChamberTypeHasDataloggerSignalProperty;
using domain::types::ChamberTypeHasOptionProperty;
using domain::types::ChamberTypeHasProtocolProperty;
using domain::types::ChamberTypeHasSignalProperty;
using domain::types::ChamberTypeHasTestSignalProperty;
using domain::types::ChamberTypeHasToleranceRangeProperty;
using domain::types::ChamberTypeId;
using domain::types::ChamberTypeProperty;
using domain::types::ControllerAddress;
using domain::types::ControllerAddressId;
using domain::types::ControllerDataProperty;
using domain::types::ControllerProperty;
using domain::types::ControlSignal;
using domain::types::ControlSignalId;
using domain::types::ControlSignalProperty;
using domain::types::DatabaseConnectionError;
using domain::types::DefaultToleranceRange;
using domain::types::DefaultToleranceRangeProperty;
using domain::types::OptionProperty;
using domain::types::SignalId;
using domain::types::SignalProperty;
using domain::types::SignalType;
using domain::types::ToleranceRange;
using domain::types::Unit;
using domain::types::UnitValue;
using domain::types::UserLevel;
using domain::types::ValueTypeProperty;
using sqlhelper::readIntSqlValue;
using sqlhelper::readStringSqlValue;

namespace {

// One name for every column lookup: the type of the property says which table it belongs to.
QString column(AdditionalInfoProperty property)
{
    return SchemaNames::lookupAdditionalInfoColumnName(property);
}

QString column(ChamberTypeProperty property)
{
    return SchemaNames::lookupChamberTypeColumnName(property);
}

QString column(ChamberTypeHasAdditionalInfoProperty property)
{
    return SchemaNames::lookupChamberTypeHasAdditionalInfoColumnName(property);
}

QString column(ChamberTypeHasControlSignalProperty property)
{
    return SchemaNames::lookupChamberTypeHasControlSignalColumnName(property);
}

QString column(ChamberTypeHasDataloggerSignalProperty property)
{
    return SchemaNames::lookupChamberTypeHasDataloggerSignalColumnName(property);
}

QString column(ChamberTypeHasOptionProperty property)
{
    return SchemaNames::lookupChamberTypeHasOptionColumnName(property);
}

QString column(ChamberTypeHasProtocolProperty property)
{
    return SchemaNames::lookupChamberTypeHasProtocolColumnName(property);
}

QString column(ChamberTypeHasSignalProperty property)
{
    return SchemaNames::lookupChamberTypeHasSignalColumnName(property);
}

QString column(ChamberTypeHasTestSignalProperty property)
{
    return SchemaNames::lookupChamberTypeHasTestSignalColumnName(property);
}

QString column(ChamberTypeHasToleranceRangeProperty property)
{
    return SchemaNames::lookupChamberTypeHasToleranceRangeColumnName(property);
}

QString column(ControlSignalProperty property)
{
    return SchemaNames::lookupControlSignalColumnName(property);
}

QString column(ControllerProperty property)
{
    return SchemaNames::lookupControllerColumnName(property);
}

QString column(ControllerDataProperty property)
{
    return SchemaNames::lookupControllerDataColumnName(property);
}

QString column(DefaultToleranceRangeProperty property)
{
    return SchemaNames::lookupDefaultToleranceRangeColumnName(property);
}

QString column(OptionProperty property)
{
    return SchemaNames::lookupOptionColumnName(property);
}

QString column(SignalProperty property)
{
    return SchemaNames::lookupSignalColumnName(property);
}

QString column(ValueTypeProperty property)
{
    return SchemaNames::lookupValueTypeColumnName(property);
}

// Positions in the signal column list.
enum SignalColumn : int {
    // Each enumerator equals the index of the matching entry in signalColumnProperties, because
    // rows are read by these positions; reordering one list without the other shifts every read in
    // parseChamberSignalRows.
    SIGNAL_ID,
    SIGNAL_NAME,
    SIGNAL_UNIT,
    SIGNAL_USER_LEVEL,
    SIGNAL_LIMIT_MIN,
    SIGNAL_LIMIT_MAX,
    SIGNAL_BIT_POSITION,
    SIGNAL_TIME_PROGRAMMABLE,
    SIGNAL_WEEK_PROGRAMMABLE,
    SIGNAL_VALUE_TYPE,
    SIGNAL_SIGNAL_TYPE,
    SIGNAL_SET_POINT_SIGNAL,
    SIGNAL_READ,
    SIGNAL_WRITE_BASIC,
    SIGNAL_WRITE_MANUAL,
    SIGNAL_WRITE_AUTO,
    // Not a column but the count of the entries above (sixteen); every width check on a signal row
    // compares against it.
    SIGNAL_COLUMN_COUNT,
};

// Fixes the SELECT order of all signal queries through prepareChamberSignalColumnNames, so it must
// follow the SignalColumn enumerators one for one.
const QList<SignalProperty>& signalColumnProperties()
{
    static const QList<SignalProperty> properties = {
        SignalProperty::ID,
        SignalProperty::NAME,
        SignalProperty::UNIT,
        SignalProperty::USER_LEVEL,
        SignalProperty::LIMIT_MIN,
        SignalProperty::LIMIT_MAX,
        SignalProperty::BITPOSITION,
        SignalProperty::TIME_PROGRAMMABLE,
        SignalProperty::WEEK_PROGRAMMABLE,
        SignalProperty::VALUE_TYPE,
        SignalProperty::SIGNAL_TYPE,
        SignalProperty::SET_POINT_SIGNAL,
        SignalProperty::READ,
        SignalProperty::WRITE_BASIC,
        SignalProperty::WRITE_MANUAL,
        SignalProperty::WRITE_AUTO,
    };
    return properties;
}

// The four address columns in the order the ChamberSignal constructor takes them; build() fills
// signalAddresses[0..3] in this order.
constexpr int addressColumns[] = {SIGNAL_READ, SIGNAL_WRITE_BASIC, SIGNAL_WRITE_MANUAL, SIGNAL_WRITE_AUTO};

// Prefixes every signal column with a table name or alias, so for alias source_ a column c becomes
// source_.c; needed when a join brings in a second table whose column names could clash.
QStringList qualifiedSignalColumns(const QString& tableOrAlias)
{
    QStringList columns;
    for (const QString& column : SqlConfigurationDatabaseConnection::prepareChamberSignalColumnNames())
        columns.append(tableOrAlias + QLatin1Char('.') + column);
    return columns;
}

// Binds only the type part of a ChamberTypeId, as qulonglong; the additional-info id plays no part
// in these filters.
QVariant typeIdValue(const ChamberTypeId& id)
{
    return QVariant::fromValue<qulonglong>(id.getTypeId());
}

// The ids a batch of signal rows refers to in one column, without -1 and without repeats.
QList<int> referencedIds(const QList<QList<QVariant>>& rows, std::initializer_list<int> columns, int none)
{
    // A set, so an id named by several rows or columns is queried once; rows whose width is not
    // SIGNAL_COLUMN_COUNT, including the empty placeholders of parseChamberSignalRows, add
    // nothing.
    QSet<int> ids;
    for (const QList<QVariant>& row : rows) {
        if (row.size() != SIGNAL_COLUMN_COUNT)
            continue;
        for (int column : columns) {
            // none is passed as the fallback of readIntSqlValue and then filtered out, so callers
            // pick -1 for address and partner columns and 0 for the value-type column.
            const int id = readIntSqlValue(row.at(column), none);
            if (id != none)
                ids.insert(id);
        }
    }
    // The order of the returned ids is whatever QSet yields; callers only use them for IN lists
    // and lookups.
    return ids.values();
}

// A value the SQL helper reports as not valid becomes a default UnitValue; any other value is read
// as a double in the given unit.
UnitValue boundOf(const QVariant& value, Unit::UnitId unit)
{
    return sqlhelper::isSqlValueValid(value) ? UnitValue(unit, value.toDouble()) : UnitValue();
}

} // namespace

// Maps the stored signal-type text to SignalType. Parsing uses value(), where unlisted text falls
// back to SignalType(0), and getSetpointChamberSignals uses key() to get the text to filter on.
const QMap<QString, SignalType> SqlConfigurationDatabaseConnection::signalTypeMap = {
    {QStringLiteral("process_value"), SignalType::PROCESS_VALUE},
    {QStringLiteral("set_point"), SignalType::SET_POINT},
    {QStringLiteral("set_point_process_value"), SignalType::SET_POINT_PROCESS_VALUE},
    {QString(), SignalType::UNKNOWN_SIGNAL_TYPE},
};

// Access text of a controller-data row; fetchControllerAddresses maps unlisted text to Access(0).
const QMap<QString, ControllerAddress::Access> SqlConfigurationDatabaseConnection::accessMap = {
    {QStringLiteral("RO"), ControllerAddress::READ_ONLY},
    {QStringLiteral("WO"), ControllerAddress::WRITE_ONLY},
    {QStringLiteral("RW"), ControllerAddress::READ_WRITE},
    {QString(), ControllerAddress::NO_ACCESS},
};

// Base type names of controller variables, looked up by splitToVariableTypeAndArraySize after the
// array suffix is cut off. INT8 and INT32 share QMetaType::Int, so the map cannot be inverted
// reliably; INT10 uses the id registered for the Int10 type.
const QMap<QString, QMetaType::Type> SqlConfigurationDatabaseConnection::variableTypeMap = {
    {QStringLiteral("BOOL"), QMetaType::Bool},
    {QStringLiteral("CHAR"), QMetaType::Char},
    {QStringLiteral("FLOAT"), QMetaType::Float},
    {QStringLiteral("INT8"), QMetaType::Int},
    {QStringLiteral("INT16"), QMetaType::Short},
    {QStringLiteral("INT32"), QMetaType::Int},
    {QStringLiteral("TIME"), QMetaType::QTime},
    {QStringLiteral("UINT8"), QMetaType::UChar},
    {QStringLiteral("UINT16"), QMetaType::UShort},
    {QStringLiteral("UINT32"), QMetaType::UInt},
    {QStringLiteral("INT10"), static_cast<QMetaType::Type>(qMetaTypeId<domain::types::Int10>())},
};

SqlConfigurationDatabaseConnection::SqlConfigurationDatabaseConnection(QObject* parent) : QObject(parent) {}

// Passing nullptr clears the connection; the return value tells whether a connection is now held.
bool SqlConfigurationDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection)
{
    sql_ = connection;
    return areDependenciesSet();
}

bool SqlConfigurationDatabaseConnection::areDependenciesSet() const
{
    return sql_ != nullptr;
}

// Returns requireTables' verdict for the listed tables, with missing ones reported; it uses sql_
// as set by setDependencies.
bool SqlConfigurationDatabaseConnection::initialize()
{
    return requireTables(sql_,
                         {SchemaNames::lookupAdditionalInfoTableName(),
                          SchemaNames::lookupChamberTypeHasAdditionalInfoTableName(),
                          SchemaNames::lookupChamberTypeHasProtocolTableName(),
                          SchemaNames::lookupChamberTypeHasSignalTableName(), SchemaNames::lookupChamberTypeTableName(),
                          SchemaNames::lookupControllerTableName(), SchemaNames::lookupControllerDataTableName(),
                          SchemaNames::lookupProtocolTableName(), SchemaNames::lookupSignalTableName(),
                          SchemaNames::lookupValueTypeTableName()},
                         MissingTable::REPORTED);
}

QStringList SqlConfigurationDatabaseConnection::getChamberTypeColumnNames()
{
    // Built once on first use. The loop relies on ChamberTypeProperty being contiguous from ID to
    // CONTROLLER_ID. parseChamberTypeDataRow reads positions 0 to 13, with the controller id at
    // 13, so the range must give at least fourteen columns in that order.
    static const QStringList columns = [] {
        QStringList names;
        for (int property = int(ChamberTypeProperty::ID); property <= int(ChamberTypeProperty::CONTROLLER_ID);
             ++property)
            names.append(column(ChamberTypeProperty(property)));
        return names;
    }();
    return columns;
}

QStringList SqlConfigurationDatabaseConnection::prepareChamberSignalColumnNames()
{
    // Built once on first use from signalColumnProperties, so position i holds the column of
    // SignalColumn enumerator i.
    static const QStringList columns = [] {
        QStringList names;
        for (SignalProperty property : signalColumnProperties())
            names.append(column(property));
        return names;
    }();
    return columns;
}

// One row per chamber type, but each row can expand into several records, one per additional info
// of the type, because 0 is passed as the additional-info id. Each row also triggers the protocol,
// option and info lookups of parseChamberTypeDataRow, plus signal and control-signal queries when
// withSignals is set.
QList<ChamberTypeData> SqlConfigurationDatabaseConnection::getAllChamberTypeData(bool withSignals)
{
    if (!checkDependencies())
        return {};
    const QStringList columns = getChamberTypeColumnNames();
    QList<ChamberTypeData> types;
    for (const QList<QVariant>& row :
         sql_->fetch(SqlQuery().selectColumns(columns).fromTable(SchemaNames::lookupChamberTypeTableName())))
        types.append(parseChamberTypeDataRow(row, columns.size(), withSignals, 0));
    return types;
}

QList<ChamberTypeData> SqlConfigurationDatabaseConnection::getAllProgrammableChamberTypeData()
{
    if (!checkDependencies())
        return {};
    const QStringList columns = getChamberTypeColumnNames();
    // Innermost query: ids of every signal whose TIME_PROGRAMMABLE column equals 1.
    const SqlQuery programmableSignals = SqlQuery()
                                             .selectColumn(column(SignalProperty::ID))
                                             .fromTable(SchemaNames::lookupSignalTableName())
                                             .whereColumn(column(SignalProperty::TIME_PROGRAMMABLE))
                                             .equals(1);
    // Middle query: the chamber types linked to at least one of those signals; a type linked to
    // several of them still yields one chamber-type row, since the outer query filters with IN.
    const SqlQuery typesWithThem = SqlQuery()
                                       .selectColumn(column(ChamberTypeHasSignalProperty::CHAMBER_TYPE_ID))
                                       .fromTable(SchemaNames::lookupChamberTypeHasSignalTableName())
                                       .whereColumn(column(ChamberTypeHasSignalProperty::SIGNAL_ID))
                                       .inSelectQuery(programmableSignals);
    QList<ChamberTypeData> types;
    for (const QList<QVariant>& row : sql_->fetch(SqlQuery()
                                                      .selectColumns(columns)
                                                      .fromTable(SchemaNames::lookupChamberTypeTableName())
                                                      .whereColumn(column(ChamberTypeProperty::ID))
                                                      .inSelectQuery(typesWithThem)))
        types.append(parseChamberTypeDataRow(row, columns.size(), false, 0));
    return types;
}

ChamberTypeData SqlConfigurationDatabaseConnection::getChamberTypeData(const ChamberTypeId& id, bool withSignals)
{
    if (!checkDependencies())
        return {};
    const QStringList columns = getChamberTypeColumnNames();
    const QVariantList row = sql_->fetchSingleRow(SqlQuery()
                                                      .selectColumns(columns)
                                                      .fromTable(SchemaNames::lookupChamberTypeTableName())
                                                      .whereColumn(column(ChamberTypeProperty::ID))
                                                      .equals(typeIdValue(id)));
    // The additional-info id of the argument is passed on, so a nonzero one yields exactly that
    // record, while 0 yields one record per info the type has.
    const QList<ChamberTypeData> parsed =
        parseChamberTypeDataRow(row, columns.size(), withSignals, id.getAdditionalInfoId());
    // Several records mean the id named no single info; for example, id (3, 0) of a type with
    // infos 4 and 7 parses into two records and ends here. A row of the wrong width, an empty one
    // included, makes the parser emit the error and return nothing, and value(0) then gives a
    // default ChamberTypeData.
    if (parsed.size() > 1) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    return parsed.value(0);
}

// Subquery of the signal ids linked to a chamber type; callers put it into IN clauses.
SqlQuery SqlConfigurationDatabaseConnection::signalIdsOfType(const ChamberTypeId& id) const
{
    return SqlQuery()
        .selectColumn(column(ChamberTypeHasSignalProperty::SIGNAL_ID))
        .fromTable(SchemaNames::lookupChamberTypeHasSignalTableName())
        .whereColumn(column(ChamberTypeHasSignalProperty::CHAMBER_TYPE_ID))
        .equals(typeIdValue(id));
}

// The resulting map is keyed by plain signal id, so it comes back in ascending id order.
QMap<int, ChamberSignal> SqlConfigurationDatabaseConnection::getChamberSignals(const ChamberTypeId& id)
{
    if (!checkDependencies())
        return {};
    return getChamberSignals(SqlQuery()
                                 .selectColumns(prepareChamberSignalColumnNames())
                                 .fromTable(SchemaNames::lookupSignalTableName())
                                 .whereColumn(column(SignalProperty::ID))
                                 .inSelectQuery(signalIdsOfType(id)),
                             SIGNAL_COLUMN_COUNT);
}

QList<SqlConfigurationDatabaseConnection::ProgrammableSignal>
SqlConfigurationDatabaseConnection::getTimeProgrammableChamberSignals(const ChamberTypeId& id)
{
    if (!checkDependencies())
        return {};
    const QString signal = SchemaNames::lookupSignalTableName();
    const QString controllerData = SchemaNames::lookupControllerDataTableName();
    // Signal columns are qualified with the table name because the controller-data table is joined
    // in. The join matches the basic write address of a signal, and the ORDER BY puts the signals
    // in ascending SET_POINT_NR of that address.
    const QList<QList<QVariant>> rows = sql_->fetch(
        SqlQuery()
            .selectColumns(qualifiedSignalColumns(signal))
            .fromTable(signal)
            .joinOnMatch(
                {{signal, column(SignalProperty::WRITE_BASIC)}, {controllerData, column(ControllerDataProperty::ID)}})
            .whereTableColumn({signal, column(SignalProperty::ID)})
            .inSelectQuery(signalIdsOfType(id))
            .andTableColumn({signal, column(SignalProperty::TIME_PROGRAMMABLE)})
            .equals(1)
            .orderByTableColumn({controllerData, column(ControllerDataProperty::SET_POINT_NR)}, SqlQuery::ASC));
    // The type's default ranges are read once and matched here rather than once per signal.
    const QList<DefaultToleranceRange> defaults =
        fetchDefaultToleranceRanges(id, column(DefaultToleranceRangeProperty::SET_POINT), {});
    QList<ProgrammableSignal> programmable;
    // parseChamberSignalRows returns one entry per row in row order, so the SET_POINT_NR order of
    // the query carries over.
    for (const ChamberSignal& parsed : parseChamberSignalRows(rows)) {
        const auto match =
            std::find_if(defaults.cbegin(), defaults.cend(), [&parsed](const DefaultToleranceRange& range) {
                // Ranges come back in ascending range id, so when several share a set-point
                // signal, find_if takes the one with the lowest id; a signal with no range gets a
                // default DefaultToleranceRange.
                return range.getSetPointSignalId() == parsed.getId();
            });
        programmable.append({parsed, match != defaults.cend() ? *match : DefaultToleranceRange()});
    }
    return programmable;
}

QMap<int, ChamberSignal> SqlConfigurationDatabaseConnection::getSetpointChamberSignals(const ChamberTypeId& id)
{
    if (!checkDependencies())
        return {};
    // Same query as getChamberSignals(id) plus a filter on the signal-type text that signalTypeMap
    // maps to SET_POINT.
    return getChamberSignals(SqlQuery()
                                 .selectColumns(prepareChamberSignalColumnNames())
                                 .fromTable(SchemaNames::lookupSignalTableName())
                                 .whereColumn(column(SignalProperty::ID))
                                 .inSelectQuery(signalIdsOfType(id))
                                 .andColumn(column(SignalProperty::SIGNAL_TYPE))
                                 .equals(signalTypeMap.key(SignalType::SET_POINT)),
                             SIGNAL_COLUMN_COUNT);
}

QMap<int, ChamberSignal> SqlConfigurationDatabaseConnection::getChamberSignals(const QList<SignalId>& ids)
{
    if (!checkDependencies())
        return {};
    // SqlQuery::inList gets plain ints, so the SignalId wrappers are unpacked first; duplicate ids
    // collapse into one map entry.
    QList<int> plain;
    plain.reserve(ids.size());
    for (const SignalId& id : ids)
        plain.append(id.getId());
    return getChamberSignals(SqlQuery()
                                 .selectColumns(prepareChamberSignalColumnNames())
                                 .fromTable(SchemaNames::lookupSignalTableName())
                                 .whereColumn(column(SignalProperty::ID))
                                 .inList(plain),
                             SIGNAL_COLUMN_COUNT);
}

ChamberSignal SqlConfigurationDatabaseConnection::getChamberSignal(const SignalId& id)
{
    // Goes through the list overload, so the dependency check and row parsing are shared.
    const QMap<int, ChamberSignal> found = getChamberSignals(QList<SignalId>{id});
    // Even when more than one entry comes back, the error is emitted and the first entry (lowest
    // key) is still returned; no entry gives a default ChamberSignal.
    if (found.size() > 1)
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
    return found.isEmpty() ? ChamberSignal() : found.first();
}

QMap<SignalId, ChamberSignal> SqlConfigurationDatabaseConnection::getMatchingSignals(const ChamberTypeId& source,
                                                                                     const ChamberTypeId& destination)
{
    if (!checkDependencies())
        return {};
    const QString sourceAlias = QStringLiteral("source_");
    const QString destinationAlias = QStringLiteral("destination_");
    // The selected row is the sixteen source-signal columns followed by one extra column, the id
    // of the destination signal, which the loop below reads with row.last().
    QStringList columns = qualifiedSignalColumns(sourceAlias);
    const QString idColumn = column(SignalProperty::ID);
    columns.append(destinationAlias + QLatin1Char('.') + idColumn);
    // Ordered, so that the pairing does not depend on how the engine happens to walk the tables:
    // for each destination signal the source signal with the lowest id comes last and is kept.
    const QList<QList<QVariant>> rows = sql_->fetch(
        SqlQuery()
            .selectColumns(columns)
            .fromTable(SchemaNames::lookupSignalTableName(), sourceAlias)
            .joinOnMatch({{sourceAlias, column(SignalProperty::VALUE_TYPE)},
                          {destinationAlias, column(SignalProperty::VALUE_TYPE)}},
                         SchemaNames::lookupSignalTableName())
            .whereTableColumn({sourceAlias, column(SignalProperty::ID)})
            .inSelectQuery(signalIdsOfType(source))
            .andTableColumn({destinationAlias, column(SignalProperty::ID)})
            .inSelectQuery(signalIdsOfType(destination))
            .orderBy(QStringLiteral("%1.%2 ASC, %3.%2").arg(destinationAlias, idColumn, sourceAlias), SqlQuery::DESC));
    QList<QList<QVariant>> signalRows;
    QList<int> destinationIds;
    for (const QList<QVariant>& row : rows) {
        // Rows of another width are dropped here without an error. This keeps signalRows and
        // destinationIds the same length, and index i of both matches entry i of the parsed list.
        if (row.size() != columns.size())
            continue;
        signalRows.append(row.mid(0, SIGNAL_COLUMN_COUNT));
        // The destination id is read before the row is cut down; an unreadable one becomes -1 and
        // still gets a map entry.
        destinationIds.append(readIntSqlValue(row.last(), -1));
    }
    const QList<ChamberSignal> parsed = parseChamberSignalRows(signalRows);
    QMap<SignalId, ChamberSignal> matching;
    // QMap::insert replaces, so for a destination id seen twice the later row wins, which is what
    // the ordering above relies on.
    for (int i = 0; i < parsed.size(); ++i)
        matching.insert(SignalId(destinationIds.at(i)), parsed.at(i));
    return matching;
}

QMap<int, ChamberSignal> SqlConfigurationDatabaseConnection::getDataloggerChamberSignal(const ChamberTypeId& id)
{
    if (!checkDependencies())
        return {};
    const QString signal = SchemaNames::lookupSignalTableName();
    const QString datalogger = SchemaNames::lookupChamberTypeHasDataloggerSignalTableName();
    QStringList columns = qualifiedSignalColumns(signal);
    columns.append(datalogger + QLatin1Char('.') + column(ChamberTypeHasDataloggerSignalProperty::CHANNEL));
    // Joins each datalogger link of the type to its signal row and adds the link's channel as a
    // seventeenth column; the rows come sorted by channel.
    const QList<QList<QVariant>> rows = sql_->fetch(
        SqlQuery()
            .selectColumns(columns)
            .fromTable(signal)
            .joinOnMatch({{signal, column(SignalProperty::ID)},
                          {datalogger, column(ChamberTypeHasDataloggerSignalProperty::DATALOGGER_SIGNAL_ID)}})
            .whereTableColumn({datalogger, column(ChamberTypeHasDataloggerSignalProperty::CHAMBER_TYPE_ID)})
            .equals(typeIdValue(id))
            .orderByTableColumn({datalogger, column(ChamberTypeHasDataloggerSignalProperty::CHANNEL)}, SqlQuery::ASC));
    QList<QList<QVariant>> signalRows;
    QList<int> channels;
    for (const QList<QVariant>& row : rows) {
        // Unlike getMatchingSignals, a malformed row is reported here before being skipped; the
        // skip keeps signalRows and channels aligned.
        if (row.size() != columns.size()) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        signalRows.append(row.mid(0, SIGNAL_COLUMN_COUNT));
        channels.append(readIntSqlValue(row.last(), -1));
    }
    const QList<ChamberSignal> parsed = parseChamberSignalRows(signalRows);
    QMap<int, ChamberSignal> byChannel;
    // Keyed by channel, so two signals on the same channel leave only the one inserted last; an
    // unreadable channel is stored under -1.
    for (int i = 0; i < parsed.size(); ++i)
        byChannel.insert(channels.at(i), parsed.at(i));
    return byChannel;
}

// matchColumn chooses whether a range is tied to its set-point or its process-value signal; that
// signal supplies the unit of both bounds. An invalid signal argument returns every range of the
// type, and a valid one keeps only the ranges whose match column equals it.
QList<DefaultToleranceRange> SqlConfigurationDatabaseConnection::fetchDefaultToleranceRanges(const ChamberTypeId& id,
                                                                                             const QString& matchColumn,
                                                                                             const QVariant& signal)
{
    const QString ranges = SchemaNames::lookupDefaultToleranceRangeTableName();
    const QString signalTable = SchemaNames::lookupSignalTableName();
    // Subquery of the tolerance-range ids linked to the chamber type.
    const SqlQuery rangesOfType = SqlQuery()
                                      .selectColumn(column(ChamberTypeHasToleranceRangeProperty::TOLERANCE_RANGE_ID))
                                      .fromTable(SchemaNames::lookupChamberTypeHasToleranceRangeTableName())
                                      .whereColumn(column(ChamberTypeHasToleranceRangeProperty::CHAMBER_TYPE_ID))
                                      .equals(typeIdValue(id));
    // A left join, so a range whose matched signal has no row is still returned, with a null unit
    // column.
    SqlQuery query = SqlQuery()
                         .selectTableColumns({{ranges, column(DefaultToleranceRangeProperty::ID)},
                                              {ranges, column(DefaultToleranceRangeProperty::NAME)},
                                              {ranges, column(DefaultToleranceRangeProperty::SET_POINT)},
                                              {ranges, column(DefaultToleranceRangeProperty::PROCESS_VALUE)},
                                              {ranges, column(DefaultToleranceRangeProperty::RANGE_MIN)},
                                              {ranges, column(DefaultToleranceRangeProperty::RANGE_MAX)},
                                              {ranges, column(DefaultToleranceRangeProperty::DELAY1)},
                                              {ranges, column(DefaultToleranceRangeProperty::DELAY2)},
                                              {signalTable, column(SignalProperty::UNIT)}})
                         .fromTable(ranges)
                         .leftJoinOnMatch({{ranges, matchColumn}, {signalTable, column(SignalProperty::ID)}})
                         .whereTableColumn({ranges, column(DefaultToleranceRangeProperty::ID)})
                         .inSelectQuery(rangesOfType);
    // getDefaultToleranceRange always passes an int id here, so only the callers passing {} get
    // the unfiltered list.
    if (signal.isValid())
        query.andTableColumn({ranges, matchColumn}).equals(signal);
    // The ascending range-id order is what lets callers take value(0) or the first match as the
    // lowest id.
    query.orderByTableColumn({ranges, column(DefaultToleranceRangeProperty::ID)}, SqlQuery::ASC);

    QList<DefaultToleranceRange> found;
    for (const QList<QVariant>& row : sql_->fetch(query)) {
        // Nine is the number of columns selected above; a change to that list needs this count and
        // the positions below changed with it. Positions 1 to 8 are name, set point, process
        // value, min, max, delay 1, delay 2 and unit, and the range id at 0 is not passed on.
        if (row.size() != 9) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        // The unit comes from the joined signal row and is shared by both bounds.
        const Unit::UnitId unit = Unit::toUnitId(readStringSqlValue(row.at(8), {}));
        const UnitValue lower = boundOf(row.at(4), unit);
        const UnitValue upper = boundOf(row.at(5), unit);
        // Suggested ranges are deviations around the set point.
        const ToleranceRange range(lower.isValid() || upper.isValid() ? ToleranceRange::RELATIVE_RANGE
                                                                      : ToleranceRange::INVALID_RANGE,
                                   lower, upper);
        found.append(DefaultToleranceRange(readStringSqlValue(row.at(1), {}), SignalId(readIntSqlValue(row.at(2), -1)),
                                           SignalId(readIntSqlValue(row.at(3), -1)), range,
                                           readIntSqlValue(row.at(6), -1), readIntSqlValue(row.at(7), -1)));
    }
    return found;
}

DefaultToleranceRange SqlConfigurationDatabaseConnection::getDefaultToleranceRange(const ChamberTypeId& id,
                                                                                   const SignalId& signal,
                                                                                   bool bySetPoint)
{
    if (!checkDependencies())
        return {};
    // bySetPoint true looks the range up by its set-point signal, false by its process-value
    // signal.
    const QString matchColumn = bySetPoint ? column(DefaultToleranceRangeProperty::SET_POINT)
                                           : column(DefaultToleranceRangeProperty::PROCESS_VALUE);
    // Returns the lowest-id matching range, or a default DefaultToleranceRange when none matches.
    return fetchDefaultToleranceRanges(id, matchColumn, signal.getId()).value(0);
}

QList<DefaultToleranceRange> SqlConfigurationDatabaseConnection::getDefaultToleranceRanges(const ChamberTypeId& id)
{
    if (!checkDependencies())
        return {};
    // The set-point column is used only for the join that supplies the unit; no signal filter is
    // applied.
    return fetchDefaultToleranceRanges(id, column(DefaultToleranceRangeProperty::SET_POINT), {});
}

int SqlConfigurationDatabaseConnection::getChamberSignalDelay(const ChamberTypeId& id, const SignalId& signal,
                                                              bool second)
{
    if (!checkDependencies())
        return -1;
    constexpr int secondsPerMinute = 60;
    // Same subquery as in fetchDefaultToleranceRanges: the tolerance ranges linked to this chamber
    // type.
    const SqlQuery rangesOfType = SqlQuery()
                                      .selectColumn(column(ChamberTypeHasToleranceRangeProperty::TOLERANCE_RANGE_ID))
                                      .fromTable(SchemaNames::lookupChamberTypeHasToleranceRangeTableName())
                                      .whereColumn(column(ChamberTypeHasToleranceRangeProperty::CHAMBER_TYPE_ID))
                                      .equals(typeIdValue(id));
    // The range is matched by its process-value signal only, and the query has no ORDER BY, so if
    // several ranges of the type share that signal, the row used is left to fetchSingleValue and
    // the engine. A missing row, a NULL and a failed dependency check all lead to -1.
    const int delay = readIntSqlValue(
        sql_->fetchSingleValue(SqlQuery()
                                   .selectColumn(second ? column(DefaultToleranceRangeProperty::DELAY2)
                                                        : column(DefaultToleranceRangeProperty::DELAY1))
                                   .fromTable(SchemaNames::lookupDefaultToleranceRangeTableName())
                                   .whereColumn(column(DefaultToleranceRangeProperty::ID))
                                   .inSelectQuery(rangesOfType)
                                   .andColumn(column(DefaultToleranceRangeProperty::PROCESS_VALUE))
                                   .equals(signal.getId())),
        -1);
    // The second delay is kept in minutes; an absent one stays -1 instead of becoming -60.
    return second && delay != -1 ? delay * secondsPerMinute : delay;
}

Unit::UnitId SqlConfigurationDatabaseConnection::getSignalUnitId(const SignalId& signal)
{
    if (!checkDependencies())
        return Unit::INVALID_UNIT;
    // fetchPropertyOf also returns an invalid QVariant when its own dependency check fails, which
    // ends in INVALID_UNIT as well.
    const QVariant unit = getChamberSignalProperty(signal, SignalProperty::UNIT);
    // No such signal is an unknown unit; a signal without a unit text has none.
    return unit.isValid() ? Unit::toUnitId(unit.toString()) : Unit::INVALID_UNIT;
}

// Generic lookup of one column of the row whose idColumn equals id; every caller here gets table
// and column names from SchemaNames, and an empty QVariant means no dependencies or whatever
// fetchSingleValue returns for no row.
QVariant SqlConfigurationDatabaseConnection::fetchPropertyOf(const QString& table, const QString& column,
                                                             const QString& idColumn, const QVariant& id)
{
    if (!checkDependencies())
        return {};
    return sql_->fetchSingleValue(SqlQuery().selectColumn(column).fromTable(table).whereColumn(idColumn).equals(id));
}

// Takes the raw type id rather than a ChamberTypeId, because parseChamberTypeDataRow calls it with
// the number read from the row.
QList<quint64> SqlConfigurationDatabaseConnection::getAdditionalInfoIds(unsigned long long typeId)
{
    if (!checkDependencies())
        return {};
    QList<quint64> ids;
    for (const QVariant& value :
         sql_->fetchSingleColumn(SqlQuery()
                                     .selectColumn(column(ChamberTypeHasAdditionalInfoProperty::ADDITIONAL_INFO_ID))
                                     .fromTable(SchemaNames::lookupChamberTypeHasAdditionalInfoTableName())
                                     .whereColumn(column(ChamberTypeHasAdditionalInfoProperty::CHAMBER_TYPE_ID))
                                     .equals(QVariant::fromValue<qulonglong>(typeId))))
        ids.append(value.toULongLong());
    return ids;
}

QVariant SqlConfigurationDatabaseConnection::getAdditionalInfoProperty(int id, AdditionalInfoProperty property)
{
    // The id is an int, although getAdditionalInfoIds returns quint64 ids; parseChamberTypeDataRow
    // narrows them before calling.
    return fetchPropertyOf(SchemaNames::lookupAdditionalInfoTableName(), column(property),
                           column(AdditionalInfoProperty::ID), id);
}

QVariant SqlConfigurationDatabaseConnection::getControllerProperty(int id, ControllerProperty property)
{
    return fetchPropertyOf(SchemaNames::lookupControllerTableName(), column(property),
                           column(ControllerProperty::ID), id);
}

QVariant SqlConfigurationDatabaseConnection::getValueTypeProperty(int id, ValueTypeProperty property)
{
    return fetchPropertyOf(SchemaNames::lookupValueTypeTableName(), column(property),
                           column(ValueTypeProperty::ID), id);
}

QVariant SqlConfigurationDatabaseConnection::getChamberSignalProperty(const SignalId& id, SignalProperty property)
{
    return fetchPropertyOf(SchemaNames::lookupSignalTableName(), column(property), column(SignalProperty::ID),
                           id.getId());
}

// One entry per link row, in the order the engine returns them; a value that cannot be read as a
// protocol is kept as INVALID_PROTOCOL rather than dropped.
QList<ChamberProtocol> SqlConfigurationDatabaseConnection::getSupportedProtocols(const ChamberTypeId& id)
{
    if (!checkDependencies())
        return {};
    QList<ChamberProtocol> protocols;
    for (const QVariant& value :
         sql_->fetchSingleColumn(SqlQuery()
                                     .selectColumn(column(ChamberTypeHasProtocolProperty::PROTOCOL_ID))
                                     .fromTable(SchemaNames::lookupChamberTypeHasProtocolTableName())
                                     .whereColumn(column(ChamberTypeHasProtocolProperty::CHAMBER_TYPE_ID))
                                     .equals(typeIdValue(id))))
        protocols.append(sqlhelper::readEnumSqlValue(value, ChamberProtocol::INVALID_PROTOCOL));
    return protocols;
}

// -1 stands for no dependencies, no linked test signal or an unreadable value alike.
int SqlConfigurationDatabaseConnection::getChamberTypeTestSignalId(const ChamberTypeId& id)
{
    if (!checkDependencies())
        return -1;
    return readIntSqlValue(
        sql_->fetchSingleValue(SqlQuery()
                                   .selectColumn(column(ChamberTypeHasTestSignalProperty::TEST_SIGNAL_ID))
                                   .fromTable(SchemaNames::lookupChamberTypeHasTestSignalTableName())
                                   .whereColumn(column(ChamberTypeHasTestSignalProperty::CHAMBER_TYPE_ID))
                                   .equals(typeIdValue(id))),
        -1);
}

QSharedPointer<ControllerAddress>
SqlConfigurationDatabaseConnection::getControllerAddress(const ControllerAddressId& id)
{
    if (!checkDependencies())
        return {};
    // Reuses the batch fetch with a single id; QMap::value yields a null pointer when the address
    // has no row.
    return fetchControllerAddresses({int(id)}).value(int(id));
}

QMap<int, ControlSignal> SqlConfigurationDatabaseConnection::getControlSignals(const ChamberTypeId& id)
{
    if (!checkDependencies())
        return {};
    // Subquery of the control-signal ids linked to the chamber type.
    const SqlQuery controlSignalsOfType =
        SqlQuery()
            .selectColumn(column(ChamberTypeHasControlSignalProperty::CONTROL_SIGNALS_ID))
            .fromTable(SchemaNames::lookupChamberTypeHasControlSignalTableName())
            .whereColumn(column(ChamberTypeHasControlSignalProperty::CHAMBER_TYPE_ID))
            .equals(typeIdValue(id));
    // Columns by position: 0 id, 1 name, 2 bit position, 3 user level, 4 read address, 5 write
    // address; the width checks below compare with this count of six.
    const QList<QList<QVariant>> rows = sql_->fetch(
        SqlQuery()
            .selectColumns({column(ControlSignalProperty::ID), column(ControlSignalProperty::NAME),
                            column(ControlSignalProperty::BITPOSITION), column(ControlSignalProperty::USERLEVEL),
                            column(ControlSignalProperty::READ), column(ControlSignalProperty::WRITE)})
            .fromTable(SchemaNames::lookupControlSignalTableName())
            .whereColumn(column(ControlSignalProperty::ID))
            .inSelectQuery(controlSignalsOfType));
    // First pass: collects the read and write address ids of all well-formed rows, so the
    // addresses are fetched in one query instead of one per control signal.
    QSet<int> addressIds;
    for (const QList<QVariant>& row : rows) {
        if (row.size() == 6) {
            addressIds.insert(readIntSqlValue(row.at(4), -1));
            addressIds.insert(readIntSqlValue(row.at(5), -1));
        }
    }
    // -1 is what unreadable or NULL address columns became above and must not reach the IN list.
    addressIds.remove(-1);
    const AddressMap addresses = fetchControllerAddresses(addressIds.values());
    // Copies the shared address into a plain value; a missing one becomes a default
    // ControllerAddress.
    const auto addressOf = [&addresses](const QVariant& value) {
        const QSharedPointer<ControllerAddress> address = addresses.value(readIntSqlValue(value, -1));
        return address.isNull() ? ControllerAddress() : *address;
    };
    QMap<int, ControlSignal> controlSignals;
    for (const QList<QVariant>& row : rows) {
        // Second pass over the same rows: malformed ones are reported now, since the first pass
        // only skipped them.
        if (row.size() != 6) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        const int controlSignalId = readIntSqlValue(row.at(0), -1);
        // Keyed by control-signal id, so a duplicate id keeps the last row and an unreadable id is
        // stored under -1.
        controlSignals.insert(controlSignalId,
                              ControlSignal(ControlSignalId(controlSignalId), readStringSqlValue(row.at(1), {}),
                                            readIntSqlValue(row.at(2), -1),
                                            sqlhelper::readEnumSqlValue(row.at(3), UserLevel::NO_USER_LEVEL),
                                            addressOf(row.at(4)), addressOf(row.at(5))));
    }
    return controlSignals;
}

QList<ChamberOption> SqlConfigurationDatabaseConnection::getChamberOptions(const ChamberTypeId& id)
{
    if (!checkDependencies())
        return {};
    const SqlQuery optionsOfType = SqlQuery()
                                       .selectColumn(column(ChamberTypeHasOptionProperty::OPTIONS_ID))
                                       .fromTable(SchemaNames::lookupChamberTypeHasOptionTableName())
                                       .whereColumn(column(ChamberTypeHasOptionProperty::CHAMBER_TYPE_ID))
                                       .equals(typeIdValue(id));
    QList<ChamberOption> options;
    for (const QList<QVariant>& row :
         sql_->fetch(SqlQuery()
                         .selectColumns({column(OptionProperty::NAME), column(OptionProperty::FIX)})
                         .fromTable(SchemaNames::lookupOptionTableName())
                         .whereColumn(column(OptionProperty::ID))
                         .inSelectQuery(optionsOfType))) {
        // Rows of another width are dropped without an error, unlike most readers in this class.
        if (row.size() == 2)
            options.append(
                ChamberOption(readStringSqlValue(row.at(0), {}), sqlhelper::readBoolSqlValue(row.at(1), false)));
    }
    return options;
}

QMap<int, ChamberSignal> SqlConfigurationDatabaseConnection::getChamberSignals(const SqlQuery& query, int columnCount)
{
    if (!checkDependencies())
        return {};
    // Rows are copied so that bad ones can be cleared in place before parsing.
    QList<QList<QVariant>> rows = sql_->fetch(query);
    for (QList<QVariant>& row : rows) {
        // A row of another width becomes the default signal, as a single row would.
        if (row.size() != columnCount)
            row.clear();
    }
    QMap<int, ChamberSignal> signalMap;
    // Every cleared row parses to a default ChamberSignal, so all of them share that signal's id
    // as key and leave one map entry; QMap::insert replaces, so a real signal under the same key
    // could be displaced by one that comes later.
    for (const ChamberSignal& parsed : parseChamberSignalRows(rows))
        signalMap.insert(parsed.getId().getId(), parsed);
    return signalMap;
}

QList<ChamberTypeData> SqlConfigurationDatabaseConnection::parseChamberTypeDataRow(const QList<QVariant>& row,
                                                                                   int columnCount, bool withSignals,
                                                                                   quint64 additionalInfoId)
{
    // Both the row and the width the caller believes in must match the current column list,
    // because the fields below are read by fixed position.
    if (row.size() != columnCount || columnCount != getChamberTypeColumnNames().size()) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    const auto text = [&row](int column) { return readStringSqlValue(row.at(column), {}); };
    // Read with a fallback of 0, so an unreadable type id gives type 0.
    const quint64 typeId = sqlhelper::readSqlValue(row.at(0), 0).toULongLong();
    const ChamberTypeId plainType(typeId);
    // Position 13 is the controller id, resolved to the controller's TYPE text with one more
    // query.
    const QString controllerType =
        getControllerProperty(readIntSqlValue(row.at(13), -1), ControllerProperty::TYPE).toString();
    // Protocols and options are loaded once per row and shared by every record built from it;
    // signals and control signals only when withSignals is set.
    const QList<ChamberProtocol> protocols = getSupportedProtocols(plainType);
    const QMap<int, ChamberSignal> chamberSignals =
        withSignals ? getChamberSignals(plainType) : QMap<int, ChamberSignal>();
    const QMap<int, ControlSignal> controlSignals =
        withSignals ? getControlSignals(plainType) : QMap<int, ControlSignal>();
    const QList<ChamberOption> options = getChamberOptions(plainType);
    // 0 means every info linked to the type; any other id is taken as the only one without
    // checking that it is linked.
    const QList<quint64> infoIds =
        additionalInfoId == 0 ? getAdditionalInfoIds(typeId) : QList<quint64>{additionalInfoId};

    // Fields 1 to 12 of the row go into the record by position, with 3, 10 and 11 read as ints
    // defaulting to -1 and the rest as text; only the info id, article number and info text differ
    // between the records of one row.
    const auto record = [&](quint64 infoId, const QString& articleNumber, const QString& info) {
        return ChamberTypeData(ChamberTypeId(typeId, infoId), text(1), text(2), readIntSqlValue(row.at(3), -1), text(4),
                               text(5), text(6), text(7), text(8), text(9), readIntSqlValue(row.at(10), -1),
                               readIntSqlValue(row.at(11), -1), text(12), articleNumber, info, controllerType,
                               protocols, chamberSignals, controlSignals, options, {});
    };
    // A type without infos still yields one record, with info id 0 and empty article number and
    // info text.
    if (infoIds.isEmpty())
        return {record(0, QString(), QString())};
    QList<ChamberTypeData> records;
    for (quint64 infoId : infoIds) {
        // getAdditionalInfoProperty takes an int, so the id is narrowed here; each info costs two
        // single-value queries.
        const int info = static_cast<int>(infoId);
        records.append(record(infoId, getAdditionalInfoProperty(info, AdditionalInfoProperty::ARTICLE_NR).toString(),
                              getAdditionalInfoProperty(info, AdditionalInfoProperty::INFO).toString()));
    }
    return records;
}

ChamberSignal SqlConfigurationDatabaseConnection::parseChamberSignalTableRow(const QList<QVariant>& row,
                                                                             int columnCount)
{
    // Besides the row width, the caller's width must be the signal width, since the row is parsed
    // by SignalColumn positions.
    if (row.size() != columnCount || columnCount != SIGNAL_COLUMN_COUNT) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    // Goes through the batch parser so a single row gets its set-point partner chain, addresses
    // and value type resolved the same way.
    return parseChamberSignalRows({row}).value(0);
}

// Rows keyed by signal id; an id with no row is simply absent, and rows of another width are
// dropped.
QHash<int, QList<QVariant>> SqlConfigurationDatabaseConnection::fetchSignalRows(const QList<int>& ids)
{
    QHash<int, QList<QVariant>> rows;
    for (const QList<QVariant>& row : sql_->fetch(SqlQuery()
                                                      .selectColumns(prepareChamberSignalColumnNames())
                                                      .fromTable(SchemaNames::lookupSignalTableName())
                                                      .whereColumn(column(SignalProperty::ID))
                                                      .inList(ids))) {
        if (row.size() == SIGNAL_COLUMN_COUNT)
            rows.insert(readIntSqlValue(row.at(SIGNAL_ID), -1), row);
    }
    return rows;
}

SqlConfigurationDatabaseConnection::AddressMap
SqlConfigurationDatabaseConnection::fetchControllerAddresses(const QList<int>& ids)
{
    AddressMap addresses;
    // An empty id list returns before any query is built.
    if (ids.isEmpty())
        return addresses;
    // Columns by position: 0 id, 1 address, 2 access text, 3 variable type text with optional
    // array suffix, 4 set-point number, 5 description.
    for (const QList<QVariant>& row : sql_->fetch(
             SqlQuery()
                 .selectColumns({column(ControllerDataProperty::ID), column(ControllerDataProperty::ADDRESS),
                                 column(ControllerDataProperty::ACCESS), column(ControllerDataProperty::VARIABLE_TYPE),
                                 column(ControllerDataProperty::SET_POINT_NR),
                                 column(ControllerDataProperty::DESCRIPTION)})
                 .fromTable(SchemaNames::lookupControllerDataTableName())
                 .whereColumn(column(ControllerDataProperty::ID))
                 .inList(ids))) {
        if (row.size() != 6) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        const int id = readIntSqlValue(row.at(0), -1);
        // The variable type text carries an optional array size, as in UINT16[8]; see
        // splitToVariableTypeAndArraySize.
        const auto [variableType, arraySize] = splitToVariableTypeAndArraySize(row.at(3).toString());
        // Access text not in accessMap becomes Access(0); an unreadable id is stored under -1.
        addresses.insert(id, QSharedPointer<ControllerAddress>::create(
                                 ControllerAddressId(id), row.at(1).toString(),
                                 accessMap.value(row.at(2).toString(), ControllerAddress::Access(0)), variableType,
                                 arraySize, readIntSqlValue(row.at(4), -1), row.at(5).toString()));
    }
    return addresses;
}

QHash<int, SqlConfigurationDatabaseConnection::ValueTypeLook>
SqlConfigurationDatabaseConnection::fetchValueTypes(const QList<int>& ids)
{
    QHash<int, ValueTypeLook> looks;
    // An empty id list returns before any query is built.
    if (ids.isEmpty())
        return looks;
    for (const QList<QVariant>& row :
         sql_->fetch(SqlQuery()
                         .selectColumns({column(ValueTypeProperty::ID), column(ValueTypeProperty::DECIMAL_PLACES),
                                         column(ValueTypeProperty::COLOR)})
                         .fromTable(SchemaNames::lookupValueTypeTableName())
                         .whereColumn(column(ValueTypeProperty::ID))
                         .inList(ids))) {
        // Keyed by value-type id, with 0 for an unreadable one; the colour text goes straight to
        // QColor, and the decimal places default to 0.
        if (row.size() == 3)
            looks.insert(readIntSqlValue(row.at(0), 0), {QColor(row.at(2).toString()), readIntSqlValue(row.at(1), 0)});
    }
    return looks;
}

QList<ChamberSignal> SqlConfigurationDatabaseConnection::parseChamberSignalRows(const QList<QList<QVariant>>& rows)
{
    // Every signal row the batch may reach: the rows themselves and, level by level, the set-point
    // partners they name. An empty entry marks a partner without a row.
    QHash<int, QList<QVariant>> known;
    // Only rows of full width seed the table; the others are answered with default signals at the
    // end.
    for (const QList<QVariant>& row : rows) {
        if (row.size() == SIGNAL_COLUMN_COUNT)
            known.insert(readIntSqlValue(row.at(SIGNAL_ID), -1), row);
    }
    // The first level is every row of the batch; later levels are only the rows fetched in the
    // previous round.
    QList<QList<QVariant>> level = known.values();
    // Each round fetches the partners named by the last level that are not yet known. For example,
    // with A naming B and B naming C, round one fetches B, round two fetches C, and round three
    // finds nothing new and stops.
    while (true) {
        QList<int> missing;
        for (int partner : referencedIds(level, {SIGNAL_SET_POINT_SIGNAL}, -1)) {
            if (!known.contains(partner))
                missing.append(partner);
        }
        if (missing.isEmpty())
            break;
        const QHash<int, QList<QVariant>> fetched = fetchSignalRows(missing);
        for (int partner : missing)
            known.insert(partner, fetched.value(partner));
        level = fetched.values();
    }
    const QList<QList<QVariant>> all = known.values();
    // Addresses and value types are fetched once for every known row, partners included, so
    // building needs no further queries.
    const AddressMap addresses = fetchControllerAddresses(
        referencedIds(all, {SIGNAL_READ, SIGNAL_WRITE_BASIC, SIGNAL_WRITE_MANUAL, SIGNAL_WRITE_AUTO}, -1));
    // Value-type columns use 0 rather than -1 for none.
    const QHash<int, ValueTypeLook> valueTypes = fetchValueTypes(referencedIds(all, {SIGNAL_VALUE_TYPE}, 0));

    // Built from the rows in memory; `chain` holds the signals above in the set-point chain, so
    // that a loop (A -> B -> A) ends at the signal that would repeat.
    QSet<int> chain;
    // Each call builds a fresh partner, so a partner named by several signals is built once per
    // signal that names it.
    std::function<ChamberSignal(const QList<QVariant>&)> build = [&](const QList<QVariant>& row) {
        const int id = readIntSqlValue(row.at(SIGNAL_ID), -1);
        const int partnerId = readIntSqlValue(row.at(SIGNAL_SET_POINT_SIGNAL), -1);
        QSharedPointer<ChamberSignal> partner;
        // A signal naming itself as partner gets no partner at all, and no warning.
        if (partnerId != -1 && partnerId != id) {
            // On a loop the partner stays null, so the signal whose partner would repeat ends the
            // chain.
            if (chain.contains(partnerId)) {
                qCWarning(SQLCONFIGURATIONDATABASECONNECTION)
                    << QStringLiteral("Set-point signals of signal %1 form a loop; the chain ends at signal %2")
                           .arg(id)
                           .arg(partnerId);
            } else {
                // The id is in the chain only while its own partners are built and is removed
                // afterwards, so sibling branches may still use the same signal.
                chain.insert(id);
                const QList<QVariant> partnerRow = known.value(partnerId);
                // A partner id with no row gives a default ChamberSignal rather than a null
                // partner; known.value returns an empty list both for ids never seen and for ids
                // fetched without a row.
                partner =
                    QSharedPointer<ChamberSignal>::create(partnerRow.isEmpty() ? ChamberSignal() : build(partnerRow));
                chain.remove(id);
            }
        }
        QSharedPointer<ControllerAddress> signalAddresses[4];
        for (int i = 0; i < 4; ++i)
            signalAddresses[i] = addresses.value(readIntSqlValue(row.at(addressColumns[i]), -1));
        const int valueTypeId = readIntSqlValue(row.at(SIGNAL_VALUE_TYPE), 0);
        // Value type 0 means none and gives the default look; an id with no value-type row gives
        // one as well, through QHash::value.
        const ValueTypeLook look = valueTypeId != 0 ? valueTypes.value(valueTypeId) : ValueTypeLook();
        return ChamberSignal(
            SignalId(id), readStringSqlValue(row.at(SIGNAL_NAME), {}),
            Unit::toUnitId(readStringSqlValue(row.at(SIGNAL_UNIT), {})), look.color, look.decimalPlaces,
            sqlhelper::readEnumSqlValue(row.at(SIGNAL_USER_LEVEL), UserLevel::NO_USER_LEVEL),
            sqlhelper::readFloatSqlValue(row.at(SIGNAL_LIMIT_MIN), std::numeric_limits<float>::lowest()),
            sqlhelper::readFloatSqlValue(row.at(SIGNAL_LIMIT_MAX), std::numeric_limits<float>::max()),
            readIntSqlValue(row.at(SIGNAL_BIT_POSITION), -1),
            signalTypeMap.value(row.at(SIGNAL_SIGNAL_TYPE).toString(), SignalType(0)), partner,
            sqlhelper::readBoolSqlValue(row.at(SIGNAL_TIME_PROGRAMMABLE), false),
            sqlhelper::readBoolSqlValue(row.at(SIGNAL_WEEK_PROGRAMMABLE), false), signalAddresses[0],
            signalAddresses[1], signalAddresses[2], signalAddresses[3]);
    };

    QList<ChamberSignal> parsed;
    parsed.reserve(rows.size());
    for (const QList<QVariant>& row : rows) {
        // A bad row still adds a default signal at its position, so the output stays aligned with
        // the input; getMatchingSignals and getDataloggerChamberSignal pair results with their own
        // lists by index.
        if (row.size() != SIGNAL_COLUMN_COUNT) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            parsed.append(ChamberSignal());
            continue;
        }
        parsed.append(build(row));
    }
    return parsed;
}

// Splits on either bracket, so UINT16[8] gives the parts UINT16, 8 and an empty string, hence
// QMetaType::UShort and size 8, while FLOAT gives the single part FLOAT, hence QMetaType::Float
// and size 1.
QPair<QMetaType::Type, int> SqlConfigurationDatabaseConnection::splitToVariableTypeAndArraySize(const QString& text)
{
    static const QRegularExpression brackets(QStringLiteral("(\\[|\\])"));
    const QStringList parts = text.split(brackets);
    // An unknown base name gives QMetaType::Type(0).
    const QMetaType::Type type = variableTypeMap.value(parts.value(0), QMetaType::Type(0));
    // Without a suffix the size is 1; a non-numeric size inside the brackets reads as 0 under
    // QString::toInt.
    return {type, parts.size() > 1 ? parts.at(1).toInt() : 1};
}

} // namespace quorin::base::connection::databaseconnection
