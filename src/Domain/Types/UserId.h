#pragma once

#include "Domain/Types/TypedId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table application_user; 0 is no user.
class UserId : public TypedId<UserId, qint32, 0>
{
public:
    using TypedId::TypedId;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::UserId)
