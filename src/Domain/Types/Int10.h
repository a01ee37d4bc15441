#pragma once

#include <QMetaType>
#include <QtGlobal>

namespace quorin::domain::types {

// The controller variable type "INT10": an integer transferred in tenths.
struct Int10
{
    qint16 value = 0;

    friend bool operator==(const Int10& lhs, const Int10& rhs) { return lhs.value == rhs.value; }
    friend bool operator!=(const Int10& lhs, const Int10& rhs) { return !(lhs == rhs); }
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::Int10)
