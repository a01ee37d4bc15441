#pragma once

#include "Domain/Types/TypedId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table signal in the configuration database; also the key of signal maps.
class SignalId : public TypedId<SignalId, qint32, -1>
{
public:
    using TypedId::TypedId;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::SignalId)
