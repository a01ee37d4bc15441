#pragma once

#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Domain/Types/ChamberId.h"
#include "Domain/Types/RoomPosition.h"

#include <QVariant>

#include <optional>

namespace quorin::base::connection::databaseconnection {

// The three values of a position row (room_id, chamber_pos_x, chamber_pos_y), read the same way
// whether they come from the position table alone or joined to the chamber rows. No value when
// a coordinate is NULL.
std::optional<domain::types::RoomPosition> readRoomPositionRow(const QVariant& roomId, const QVariant& x,
                                                               const QVariant& y);

// False for a position SQLite cannot store as given: a NaN coordinate would become NULL, a row
// that reads back as no position at all. Checked before writeRoomPositionRow by every writer.
bool isStorableRoomPosition(const domain::types::RoomPosition& position);

// The statement that puts a chamber at a position: in room 0 it takes the chamber off every plan,
// otherwise it writes or replaces the chamber's one position row. Shared by the room repository
// and by a chamber update, which runs it in the same transaction as the chamber row.
SqlQuery writeRoomPositionRow(const domain::types::ChamberId& chamber, const domain::types::RoomPosition& position);

} // namespace quorin::base::connection::databaseconnection
