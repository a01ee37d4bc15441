#pragma once

#include "Domain/Types/TypedId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table record_set; 64 bits because record sets are numerous.
class RecordsetId : public TypedId<RecordsetId, qint64, -1>
{
public:
    using TypedId::TypedId;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::RecordsetId)
