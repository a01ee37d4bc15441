#pragma once

#include <QMetaEnum>

#include <limits>
#include <optional>

namespace quorin::domain::types {

// Which numbers an enumeration holds. An enumeration with a meta-object (Q_ENUM, Q_ENUM_NS) is
// asked through it; any other one gets a specialisation next to its declaration, mostly an
// EnumRange. A number that is none of them must not be cast: for an enumeration without a fixed
// underlying type (QLocale::Language, the QSerialPort settings) that is undefined behaviour.
template <typename Enum>
struct EnumValues
{
    static bool contains(qint64 value)
    {
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
            && QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value)) != nullptr;
    }
};

// The values of an enumeration without a meta-object that runs without gaps from `first` to `last`.
template <typename Enum, Enum first, Enum last>
struct EnumRange
{
    static bool contains(qint64 value) { return value >= qint64(first) && value <= qint64(last); }
};

// A stored or computed number as the enumeration value it names, or `fallback` when it names none
// (or there is no number).
template <typename Enum>
Enum enumFromInteger(const std::optional<qint64>& value, Enum fallback)
{
    return value && EnumValues<Enum>::contains(*value) ? static_cast<Enum>(*value) : fallback;
}

} // namespace quorin::domain::types
