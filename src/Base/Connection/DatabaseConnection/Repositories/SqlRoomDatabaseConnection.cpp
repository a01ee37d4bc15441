/*
 * Stores rooms and the places of chambers within them through an injected SQL connection, building
 * each statement with SqlQuery and the table and column names looked up in SchemaNames.
 * setDependencies must hand over the connection before anything else; every public query first
 * asks checkDependencies and, without a connection, answers empty, default or false. Reads convert
 * each cell through the sqlhelper readers with fixed fallbacks and report rows of the wrong shape
 * through the error signal instead of failing the whole call. Room writes go through
 * createPropertyValuePairs, which leaves out the id so the database assigns it, while imagePathOf
 * and imageUrlOf carry image locations between QUrl and a plain stored file path.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlRoomDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Repositories/RoomPositionRow.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QRegularExpression>

#include <cmath>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLROOMDATABASECONNECTION, "quorin.SqlRoomDatabaseConnection")

using domain::types::ChamberId;
using domain::types::DatabaseConnectionError;
using domain::types::Room;
using domain::types::RoomChamberPositionProperty;
using domain::types::RoomId;
using domain::types::RoomPosition;
using domain::types::RoomProperty;

namespace {

QString positionColumn(RoomChamberPositionProperty property)
{
    return SchemaNames::lookupRoomChamberPositionColumnName(property);
}

// Passed by address to toColumnValuePairs and toColumnValueLists, which apply it to the property
// of each pair to get the column name.
QString roomColumn(RoomProperty property)
{
    return SchemaNames::lookupRoomColumnName(property);
}

} // namespace

SqlRoomDatabaseConnection::SqlRoomDatabaseConnection(QObject* parent) : QObject(parent) {}

bool SqlRoomDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection)
{
    sql_ = connection;
    return areDependenciesSet();
}

bool SqlRoomDatabaseConnection::areDependenciesSet() const
{
    return sql_ != nullptr;
}

bool SqlRoomDatabaseConnection::initialize()
{
    // Hands only the room table name to requireTables, with MissingTable::REPORTED as the way a
    // missing table is handled.
    return requireTables(sql_, {SchemaNames::lookupRoomTableName()}, MissingTable::REPORTED);
}

QList<Room> SqlRoomDatabaseConnection::getAllRooms()
{
    if (!checkDependencies())
        return {};
    // The order of these columns fixes the indices read below: 0 is the id, 1 the name, 2 the
    // image path and 3 the scale.
    const QStringList columns = {roomColumn(RoomProperty::ID), roomColumn(RoomProperty::ROOM_NAME),
                                 roomColumn(RoomProperty::IMAGE_PATH), roomColumn(RoomProperty::IMAGE_SCALE)};
    QList<Room> rooms;
    for (const QList<QVariant>& row :
         sql_->fetch(SqlQuery().selectColumns(columns).fromTable(SchemaNames::lookupRoomTableName()))) {
        // A row with a different cell count is reported and skipped, so the other rooms are still
        // returned; with four columns, a three-cell row is dropped.
        if (row.size() != columns.size()) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        // Each unreadable cell falls back on its own: id 0, empty name, empty image URL, scale
        // 1.0.
        rooms.append(Room(RoomId(sqlhelper::readIntSqlValue(row.at(0), 0)),
                          sqlhelper::readStringSqlValue(row.at(1), {}), imageUrlOf(row.at(2)),
                          sqlhelper::readFloatSqlValue(row.at(3), 1.0f)));
    }
    return rooms;
}

QUrl SqlRoomDatabaseConnection::getRoomImagePath(const RoomId& id)
{
    if (!checkDependencies())
        return {};
    // Reads the single image path cell of the room whose id matches.
    const QVariant path = sql_->fetchSingleValue(SqlQuery()
                                                     .selectColumn(roomColumn(RoomProperty::IMAGE_PATH))
                                                     .fromTable(SchemaNames::lookupRoomTableName())
                                                     .whereColumn(roomColumn(RoomProperty::ID))
                                                     .equals(id.getId()));
    // fetchSingleValue gives an invalid QVariant when no cell comes back, so an unknown id yields
    // an empty URL plus an UNEXPECTED_RESULT signal.
    if (!path.isValid()) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    return imageUrlOf(path);
}

// isfinite rejects infinities as well as NaN, so a scale of inf is refused just like NaN; the
// refusal is reported as EXECUTION_FAILED although no statement ran.
bool SqlRoomDatabaseConnection::refuseUnstorableScale(const Room& room)
{
    // SQLite would store NaN as NULL, which reads back as scale 1.
    if (std::isfinite(room.getImageScale()))
        return false;
    qCWarning(SQLROOMDATABASECONNECTION).noquote()
        << QStringLiteral("Refused room '%1': its image scale is no finite number").arg(room.getName());
    emit error(DatabaseConnectionError::EXECUTION_FAILED);
    return true;
}

bool SqlRoomDatabaseConnection::addRoom(Room& room)
{
    // checkDependencies runs first, so without a connection the room is not checked or logged as
    // having an unstorable scale.
    if (!checkDependencies() || refuseUnstorableScale(room))
        return false;
    // The lists hold name, image path and scale only; the id column is not written, leaving the
    // database to fill it.
    const auto [columns, values] = createColumnValueLists(room);
    const auto result = sql_->execute(
        SqlQuery().insertTable(SchemaNames::lookupRoomTableName()).columns(columns).values(values, true));
    if (!result.success) {
        qCWarning(SQLROOMDATABASECONNECTION).noquote() << QStringLiteral("Failed to add room '%1'").arg(room.getName());
        return false;
    }
    // The room is changed only after a successful insert, taking the new row id; on failure its id
    // stays as it was.
    room.setId(RoomId(static_cast<RoomId::ValueType>(result.lastInsertId)));
    return true;
}

bool SqlRoomDatabaseConnection::updateRoom(const Room& room)
{
    if (!checkDependencies() || refuseUnstorableScale(room))
        return false;
    // Sets the same three columns as addRoom and matches on the room's own id; unlike deleteRoom,
    // it goes through executeChangingRows instead of reading .success directly.
    return executeChangingRows(
        *sql_, SqlQuery()
                   .updateTable(SchemaNames::lookupRoomTableName())
                   .setColumnValuePairs(convertPropertyValuePairsToColumnValuePairs(createPropertyValuePairs(room)))
                   .whereColumn(roomColumn(RoomProperty::ID))
                   .equals(room.getId().getId()));
}

bool SqlRoomDatabaseConnection::deleteRoom(const RoomId& id)
{
    if (!checkDependencies())
        return false;
    // Success means the statement ran; a DELETE that matches no row still runs, so an unknown id
    // returns true.
    return sql_
        ->execute(SqlQuery()
                      .deleteFromTable(SchemaNames::lookupRoomTableName())
                      .whereColumn(roomColumn(RoomProperty::ID))
                      .equals(id.getId()))
        .success;
}

RoomPosition SqlRoomDatabaseConnection::getRoomPosition(const ChamberId& id)
{
    if (!checkDependencies())
        return {};
    // The three columns come back in this order and are read by index 0, 1 and 2 below.
    const QVariantList row =
        sql_->fetchSingleRow(SqlQuery()
                                 .selectColumns({positionColumn(RoomChamberPositionProperty::ROOM_ID),
                                                 positionColumn(RoomChamberPositionProperty::CHAMBER_POS_X),
                                                 positionColumn(RoomChamberPositionProperty::CHAMBER_POS_Y)})
                                 .fromTable(SchemaNames::lookupRoomChamberPositionTableName())
                                 .whereColumn(positionColumn(RoomChamberPositionProperty::CHAMBER_ID))
                                 .equals(id.getId()));
    // A chamber that was never placed has no row; that is no fault.
    if (row.isEmpty())
        return {};
    // A row of any other length, or one readRoomPositionRow cannot convert, gives nullopt and is
    // reported, so an existing but broken row never turns silently into a default position.
    const std::optional<RoomPosition> position =
        row.size() == 3 ? readRoomPositionRow(row.at(0), row.at(1), row.at(2)) : std::nullopt;
    if (!position) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    return *position;
}

bool SqlRoomDatabaseConnection::setRoomPosition(const ChamberId& id, const RoomPosition& position)
{
    if (!checkDependencies())
        return false;
    // The position is checked before any SQL runs, so a non-finite coordinate is warned about and
    // signalled instead of being stored.
    if (!isStorableRoomPosition(position)) {
        qCWarning(SQLROOMDATABASECONNECTION) << "Refused a position without finite coordinates for chamber" << id.getId();
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
        return false;
    }
    // writeRoomPositionRow builds the whole statement for this chamber's row from the id and the
    // position.
    return sql_->execute(writeRoomPositionRow(id, position)).success;
}

QList<ChamberId> SqlRoomDatabaseConnection::getChambersInRoom(const RoomId& id)
{
    if (!checkDependencies())
        return {};
    QList<ChamberId> chambers;
    // Every chamber whose position row names this room; a room with no placed chamber gives an
    // empty list.
    const QVariantList values =
        sql_->fetchSingleColumn(SqlQuery()
                                    .selectColumn(positionColumn(RoomChamberPositionProperty::CHAMBER_ID))
                                    .fromTable(SchemaNames::lookupRoomChamberPositionTableName())
                                    .whereColumn(positionColumn(RoomChamberPositionProperty::ROOM_ID))
                                    .equals(id.getId()));
    // An unreadable cell becomes ChamberId(-1) instead of being dropped, so the list keeps one
    // entry per returned row.
    for (const QVariant& value : values)
        chambers.append(ChamberId(sqlhelper::readIntSqlValue(value, -1)));
    return chambers;
}

QList<SqlRoomDatabaseConnection::PropertyValuePair>
SqlRoomDatabaseConnection::createPropertyValuePairs(const Room& room)
{
    // The id is not among the pairs, so both the insert and the update write only these three
    // columns and the update never changes a room's id.
    return {{RoomProperty::ROOM_NAME, room.getName()},
            {RoomProperty::IMAGE_PATH, imagePathOf(room.getImageUrl())},
            {RoomProperty::IMAGE_SCALE, room.getImageScale()}};
}

QPair<QStringList, QList<QVariant>> SqlRoomDatabaseConnection::createColumnValueLists(const Room& room)
{
    return splitPropertyValuePairsToColumnValueLists(createPropertyValuePairs(room));
}

QList<SqlQuery::ColumnValuePair>
SqlRoomDatabaseConnection::convertPropertyValuePairsToColumnValuePairs(const QList<PropertyValuePair>& pairs)
{
    return toColumnValuePairs(pairs, &roomColumn);
}

QPair<QStringList, QList<QVariant>>
SqlRoomDatabaseConnection::splitPropertyValuePairsToColumnValueLists(const QList<PropertyValuePair>& pairs)
{
    return toColumnValueLists(pairs, &roomColumn);
}

QVariant SqlRoomDatabaseConnection::imagePathOf(const QUrl& imageUrl)
{
    // An empty URL is stored as a null string value, i.e. NULL, which imageUrlOf reads back as an
    // empty QUrl.
    if (imageUrl.isEmpty())
        return QVariant(QVariant::String);
    // A URL that names no local file keeps its decoded path, as before.
    if (!imageUrl.isLocalFile())
        return imageUrl.path(QUrl::FullyDecoded);
    // Qt drops the slash before a drive letter only on Windows; stored without it, the path means
    // the same file to the application wherever it was written.
    static const QRegularExpression slashBeforeDrive(QStringLiteral("^/[A-Za-z]:/"));
    QString path = imageUrl.toLocalFile();
    if (slashBeforeDrive.match(path).hasMatch())
        path.remove(0, 1);
    return path;
}

QUrl SqlRoomDatabaseConnection::imageUrlOf(const QVariant& storedPath)
{
    // NULL and unreadable values fall back to an empty string, so a room without an image gets an
    // empty QUrl instead of a file URL for an empty path.
    const QString path = sqlhelper::readStringSqlValue(storedPath, {});
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace quorin::base::connection::databaseconnection
