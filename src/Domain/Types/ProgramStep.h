/*
 * Describes one entry in a program's ordered step list. stepType_ tells which of section_ and
 * subProgram_ is meaningful. The two constructors and setSection/setSubProgram set the tag and
 * leave the other member at its default. Because equality compares both members, this keeps a
 * stale section or sub-program from making otherwise equal steps differ. orderNumber_ places the
 * step within the program named by programId_.
 */
#pragma once

#include "Domain/Types/ProgramData.h"
#include "Domain/Types/ProgramId.h"
#include "Domain/Types/ProgramSection.h"
#include "Domain/Types/ProgramStepId.h"

#include <QMetaType>

namespace quorin::domain::types {

// One step of a program: either a section of its own or a call of another program.
class ProgramStep
{
public:
    enum StepType : int {
        // The default tag, so a default-constructed step answers false to both isSection and
        // isSubProgram.
        INVALID_STEP = 0,
        SECTION_STEP = 1,
        SUB_PROGRAM_STEP = 2,
    };

    ProgramStep() = default;
    // Overload resolution on the last argument picks the tag: a ProgramSection makes a
    // SECTION_STEP.
    ProgramStep(const ProgramStepId& id, const ProgramId& programId, int orderNumber, const ProgramSection& section)
        : id_(id), programId_(programId), orderNumber_(orderNumber), stepType_(SECTION_STEP), section_(section) {}
    // A ProgramData makes a SUB_PROGRAM_STEP. Only the called program's data is kept here, not its
    // steps.
    ProgramStep(const ProgramStepId& id, const ProgramId& programId, int orderNumber, const ProgramData& subProgram)
        : id_(id), programId_(programId), orderNumber_(orderNumber), stepType_(SUB_PROGRAM_STEP),
          subProgram_(subProgram) {}

    ProgramStepId getId() const { return id_; }
    ProgramId getProgramId() const { return programId_; }
    int getOrderNumber() const { return orderNumber_; }
    StepType getStepType() const { return stepType_; }
    bool isSection() const { return stepType_ == SECTION_STEP; }
    bool isSubProgram() const { return stepType_ == SUB_PROGRAM_STEP; }
    // Meaningful for a section step only.
    ProgramSection getSection() const { return section_; }
    // Meaningful for a sub-program step only.
    ProgramData getSubProgram() const { return subProgram_; }

    void setId(const ProgramStepId& id) { id_ = id; }
    void setProgramId(const ProgramId& programId) { programId_ = programId; }
    // Sets only this step's number. Other steps of the program are not renumbered, and duplicates
    // are not rejected.
    void setOrderNumber(int orderNumber) { orderNumber_ = orderNumber; }
    // Resets subProgram_ to a default ProgramData. A step that once held a sub-program then equals
    // a fresh section step with the same section.
    void setSection(const ProgramSection& section)
    {
        stepType_ = SECTION_STEP;
        section_ = section;
        subProgram_ = ProgramData();
    }
    // Mirrors setSection: section_ goes back to a default ProgramSection.
    void setSubProgram(const ProgramData& subProgram)
    {
        stepType_ = SUB_PROGRAM_STEP;
        subProgram_ = subProgram;
        section_ = ProgramSection();
    }

    // Compares the inactive member too, which relies on the reset done by the constructors and
    // setters.
    friend bool operator==(const ProgramStep& lhs, const ProgramStep& rhs)
    {
        return lhs.id_ == rhs.id_ && lhs.programId_ == rhs.programId_ && lhs.orderNumber_ == rhs.orderNumber_
            && lhs.stepType_ == rhs.stepType_ && lhs.section_ == rhs.section_ && lhs.subProgram_ == rhs.subProgram_;
    }
    friend bool operator!=(const ProgramStep& lhs, const ProgramStep& rhs) { return !(lhs == rhs); }

private:
    ProgramStepId id_;
    ProgramId programId_;
    int orderNumber_ = 0;
    StepType stepType_ = INVALID_STEP;
    ProgramSection section_;
    ProgramData subProgram_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ProgramStep)
