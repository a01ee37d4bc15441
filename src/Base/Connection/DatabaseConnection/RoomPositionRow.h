#pragma once

#include "Domain/Types/RoomPosition.h"

#include <QVariant>

#include <optional>

namespace quorin::base::connection::databaseconnection {

// The three values of a position row (room_id, chamber_pos_x, chamber_pos_y), read the same way
// whether they come from the position table alone or joined to the chamber rows. No value when
// a coordinate is NULL.
std::optional<domain::types::RoomPosition> readRoomPositionRow(const QVariant& roomId, const QVariant& x,
                                                               const QVariant& y);

} // namespace quorin::base::connection::databaseconnection
