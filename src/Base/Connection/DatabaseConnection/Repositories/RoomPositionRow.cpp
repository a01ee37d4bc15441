/*
 * Converts between a chamber's row in the room position table and a RoomPosition, in both
 * directions. Reading takes the three raw column values and yields no position when either
 * coordinate is not a valid SQL value. Writing picks one of two statements by room id: room 0
 * deletes the chamber's row, and any other room inserts or replaces it. Writers call
 * isStorableRoomPosition first, because a non-finite coordinate would not read back.
 */
#include "Base/Connection/DatabaseConnection/Repositories/RoomPositionRow.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <cmath>

namespace quorin::base::connection::databaseconnection {

std::optional<domain::types::RoomPosition> readRoomPositionRow(const QVariant& roomId, const QVariant& x,
                                                               const QVariant& y)
{
    // Only the coordinates decide whether a position exists. An unreadable room id is not
    // rejected: it falls back to 0, the room the writer treats as removal.
    if (!sqlhelper::isSqlValueValid(x) || !sqlhelper::isSqlValueValid(y))
        return std::nullopt;
    return domain::types::RoomPosition(domain::types::RoomId(sqlhelper::readIntSqlValue(roomId, 0)),
                                       QPointF(x.toDouble(), y.toDouble()));
}

bool isStorableRoomPosition(const domain::types::RoomPosition& position)
{
    // Room 0 removes the row; its coordinates are never stored.
    return position.getRoomId() == domain::types::RoomId(0)
        || (std::isfinite(position.getPosition().x()) && std::isfinite(position.getPosition().y()));
}

SqlQuery writeRoomPositionRow(const domain::types::ChamberId& chamber, const domain::types::RoomPosition& position)
{
    using domain::types::RoomChamberPositionProperty;
    const auto column = [](RoomChamberPositionProperty property) {
        return SchemaNames::lookupRoomChamberPositionColumnName(property);
    };
    const QString table = SchemaNames::lookupRoomChamberPositionTableName();
    // The delete matches on the chamber column alone, so every position row of that chamber goes,
    // whatever room it was in.
    if (position.getRoomId() == domain::types::RoomId(0))
        return SqlQuery()
            .deleteFromTable(table)
            .whereColumn(column(RoomChamberPositionProperty::CHAMBER_ID))
            .equals(chamber.getId());
    return SqlQuery()
        .insertOrReplaceTable(table)
        .columns({column(RoomChamberPositionProperty::CHAMBER_ID), column(RoomChamberPositionProperty::ROOM_ID),
                  column(RoomChamberPositionProperty::CHAMBER_POS_X),
                  column(RoomChamberPositionProperty::CHAMBER_POS_Y)})
        .values({chamber.getId(), position.getRoomId().getId(), position.getPosition().x(), position.getPosition().y()},
                true);
}

} // namespace quorin::base::connection::databaseconnection
