/*
 * Declares the abstract operations for rooms, their images and where chambers stand in them;
 * writes report success as bool, and the interface is registered for qobject_cast at the end.
 */
#pragma once

#include "Domain/Types/ChamberId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/Room.h"
#include "Domain/Types/RoomId.h"
#include "Domain/Types/RoomPosition.h"

#include <QList>
#include <QObject>
#include <QUrl>

namespace quorin::domain::api {

// The rooms of the site plan and where each chamber stands in them.
class IRoomDatabaseConnection
{
public:
    virtual ~IRoomDatabaseConnection() = default;

    virtual QList<types::Room> getAllRooms() = 0;
    virtual QUrl getRoomImagePath(const types::RoomId& id) = 0;
    // Non-const so the implementation may write back into the room record.
    virtual bool addRoom(types::Room& room) = 0;
    virtual bool updateRoom(const types::Room& room) = 0;
    virtual bool deleteRoom(const types::RoomId& id) = 0;
    virtual types::RoomPosition getRoomPosition(const types::ChamberId& id) = 0;
    // Pairs with getRoomPosition; getChambersInRoom lists the chambers placed in a room.
    virtual bool setRoomPosition(const types::ChamberId& id, const types::RoomPosition& position) = 0;
    virtual QList<types::ChamberId> getChambersInRoom(const types::RoomId& id) = 0;

    // A signal of the implementing QObject.
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

// Registers the id that qobject_cast uses.
Q_DECLARE_INTERFACE(quorin::domain::api::IRoomDatabaseConnection, "domain::api::IRoomDatabaseConnection")
