/*
 * Holds one controller address row as a value that is set once through the constructor and read
 * through getters. Equality looks at every field, but ordering looks at the id alone.
 */
#pragma once

#include "Domain/Types/ControllerAddressId.h"

#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// Where a signal lives in the chamber controller and how it may be accessed.
class ControllerAddress
{
public:
    // Each key has its number written out, so reordering the keys keeps the number of each one.
    enum Access : int {
        READ_ONLY = 0,
        WRITE_ONLY = 1,
        READ_WRITE = 2,
        NO_ACCESS = 3,
    };

    // A default address has access READ_ONLY, UnknownType as its variable type, array size 0 and
    // set-point number -1.
    ControllerAddress() = default;
    ControllerAddress(const ControllerAddressId& id, const QString& address, Access access,
                      QMetaType::Type variableType, int arraySize, int setPointNumber, const QString& description);

    // From the texts of the configuration database: "RO", "WO", "RW", empty; anything else reads as RO.
    static Access toAccess(const QString& text);

    ControllerAddressId getId() const { return id_; }
    QString getAddress() const { return address_; }
    Access getAccess() const { return access_; }
    QMetaType::Type getVariableType() const { return variableType_; }
    int getArraySize() const { return arraySize_; }
    int getSetPointNumber() const { return setPointNumber_; }
    QString getDescription() const { return description_; }

    friend bool operator==(const ControllerAddress& lhs, const ControllerAddress& rhs);
    friend bool operator!=(const ControllerAddress& lhs, const ControllerAddress& rhs) { return !(lhs == rhs); }
    // Only the id takes part, so sorted containers treat two addresses with the same id as one key
    // even when operator== calls them different.
    friend bool operator<(const ControllerAddress& lhs, const ControllerAddress& rhs) { return lhs.id_ < rhs.id_; }

private:
    ControllerAddressId id_;
    QString address_;
    Access access_ = READ_ONLY;
    QMetaType::Type variableType_ = QMetaType::UnknownType;
    int arraySize_ = 0;
    int setPointNumber_ = -1;
    QString description_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ControllerAddress)
