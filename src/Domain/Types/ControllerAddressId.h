#pragma once

#include "Domain/Types/IntConvertibleId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table controller_data in the configuration database.
class ControllerAddressId : public IntConvertibleId<ControllerAddressId>
{
public:
    using IntConvertibleId::IntConvertibleId;
    using IntConvertibleId::operator=;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ControllerAddressId)
