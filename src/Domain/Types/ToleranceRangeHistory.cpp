#include "Domain/Types/ToleranceRangeHistory.h"

namespace quorin::domain::types {

namespace {

UnitValue inUnit(const UnitValue& bound, Unit::UnitId unit)
{
    return bound.isValid() ? UnitValue(unit, bound.getValue()) : UnitValue();
}

} // namespace

void ToleranceRangeHistory::add(const SignalId& signal, const QDateTime& effectiveFrom, const ToleranceRange& range)
{
    // Kept in UTC, so that picking compares plain instants without time-zone arithmetic.
    ranges_[signal].insert(effectiveFrom.toUTC(), range);
}

ToleranceRange ToleranceRangeHistory::rangeAt(const SignalId& signal, const QDateTime& at, Unit::UnitId unit) const
{
    const auto history = ranges_.constFind(signal);
    if (history == ranges_.cend() || history->isEmpty())
        return {};
    // upperBound finds the first range that begins after `at`; the one before it is in effect.
    auto chosen = history->upperBound(at.toUTC());
    if (chosen != history->cbegin())
        --chosen;
    return ToleranceRange(chosen->getType(), inUnit(chosen->getLowerBound(), unit),
                          inUnit(chosen->getUpperBound(), unit));
}

QMap<SignalId, ToleranceRange> ToleranceRangeHistory::rangesAt(const QDateTime& at,
                                                               const QMap<int, ChamberSignal>& signalMap) const
{
    const QDateTime moment = at.toUTC();
    QMap<SignalId, ToleranceRange> chosen;
    for (auto it = signalMap.cbegin(); it != signalMap.cend(); ++it) {
        const SignalId signal(it.key());
        if (ranges_.contains(signal))
            chosen.insert(signal, rangeAt(signal, moment, it.value().getUnit()));
    }
    return chosen;
}

} // namespace quorin::domain::types
