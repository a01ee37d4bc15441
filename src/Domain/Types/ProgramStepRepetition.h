/*
 * Records that the steps from one step id to another within a program are repeated a given number
 * of times. Steps are referred to by their ProgramStepId, not by order number. The ids are kept as
 * given. Equality compares all five fields.
 */
#pragma once

#include "Domain/Types/ProgramId.h"
#include "Domain/Types/ProgramStepId.h"
#include "Domain/Types/ProgramStepRepetitionId.h"

#include <QMetaType>

namespace quorin::domain::types {

// Repeats the steps from a start step to an end step of a program a number of times.
class ProgramStepRepetition
{
public:
    ProgramStepRepetition() = default;
    // Nothing here checks that both step ids belong to programId, that the start comes before the
    // end, or that the count is positive.
    ProgramStepRepetition(const ProgramStepRepetitionId& id, const ProgramId& programId,
                          const ProgramStepId& startStepId, const ProgramStepId& endStepId, int numberOfRepetitions)
        : id_(id), programId_(programId), startStepId_(startStepId), endStepId_(endStepId),
          numberOfRepetitions_(numberOfRepetitions) {}

    ProgramStepRepetitionId getId() const { return id_; }
    ProgramId getProgramId() const { return programId_; }
    ProgramStepId getStartStepId() const { return startStepId_; }
    ProgramStepId getEndStepId() const { return endStepId_; }
    int getNumberOfRepetitions() const { return numberOfRepetitions_; }

    void setId(const ProgramStepRepetitionId& id) { id_ = id; }
    void setProgramId(const ProgramId& programId) { programId_ = programId; }
    void setStartStepId(const ProgramStepId& stepId) { startStepId_ = stepId; }
    void setEndStepId(const ProgramStepId& stepId) { endStepId_ = stepId; }
    void setNumberOfRepetitions(int number) { numberOfRepetitions_ = number; }

    // Two repetitions over the same range are unequal if their ids or counts differ.
    friend bool operator==(const ProgramStepRepetition& lhs, const ProgramStepRepetition& rhs)
    {
        return lhs.id_ == rhs.id_ && lhs.programId_ == rhs.programId_ && lhs.startStepId_ == rhs.startStepId_
            && lhs.endStepId_ == rhs.endStepId_ && lhs.numberOfRepetitions_ == rhs.numberOfRepetitions_;
    }
    friend bool operator!=(const ProgramStepRepetition& lhs, const ProgramStepRepetition& rhs)
    {
        return !(lhs == rhs);
    }

private:
    ProgramStepRepetitionId id_;
    ProgramId programId_;
    ProgramStepId startStepId_;
    ProgramStepId endStepId_;
    // A default repetition has a count of 0 and default ids for everything.
    int numberOfRepetitions_ = 0;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ProgramStepRepetition)
