#pragma once

#include "Domain/Types/TypedId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Row id of table program_section; 0 lets the database choose it on insert.
class ProgramSectionId : public TypedId<ProgramSectionId, qint32, 0>
{
public:
    using TypedId::TypedId;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ProgramSectionId)
