/*
 * Implements the section's constructor, the test whether any of its set points carries a tolerance
 * range, and equality over all six fields.
 */
#include "Domain/Types/ProgramSection.h"

#include <algorithm>
#include <tuple>

namespace quorin::domain::types {

ProgramSection::ProgramSection(const ProgramSectionId& id, const QList<SignalValuePair>& setPoints,
                               int durationInSeconds, TransitionType transitionType, bool breakpoint,
                               const ProgramSectionEvent& event)
    : id_(id), setPoints_(setPoints), durationInSeconds_(durationInSeconds), transitionType_(transitionType),
      breakpoint_(breakpoint), event_(event)
{
}

bool ProgramSection::hasToleranceRange() const
{
    // Stops at the first set point with a valid tolerance range. An empty set point list gives
    // false.
    return std::any_of(setPoints_.cbegin(), setPoints_.cend(),
                       [](const SignalValuePair& setPoint) { return setPoint.hasValidToleranceRange(); });
}

bool operator==(const ProgramSection& lhs, const ProgramSection& rhs)
{
    // std::tie builds tuples of references, so the fields are compared in this order. The set
    // point lists match only with equal elements in the same order.
    return std::tie(lhs.id_, lhs.setPoints_, lhs.durationInSeconds_, lhs.transitionType_, lhs.breakpoint_,
                    lhs.event_)
        == std::tie(rhs.id_, rhs.setPoints_, rhs.durationInSeconds_, rhs.transitionType_, rhs.breakpoint_,
                    rhs.event_);
}

} // namespace quorin::domain::types
