#pragma once

#include "Domain/Types/Enumerations.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QObject>

#include <type_traits>

namespace quorin::domain::types {

// One guarded action of the application: a component and an activity within it.
class ActivityId
{
    Q_GADGET

public:
    ActivityId() = default;
    ActivityId(ComponentId componentId, quint16 componentActivityId);

    // One constructor per component's activity enumeration; the component follows from the type.
    template<typename ActivityEnum, typename = decltype(ComponentOf<ActivityEnum>::value)>
    ActivityId(ActivityEnum activity) // NOLINT: converting on purpose
        : ActivityId(ComponentOf<ActivityEnum>::value, static_cast<quint16>(activity))
    {
    }

    quint32 getId() const;
    ComponentId getComponentId() const { return componentId_; }
    quint16 getComponentActivityId() const { return componentActivityId_; }
    bool isValid() const;

    friend bool operator==(const ActivityId& lhs, const ActivityId& rhs) { return lhs.getId() == rhs.getId(); }
    friend bool operator!=(const ActivityId& lhs, const ActivityId& rhs) { return !(lhs == rhs); }
    friend bool operator<(const ActivityId& lhs, const ActivityId& rhs) { return lhs.getId() < rhs.getId(); }
    friend uint qHash(const ActivityId& id, uint seed = 0) { return ::qHash(id.getId(), seed); }

private:
    ComponentId componentId_ = ComponentId::INVALID;
    quint16 componentActivityId_ = 0;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ActivityId)
