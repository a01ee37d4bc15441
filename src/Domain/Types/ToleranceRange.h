/*
 * Declares the tolerance band as a value type: a type flag plus two UnitValue bounds, with enums
 * for the kind of band and for the outcome of checking a value. A default object is INVALID_RANGE
 * with invalid bounds, which computeViolation reports as NOT_EVALUABLE. Equality compares the type
 * and both bounds including their units, so the same band held in °C and in °F is unequal.
 */
#pragma once

#include "Domain/Types/EnumValues.h"
#include "Domain/Types/UnitValue.h"

#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// The band a measured value should stay in: either fixed bounds (absolute) or deviations
// around a reference such as the current set point (relative).
class ToleranceRange
{
public:
    // Each kind has a fixed int value; isValid tests only for INVALID_RANGE.
    enum Type : int {
        INVALID_RANGE = 0,
        ABSOLUTE_RANGE = 1,
        RELATIVE_RANGE = 2,
    };

    // computeViolation returns one of these; isViolation treats only BELOW_RANGE and ABOVE_RANGE
    // as breaches.
    enum Violation : int {
        NO_VIOLATION = 0,
        NOT_EVALUABLE = 1,
        BELOW_RANGE = 2,
        ABOVE_RANGE = 3,
    };

    ToleranceRange() = default;
    // Without a type, the range is relative.
    ToleranceRange(const UnitValue& lowerBound, const UnitValue& upperBound);
    ToleranceRange(Type type, const UnitValue& lowerBound, const UnitValue& upperBound);

    Type getType() const { return type_; }
    UnitValue getLowerBound() const { return lowerBound_; }
    UnitValue getUpperBound() const { return upperBound_; }
    void setType(Type type) { type_ = type; }
    void setLowerBound(const UnitValue& lowerBound) { lowerBound_ = lowerBound; }
    void setUpperBound(const UnitValue& upperBound) { upperBound_ = upperBound; }

    bool isValid() const { return type_ != INVALID_RANGE; }
    bool isAbsolute() const { return type_ == ABSOLUTE_RANGE; }
    bool isRelative() const { return type_ == RELATIVE_RANGE; }

    // Converts both bounds in place, as differences for a relative range and as levels otherwise.
    void convertToUnit(Unit::UnitId unit);
    // The reference is only consulted by relative ranges.
    Violation computeViolation(const UnitValue& value, const UnitValue& reference = UnitValue()) const;

    static bool isViolation(Violation violation);
    static QString toString(Type type);

    friend bool operator==(const ToleranceRange& lhs, const ToleranceRange& rhs)
    {
        return lhs.type_ == rhs.type_ && lhs.lowerBound_ == rhs.lowerBound_ && lhs.upperBound_ == rhs.upperBound_;
    }
    friend bool operator!=(const ToleranceRange& lhs, const ToleranceRange& rhs) { return !(lhs == rhs); }

private:
    Type type_ = INVALID_RANGE;
    UnitValue lowerBound_;
    UnitValue upperBound_;
};

template <>
struct EnumValues<ToleranceRange::Type>
    : EnumRange<ToleranceRange::Type, ToleranceRange::INVALID_RANGE, ToleranceRange::RELATIVE_RANGE> {};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ToleranceRange)
