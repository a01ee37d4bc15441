#pragma once

#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/ToleranceRange.h"

#include <QDateTime>
#include <QMap>
#include <QMetaType>

namespace quorin::domain::types {

// Every tolerance range a chamber's signals ever had, by signal and by the moment it took
// effect. Bounds are kept as the stored numbers; the unit comes from the signal they are
// asked for. A plain value: picking ranges from it needs no connection, so worker threads
// can do it on a copy read once beforehand.
class ToleranceRangeHistory
{
public:
    using SignalHistory = QMap<QDateTime, ToleranceRange>;

    void add(const SignalId& signal, const QDateTime& effectiveFrom, const ToleranceRange& range);
    bool isEmpty() const { return ranges_.isEmpty(); }
    QMap<SignalId, SignalHistory> getRanges() const { return ranges_; }

    // The latest range that began at or before `at`, else the earliest one; an invalid range for
    // a signal without history. The bounds carry `unit`.
    ToleranceRange rangeAt(const SignalId& signal, const QDateTime& at, Unit::UnitId unit) const;
    // The ranges at `at` of those signals of the map that have a history, each in the signal's unit.
    QMap<SignalId, ToleranceRange> rangesAt(const QDateTime& at, const QMap<int, ChamberSignal>& signalMap) const;

    friend bool operator==(const ToleranceRangeHistory& lhs, const ToleranceRangeHistory& rhs)
    {
        return lhs.ranges_ == rhs.ranges_;
    }
    friend bool operator!=(const ToleranceRangeHistory& lhs, const ToleranceRangeHistory& rhs) { return !(lhs == rhs); }

private:
    QMap<SignalId, SignalHistory> ranges_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ToleranceRangeHistory)
