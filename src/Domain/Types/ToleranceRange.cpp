/*
 * Checks a measured value against a tolerance band and converts the band's bounds between units.
 * computeViolation converts the bounds into the value's own unit, so no convertToUnit call is
 * needed first. A relative band is laid around the reference as differences. Invalid input, a
 * missing reference or units of different kinds give NOT_EVALUABLE instead of a violation.
 */
#include "Domain/Types/ToleranceRange.h"

#include <cmath>

namespace quorin::domain::types {

ToleranceRange::ToleranceRange(const UnitValue& lowerBound, const UnitValue& upperBound)
    : ToleranceRange(RELATIVE_RANGE, lowerBound, upperBound)
{
}

ToleranceRange::ToleranceRange(Type type, const UnitValue& lowerBound, const UnitValue& upperBound)
    : type_(type), lowerBound_(lowerBound), upperBound_(upperBound)
{
}

void ToleranceRange::convertToUnit(Unit::UnitId unit)
{
    // Bounds already in the unit keep their stored QVariants; converting them would rewrite them
    // as float QVariants even though the unit is unchanged.
    if (lowerBound_.getUnit() == unit && upperBound_.getUnit() == unit)
        return;
    // The bounds of a relative range are differences: 2 degrees Celsius either side are 3.6
    // degrees Fahrenheit, not 35.6.
    const auto convert = [this, unit](const UnitValue& bound) {
        return UnitValue(unit, isRelative() ? bound.getRelativeValue(unit) : bound.getValue(unit));
    };
    lowerBound_ = convert(lowerBound_);
    upperBound_ = convert(upperBound_);
}

ToleranceRange::Violation ToleranceRange::computeViolation(const UnitValue& value, const UnitValue& reference) const
{
    if (!value.isValid() || !lowerBound_.isValid() || !upperBound_.isValid())
        return NOT_EVALUABLE;

    const float measured = value.getValue().toFloat();
    const Unit::UnitId unit = value.getUnit();
    float lower = 0.0f;
    float upper = 0.0f;
    if (isAbsolute()) {
        lower = lowerBound_.getValue(unit).toFloat();
        upper = upperBound_.getValue(unit).toFloat();
    } else if (isRelative()) {
        if (!reference.isValid())
            return NOT_EVALUABLE;
        // Example: bounds of 2 and 3 °C around a 20 °C reference, checked for a value in °F, give
        // a center of 68, a lower bound of 68 − 3.6 = 64.4 and an upper bound of 68 + 5.4 = 73.4.
        const float center = reference.getValue(unit).toFloat();
        lower = center - lowerBound_.getRelativeValue(unit).toFloat();
        upper = center + upperBound_.getRelativeValue(unit).toFloat();
    } else {
        return NOT_EVALUABLE;
    }

    // Units of different kinds convert to NaN; such a comparison says nothing about the value.
    if (std::isnan(measured) || std::isnan(lower) || std::isnan(upper))
        return NOT_EVALUABLE;
    // A value exactly on a bound counts as inside the range.
    if (measured < lower)
        return BELOW_RANGE;
    if (upper < measured)
        return ABOVE_RANGE;
    return NO_VIOLATION;
}

bool ToleranceRange::isViolation(Violation violation)
{
    return violation == BELOW_RANGE || violation == ABOVE_RANGE;
}

QString ToleranceRange::toString(Type type)
{
    switch (type) {
    case INVALID_RANGE:
        return QStringLiteral("invalid");
    case ABSOLUTE_RANGE:
        return QStringLiteral("absolute");
    case RELATIVE_RANGE:
        return QStringLiteral("relative");
    }
    return QString();
}

} // namespace quorin::domain::types
