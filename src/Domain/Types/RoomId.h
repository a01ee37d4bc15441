#pragma once

#include "Domain/Types/TypedId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table room.
class RoomId : public TypedId<RoomId, qint32, -1>
{
public:
    using TypedId::TypedId;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::RoomId)
