#pragma once

#include "Domain/Types/ChamberTypeId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/ProgramData.h"
#include "Domain/Types/ProgramId.h"
#include "Domain/Types/ProgramSectionId.h"
#include "Domain/Types/ProgramStep.h"
#include "Domain/Types/ProgramStepRepetition.h"
#include "Domain/Types/ProgramStepRepetitionId.h"
#include "Domain/Types/UserId.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QtPlugin>

namespace quorin::domain::api {

// The database area of programs with their steps, sections and set points.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository.
// The last virtual operation is always the error signal, which the implementing QObject declares
// in its signals section (moc writes it).
class IProgramDatabaseConnection
{
public:
    virtual ~IProgramDatabaseConnection() = default;

    virtual QList<types::ProgramData> getAllPrograms() = 0;
    virtual types::ProgramData getProgram(const types::ProgramId& id) = 0;
    virtual QString getProgramName(const types::ProgramId& id) = 0;
    virtual bool getProgramStateEdited(const types::ProgramId& id) = 0;
    virtual types::UserId getProgramUserId(const types::ProgramId& id) = 0;
    virtual types::ChamberTypeId getProgramChamberTypeId(const types::ProgramId& id) = 0;
    // Writes the program with everything it uses into a file of its own; the file is replaced only
    // by a complete export.
    virtual bool exportProgram(const types::ProgramId& id, const QUrl& file) = 0;
    // Adds the program of an exchange file, with its sub-programs, as new programs owned by `user`;
    // 0 when nothing was imported.
    virtual types::ProgramId importProgram(const QUrl& file, const types::UserId& user) = 0;
    // The add operations write the new row id into the record they are given.
    virtual bool addProgram(types::ProgramData& program) = 0;
    virtual bool deleteProgram(const types::ProgramId& id) = 0;
    virtual bool updateProgram(const types::ProgramData& program) = 0;
    virtual bool updateProgramName(const types::ProgramId& id, const QString& name) = 0;
    // 0 when no program has that name.
    virtual types::ProgramId findProgramByName(const QString& name) = 0;
    virtual bool isProgramIdValid(const types::ProgramId& id) = 0;
    virtual types::ProgramData::Type getProgramType(const types::ProgramId& id) = 0;
    virtual bool hasSubPrograms(const types::ProgramId& id) = 0;
    // Whether the program of the repetition already repeats the same range of steps.
    virtual bool containsProgramStepRepetitions(const types::ProgramStepRepetition& repetition) = 0;
    virtual bool addProgramStep(types::ProgramStep& step) = 0;
    // Makes the program's steps those of the list, in one transaction; new steps (id 0) get their ids.
    virtual bool updateProgramSteps(const types::ProgramId& id, QList<types::ProgramStep>& steps) = 0;
    virtual QList<types::ProgramStep> getProgramSteps(const types::ProgramId& id) = 0;
    virtual bool addProgramStepRepetition(types::ProgramStepRepetition& repetition) = 0;
    virtual bool updateProgramStepRepetitions(const types::ProgramId& id,
                                              QList<types::ProgramStepRepetition>& repetitions) = 0;
    virtual bool deleteProgramStepRepetition(const types::ProgramStepRepetitionId& id) = 0;
    virtual bool updateProgramStepRepetition(const types::ProgramStepRepetition& repetition) = 0;
    virtual QList<types::ProgramStepRepetition> getProgramStepRepetitions(const types::ProgramId& id) = 0;
    // The repetition from the step of section `start` to the step of section `end`.
    virtual types::ProgramStepRepetition getProgramStepRepetition(const types::ProgramSectionId& start,
                                                                  const types::ProgramSectionId& end) = 0;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IProgramDatabaseConnection, "domain::api::IProgramDatabaseConnection")
