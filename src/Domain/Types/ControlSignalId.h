#pragma once

#include "Domain/Types/IntConvertibleId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table control_signals in the configuration database.
class ControlSignalId : public IntConvertibleId<ControlSignalId>
{
public:
    using IntConvertibleId::IntConvertibleId;
    using IntConvertibleId::operator=;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ControlSignalId)
