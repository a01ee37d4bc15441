#include "Domain/Types/UnitValue.h"

namespace quorin::domain::types {

namespace {

bool isNumeric(const QVariant& value)
{
    // A user type id may lie beyond QMetaType::Type; it is compared as the number it is.
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

UnitValue::UnitValue(Unit::UnitId unit, const QVariant& value) : unit_(unit), value_(value) {}

UnitValue::UnitValue(const QString& unitText, const QVariant& value) : UnitValue(Unit::toUnitId(unitText), value) {}

QVariant UnitValue::getValue(Unit::UnitId to) const
{
    if (!isValid())
        return QVariant();
    return QVariant(Unit::convert(unit_, to, value_.toFloat()));
}

QVariant UnitValue::getRelativeValue(Unit::UnitId to) const
{
    if (!isValid())
        return QVariant();
    return QVariant(Unit::convert(unit_, to, value_.toFloat()) - Unit::convert(unit_, to, 0.0f));
}

bool UnitValue::isValueLessThan(const UnitValue& other) const
{
    // Numbers compare as numbers whatever their width; anything else by its text.
    if (isNumeric(value_) && isNumeric(other.value_))
        return value_.toDouble() < other.value_.toDouble();
    return value_.toString() < other.value_.toString();
}

} // namespace quorin::domain::types
