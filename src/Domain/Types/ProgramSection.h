/*
 * Describes one section of a program as a value type: its id, the set points with the signals they
 * drive, how long they are held, whether they are reached by a ramp or a jump, a breakpoint flag
 * and an optional event message. Q_GADGET together with Q_ENUM registers TransitionType with Qt's
 * meta-object system, so its names are available at run time. Equality and hasToleranceRange live
 * in the .cpp.
 */
#pragma once

#include "Domain/Types/ProgramSectionEvent.h"
#include "Domain/Types/ProgramSectionId.h"
#include "Domain/Types/SignalValuePair.h"

#include <QList>
#include <QMetaType>
#include <QObject>

namespace quorin::domain::types {

// One section of a program: set points held for a duration, reached by a ramp or a jump.
class ProgramSection
{
    Q_GADGET

public:
    // INVALID lies outside the two real transitions. A default section uses RAMP, not INVALID.
    enum TransitionType : int {
        INVALID = -1,
        RAMP = 0,
        JUMP = 1,
    };
    // Needs the Q_GADGET above; without it Qt's moc cannot register the enumeration.
    Q_ENUM(TransitionType)

    ProgramSection() = default;
    ProgramSection(const ProgramSectionId& id, const QList<SignalValuePair>& setPoints, int durationInSeconds,
                   TransitionType transitionType, bool breakpoint, const ProgramSectionEvent& event);

    ProgramSectionId getId() const { return id_; }
    QList<SignalValuePair> getSetPoints() const { return setPoints_; }
    int getDurationInSeconds() const { return durationInSeconds_; }
    TransitionType getTransitionType() const { return transitionType_; }
    bool isBreakpoint() const { return breakpoint_; }
    ProgramSectionEvent getEvent() const { return event_; }

    void setId(const ProgramSectionId& id) { id_ = id; }
    void setSetPoints(const QList<SignalValuePair>& setPoints) { setPoints_ = setPoints; }
    void setDurationInSeconds(int seconds) { durationInSeconds_ = seconds; }
    void setTransitionType(TransitionType transitionType) { transitionType_ = transitionType; }
    void setBreakpoint(bool breakpoint) { breakpoint_ = breakpoint; }
    void setEvent(const ProgramSectionEvent& event) { event_ = event; }

    // True when at least one set point has a valid tolerance range.
    bool hasToleranceRange() const;

    friend bool operator==(const ProgramSection& lhs, const ProgramSection& rhs);
    friend bool operator!=(const ProgramSection& lhs, const ProgramSection& rhs) { return !(lhs == rhs); }

private:
    ProgramSectionId id_;
    QList<SignalValuePair> setPoints_;
    // Defaults: zero seconds, RAMP, no breakpoint and an empty event.
    int durationInSeconds_ = 0;
    TransitionType transitionType_ = RAMP;
    bool breakpoint_ = false;
    ProgramSectionEvent event_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ProgramSection)
