/*
 * Packs a component and its local activity number into one 32-bit key.
 */
#include "Domain/Types/ActivityId.h"

namespace quorin::domain::types {

ActivityId::ActivityId(ComponentId componentId, quint16 componentActivityId)
    : componentId_(componentId), componentActivityId_(componentActivityId)
{
}

quint32 ActivityId::getId() const
{
    // The component fills the high 16 bits. For example, component value 2 with activity 5 gives
    // 2*65536+5 = 131077.
    return static_cast<quint32>(componentId_) * 65536u + componentActivityId_;
}

bool ActivityId::isValid() const
{
    return componentId_ != ComponentId::INVALID && componentActivityId_ != 0;
}

} // namespace quorin::domain::types
