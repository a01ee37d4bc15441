/*
 * Reads and writes chambers and the data attached to them in SQL tables: the chamber rows,
 * optionally left-joined with their room positions, plus signal subscriptions, two per-signal
 * delays, custom signal names and a time-stamped history of tolerance ranges. Small converters
 * write empty text, zero ids and unknown serial settings as NULL, and parseChamberDataRow reads
 * the values back by fixed column positions. Changes spanning several rows or tables run through
 * Savepoint::run or executeTransaction, so they land completely or not at all. Tolerance-range
 * histories are cached per chamber on first request, and the cache is emptied when dependencies
 * are set or a range is written. Chamber signals and their units come from the configuration
 * repository.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlChamberDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Repositories/ChamberAddressCodec.h"
#include "Base/Connection/DatabaseConnection/Repositories/RoomPositionRow.h"
#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace quorin::base::connection::databaseconnection {

// Defines the category declared in the header; its name string is what logging rules filter on.
Q_LOGGING_CATEGORY(SQLCHAMBERDATABASECONNECTION, "quorin.SqlChamberDatabaseConnection")

using domain::api::ISqlConnection;
using domain::api::ISqlQuery;
using domain::types::ActivationState;
using domain::types::ChamberData;
using domain::types::ChamberId;
using domain::types::ChamberProperty;
using domain::types::ChamberProtocol;
using domain::types::ChamberSignal;
using domain::types::ChamberTypeId;
using domain::types::Converter;
using domain::types::DatabaseConnectionError;
using domain::types::MacAddress;
using domain::types::RecordingId;
using domain::types::RoomChamberPositionProperty;
using domain::types::RoomPosition;
using domain::types::SignalId;
using domain::types::ToleranceRange;
using domain::types::ToleranceRangeHistory;
using domain::types::Unit;
using domain::types::UnitValue;
using sqlhelper::isSqlValueValid;
using sqlhelper::readIntSqlValue;
using sqlhelper::readStringSqlValue;
using namespace chamberaddresscodec;

namespace {

// Positions in the chamber column list that every chamber read selects.
enum ChamberColumn : int {
    // Must list the columns in exactly the order of chamberColumnProperties, since rows are read
    // by these indices: CHAMBER_ID is 0 and CHAMBER_IS_SUBSCRIBED 18.
    CHAMBER_ID,
    CHAMBER_NAME,
    CHAMBER_SERIAL_NUMBER,
    CHAMBER_TYPE_ID,
    CHAMBER_ADDITIONAL_INFO_ID,
    CHAMBER_IP_V4_ADDRESS,
    CHAMBER_IP_V6_ADDRESS,
    CHAMBER_MAC_ADDRESS,
    CHAMBER_IS_ACTIVE,
    CHAMBER_IS_ARCHIVED,
    CHAMBER_COM_PORT,
    CHAMBER_BAUD_RATE,
    CHAMBER_DATA_BITS,
    CHAMBER_STOP_BITS,
    CHAMBER_PARITY,
    CHAMBER_MODBUS_ADDRESS,
    CHAMBER_PROTOCOL_ID,
    CHAMBER_CONVERTER_ID,
    CHAMBER_IS_SUBSCRIBED,
    // 19, the width of a plain chamber row; it doubles as the first position column because the
    // joined columns follow the chamber columns.
    CHAMBER_COLUMN_COUNT,
    // Joined from the position table when the room position is asked for.
    POSITION_CHAMBER_ID = CHAMBER_COLUMN_COUNT,
    POSITION_ROOM_ID,
    POSITION_X,
    POSITION_Y,
    // 23: the 19 chamber columns plus the four joined position columns, in the order
    // selectChambers appends them.
    CHAMBER_WITH_POSITION_COLUMN_COUNT,
};

// Built once on first use. The SELECT list, and therefore every index of ChamberColumn, follows
// this order, so a new property must be added in both places at the same position.
const QList<ChamberProperty>& chamberColumnProperties()
{
    static const QList<ChamberProperty> properties = {
        ChamberProperty::ID,
        ChamberProperty::CHAMBER_NAME,
        ChamberProperty::SERIAL_NO,
        ChamberProperty::CHAMBER_TYPE_ID,
        ChamberProperty::CHAMBER_TYPE_ADDITIONAL_INFO_ID,
        ChamberProperty::IP_V4_ADDRESS,
        ChamberProperty::IP_V6_ADDRESS,
        ChamberProperty::MAC_ADDRESS,
        ChamberProperty::IS_ACTIVE,
        ChamberProperty::IS_ARCHIVED,
        ChamberProperty::COM_PORT,
        ChamberProperty::BAUD_RATE,
        ChamberProperty::DATA_BITS,
        ChamberProperty::STOP_BITS,
        ChamberProperty::PARITY,
        ChamberProperty::MODBUS_ADDRESS,
        ChamberProperty::PROTOCOL_ID,
        ChamberProperty::CONVERTER_ID,
        ChamberProperty::IS_SUBSCRIBED,
    };
    return properties;
}

// Also passed as a function pointer to the pair converters; setChamberProperty treats an empty
// name as a property without a column.
QString chamberColumn(ChamberProperty property)
{
    return SchemaNames::lookupChamberColumnName(property);
}

using domain::types::ChamberCustomSignalNameProperty;
using domain::types::ChamberSignalDelayProperty;
using domain::types::ChamberSubscribedSignalProperty;
using domain::types::RecordingProperty;
using domain::types::ToleranceRangeProperty;

// The columns of the companion tables, named once.
const QString subscribedChamberIdColumn =
    SchemaNames::lookupChamberSubscribedSignalColumnName(ChamberSubscribedSignalProperty::CHAMBER_ID);
const QString subscribedSignalIdColumn =
    SchemaNames::lookupChamberSubscribedSignalColumnName(ChamberSubscribedSignalProperty::SIGNAL_ID);
const QString delayChamberIdColumn =
    SchemaNames::lookupChamberSignalDelayColumnName(ChamberSignalDelayProperty::CHAMBER_ID);
const QString delaySignalIdColumn =
    SchemaNames::lookupChamberSignalDelayColumnName(ChamberSignalDelayProperty::SIGNAL_ID);
const QString customNameChamberIdColumn =
    SchemaNames::lookupChamberCustomSignalNameColumnName(ChamberCustomSignalNameProperty::CHAMBER_ID);
const QString customNameSignalIdColumn =
    SchemaNames::lookupChamberCustomSignalNameColumnName(ChamberCustomSignalNameProperty::SIGNAL_ID);
const QString customNameColumn =
    SchemaNames::lookupChamberCustomSignalNameColumnName(ChamberCustomSignalNameProperty::SIGNAL_NAME);

QString rangeColumn(ToleranceRangeProperty property)
{
    return SchemaNames::lookupToleranceRangeColumnName(property);
}

// The protocol value that is written as NULL instead of a number.
constexpr int noProtocol = static_cast<int>(ChamberProtocol::NO_PROTOCOL);
// Marks a serial setting as unknown. intOrNull writes it as NULL, and parseChamberDataRow reads a
// NULL back as this value cast to the QSerialPort enum, so unknown settings survive a write and
// read.
constexpr int unknownSerialSetting = -1;

// Empty text becomes a string-typed NULL; readStringSqlValue with an empty default turns it back
// into empty text.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text);
}

// Zero becomes NULL; unsignedAt reads NULL back as 0, so type ids of 0 round-trip.
QVariant unsignedOrNull(quint64 value)
{
    return value == 0 ? QVariant(QVariant::ULongLong) : QVariant::fromValue<qulonglong>(value);
}

// Writes NULL when the value equals the chosen none, e.g. a Modbus address 0 or a baud rate of -1.
QVariant intOrNull(int value, int none)
{
    return value == none ? QVariant(QVariant::Int) : QVariant(value);
}

// A floating value that SQLite would store as NULL (NaN) or that no column of the table means.
bool isNonFiniteNumber(const QVariant& value)
{
    // Only double and float variants can qualify; an integer or text value is never counted as
    // non-finite.
    const int type = value.userType();
    return (type == QMetaType::Double || type == QMetaType::Float) && !std::isfinite(value.toDouble());
}

// The index of each field within a result row, with count the expected row width, so that one
// reader serves both query shapes.
struct ToleranceRangeColumns
{
    int time;
    int type;
    int signal;
    int lower;
    int upper;
    int count;
};

// Columns of the history read and of the grouped read at a moment.
constexpr ToleranceRangeColumns historyColumns{0, 1, 2, 3, 4, 5};
// The grouped query selects type, signal, minimum, maximum and then MAX(effective_from), so its
// time sits at index 4; the history query selects the time first.
constexpr ToleranceRangeColumns groupedColumns{4, 0, 1, 2, 3, 5};

UnitValue boundOf(const QVariant& value, Unit::UnitId unit)
{
    // A NULL bound yields a default UnitValue rather than a number; a stored number is tagged with
    // the given unit.
    return isSqlValueValid(value) ? UnitValue(unit, value.toDouble()) : UnitValue();
}

ToleranceRange readToleranceRange(const QList<QVariant>& row, const ToleranceRangeColumns& columns, Unit::UnitId unit)
{
    // A range type that cannot be read falls back to INVALID_RANGE.
    return ToleranceRange(sqlhelper::readEnumSqlValue(row.at(columns.type), ToleranceRange::INVALID_RANGE),
                          boundOf(row.at(columns.lower), unit), boundOf(row.at(columns.upper), unit));
}

QList<QVariant> signalKeys(const QMap<int, ChamberSignal>& signalMap)
{
    // The map's integer keys become the values of the IN list that limits a query to these
    // signals.
    QList<QVariant> keys;
    keys.reserve(signalMap.size());
    for (int key : signalMap.keys())
        keys.append(key);
    return keys;
}

// Every signal subscription of one chamber.
SqlQuery deleteSubscriptionsOf(const ChamberId& id)
{
    // Used by deleteChamber and unsubscribeChamber, each time before the chamber row itself
    // changes.
    return SqlQuery()
        .deleteFromTable(SchemaNames::lookupChamberSubscribedSignalTableName())
        .whereColumn(subscribedChamberIdColumn)
        .equals(id.getId());
}

QList<QVariant> chamberIds(const QList<ChamberId>& ids)
{
    // Duplicates are kept; distinctChambers supplies the number of rows the UPDATE can match.
    QList<QVariant> values;
    values.reserve(ids.size());
    for (const ChamberId& id : ids)
        values.append(id.getId());
    return values;
}

qint64 distinctChambers(const QList<ChamberId>& ids)
{
    // Counts each chamber once: ids 3, 3 and 5 give 2, the most rows an UPDATE over that IN list
    // can affect.
    QSet<int> distinct;
    for (const ChamberId& id : ids)
        distinct.insert(id.getId());
    return distinct.size();
}

// An UPDATE of chambers that meets fewer rows than chambers named changed one that is not there:
// the SQL engine calls that a success, the repository a failure.
bool updatesChambers(ISqlConnection& sql, const ISqlQuery& update, qint64 chambers)
{
    const ISqlConnection::ExecuteResult result = sql.execute(update);
    // Example: ids 3, 3 and 5 where chamber 5 is missing. The statement succeeds with 1 row
    // affected against 2 expected, so the result is false.
    return result.success && result.rowsAffected == chambers;
}

} // namespace

SqlChamberDatabaseConnection::SqlChamberDatabaseConnection(QObject* parent) : QObject(parent) {}

bool SqlChamberDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection,
                                                   domain::api::IConfigurationDatabaseConnection* configuration,
                                                   domain::api::IRoomDatabaseConnection* room)
{
    sql_ = connection;
    configuration_ = configuration;
    room_ = room;
    // The histories may belong to another database.
    toleranceRangeCache_.clear();
    // True only when all three pointers are non-null; the pointers are stored even when some of
    // them are null.
    return areDependenciesSet();
}

bool SqlChamberDatabaseConnection::areDependenciesSet() const
{
    return sql_ != nullptr && configuration_ != nullptr && room_ != nullptr;
}

bool SqlChamberDatabaseConnection::initialize()
{
    // Only these two tables are checked; the position, delay, custom-name and tolerance-range
    // tables are used without this check.
    return requireTables(sql_, {SchemaNames::lookupChamberTableName(), SchemaNames::lookupChamberSubscribedSignalTableName()},
                         MissingTable::REPORTED);
}

QStringList SqlChamberDatabaseConnection::prepareChamberColumnNames()
{
    // Computed once on first call, from the same property list that defines ChamberColumn.
    static const QStringList columns = [] {
        QStringList names;
        for (ChamberProperty property : chamberColumnProperties())
            names.append(chamberColumn(property));
        return names;
    }();
    return columns;
}

SqlQuery SqlChamberDatabaseConnection::selectChambers(bool withRoomPosition) const
{
    const QString chamber = SchemaNames::lookupChamberTableName();
    // Without positions the column names stay unqualified and the result has 19 columns.
    if (!withRoomPosition)
        return SqlQuery().selectColumns(prepareChamberColumnNames()).fromTable(chamber);
    // The positions come with the chambers in one statement instead of one read per chamber.
    const QString position = SchemaNames::lookupRoomChamberPositionTableName();
    QList<SqlQuery::TableColumnPair> columns;
    // In the joined form every column carries its table name, as the statement reads from two
    // tables.
    for (const QString& column : prepareChamberColumnNames())
        columns.append({chamber, column});
    // These four follow the chamber columns in the order of the POSITION_ constants, which
    // parseChamberDataRow relies on.
    for (RoomChamberPositionProperty property :
         {RoomChamberPositionProperty::CHAMBER_ID, RoomChamberPositionProperty::ROOM_ID,
          RoomChamberPositionProperty::CHAMBER_POS_X, RoomChamberPositionProperty::CHAMBER_POS_Y})
        columns.append({position, SchemaNames::lookupRoomChamberPositionColumnName(property)});
    // A left join keeps chambers without a position row; their four position columns come back
    // NULL.
    return SqlQuery().selectTableColumns(columns).fromTable(chamber).leftJoinOnMatch(
        {{chamber, chamberColumn(ChamberProperty::ID)},
         {position, SchemaNames::lookupRoomChamberPositionColumnName(RoomChamberPositionProperty::CHAMBER_ID)}});
}

QSharedPointer<ChamberData> SqlChamberDatabaseConnection::parseChamberDataRow(const QList<QVariant>& row,
                                                                              int columnCount, bool withRoomPosition)
{
    // The caller's column count must agree both with the row and with the form asked for. A
    // mismatch is reported and yields a null pointer, which getAllChamberData drops.
    const int expected = withRoomPosition ? CHAMBER_WITH_POSITION_COLUMN_COUNT : CHAMBER_COLUMN_COUNT;
    if (row.size() != columnCount || columnCount != expected) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    RoomPosition position;
    // An unplaced chamber has no position row, which is normal; a row without coordinates is not.
    if (withRoomPosition && isSqlValueValid(row.at(POSITION_CHAMBER_ID))) {
        // readRoomPositionRow gives no value for a row with unusable coordinates; the chamber is
        // then still returned with a default position, after the error signal.
        const std::optional<RoomPosition> placed =
            readRoomPositionRow(row.at(POSITION_ROOM_ID), row.at(POSITION_X), row.at(POSITION_Y));
        if (placed)
            position = *placed;
        else
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
    }
    // NULL or unreadable cells fall back to the defaults given at each use: -1 for the id, 0 for
    // unsigned ids and the Modbus address, and the listed enum values.
    const auto intAt = [&row](int column, int defaultValue) { return readIntSqlValue(row.at(column), defaultValue); };
    const auto unsignedAt = [&row](int column) { return sqlhelper::readSqlValue(row.at(column), 0).toULongLong(); };
    const auto enumAt = [&row](int column, auto defaultValue) {
        return sqlhelper::readEnumSqlValue(row.at(column), defaultValue);
    };
    // The operation mode has no column and is always Mode(0) on read; the Modbus address is
    // narrowed to unsigned char.
    return QSharedPointer<ChamberData>::create(
        ChamberId(intAt(CHAMBER_ID, -1)), readStringSqlValue(row.at(CHAMBER_NAME), {}),
        readStringSqlValue(row.at(CHAMBER_SERIAL_NUMBER), {}),
        ChamberTypeId(unsignedAt(CHAMBER_TYPE_ID), unsignedAt(CHAMBER_ADDITIONAL_INFO_ID)),
        readAddress(row.at(CHAMBER_IP_V4_ADDRESS), row.at(CHAMBER_IP_V6_ADDRESS)),
        readMacAddress(row.at(CHAMBER_MAC_ADDRESS)), enumAt(CHAMBER_IS_ACTIVE, ActivationState::UNKNOWN),
        sqlhelper::readBoolSqlValue(row.at(CHAMBER_IS_ARCHIVED), false),
        readStringSqlValue(row.at(CHAMBER_COM_PORT), {}),
        enumAt(CHAMBER_BAUD_RATE, static_cast<QSerialPort::BaudRate>(unknownSerialSetting)),
        enumAt(CHAMBER_DATA_BITS, static_cast<QSerialPort::DataBits>(unknownSerialSetting)),
        enumAt(CHAMBER_STOP_BITS, static_cast<QSerialPort::StopBits>(unknownSerialSetting)),
        enumAt(CHAMBER_PARITY, static_cast<QSerialPort::Parity>(unknownSerialSetting)),
        static_cast<unsigned char>(unsignedAt(CHAMBER_MODBUS_ADDRESS)),
        enumAt(CHAMBER_PROTOCOL_ID, ChamberProtocol::NO_PROTOCOL), enumAt(CHAMBER_CONVERTER_ID, Converter::NO_CONVERTER),
        position,
        domain::types::ChamberOperationMode::Mode(0),
        sqlhelper::readBoolSqlValue(row.at(CHAMBER_IS_SUBSCRIBED), false));
}

QList<SqlChamberDatabaseConnection::ChamberPropertyValuePair>
SqlChamberDatabaseConnection::createPropertyValuePairs(const ChamberData& chamber, bool withActivation)
{
    // The id is left out: inserts take a generated one and updates select by it. Empty or zero
    // values and unknown serial settings go in as NULL, and the archive and subscription flags go
    // in as 0 or 1.
    QList<ChamberPropertyValuePair> pairs = {
        {ChamberProperty::CHAMBER_NAME, textOrNull(chamber.getName())},
        {ChamberProperty::CHAMBER_TYPE_ID, unsignedOrNull(chamber.getTypeId().getTypeId())},
        {ChamberProperty::CHAMBER_TYPE_ADDITIONAL_INFO_ID, unsignedOrNull(chamber.getTypeId().getAdditionalInfoId())},
        {ChamberProperty::SERIAL_NO, textOrNull(chamber.getSerialNumber())},
        {ChamberProperty::IS_ARCHIVED, int(chamber.isArchived())},
        {ChamberProperty::IS_SUBSCRIBED, int(chamber.isSubscribed())},
        {ChamberProperty::IP_V4_ADDRESS, addressValue(chamber.getAddress(), ChamberProperty::IP_V4_ADDRESS)},
        {ChamberProperty::IP_V6_ADDRESS, addressValue(chamber.getAddress(), ChamberProperty::IP_V6_ADDRESS)},
        {ChamberProperty::MAC_ADDRESS, textOrNull(chamber.getMacAddress().toString())},
        {ChamberProperty::MODBUS_ADDRESS, intOrNull(chamber.getModbusAddress(), 0)},
        {ChamberProperty::COM_PORT, textOrNull(chamber.getSerialPortName())},
        {ChamberProperty::BAUD_RATE, intOrNull(chamber.getBaudRate(), unknownSerialSetting)},
        {ChamberProperty::DATA_BITS, intOrNull(chamber.getDataBits(), unknownSerialSetting)},
        {ChamberProperty::STOP_BITS, intOrNull(chamber.getStopBits(), unknownSerialSetting)},
        {ChamberProperty::PARITY, intOrNull(chamber.getParity(), unknownSerialSetting)},
        {ChamberProperty::PROTOCOL_ID, intOrNull(static_cast<int>(chamber.getProtocol()), noProtocol)},
        {ChamberProperty::CONVERTER_ID, static_cast<int>(chamber.getConverter())},
    };
    // addChamber, through createColumnValueLists, passes true and updateChamber passes false, so
    // an update leaves the stored activation state as it is.
    if (withActivation)
        pairs.append({ChamberProperty::IS_ACTIVE, int(chamber.getActivationState())});
    return pairs;
}

QPair<QStringList, QList<QVariant>> SqlChamberDatabaseConnection::createColumnValueLists(const ChamberData& chamber)
{
    // Column names and values as two parallel lists for the INSERT in addChamber.
    return splitPropertyValuePairsToColumnValueLists(createPropertyValuePairs(chamber, true));
}

QList<SqlQuery::ColumnValuePair>
SqlChamberDatabaseConnection::convertPropertyValuePairsToColumnValuePairs(const QList<ChamberPropertyValuePair>& pairs)
{
    return toColumnValuePairs(pairs, &chamberColumn);
}

QPair<QStringList, QList<QVariant>>
SqlChamberDatabaseConnection::splitPropertyValuePairsToColumnValueLists(const QList<ChamberPropertyValuePair>& pairs)
{
    return toColumnValueLists(pairs, &chamberColumn);
}

QVariant SqlChamberDatabaseConnection::getPropertyValue(const ChamberData& chamber, ChamberProperty property)
{
    // Raw values without the NULL mapping of createPropertyValuePairs: through setChamberProperty
    // an empty name is written as empty text and a Modbus address 0 as 0.
    switch (property) {
    case ChamberProperty::ID: return chamber.getId().getId();
    case ChamberProperty::CHAMBER_NAME: return chamber.getName();
    case ChamberProperty::CHAMBER_TYPE_ID: return QVariant::fromValue<qulonglong>(chamber.getTypeId().getTypeId());
    case ChamberProperty::CHAMBER_TYPE_ADDITIONAL_INFO_ID:
        return QVariant::fromValue<qulonglong>(chamber.getTypeId().getAdditionalInfoId());
    case ChamberProperty::SERIAL_NO: return chamber.getSerialNumber();
    case ChamberProperty::IS_ARCHIVED: return chamber.isArchived();
    case ChamberProperty::IS_SUBSCRIBED: return chamber.isSubscribed();
    case ChamberProperty::IP_V4_ADDRESS:
    // The same address gives each of the two columns its own value through addressValue.
    case ChamberProperty::IP_V6_ADDRESS: return addressValue(chamber.getAddress(), property);
    case ChamberProperty::MAC_ADDRESS: return chamber.getMacAddress().toString();
    case ChamberProperty::IS_ACTIVE: return int(chamber.getActivationState());
    case ChamberProperty::MODBUS_ADDRESS: return uint(chamber.getModbusAddress());
    case ChamberProperty::COM_PORT: return chamber.getSerialPortName();
    case ChamberProperty::BAUD_RATE: return int(chamber.getBaudRate());
    case ChamberProperty::DATA_BITS: return int(chamber.getDataBits());
    case ChamberProperty::STOP_BITS: return int(chamber.getStopBits());
    case ChamberProperty::PARITY: return int(chamber.getParity());
    case ChamberProperty::PROTOCOL_ID: return static_cast<int>(chamber.getProtocol());
    case ChamberProperty::CONVERTER_ID: return static_cast<int>(chamber.getConverter());
    }
    // Reached for a property outside the switch: an invalid QVariant.
    return {};
}

bool SqlChamberDatabaseConnection::addChamber(ChamberData& chamber)
{
    if (!checkDependencies())
        return false;
    const auto [columns, values] = createColumnValueLists(chamber);
    const auto result = sql_->execute(
        SqlQuery().insertTable(SchemaNames::lookupChamberTableName()).columns(columns).values(values, true));
    // On failure only a warning is logged; no error signal is emitted and the chamber's id is left
    // unchanged.
    if (!result.success) {
        qCWarning(SQLCHAMBERDATABASECONNECTION) << "Failed to add chamber" << chamber.getName();
        return false;
    }
    // The generated row id becomes the chamber's id.
    chamber.setId(ChamberId(static_cast<ChamberId::ValueType>(result.lastInsertId)));
    return true;
}

QList<QSharedPointer<ChamberData>> SqlChamberDatabaseConnection::getAllChamberData(bool withRoomPosition)
{
    if (!checkDependencies())
        return {};
    QList<QSharedPointer<ChamberData>> chambers;
    // withRoomPosition picks the joined form and with it the expected width: 23 instead of 19.
    const int columnCount = withRoomPosition ? CHAMBER_WITH_POSITION_COLUMN_COUNT : CHAMBER_COLUMN_COUNT;
    // Streamed: each row becomes a chamber while the next one is read. A list cut short by a
    // failed read is no list of all chambers: nothing is returned then (the failure is reported).
    const bool complete = sql_->fetch(selectChambers(withRoomPosition), [&](const QList<QVariant>& row, int) {
        const QSharedPointer<ChamberData> chamber = parseChamberDataRow(row, columnCount, withRoomPosition);
        if (!chamber.isNull())
            chambers.append(chamber);
    });
    // A row that fails to parse is only skipped and reported; the rest of the list is still
    // returned.
    return complete ? chambers : QList<QSharedPointer<ChamberData>>();
}

QSharedPointer<ChamberData> SqlChamberDatabaseConnection::getChamberData(const ChamberId& id, bool withRoomPosition)
{
    if (!checkDependencies())
        return {};
    // The id condition names its table, as the joined form reads from two tables.
    const QVariantList row = sql_->fetchSingleRow(
        selectChambers(withRoomPosition)
            .whereTableColumn({SchemaNames::lookupChamberTableName(), chamberColumn(ChamberProperty::ID)})
            .equals(id.getId()));
    // An empty row gives a null pointer, whether no chamber has the id or the read failed.
    if (row.isEmpty())
        return {};
    return parseChamberDataRow(row, withRoomPosition ? CHAMBER_WITH_POSITION_COLUMN_COUNT : CHAMBER_COLUMN_COUNT,
                               withRoomPosition);
}

QVariant SqlChamberDatabaseConnection::getChamberProperty(const ChamberId& id, ChamberProperty property)
{
    if (!checkDependencies())
        return {};
    // The stored value is returned as read, with none of the NULL mapping the chamber readers
    // apply.
    return sql_->fetchSingleValue(SqlQuery()
                                      .selectColumn(chamberColumn(property))
                                      .fromTable(SchemaNames::lookupChamberTableName())
                                      .whereColumn(chamberColumn(ChamberProperty::ID))
                                      .equals(id.getId()));
}

QMap<int, ChamberSignal> SqlChamberDatabaseConnection::getChamberSignals(const ChamberId& id)
{
    if (!checkDependencies())
        return {};
    // A missing chamber reads as type 0. The configuration is asked with the type alone, with the
    // additional info id set to 0.
    const quint64 typeId = getChamberProperty(id, ChamberProperty::CHAMBER_TYPE_ID).toULongLong();
    return configuration_->getChamberSignals(ChamberTypeId(typeId, 0));
}

bool SqlChamberDatabaseConnection::updateChamber(const ChamberData& chamber, bool withRoomPosition)
{
    if (!checkDependencies())
        return false;
    // Built once and shared, so that the same statement runs either alone or inside the savepoint
    // below.
    const auto update = shared(
        SqlQuery()
            .updateTable(SchemaNames::lookupChamberTableName())
            .setColumnValuePairs(convertPropertyValuePairsToColumnValuePairs(createPropertyValuePairs(chamber, false)))
            .whereColumn(chamberColumn(ChamberProperty::ID))
            .equals(chamber.getId().getId()));
    if (!withRoomPosition)
        return updatesChambers(*sql_, *update, 1);
    // Checked before any write, so a refused position leaves the chamber row untouched as well.
    if (!isStorableRoomPosition(chamber.getRoomPosition())) {
        qCWarning(SQLCHAMBERDATABASECONNECTION)
            << "Refused a position without finite coordinates for chamber" << chamber.getId().getId();
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
        return false;
    }
    // The chamber and its place on the plan change together or not at all; the position row is
    // written by the same statement the room repository uses.
    return Savepoint::run(*sql_, [&] {
        // The position is written only after the chamber update met its one row; either failure
        // makes the lambda return false.
        return updatesChambers(*sql_, *update, 1)
            && sql_->execute(writeRoomPositionRow(chamber.getId(), chamber.getRoomPosition())).success;
    });
}

bool SqlChamberDatabaseConnection::setChamberProperty(const ChamberData& chamber, ChamberProperty property)
{
    // Writes the chamber's raw value for the one property, keyed by the chamber's id.
    return setChamberProperty(chamber.getId(), property, getPropertyValue(chamber, property));
}

bool SqlChamberDatabaseConnection::setChamberProperty(const ChamberId& id, ChamberProperty property,
                                                      const QVariant& value)
{
    if (!checkDependencies())
        return false;
    QVariant stored = value;
    // Address columns are converted by storedAddressValue; when it gives no value, nothing is
    // written.
    if (property == ChamberProperty::IP_V4_ADDRESS || property == ChamberProperty::IP_V6_ADDRESS) {
        const std::optional<QVariant> address = storedAddressValue(value, property);
        if (!address) {
            qCWarning(SQLCHAMBERDATABASECONNECTION)
                << "Refused an address of another kind or none for" << chamberColumn(property) << "of chamber"
                << id.getId();
            emit error(DatabaseConnectionError::EXECUTION_FAILED);
            return false;
        }
        stored = *address;
    } else if (chamberColumn(property).isEmpty() || isNonFiniteNumber(value)) {
        qCWarning(SQLCHAMBERDATABASECONNECTION)
            << "Refused a value that cannot be stored as chamber property" << int(property) << "of chamber" << id.getId();
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
        return false;
    }
    // A single-column update that must meet exactly one row; archiveChamber, restoreChamber and
    // subscribeChamber rely on this to fail for an unknown chamber.
    return updatesChambers(*sql_,
                           SqlQuery()
                               .updateTable(SchemaNames::lookupChamberTableName())
                               .setColumnValuePair({chamberColumn(property), stored})
                               .whereColumn(chamberColumn(ChamberProperty::ID))
                               .equals(id.getId()),
                           1);
}

void SqlChamberDatabaseConnection::setChamberCustomSignalNames(const ChamberId& id,
                                                               const QMap<SignalId, QString>& names)
{
    if (!checkDependencies())
        return;
    // An empty map runs no statement and emits nothing.
    QList<QSharedPointer<ISqlQuery>> statements;
    // One insert-or-replace per name: a stored name is replaced, and names absent from the map
    // stay as they are.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        statements.append(shared(SqlQuery()
                                     .insertOrReplaceTable(SchemaNames::lookupChamberCustomSignalNameTableName())
                                     .columns({customNameChamberIdColumn, customNameSignalIdColumn, customNameColumn})
                                     .values({id.getId(), it.key().getId(), it.value()}, true)));
    }
    // All names or none, so that a chamber never shows half of a renaming.
    if (!statements.isEmpty() && !sql_->executeTransaction(statements)) {
        // Nothing else tells the caller that the names were not stored.
        qCWarning(SQLCHAMBERDATABASECONNECTION) << "Failed to set the custom signal names of chamber" << id.getId();
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
    }
}

QMap<SignalId, QString> SqlChamberDatabaseConnection::getChamberCustomSignalNames(const ChamberId& id)
{
    if (!checkDependencies())
        return {};
    QMap<SignalId, QString> names;
    for (const QList<QVariant>& row :
         sql_->fetch(SqlQuery()
                         .selectColumns({customNameSignalIdColumn, customNameColumn})
                         .fromTable(SchemaNames::lookupChamberCustomSignalNameTableName())
                         .whereColumn(customNameChamberIdColumn)
                         .equals(id.getId()))) {
        // A row of another width, or a NULL or zero signal id, is skipped silently, without the
        // error signal.
        const int signal = row.size() == 2 ? readIntSqlValue(row.at(0), 0) : 0;
        if (signal != 0)
            names.insert(SignalId(signal), readStringSqlValue(row.at(1), {}));
    }
    return names;
}

// Only subscription rows go along with the chamber row; delay, custom-name and tolerance-range
// rows of the chamber are not touched here, and no row count is checked.
bool SqlChamberDatabaseConnection::deleteChamber(const ChamberId& id)
{
    if (!checkDependencies())
        return false;
    // Files converted from old versions keep the subscriptions table without ON DELETE CASCADE;
    // the chamber takes its subscriptions along itself, so that every file behaves alike.
    return sql_->executeTransaction({
        shared(deleteSubscriptionsOf(id)),
        shared(SqlQuery()
                   .deleteFromTable(SchemaNames::lookupChamberTableName())
                   .whereColumn(chamberColumn(ChamberProperty::ID))
                   .equals(id.getId())),
    });
}

bool SqlChamberDatabaseConnection::archiveChamber(const ChamberId& id)
{
    // A flag write through setChamberProperty, which fails when no chamber has the id.
    return setChamberProperty(id, ChamberProperty::IS_ARCHIVED, 1);
}

bool SqlChamberDatabaseConnection::restoreChamber(const ChamberId& id)
{
    return setChamberProperty(id, ChamberProperty::IS_ARCHIVED, 0);
}

QMap<SignalId, ToleranceRange>
SqlChamberDatabaseConnection::readToleranceRangesAt(const QDateTime& at, const ChamberId& id,
                                                    const QMap<int, ChamberSignal>& signalMap)
{
    // With MAX() as its only aggregate, SQLite takes the other selected columns from the row
    // holding the maximum. Each signal therefore yields its latest range effective at or before
    // at: with rows at times 10 and 20 and at equal to 15, the row of 10.
    const QList<QList<QVariant>> rows = sql_->fetch(
        SqlQuery()
            .selectColumns(
                {rangeColumn(ToleranceRangeProperty::RANGE_TYPE), rangeColumn(ToleranceRangeProperty::SIGNAL_ID),
                 rangeColumn(ToleranceRangeProperty::RANGE_MIN), rangeColumn(ToleranceRangeProperty::RANGE_MAX),
                 QStringLiteral("MAX(%1)").arg(rangeColumn(ToleranceRangeProperty::EFFECTIVE_FROM))})
            .fromTable(SchemaNames::lookupToleranceRangeTableName())
            .whereColumn(rangeColumn(ToleranceRangeProperty::CHAMBER_ID))
            .equals(id.getId())
            .andColumn(rangeColumn(ToleranceRangeProperty::SIGNAL_ID))
            .inList(signalKeys(signalMap))
            .andColumn(rangeColumn(ToleranceRangeProperty::EFFECTIVE_FROM))
            .isLessEqual(at.toUTC())
            .groupByColumn(rangeColumn(ToleranceRangeProperty::SIGNAL_ID)));
    // Signals without any range effective by then are absent from the map.
    QMap<SignalId, ToleranceRange> ranges;
    for (const QList<QVariant>& row : rows) {
        // Rows of another width are reported and skipped.
        if (row.size() != groupedColumns.count) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        const int signal = readIntSqlValue(row.at(groupedColumns.signal), -1);
        // The unit comes from the caller's signals; a signal missing from signalMap gets the unit
        // of a default ChamberSignal.
        const Unit::UnitId unit = signalMap.value(signal).getUnit();
        ranges.insert(SignalId(signal), readToleranceRange(row, groupedColumns, unit));
    }
    return ranges;
}

QMap<SignalId, ToleranceRange>
SqlChamberDatabaseConnection::getToleranceRanges(const QDateTime& at, const ChamberId& id,
                                                 const QMap<int, ChamberSignal>& signalMap)
{
    if (!checkDependencies())
        return {};
    // Always read from the database; only the recording form below uses the cache.
    return readToleranceRangesAt(at, id, signalMap);
}

int SqlChamberDatabaseConnection::chamberOfRecording(const RecordingId& id)
{
    const QVariant chamber =
        sql_->fetchSingleValue(SqlQuery()
                                   .selectColumn(SchemaNames::lookupRecordingColumnName(RecordingProperty::CHAMBER_ID))
                                   .fromTable(SchemaNames::lookupRecordingTableName())
                                   .whereColumn(SchemaNames::lookupRecordingColumnName(RecordingProperty::ID))
                                   .equals(id.getId()));
    bool isNumber = false;
    // 0 stands for no usable chamber: no row, NULL, not a number, below 1 or beyond int, e.g.
    // 3000000000.
    const qlonglong chamberId = isSqlValueValid(chamber) ? chamber.toLongLong(&isNumber) : 0;
    return isNumber && chamberId >= 1 && chamberId <= std::numeric_limits<int>::max() ? int(chamberId) : 0;
}

ToleranceRangeHistory SqlChamberDatabaseConnection::readToleranceRangeHistory(int chamberId)
{
    // The whole history of the chamber, whichever signals are asked for now: a later call with
    // more signals is answered from it as well.
    ToleranceRangeHistory history;
    // The query has no signal filter and no ordering; the history receives the rows as they come.
    for (const QList<QVariant>& row : sql_->fetch(
             SqlQuery()
                 .selectColumns(
                     {rangeColumn(ToleranceRangeProperty::EFFECTIVE_FROM),
                      rangeColumn(ToleranceRangeProperty::RANGE_TYPE), rangeColumn(ToleranceRangeProperty::SIGNAL_ID),
                      rangeColumn(ToleranceRangeProperty::RANGE_MIN), rangeColumn(ToleranceRangeProperty::RANGE_MAX)})
                 .fromTable(SchemaNames::lookupToleranceRangeTableName())
                 .whereColumn(rangeColumn(ToleranceRangeProperty::CHAMBER_ID))
                 .equals(chamberId))) {
        if (row.size() != historyColumns.count) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        // Stored numbers are in the signal's own unit, which the caller's signals supply.
        history.add(SignalId(readIntSqlValue(row.at(historyColumns.signal), -1)),
                    sqlhelper::readDateTimeSqlValue(row.at(historyColumns.time), {}),
                    readToleranceRange(row, historyColumns, Unit::INVALID_UNIT));
    }
    return history;
}

ToleranceRangeHistory SqlChamberDatabaseConnection::getToleranceRangeHistory(const RecordingId& id)
{
    if (!checkDependencies())
        return {};
    // The recording's chamber is asked every time: it may have changed since the last call.
    const int chamberId = chamberOfRecording(id);
    // A recording without a usable chamber gives an empty history, and nothing is cached.
    if (chamberId == 0)
        return {};
    // Cached per chamber, not per recording, so recordings of one chamber share a single read; a
    // cached history is read again only after the cache is emptied.
    if (!toleranceRangeCache_.contains(chamberId))
        toleranceRangeCache_.add(chamberId, readToleranceRangeHistory(chamberId));
    return toleranceRangeCache_.get(chamberId);
}

QMap<SignalId, ToleranceRange>
SqlChamberDatabaseConnection::getToleranceRanges(const QDateTime& at, const RecordingId& id,
                                                 const QMap<int, ChamberSignal>& signalMap)
{
    if (!checkDependencies())
        return {};
    // The cached history answers the question; no query runs after the first call for that
    // chamber.
    return getToleranceRangeHistory(id).rangesAt(at, signalMap);
}

ToleranceRange SqlChamberDatabaseConnection::getToleranceRange(const QDateTime& at, const ChamberId& id,
                                                               const SignalId& signal)
{
    if (!checkDependencies())
        return {};
    // The signal's definition comes from the configuration; an unknown signal gives an empty map
    // and so an empty IN list.
    const QMap<SignalId, ToleranceRange> ranges =
        readToleranceRangesAt(at, id, configuration_->getChamberSignals(QList<SignalId>{signal}));
    // More than one range for a one-signal query is reported as unexpected.
    if (ranges.size() > 1) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    // No range for the signal gives a default ToleranceRange.
    return ranges.value(signal);
}

bool SqlChamberDatabaseConnection::setToleranceRange(const QDateTime& effectiveFrom, const ChamberId& id,
                                                     const SignalId& signal, const ToleranceRange& range)
{
    // Emptied before anything else: whatever happens next, no stale history is answered.
    toleranceRangeCache_.clear();
    if (!checkDependencies())
        return false;
    const QMap<int, ChamberSignal> found = configuration_->getChamberSignals(QList<SignalId>{signal});
    const Unit::UnitId unit =
        found.contains(signal.getId()) ? found.value(signal.getId()).getUnit() : Unit::INVALID_UNIT;
    // All bounds of an invalid range are written as double-typed NULL. Otherwise an absolute range
    // stores the bound in the signal's unit, and a relative range stores its relative value in
    // that unit.
    const auto stored = [&range, unit](const UnitValue& bound) {
        if (!range.isValid())
            return QVariant(QVariant::Double);
        return range.isAbsolute() ? bound.getValue(unit) : bound.getRelativeValue(unit);
    };
    // A bound of another kind than the signal's unit (or a signal nobody knows) converts to NaN,
    // which the engine would store as NULL: refused instead. A bound not given stays NULL.
    for (const UnitValue& bound : {range.getLowerBound(), range.getUpperBound()}) {
        bool isNumber = false;
        bound.getValue().toDouble(&isNumber);
        // Only given bounds of a valid range are checked; the float conversion also refuses
        // doubles beyond float range, e.g. 1e39 becomes infinite.
        if (bound.isValid() && range.isValid() && (!isNumber || !std::isfinite(stored(bound).toFloat()))) {
            qCWarning(SQLCHAMBERDATABASECONNECTION).noquote()
                << QStringLiteral("Tolerance range of signal %1 of chamber %2 cannot be stored in the signal's unit")
                       .arg(signal.getId())
                       .arg(id.getId());
            emit error(DatabaseConnectionError::EXECUTION_FAILED);
            return false;
        }
    }
    // A new row is always inserted and no existing row is changed, so each call adds a step to the
    // history. effectiveFrom is stored as UTC, like the moment compared in readToleranceRangesAt.
    return sql_
        ->execute(SqlQuery()
                      .insertTable(SchemaNames::lookupToleranceRangeTableName())
                      .columns({rangeColumn(ToleranceRangeProperty::EFFECTIVE_FROM),
                                rangeColumn(ToleranceRangeProperty::CHAMBER_ID),
                                rangeColumn(ToleranceRangeProperty::SIGNAL_ID),
                                rangeColumn(ToleranceRangeProperty::RANGE_TYPE),
                                rangeColumn(ToleranceRangeProperty::RANGE_MIN),
                                rangeColumn(ToleranceRangeProperty::RANGE_MAX)})
                      .values({effectiveFrom.toUTC(), id.getId(), signal.getId(), int(range.getType()),
                               stored(range.getLowerBound()), stored(range.getUpperBound())},
                              true))
        .success;
}

bool SqlChamberDatabaseConnection::isChamberSubscribed(const ChamberId& id)
{
    // False also when no chamber has the id or its flag is NULL.
    return sqlhelper::readBoolSqlValue(getChamberProperty(id, ChamberProperty::IS_SUBSCRIBED), false);
}

QList<SignalId> SqlChamberDatabaseConnection::getSubscribedChamberSignals(const ChamberId& id)
{
    if (!checkDependencies())
        return {};
    QList<SignalId> subscribed;
    for (const QList<QVariant>& row :
         sql_->fetch(SqlQuery()
                         .selectColumn(subscribedSignalIdColumn)
                         .fromTable(SchemaNames::lookupChamberSubscribedSignalTableName())
                         .whereColumn(subscribedChamberIdColumn)
                         .equals(id.getId()))) {
        // A row of another width is reported and skipped; a NULL signal id becomes -1.
        if (row.size() != 1) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        subscribed.append(SignalId(readIntSqlValue(row.first(), -1)));
    }
    return subscribed;
}

bool SqlChamberDatabaseConnection::isAnyChamberSignalSubscribed(const ChamberId& id, const QList<SignalId>& signalIds)
{
    if (!checkDependencies())
        return false;
    // An empty signal list is passed on as an empty IN list.
    QList<QVariant> ids;
    for (const SignalId& signal : signalIds)
        ids.append(signal.getId());
    // Counts the matching subscription rows; any count above 0 gives true.
    return sql_->fetchSingleValue(SqlQuery()
                                      .selectCount(SqlQuery::ALL, QString())
                                      .fromTable(SchemaNames::lookupChamberSubscribedSignalTableName())
                                      .whereColumn(subscribedChamberIdColumn)
                                      .equals(id.getId())
                                      .andColumn(subscribedSignalIdColumn)
                                      .inList(ids))
               .toInt()
           > 0;
}

bool SqlChamberDatabaseConnection::isChamberSignalSubscribed(const ChamberId& id, const SignalId& signal)
{
    return isAnyChamberSignalSubscribed(id, {signal});
}

bool SqlChamberDatabaseConnection::subscribeChamber(const ChamberId& id)
{
    // Sets only the chamber's flag and leaves its signal subscriptions as they are, unlike
    // unsubscribeChamber, which also deletes them.
    return setChamberProperty(id, ChamberProperty::IS_SUBSCRIBED, 1);
}

bool SqlChamberDatabaseConnection::changeSubscriptions(const SqlQuery& signalDeletion, const QList<ChamberId>& ids,
                                                       int subscribed)
{
    // Inside one savepoint, the given subscription rows are deleted first and then the flag of
    // every listed chamber is set; each distinct chamber must match a row.
    const bool changed = Savepoint::run(*sql_, [&] {
        return sql_->execute(signalDeletion).success
            && updatesChambers(*sql_,
                               SqlQuery()
                                   .updateTable(SchemaNames::lookupChamberTableName())
                                   .setColumnValuePair({chamberColumn(ChamberProperty::IS_SUBSCRIBED), subscribed})
                                   .whereColumn(chamberColumn(ChamberProperty::ID))
                                   .inList(chamberIds(ids)),
                               distinctChambers(ids));
    });
    if (changed)
        return true;
    // Any failure emits EXECUTION_FAILED here, which bulkSubscribeChambers does not do.
    emit error(DatabaseConnectionError::EXECUTION_FAILED);
    return false;
}

bool SqlChamberDatabaseConnection::unsubscribeChamber(const ChamberId& id)
{
    if (!checkDependencies())
        return false;
    return changeSubscriptions(deleteSubscriptionsOf(id), {id}, 0);
}

bool SqlChamberDatabaseConnection::bulkSubscribeChambers(const QList<ChamberId>& ids)
{
    if (!checkDependencies())
        return false;
    // Every chamber named or none.
    return Savepoint::run(*sql_, [&] {
        // A chamber id that does not exist makes the affected count fall short, so no chamber of
        // the list is subscribed.
        return updatesChambers(*sql_,
                               SqlQuery()
                                   .updateTable(SchemaNames::lookupChamberTableName())
                                   .setColumnValuePair({chamberColumn(ChamberProperty::IS_SUBSCRIBED), 1})
                                   .whereColumn(chamberColumn(ChamberProperty::ID))
                                   .inList(chamberIds(ids)),
                               distinctChambers(ids));
    });
}

bool SqlChamberDatabaseConnection::bulkUnsubscribeChambers(const QList<ChamberId>& ids)
{
    if (!checkDependencies())
        return false;
    // One deletion covers the subscriptions of all listed chambers before their flags are cleared.
    return changeSubscriptions(SqlQuery()
                                   .deleteFromTable(SchemaNames::lookupChamberSubscribedSignalTableName())
                                   .whereColumn(subscribedChamberIdColumn)
                                   .inList(chamberIds(ids)),
                               ids, 0);
}

bool SqlChamberDatabaseConnection::subscribeChamberSignal(const ChamberId& id, const SignalId& signal)
{
    if (!checkDependencies())
        return false;
    const QString table = SchemaNames::lookupChamberSubscribedSignalTableName();
    // Inserted only when the pair is not there yet, in one statement.
    const SqlQuery existing = SqlQuery()
                                  .selectOne()
                                  .fromTable(table)
                                  .whereColumn(subscribedChamberIdColumn)
                                  .equals(id.getId())
                                  .andColumn(subscribedSignalIdColumn)
                                  .equals(signal.getId());
    // INSERT ... SELECT with WHERE NOT EXISTS: subscribing a pair twice succeeds and leaves one
    // row. Neither the chamber's flag nor its existence is checked.
    if (sql_->execute(SqlQuery()
                          .insertTable(table)
                          .columns({subscribedChamberIdColumn, subscribedSignalIdColumn})
                          .selectValues({id.getId(), signal.getId()})
                          .whereNotExists(existing))
            .success)
        return true;
    emit error(DatabaseConnectionError::EXECUTION_FAILED);
    return false;
}

bool SqlChamberDatabaseConnection::unsubscribeChamberSignal(const ChamberId& id, const SignalId& signal)
{
    if (!checkDependencies())
        return false;
    SqlQuery statement = SqlQuery()
                             .deleteFromTable(SchemaNames::lookupChamberSubscribedSignalTableName())
                             .whereColumn(subscribedChamberIdColumn)
                             .equals(id.getId());
    // SignalId(-1) drops the signal condition and so removes every subscription of the chamber;
    // unsubscribeAllChamberSignals uses it that way.
    if (signal != SignalId(-1))
        statement.andColumn(subscribedSignalIdColumn).equals(signal.getId());
    // Deleting a pair that is not there still succeeds.
    if (sql_->execute(statement).success)
        return true;
    emit error(DatabaseConnectionError::EXECUTION_FAILED);
    return false;
}

bool SqlChamberDatabaseConnection::unsubscribeAllChamberSignals(const ChamberId& id)
{
    return unsubscribeChamberSignal(id, SignalId(-1));
}

QString SqlChamberDatabaseConnection::lookupSignalDelayColumnName(bool first)
{
    // first selects the DELAY1 column, otherwise DELAY2.
    return SchemaNames::lookupChamberSignalDelayColumnName(
        first ? ChamberSignalDelayProperty::DELAY1_IN_SECONDS : ChamberSignalDelayProperty::DELAY2_IN_SECONDS);
}

QMap<SignalId, int> SqlChamberDatabaseConnection::getAllChamberSignalDelaysInSeconds(const ChamberId& id, bool first)
{
    if (!checkDependencies())
        return {};
    // Rows of another width are skipped silently.
    QMap<SignalId, int> delays;
    for (const QList<QVariant>& row :
         sql_->fetch(SqlQuery()
                         .selectColumns({delaySignalIdColumn, lookupSignalDelayColumnName(first)})
                         .fromTable(SchemaNames::lookupChamberSignalDelayTableName())
                         .whereColumn(delayChamberIdColumn)
                         .equals(id.getId()))) {
        // A NULL delay is no delay.
        if (row.size() == 2 && isSqlValueValid(row.at(1)))
            delays.insert(SignalId(readIntSqlValue(row.at(0), -1)), readIntSqlValue(row.at(1), -1));
    }
    return delays;
}

int SqlChamberDatabaseConnection::getChamberSignalDelayInSeconds(const ChamberId& id, const SignalId& signal,
                                                                 bool first)
{
    if (!checkDependencies())
        return -1;
    // -1 stands for no row, a NULL delay and missing dependencies alike, and cannot be told apart
    // from a stored -1.
    return readIntSqlValue(
        sql_->fetchSingleValue(SqlQuery()
                                   .selectColumn(lookupSignalDelayColumnName(first))
                                   .fromTable(SchemaNames::lookupChamberSignalDelayTableName())
                                   .whereColumn(delayChamberIdColumn)
                                   .equals(id.getId())
                                   .andColumn(delaySignalIdColumn)
                                   .equals(signal.getId())),
        -1);
}

bool SqlChamberDatabaseConnection::hasChamberSignalDelay(const ChamberId& id, const SignalId& signal, bool first)
{
    if (!checkDependencies())
        return false;
    // True only when the pair's row exists and its chosen delay column is not NULL.
    return isSqlValueValid(
        sql_->fetchSingleValue(SqlQuery()
                                   .selectColumn(lookupSignalDelayColumnName(first))
                                   .fromTable(SchemaNames::lookupChamberSignalDelayTableName())
                                   .whereColumn(delayChamberIdColumn)
                                   .equals(id.getId())
                                   .andColumn(delaySignalIdColumn)
                                   .equals(signal.getId())));
}

bool SqlChamberDatabaseConnection::setChamberSignalDelay(const ChamberId& id, const SignalId& signal, bool first,
                                                         int seconds)
{
    if (!checkDependencies())
        return false;
    const QString table = SchemaNames::lookupChamberSignalDelayTableName();
    // Only this delay column is written; in a new row the other delay is left to the table's
    // default.
    const QString delayColumn = lookupSignalDelayColumnName(first);
    // Matches the pair's row, if any; the insert below adds a row only when this finds nothing.
    const SqlQuery existing = SqlQuery()
                                  .selectOne()
                                  .fromTable(table)
                                  .whereColumn(delayChamberIdColumn)
                                  .equals(id.getId())
                                  .andColumn(delaySignalIdColumn)
                                  .equals(signal.getId());
    // The row of the pair is updated when it exists and added otherwise, as one change.
    return sql_->executeTransaction({
        shared(SqlQuery()
                   .updateTable(table)
                   .setColumnValuePair({delayColumn, seconds})
                   .whereColumn(delayChamberIdColumn)
                   .equals(id.getId())
                   .andColumn(delaySignalIdColumn)
                   .equals(signal.getId())),
        shared(SqlQuery()
                   .insertTable(table)
                   .columns({delayChamberIdColumn, delaySignalIdColumn, delayColumn})
                   .selectValues({id.getId(), signal.getId(), seconds})
                   .whereNotExists(existing)),
    });
}

} // namespace quorin::base::connection::databaseconnection
