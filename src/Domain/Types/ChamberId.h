#pragma once

#include "Domain/Types/TypedId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table chamber.
class ChamberId : public TypedId<ChamberId, qint32, -1>
{
public:
    using TypedId::TypedId;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ChamberId)
