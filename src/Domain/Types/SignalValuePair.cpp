/*
 * Every constructor of SignalValuePair ends in the one that takes a value, an old value and a
 * range. That constructor expresses the old value in the value's unit and attaches the range only
 * if it is valid. The range is held by a shared pointer, and a null pointer means no range.
 * setToleranceRange makes a private copy of a range, while shareToleranceRange lets many pairs
 * point to the same range object.
 */
#include "Domain/Types/SignalValuePair.h"

namespace quorin::domain::types {

namespace {

// Returns the value as it is when it is already in the target unit. Otherwise it builds a new
// value from getValue(unit) in that unit.
UnitValue inUnit(const UnitValue& value, Unit::UnitId unit)
{
    if (value.getUnit() == unit)
        return value;
    return UnitValue(unit, value.getValue(unit));
}

} // namespace

// The unit comes from the signal, so the raw QVariant is read as being in the signal's unit.
SignalValuePair::SignalValuePair(const ChamberSignal& signal, const QVariant& value,
                                 const ToleranceRange& toleranceRange)
    : SignalValuePair(signal.getId(), UnitValue(signal.getUnit(), value), toleranceRange)
{
}

SignalValuePair::SignalValuePair(const SignalId& signalId, float value, Unit::UnitId unit,
                                 const ToleranceRange& toleranceRange)
    : SignalValuePair(signalId, UnitValue(unit, value), toleranceRange)
{
}

// The value and the old value are both taken to be in the same unit.
SignalValuePair::SignalValuePair(const SignalId& signalId, float value, float oldValue, Unit::UnitId unit,
                                 const ToleranceRange& toleranceRange)
    : SignalValuePair(signalId, UnitValue(unit, value), UnitValue(unit, oldValue), toleranceRange)
{
}

// A bool is always stored with Unit::BOOLEAN.
SignalValuePair::SignalValuePair(const SignalId& signalId, bool value, const ToleranceRange& toleranceRange)
    : SignalValuePair(signalId, UnitValue(Unit::BOOLEAN, value), toleranceRange)
{
}

// The old value is an empty QVariant in the value's unit, so no conversion is needed later.
SignalValuePair::SignalValuePair(const SignalId& signalId, const UnitValue& value,
                                 const ToleranceRange& toleranceRange)
    : SignalValuePair(signalId, value, UnitValue(value.getUnit(), QVariant()), toleranceRange)
{
}

// Converting the old value into the value's unit lets both be read in one unit; for example, an
// old value given in another unit is converted here through getValue.
SignalValuePair::SignalValuePair(const SignalId& signalId, const UnitValue& value, const UnitValue& oldValue,
                                 const ToleranceRange& toleranceRange)
    : signalId_(signalId), value_(value), oldValue_(inUnit(oldValue, value.getUnit()))
{
    // Goes through setToleranceRange so that an invalid range leaves toleranceRange_ null.
    setToleranceRange(toleranceRange);
}

ToleranceRange SignalValuePair::getToleranceRange() const
{
    // A null pointer yields a default-built range.
    return toleranceRange_.isNull() ? ToleranceRange() : *toleranceRange_;
}

void SignalValuePair::setToleranceRange(const ToleranceRange& toleranceRange)
{
    // Each call allocates a fresh copy that no other pair shares.
    if (toleranceRange.isValid())
        toleranceRange_ = QSharedPointer<const ToleranceRange>::create(toleranceRange);
    else
        toleranceRange_.reset();
}

// Keeps the caller's pointer, so every pair given it refers to the same range object; a null or
// invalid range detaches any range instead.
void SignalValuePair::shareToleranceRange(const QSharedPointer<const ToleranceRange>& toleranceRange)
{
    if (!toleranceRange.isNull() && toleranceRange->isValid())
        toleranceRange_ = toleranceRange;
    else
        toleranceRange_.reset();
}

// A range that is valid but has neither bound set does not count, because at least one bound must
// be valid.
bool SignalValuePair::hasValidToleranceRange() const
{
    return !toleranceRange_.isNull() && toleranceRange_->isValid()
        && (toleranceRange_->getLowerBound().isValid() || toleranceRange_->getUpperBound().isValid());
}

// Both values are re-expressed in the signal's unit; values already in that unit are kept
// unchanged.
void SignalValuePair::convertToSignal(const ChamberSignal& signal)
{
    value_ = inUnit(value_, signal.getUnit());
    oldValue_ = inUnit(oldValue_, signal.getUnit());
}

} // namespace quorin::domain::types
