#pragma once

#include "Domain/Types/TypedId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table program_step; 0 lets the database choose it on insert.
class ProgramStepId : public TypedId<ProgramStepId, qint32, 0>
{
public:
    using TypedId::TypedId;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ProgramStepId)
