/*
 * Declares the SQL program repository as a QObject that implements IProgramDatabaseConnection and
 * IInitializing, with RepositorySupport<SqlProgramDatabaseConnection> as a further base. Its
 * public methods, both the interface overrides and the extra virtual ones, work on the connection
 * given to setDependencies. Private overloads of the same names take an ISqlConnection and do the
 * actual work, and ProgramCopy reaches them as a friend. setDependencies has to come before any
 * operation, since both pointers are null until then. Results come back as return values, and the
 * error signal reports rows of the wrong width, updates that change nothing and refused steps.
 */
#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Domain/Api/IConfigurationDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/IProgramDatabaseConnection.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/ProgramSection.h"
#include "Domain/Types/PropertyEnumerations.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/SignalValuePair.h"
#include "Domain/Types/Unit.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QVariant>

namespace quorin::base::connection::databaseconnection {

// All warnings of the repository are logged under this category.
Q_DECLARE_LOGGING_CATEGORY(SQLPROGRAMDATABASECONNECTION)

// Programs with their steps, sections, set points and step repetitions, and the exchange files
// that carry a program with everything it uses from one installation to another. Every operation
// also exists on a given connection, so that the same code reads and writes an exchange file.
class SqlProgramDatabaseConnection : public QObject,
                                     public domain::api::IProgramDatabaseConnection,
                                     public domain::api::IInitializing,
                                     public RepositorySupport<SqlProgramDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IProgramDatabaseConnection quorin::domain::api::IInitializing)

public:
    explicit SqlProgramDatabaseConnection(QObject* parent = nullptr);

    // The configuration repository gives the units the set points are stored in.
    bool setDependencies(domain::api::ISqlConnection* connection,
                         domain::api::IConfigurationDatabaseConnection* configuration);
    // True only when both the connection and the configuration repository are set.
    bool areDependenciesSet() const;
    // Checks that the program, step, section and setpoint tables are present.
    bool initialize() override;

    // Also an empty list when the read fails or a row has the wrong width.
    QList<domain::types::ProgramData> getAllPrograms() override;
    // A default ProgramData for an unknown id, and also on failure.
    domain::types::ProgramData getProgram(const domain::types::ProgramId& id) override;
    // These getters return a default for an unknown id: an empty name, false, user id 0 or chamber
    // type id 0.
    QString getProgramName(const domain::types::ProgramId& id) override;
    bool getProgramStateEdited(const domain::types::ProgramId& id) override;
    domain::types::UserId getProgramUserId(const domain::types::ProgramId& id) override;
    domain::types::ChamberTypeId getProgramChamberTypeId(const domain::types::ProgramId& id) override;
    // Both go through ProgramCopy on the set connection. The import answers with a ProgramId, the
    // default one when dependencies are missing.
    bool exportProgram(const domain::types::ProgramId& id, const QUrl& file) override;
    domain::types::ProgramId importProgram(const QUrl& file, const domain::types::UserId& user) override;
    // In/out: the program receives the id the database reports for the inserted row.
    bool addProgram(domain::types::ProgramData& program) override;
    // Refused, with a warning, while firstCallerOf finds a program that calls it.
    bool deleteProgram(const domain::types::ProgramId& id) override;
    // Fails when no row has the program's id.
    bool updateProgram(const domain::types::ProgramData& program) override;
    bool updateProgramName(const domain::types::ProgramId& id, const QString& name) override;
    // ProgramId(0) when no program has exactly that name.
    domain::types::ProgramId findProgramByName(const QString& name) override;
    // True when a program row with that id exists.
    bool isProgramIdValid(const domain::types::ProgramId& id) override;
    domain::types::ProgramData::Type getProgramType(const domain::types::ProgramId& id) override;
    // True when at least one step of the program calls another program.
    bool hasSubPrograms(const domain::types::ProgramId& id) override;
    bool containsProgramStepRepetitions(const domain::types::ProgramStepRepetition& repetition) override;
    // In/out: on success the step holds its new id and, for a section step, its section's new id.
    // A step that would make its program call itself is refused.
    bool addProgramStep(domain::types::ProgramStep& step) override;
    // In/out: steps with the default id are added and the others updated, then the program's steps
    // missing from the list are deleted. The list receives the new ids only after the whole change
    // is committed.
    bool updateProgramSteps(const domain::types::ProgramId& id, QList<domain::types::ProgramStep>& steps) override;
    // Empty for a program that calls itself, directly or through others.
    QList<domain::types::ProgramStep> getProgramSteps(const domain::types::ProgramId& id) override;
    bool addProgramStepRepetition(domain::types::ProgramStepRepetition& repetition) override;
    bool updateProgramStepRepetitions(const domain::types::ProgramId& id,
                                      QList<domain::types::ProgramStepRepetition>& repetitions) override;
    bool deleteProgramStepRepetition(const domain::types::ProgramStepRepetitionId& id) override;
    bool updateProgramStepRepetition(const domain::types::ProgramStepRepetition& repetition) override;
    QList<domain::types::ProgramStepRepetition> getProgramStepRepetitions(const domain::types::ProgramId& id) override;
    domain::types::ProgramStepRepetition getProgramStepRepetition(const domain::types::ProgramSectionId& start,
                                                                  const domain::types::ProgramSectionId& end) override;

    // An invalid QVariant when dependencies are missing.
    virtual QVariant getProgramProperty(const domain::types::ProgramId& id, domain::types::ProgramProperty property);
    // Fails before writing when the value cannot be converted for the property's column.
    virtual bool updateProgramProperty(const domain::types::ProgramId& id, domain::types::ProgramProperty property,
                                       const QVariant& value);
    virtual bool addSection(domain::types::ProgramSection& section);
    virtual bool updateSection(domain::types::ProgramSection& section);
    // Replaces the section's set points. Nothing is changed when a signal has no known unit.
    virtual bool addSetpoints(const domain::types::ProgramSectionId& id,
                              const QList<domain::types::SignalValuePair>& setPoints);
    // In/out: a section step whose section has the default id gets a new section. The step row
    // itself must already exist.
    virtual bool updateProgramStep(domain::types::ProgramStep& step);
    // A step goes together with its section and the section's set points.
    virtual bool deleteProgramStep(const domain::types::ProgramStepId& id);
    // Deletes every step of the program together with its sections and their setpoints, in one
    // transaction.
    virtual bool deleteProgramSteps(const domain::types::ProgramId& id);
    // Deletes the program's steps that are not in the list.
    virtual bool deleteUnusedProgramSteps(const domain::types::ProgramId& id,
                                          const QList<domain::types::ProgramStep>& steps);
    virtual bool deleteUnusedProgramStepRepetitions(const domain::types::ProgramId& id,
                                                    const QList<domain::types::ProgramStepRepetition>& repetitions);
    virtual bool deleteProgramSection(const domain::types::ProgramSectionId& id);
    // The sections of the program's steps, with their set points.
    virtual bool deleteProgramSections(const domain::types::ProgramId& id);
    virtual bool deleteProgramSectionSetpoints(const domain::types::ProgramSectionId& id);
    // The set points of all sections of the program.
    virtual bool deleteProgramSetpoints(const domain::types::ProgramId& id);
    // ProgramSectionId(0) when the step or its section id is missing.
    virtual domain::types::ProgramSectionId getProgramSectionId(const domain::types::ProgramStepId& id);
    // One column of one step row; an invalid QVariant without dependencies.
    virtual QVariant getProgramStepPropertyValue(const domain::types::ProgramStepId& id,
                                                 domain::types::ProgramStepProperty property);
    virtual domain::types::ProgramSection getProgramSection(const domain::types::ProgramSectionId& id);
    virtual QList<domain::types::SignalValuePair> getProgramSectionSetpoints(const domain::types::ProgramSectionId& id);

signals:
    // Declared const so that const helpers such as hasWidth can emit it. hasWidth emits
    // UNEXPECTED_RESULT, while updateOneRow, updateProgramProperty and callsItselfThrough emit
    // EXECUTION_FAILED.
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    // The export and import run through the operations on a given connection.
    friend class ProgramCopy;
    using ISqlConnection = domain::api::ISqlConnection;

    // Unit of a signal from the configuration repository, cached per signal; an INVALID_UNIT
    // answer is not cached.
    domain::types::Unit::UnitId signalUnit(const domain::types::SignalId& signal);

    // An UPDATE that changed no row is a failure: nothing was stored.
    bool updateOneRow(ISqlConnection& connection, const domain::api::ISqlQuery& update);
    // True, with a warning and the error signal, when the step would make its program call itself.
    bool callsItselfThrough(ISqlConnection& connection, const domain::types::ProgramStep& step);

    // The same operations on a given connection. The readers answer whether the reading succeeded,
    // so that an empty result and a failed one stay apart.
    bool getAllPrograms(ISqlConnection& connection, QList<domain::types::ProgramData>& programs);
    // True with a default program when no row has the id; false only when the query or the row
    // fails.
    bool getProgram(ISqlConnection& connection, const domain::types::ProgramId& id,
                    domain::types::ProgramData& program);
    QVariant getProgramProperty(ISqlConnection& connection, const domain::types::ProgramId& id,
                                domain::types::ProgramProperty property);
    bool updateProgramProperty(ISqlConnection& connection, const domain::types::ProgramId& id,
                               domain::types::ProgramProperty property, const QVariant& value);
    // Inserts with the program's own id and copies the reported id back, without a savepoint.
    bool addProgram(ISqlConnection& connection, domain::types::ProgramData& program);
    // Checks for callers and deletes under one savepoint, committed only after the delete
    // transaction succeeded.
    bool deleteProgram(ISqlConnection& connection, const domain::types::ProgramId& id);
    bool updateProgram(ISqlConnection& connection, const domain::types::ProgramData& program);
    domain::types::ProgramId findProgramByName(ISqlConnection& connection, const QString& name);
    bool isProgramIdValid(ISqlConnection& connection, const domain::types::ProgramId& id);
    bool hasSubPrograms(ISqlConnection& connection, const domain::types::ProgramId& id);
    bool containsProgramStepRepetitions(ISqlConnection& connection,
                                        const domain::types::ProgramStepRepetition& repetition);

    // The cycle check comes first; the section row and the step row are then written under one
    // savepoint.
    bool addProgramStep(ISqlConnection& connection, domain::types::ProgramStep& step);
    bool updateProgramStep(ISqlConnection& connection, domain::types::ProgramStep& step);
    // Each step goes through addProgramStep or updateProgramStep inside the outer savepoint, then
    // deleteUnusedProgramSteps runs with the updated copy.
    bool updateProgramSteps(ISqlConnection& connection, const domain::types::ProgramId& id,
                            QList<domain::types::ProgramStep>& steps);
    // False, with a warning, for a program that calls itself or for a section step whose section
    // is missing.
    bool getProgramSteps(ISqlConnection& connection, const domain::types::ProgramId& id,
                         QList<domain::types::ProgramStep>& steps);
    // Deletes the step's setpoints, then its sections, then the step row, as one transaction.
    bool deleteProgramStep(ISqlConnection& connection, const domain::types::ProgramStepId& id);
    bool deleteProgramSteps(ISqlConnection& connection, const domain::types::ProgramId& id);
    // Each step found is deleted through deleteProgramStep, and its id has to fit in qint32.
    bool deleteUnusedProgramSteps(ISqlConnection& connection, const domain::types::ProgramId& id,
                                  const QList<domain::types::ProgramStep>& steps);
    QVariant getProgramStepPropertyValue(ISqlConnection& connection, const domain::types::ProgramStepId& id,
                                         domain::types::ProgramStepProperty property);

    bool addSection(ISqlConnection& connection, domain::types::ProgramSection& section);
    bool updateSection(ISqlConnection& connection, domain::types::ProgramSection& section);
    // An empty section when there is none; `found` tells which.
    bool getProgramSection(ISqlConnection& connection, const domain::types::ProgramSectionId& id,
                           domain::types::ProgramSection& section, bool* found = nullptr);
    bool deleteProgramSection(ISqlConnection& connection, const domain::types::ProgramSectionId& id);
    bool deleteProgramSections(ISqlConnection& connection, const domain::types::ProgramId& id);
    bool addSetpoints(ISqlConnection& connection, const domain::types::ProgramSectionId& id,
                      const QList<domain::types::SignalValuePair>& setPoints);
    bool getProgramSectionSetpoints(ISqlConnection& connection, const domain::types::ProgramSectionId& id,
                                    QList<domain::types::SignalValuePair>& setPoints);
    bool deleteProgramSectionSetpoints(ISqlConnection& connection, const domain::types::ProgramSectionId& id);
    bool deleteProgramSetpoints(ISqlConnection& connection, const domain::types::ProgramId& id);

    bool addProgramStepRepetition(ISqlConnection& connection, domain::types::ProgramStepRepetition& repetition);
    bool updateProgramStepRepetition(ISqlConnection& connection,
                                     const domain::types::ProgramStepRepetition& repetition);
    bool updateProgramStepRepetitions(ISqlConnection& connection, const domain::types::ProgramId& id,
                                      QList<domain::types::ProgramStepRepetition>& repetitions);
    bool deleteProgramStepRepetition(ISqlConnection& connection, const domain::types::ProgramStepRepetitionId& id);
    bool getProgramStepRepetitions(ISqlConnection& connection, const domain::types::ProgramId& id,
                                   QList<domain::types::ProgramStepRepetition>& repetitions);
    bool getProgramStepRepetition(ISqlConnection& connection, const domain::types::ProgramSectionId& start,
                                  const domain::types::ProgramSectionId& end,
                                  domain::types::ProgramStepRepetition& repetition);
    bool deleteUnusedProgramStepRepetitions(ISqlConnection& connection, const domain::types::ProgramId& id,
                                            const QList<domain::types::ProgramStepRepetition>& repetitions);

    // Row readers shared by the single and the list reads.
    bool parseProgramRow(const QList<QVariant>& row, domain::types::ProgramData& program) const;
    bool parseRepetitionRow(const QList<QVariant>& row, domain::types::ProgramStepRepetition& repetition) const;
    // Compares a row's cell count with the expected column count, logging and emitting
    // UNEXPECTED_RESULT on a mismatch.
    bool hasWidth(const QList<QVariant>& row, int width) const;

    // Null until setDependencies; every public operation calls checkDependencies before using it.
    ISqlConnection* connection_ = nullptr;
    // Source of signal units for signalUnit; replacing it through setDependencies clears
    // unitCache_.
    domain::api::IConfigurationDatabaseConnection* configuration_ = nullptr;
    // Units of the configuration database, which never changes while it is open.
    QHash<domain::types::SignalId, domain::types::Unit::UnitId> unitCache_;
};

} // namespace quorin::base::connection::databaseconnection
