/*
 * Builds controller addresses, turns the database's access texts into Access values through a
 * fixed lookup table, and compares two addresses field by field.
 */
#include "Domain/Types/ControllerAddress.h"

#include <QMap>

#include <tuple>

namespace quorin::domain::types {

ControllerAddress::ControllerAddress(const ControllerAddressId& id, const QString& address, Access access,
                                     QMetaType::Type variableType, int arraySize, int setPointNumber,
                                     const QString& description)
    : id_(id), address_(address), access_(access), variableType_(variableType), arraySize_(arraySize),
      setPointNumber_(setPointNumber), description_(description)
{
}

ControllerAddress::Access ControllerAddress::toAccess(const QString& text)
{
    // Built once, on the first call; the empty QString key is what sends an empty text to
    // NO_ACCESS.
    static const QMap<QString, Access> accessByText = {
        {QStringLiteral("RO"), READ_ONLY},
        {QStringLiteral("WO"), WRITE_ONLY},
        {QStringLiteral("RW"), READ_WRITE},
        {QString(), NO_ACCESS},
    };
    // The lookup is case-sensitive: "RW" gives READ_WRITE, but "rw" or " RW" miss the map and fall
    // back to READ_ONLY.
    return accessByText.value(text, READ_ONLY);
}

bool operator==(const ControllerAddress& lhs, const ControllerAddress& rhs)
{
    // std::tie compares all seven fields, so a difference in any of them, description included,
    // makes two addresses unequal.
    return std::tie(lhs.id_, lhs.address_, lhs.access_, lhs.variableType_, lhs.arraySize_, lhs.setPointNumber_,
                    lhs.description_)
        == std::tie(rhs.id_, rhs.address_, rhs.access_, rhs.variableType_, rhs.arraySize_, rhs.setPointNumber_,
                    rhs.description_);
}

} // namespace quorin::domain::types
