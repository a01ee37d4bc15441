/*
 * Holds a named suggestion that pairs a set-point signal with its process-value signal, a
 * tolerance range and two delays. It is a value with getters only and equality over all six
 * fields.
 */
#pragma once

#include "Domain/Types/SignalId.h"
#include "Domain/Types/ToleranceRange.h"

#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// The tolerance range a chamber type suggests for a pair of set-point and process-value
// signals, with the delays before a violation counts.
class DefaultToleranceRange
{
public:
    DefaultToleranceRange() = default;
    // Takes every argument as given, with no range or consistency checks, so callers must pass
    // valid signal ids and delays.
    DefaultToleranceRange(const QString& name, const SignalId& setPointSignalId, const SignalId& processValueSignalId,
                          const ToleranceRange& toleranceRange, int firstDelay, int secondDelay)
        : name_(name), setPointSignalId_(setPointSignalId), processValueSignalId_(processValueSignalId),
          toleranceRange_(toleranceRange), firstDelay_(firstDelay), secondDelay_(secondDelay) {}

    QString getName() const { return name_; }
    SignalId getSetPointSignalId() const { return setPointSignalId_; }
    SignalId getProcessValueSignalId() const { return processValueSignalId_; }
    ToleranceRange getToleranceRange() const { return toleranceRange_; }
    int getFirstDelay() const { return firstDelay_; }
    int getSecondDelay() const { return secondDelay_; }

    // The name counts too, so two suggestions with identical signals, range and delays but
    // different names are unequal.
    friend bool operator==(const DefaultToleranceRange& lhs, const DefaultToleranceRange& rhs)
    {
        return lhs.name_ == rhs.name_ && lhs.setPointSignalId_ == rhs.setPointSignalId_
            && lhs.processValueSignalId_ == rhs.processValueSignalId_ && lhs.toleranceRange_ == rhs.toleranceRange_
            && lhs.firstDelay_ == rhs.firstDelay_ && lhs.secondDelay_ == rhs.secondDelay_;
    }
    friend bool operator!=(const DefaultToleranceRange& lhs, const DefaultToleranceRange& rhs)
    {
        return !(lhs == rhs);
    }

private:
    QString name_;
    SignalId setPointSignalId_;
    SignalId processValueSignalId_;
    ToleranceRange toleranceRange_;
    // Both delays stay at -1 until the full constructor sets them, so -1 marks a
    // default-constructed object unless a caller passes -1 itself.
    int firstDelay_ = -1;
    int secondDelay_ = -1;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::DefaultToleranceRange)
