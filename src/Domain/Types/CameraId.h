#pragma once

#include "Domain/Types/IntConvertibleId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table camera.
class CameraId : public IntConvertibleId<CameraId>
{
public:
    using IntConvertibleId::IntConvertibleId;
    using IntConvertibleId::operator=;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::CameraId)
