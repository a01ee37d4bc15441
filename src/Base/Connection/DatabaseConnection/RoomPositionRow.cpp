/*
 * Turns the raw values of one position row into a RoomPosition, returning std::nullopt when either
 * coordinate fails sqlhelper's validity check; the room id is not checked and goes through
 * readIntSqlValue with 0 as its second argument.
 */
#include "Base/Connection/DatabaseConnection/RoomPositionRow.h"

#include "Base/Connection/DatabaseConnection/sqlhelper.h"

namespace quorin::base::connection::databaseconnection {

std::optional<domain::types::RoomPosition> readRoomPositionRow(const QVariant& roomId, const QVariant& x,
                                                               const QVariant& y)
{
    if (!sqlhelper::isSqlValueValid(x) || !sqlhelper::isSqlValueValid(y))
        return std::nullopt;
    return domain::types::RoomPosition(domain::types::RoomId(sqlhelper::readIntSqlValue(roomId, 0)),
                                       QPointF(x.toDouble(), y.toDouble()));
}

} // namespace quorin::base::connection::databaseconnection
