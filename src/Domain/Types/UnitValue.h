#pragma once

#include "Domain/Types/Unit.h"

#include <QMetaType>
#include <QVariant>

namespace quorin::domain::types {

// A value tagged with the unit it is measured in.
class UnitValue
{
public:
    UnitValue() = default;
    UnitValue(Unit::UnitId unit, const QVariant& value);
    UnitValue(const QString& unitText, const QVariant& value);

    Unit::UnitId getUnit() const { return unit_; }
    const QVariant& getValue() const { return value_; }
    // The value as a level in another unit (for example a temperature).
    QVariant getValue(Unit::UnitId to) const;
    // The value as a difference in another unit: a span of 10 degrees Celsius is 18 Fahrenheit.
    QVariant getRelativeValue(Unit::UnitId to) const;
    bool isValid() const { return value_.isValid(); }

    friend bool operator==(const UnitValue& lhs, const UnitValue& rhs)
    {
        return lhs.unit_ == rhs.unit_ && lhs.value_ == rhs.value_;
    }
    friend bool operator!=(const UnitValue& lhs, const UnitValue& rhs) { return !(lhs == rhs); }
    // Ordering looks at the values only; callers compare values of one unit.
    friend bool operator<(const UnitValue& lhs, const UnitValue& rhs) { return lhs.isValueLessThan(rhs); }
    friend bool operator>(const UnitValue& lhs, const UnitValue& rhs) { return rhs.isValueLessThan(lhs); }

private:
    bool isValueLessThan(const UnitValue& other) const;

    Unit::UnitId unit_ = Unit::INVALID_UNIT;
    QVariant value_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::UnitValue)
