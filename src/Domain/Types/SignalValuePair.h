#pragma once

#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/ToleranceRange.h"
#include "Domain/Types/UnitValue.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QVariant>

namespace quorin::domain::types {

// One measured or set value of a signal, the value it replaced, and the tolerance range that
// applies to it, if any.
class SignalValuePair
{
public:
    SignalValuePair() = default;
    SignalValuePair(const ChamberSignal& signal, const QVariant& value,
                    const ToleranceRange& toleranceRange = ToleranceRange());
    SignalValuePair(const SignalId& signalId, float value, Unit::UnitId unit,
                    const ToleranceRange& toleranceRange = ToleranceRange());
    SignalValuePair(const SignalId& signalId, float value, float oldValue, Unit::UnitId unit,
                    const ToleranceRange& toleranceRange = ToleranceRange());
    SignalValuePair(const SignalId& signalId, bool value, const ToleranceRange& toleranceRange = ToleranceRange());
    SignalValuePair(const SignalId& signalId, const UnitValue& value,
                    const ToleranceRange& toleranceRange = ToleranceRange());
    SignalValuePair(const SignalId& signalId, const UnitValue& value, const UnitValue& oldValue,
                    const ToleranceRange& toleranceRange = ToleranceRange());
    // A float without a unit would silently turn into a digital value.
    SignalValuePair(const SignalId& signalId, float value, const ToleranceRange& toleranceRange = ToleranceRange())
        = delete;

    SignalId getSignalId() const { return signalId_; }
    Unit::UnitId getUnitId() const { return value_.getUnit(); }
    const UnitValue& getValue() const { return value_; }
    UnitValue getOldValue() const { return oldValue_; }
    QVariant getValue(Unit::UnitId unit) const { return value_.getValue(unit); }
    QVariant getOldValue(Unit::UnitId unit) const { return oldValue_.getValue(unit); }

    // A copy of the attached range, or an invalid range when none is attached.
    ToleranceRange getToleranceRange() const;
    void setToleranceRange(const ToleranceRange& toleranceRange);
    // Attaches a range that many values share (the rows of a recording read at once).
    void shareToleranceRange(const QSharedPointer<const ToleranceRange>& toleranceRange);
    bool hasValidToleranceRange() const;

    // Re-expresses value and old value in the signal's unit.
    void convertToSignal(const ChamberSignal& signal);

    friend bool operator==(const SignalValuePair& lhs, const SignalValuePair& rhs)
    {
        return lhs.signalId_ == rhs.signalId_ && lhs.value_ == rhs.value_;
    }
    friend bool operator!=(const SignalValuePair& lhs, const SignalValuePair& rhs) { return !(lhs == rhs); }

private:
    SignalId signalId_;
    UnitValue value_;
    UnitValue oldValue_;
    QSharedPointer<const ToleranceRange> toleranceRange_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::SignalValuePair)
