#pragma once

#include "Domain/Types/RoomId.h"

#include <QMetaType>
#include <QPointF>

namespace quorin::domain::types {

// Where a chamber stands on the plan of a room; the default position is in no room (room id 0).
class RoomPosition
{
public:
    RoomPosition() = default;
    RoomPosition(const RoomId& roomId, const QPointF& position) : roomId_(roomId), position_(position) {}

    RoomId getRoomId() const { return roomId_; }
    QPointF getPosition() const { return position_; }
    void setRoomId(const RoomId& roomId) { roomId_ = roomId; }
    void setPosition(const QPointF& position) { position_ = position; }

    friend bool operator==(const RoomPosition& lhs, const RoomPosition& rhs)
    {
        return lhs.roomId_ == rhs.roomId_ && lhs.position_ == rhs.position_;
    }
    friend bool operator!=(const RoomPosition& lhs, const RoomPosition& rhs) { return !(lhs == rhs); }

private:
    RoomId roomId_{0};
    QPointF position_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::RoomPosition)
