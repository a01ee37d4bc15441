/*
 * Stores programs and their steps, sections and setpoints in SQL tables, and reads them back into
 * domain objects. Each public operation calls checkDependencies and then hands over to an overload
 * that takes an explicit ISqlConnection. That overload builds SqlQuery statements against the
 * program and step tables. Readers fetch rows, check their column count with hasWidth and turn
 * each cell into a value through a sqlhelper reader that has a default. Writers either insert with
 * the object's own id and copy the reported id back, or update one row and treat zero affected
 * rows as a failure. Step writers that need several statements run them under a Savepoint
 * committed last, and replace the caller's objects only after that commit.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Program/SqlProgramDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/ColumnTables.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramCopy.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramStatements.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QSharedPointer>

#include <limits>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLPROGRAMDATABASECONNECTION, "quorin.SqlProgramDatabaseConnection")

using namespace domain::types;
using domain::api::ISqlConnection;
using domain::api::ISqlQuery;
using Names = SchemaNames;

using namespace programstatements;


SqlProgramDatabaseConnection::SqlProgramDatabaseConnection(QObject* parent) : QObject(parent) {}

bool SqlProgramDatabaseConnection::setDependencies(ISqlConnection* connection,
                                                   domain::api::IConfigurationDatabaseConnection* configuration)
{
    connection_ = connection;
    configuration_ = configuration;
    // Cached units came from the previous configuration repository, so they are dropped whenever
    // the dependencies are replaced. Both pointers are stored even when one is null; the return
    // value only reports whether both are set.
    unitCache_.clear();
    return areDependenciesSet();
}

bool SqlProgramDatabaseConnection::areDependenciesSet() const
{
    return connection_ != nullptr && configuration_ != nullptr;
}

bool SqlProgramDatabaseConnection::initialize()
{
    // Succeeds only when requireTables accepts the program, step, section and setpoint tables,
    // with MissingTable::SILENT passed as its mode for a missing table.
    return requireTables(connection_,
                         {Names::lookupProgramTableName(), Names::lookupProgramStepTableName(),
                          Names::lookupProgramSectionTableName(), Names::lookupProgramSetpointTableName()},
                         MissingTable::SILENT);
}

// Answers from unitCache_ when it can and otherwise asks the configuration repository. An
// INVALID_UNIT answer is returned but not cached, so a signal whose unit is unknown now is asked
// for again on the next call. A known unit is fetched once per signal until setDependencies clears
// the cache.
Unit::UnitId SqlProgramDatabaseConnection::signalUnit(const SignalId& signal)
{
    const auto cached = unitCache_.constFind(signal);
    if (cached != unitCache_.constEnd())
        return *cached;
    const Unit::UnitId unit = configuration_->getSignalUnitId(signal);
    if (unit != Unit::INVALID_UNIT)
        unitCache_.insert(signal, unit);
    return unit;
}

// Guards every positional row read. For example, a row of 6 cells checked against width 7 logs
// both counts, emits UNEXPECTED_RESULT and yields false. The readers pass that false on, so no
// half-filled object is returned.
bool SqlProgramDatabaseConnection::hasWidth(const QList<QVariant>& row, int width) const
{
    if (row.size() == width)
        return true;
    qCWarning(SQLPROGRAMDATABASECONNECTION) << "Expected" << width << "columns but got" << row.size();
    emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
    return false;
}

// ---- Programs ----

QList<ProgramData> SqlProgramDatabaseConnection::getAllPrograms()
{
    QList<ProgramData> programs;
    // A read that fails part-way gives no programs at all, not the ones parsed before the failure.
    if (!checkDependencies() || !getAllPrograms(*connection_, programs))
        return {};
    return programs;
}

bool SqlProgramDatabaseConnection::getAllPrograms(ISqlConnection& connection, QList<ProgramData>& programs)
{
    // Cleared first, so a reused list never mixes old and new programs. Rows arrive in ascending
    // id order.
    programs.clear();
    QList<QList<QVariant>> rows;
    if (!fetchRows(connection, programSelect().orderBy(programColumn(ProgramProperty::ID), SqlQuery::ASC), rows))
        return false;
    for (const QList<QVariant>& row : rows) {
        ProgramData program;
        // One malformed row fails the whole read instead of being skipped.
        if (!parseProgramRow(row, program))
            return false;
        programs.append(program);
    }
    return true;
}

ProgramData SqlProgramDatabaseConnection::getProgram(const ProgramId& id)
{
    ProgramData program;
    if (!checkDependencies() || !getProgram(*connection_, id, program))
        return {};
    return program;
}

bool SqlProgramDatabaseConnection::getProgram(ISqlConnection& connection, const ProgramId& id, ProgramData& program)
{
    // Reset first, so an unknown id leaves a default ProgramData behind.
    program = ProgramData();
    QList<QList<QVariant>> rows;
    if (!fetchRows(connection, programSelect().whereColumn(programColumn(ProgramProperty::ID)).equals(id.getId()),
                   rows))
        return false;
    // No matching row counts as success, and the returned program then keeps its default id. Only
    // the first row is parsed.
    return rows.isEmpty() || parseProgramRow(rows.first(), program);
}

// Reads cells by position, so the order must match programSelect and programColumnCount: 0 id, 1
// name, 2 user id, 3 a text column, 4 program type, 5 a flag, 6 chamber type id. The second
// argument of each reader is the value used for a cell it cannot read. The chamber type id is
// converted with toULongLong rather than through readIntSqlValue.
bool SqlProgramDatabaseConnection::parseProgramRow(const QList<QVariant>& row, ProgramData& program) const
{
    if (!hasWidth(row, programColumnCount))
        return false;
    using namespace sqlhelper;
    ChamberTypeData chamberType;
    chamberType.setId(ChamberTypeId(readSqlValue(row.at(6), 0).toULongLong()));
    program = ProgramData(ProgramId(readIntSqlValue(row.at(0), 0)), readStringSqlValue(row.at(1), QString()),
                          UserId(readIntSqlValue(row.at(2), 0)), readStringSqlValue(row.at(3), QString()),
                          readEnumSqlValue(row.at(4), ProgramData::INVALID_PROGRAM),
                          readBoolSqlValue(row.at(5), false), chamberType);
    return true;
}

// Reads one column of one program row. Without dependencies the result is an invalid QVariant.
QVariant SqlProgramDatabaseConnection::getProgramProperty(const ProgramId& id, ProgramProperty property)
{
    return checkDependencies() ? getProgramProperty(*connection_, id, property) : QVariant();
}

QVariant SqlProgramDatabaseConnection::getProgramProperty(ISqlConnection& connection, const ProgramId& id,
                                                          ProgramProperty property)
{
    return connection.fetchSingleValue(SqlQuery()
                                           .selectColumn(programColumn(property))
                                           .fromTable(Names::lookupProgramTableName())
                                           .whereColumn(programColumn(ProgramProperty::ID))
                                           .equals(id.getId()));
}

// Each typed getter below reads one property and falls back to a default: an empty name, false,
// user id 0, chamber type id 0 or INVALID_PROGRAM. A missing program and a stored default
// therefore look the same.
QString SqlProgramDatabaseConnection::getProgramName(const ProgramId& id)
{
    return sqlhelper::readStringSqlValue(getProgramProperty(id, ProgramProperty::PROGRAM_NAME), QString());
}

bool SqlProgramDatabaseConnection::getProgramStateEdited(const ProgramId& id)
{
    return sqlhelper::readBoolSqlValue(getProgramProperty(id, ProgramProperty::EDITED), false);
}

UserId SqlProgramDatabaseConnection::getProgramUserId(const ProgramId& id)
{
    return UserId(sqlhelper::readIntSqlValue(getProgramProperty(id, ProgramProperty::USER_ID), 0));
}

ChamberTypeId SqlProgramDatabaseConnection::getProgramChamberTypeId(const ProgramId& id)
{
    return ChamberTypeId(sqlhelper::readSqlValue(getProgramProperty(id, ProgramProperty::CHAMBER_TYPE_ID), 0)
                             .toULongLong());
}

ProgramData::Type SqlProgramDatabaseConnection::getProgramType(const ProgramId& id)
{
    return sqlhelper::readEnumSqlValue(getProgramProperty(id, ProgramProperty::PROGRAM_TYPE), ProgramData::INVALID_PROGRAM);
}

bool SqlProgramDatabaseConnection::updateProgramProperty(const ProgramId& id, ProgramProperty property,
                                                         const QVariant& value)
{
    return checkDependencies() && updateProgramProperty(*connection_, id, property, value);
}

// programColumnValue first converts the value to its stored form. A value it rejects is logged and
// reported as EXECUTION_FAILED before any statement runs. An id with no row fails later, in
// updateOneRow.
bool SqlProgramDatabaseConnection::updateProgramProperty(ISqlConnection& connection, const ProgramId& id,
                                                         ProgramProperty property, const QVariant& value)
{
    QVariant stored;
    if (!programColumnValue(property, value, stored)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Can't write" << programColumn(property) << "of program" << id.getId()
                                                << "- the value does not fit the column";
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
        return false;
    }
    return updateOneRow(connection, updateById(Names::lookupProgramTableName(), {{programColumn(property), stored}},
                                               programColumn(ProgramProperty::ID), id.getId()));
}

bool SqlProgramDatabaseConnection::updateProgramName(const ProgramId& id, const QString& name)
{
    return updateProgramProperty(id, ProgramProperty::PROGRAM_NAME, name);
}

bool SqlProgramDatabaseConnection::addProgram(ProgramData& program)
{
    return checkDependencies() && addProgram(*connection_, program);
}

bool SqlProgramDatabaseConnection::addProgram(ISqlConnection& connection, ProgramData& program)
{
    // insertWithId gets the program's current id along with its columns from programValues. The id
    // the database reports back decides which id the program ends up with.
    const ISqlConnection::ExecuteResult result = connection.execute(
        insertWithId(Names::lookupProgramTableName(), programValues(program), programColumn(ProgramProperty::ID),
                     program.getId().getId()));
    // A failed insert is only logged here; no error signal is emitted.
    if (!result.success) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Failed to add program";
        return false;
    }
    // lastInsertId is cast to ProgramId's value type and is written into the program only when it
    // differs from the id the program already had.
    const ProgramId added(static_cast<ProgramId::ValueType>(result.lastInsertId));
    if (added != program.getId())
        program.setId(added);
    return true;
}

bool SqlProgramDatabaseConnection::deleteProgram(const ProgramId& id)
{
    return checkDependencies() && deleteProgram(*connection_, id);
}

bool SqlProgramDatabaseConnection::deleteProgram(ISqlConnection& connection, const ProgramId& id)
{
    // Checked and deleted in one transaction, so that no call can come in between.
    Savepoint change(connection);
    if (!change.isOpen())
        return false;
    // Program ids are given again: a step that called this program would call the next new one.
    ProgramId caller;
    if (!firstCallerOf(connection, id, caller))
        return false;
    // firstCallerOf leaves a default ProgramId when nothing calls the program, so any other id
    // means the delete is refused. The caller's name is read on the same connection only for the
    // warning.
    if (caller != ProgramId()) {
        qCWarning(SQLPROGRAMDATABASECONNECTION)
            << "Program" << id.getId() << "is kept: program" << caller.getId()
            << sqlhelper::readStringSqlValue(getProgramProperty(connection, caller, ProgramProperty::PROGRAM_NAME), QString())
            << "calls it";
        return false;
    }
    // The && keeps a failed delete transaction from being committed. deleteProgramWithItsRows
    // supplies the whole delete as one transaction.
    return connection.executeTransaction(deleteProgramWithItsRows(id)) && change.commit();
}

bool SqlProgramDatabaseConnection::updateProgram(const ProgramData& program)
{
    return checkDependencies() && updateProgram(*connection_, program);
}

bool SqlProgramDatabaseConnection::updateProgram(ISqlConnection& connection, const ProgramData& program)
{
    // Rewrites every column that programValues gives, in the row chosen by the program's id. An id
    // with no row fails in updateOneRow with EXECUTION_FAILED.
    return updateOneRow(connection, updateById(Names::lookupProgramTableName(), programValues(program),
                                               programColumn(ProgramProperty::ID), program.getId().getId()));
}

ProgramId SqlProgramDatabaseConnection::findProgramByName(const QString& name)
{
    return checkDependencies() ? findProgramByName(*connection_, name) : ProgramId();
}

ProgramId SqlProgramDatabaseConnection::findProgramByName(ISqlConnection& connection, const QString& name)
{
    // Matches the name exactly. No match reads as 0, which gives ProgramId(0). When several
    // programs share the name, fetchSingleValue decides which id comes back.
    const QVariant id = connection.fetchSingleValue(SqlQuery()
                                                        .selectColumn(programColumn(ProgramProperty::ID))
                                                        .fromTable(Names::lookupProgramTableName())
                                                        .whereColumn(programColumn(ProgramProperty::PROGRAM_NAME))
                                                        .equals(name));
    return ProgramId(sqlhelper::readIntSqlValue(id, 0));
}

bool SqlProgramDatabaseConnection::isProgramIdValid(const ProgramId& id)
{
    return checkDependencies() && isProgramIdValid(*connection_, id);
}

bool SqlProgramDatabaseConnection::isProgramIdValid(ISqlConnection& connection, const ProgramId& id)
{
    // A program exists when reading its own id column back yields a valid value.
    return sqlhelper::isSqlValueValid(getProgramProperty(connection, id, ProgramProperty::ID));
}

bool SqlProgramDatabaseConnection::hasSubPrograms(const ProgramId& id)
{
    return checkDependencies() && hasSubPrograms(*connection_, id);
}

bool SqlProgramDatabaseConnection::hasSubPrograms(ISqlConnection& connection, const ProgramId& id)
{
    // limitTo(1) stops at the first sub-program step; any such step of the program makes the
    // answer true.
    const QVariant found = connection.fetchSingleValue(SqlQuery()
                                                           .selectColumn(stepColumn(ProgramStepProperty::ID))
                                                           .fromTable(Names::lookupProgramStepTableName())
                                                           .whereColumn(stepColumn(ProgramStepProperty::PROGRAM_ID))
                                                           .equals(id.getId())
                                                           .andColumn(stepColumn(ProgramStepProperty::STEP_TYPE))
                                                           .equals(int(ProgramStep::SUB_PROGRAM_STEP))
                                                           .limitTo(1));
    return sqlhelper::isSqlValueValid(found);
}

bool SqlProgramDatabaseConnection::updateOneRow(ISqlConnection& connection, const ISqlQuery& update)
{
    // A failed execute returns false with no warning or signal of its own; only the no-row case
    // below emits EXECUTION_FAILED.
    const ISqlConnection::ExecuteResult result = connection.execute(update);
    if (!result.success)
        return false;
    // An UPDATE that finds no row succeeds all the same; nothing was stored then.
    if (result.rowsAffected > 0)
        return true;
    qCWarning(SQLPROGRAMDATABASECONNECTION) << "Nothing to update: the row is not there";
    emit error(DatabaseConnectionError::EXECUTION_FAILED);
    return false;
}

bool SqlProgramDatabaseConnection::callsItselfThrough(ISqlConnection& connection, const ProgramStep& step)
{
    if (!step.isSubProgram())
        return false;
    // A program that calls itself cannot be read, and an editor saving what it read would empty it.
    const ProgramId caller = step.getProgramId();
    const ProgramId called = step.getSubProgram().getId();
    // The direct case, such as a step of program 5 calling program 5, is caught here without a
    // query. Otherwise callsProgram asks whether the called program already reaches the caller: a
    // step of 5 calling 7 is refused when 7 already leads back to 5.
    bool calls = caller == called;
    if (!calls && !callsProgram(connection, called, caller, calls)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not tell whether program" << caller.getId()
                                                << "would call itself through program" << called.getId();
        // A lookup that cannot decide counts as a cycle, so the step is refused rather than
        // written unchecked.
        calls = true;
    } else if (calls) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Program" << caller.getId() << "would call itself through program"
                                                << called.getId();
    }
    // Both a proven cycle and an undecided one emit EXECUTION_FAILED and make the write fail.
    if (calls)
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
    return calls;
}

// ---- Steps ----

bool SqlProgramDatabaseConnection::addProgramStep(ProgramStep& step)
{
    return checkDependencies() && addProgramStep(*connection_, step);
}

bool SqlProgramDatabaseConnection::addProgramStep(ISqlConnection& connection, ProgramStep& step)
{
    // The cycle check runs before the Savepoint is constructed, so nothing is opened for a refused
    // step.
    if (callsItselfThrough(connection, step))
        return false;
    Savepoint change(connection);
    // The work happens on a copy; the caller's step receives the new section and step ids only
    // after the commit succeeds.
    ProgramStep added = step;
    // The section is inserted before the step so that stepValues below carries the section's new
    // id into the step row.
    if (added.isSection()) {
        ProgramSection section = added.getSection();
        if (!change.isOpen() || !addSection(connection, section))
            return false;
        added.setSection(section);
    }
    const ISqlConnection::ExecuteResult result =
        connection.execute(insertWithId(Names::lookupProgramStepTableName(), stepValues(added),
                                        stepColumn(ProgramStepProperty::ID), added.getId().getId()));
    if (!result.success || !change.commit())
        return false;
    // The step id comes from lastInsertId, whatever id the step carried before.
    added.setId(ProgramStepId(static_cast<ProgramStepId::ValueType>(result.lastInsertId)));
    step = added;
    return true;
}

bool SqlProgramDatabaseConnection::updateProgramStep(ProgramStep& step)
{
    return checkDependencies() && updateProgramStep(*connection_, step);
}

bool SqlProgramDatabaseConnection::updateProgramStep(ISqlConnection& connection, ProgramStep& step)
{
    if (callsItselfThrough(connection, step))
        return false;
    Savepoint change(connection);
    ProgramStep updated = step;
    if (updated.isSection()) {
        // A step that becomes a section step gets a section of its own.
        ProgramSection section = updated.getSection();
        // A section with the default id is new and gets inserted; any other id updates that
        // section's row.
        const bool sectionWritten = section.getId() == ProgramSectionId() ? addSection(connection, section)
                                                                            : updateSection(connection, section);
        if (!change.isOpen() || !sectionWritten)
            return false;
        updated.setSection(section);
    }
    // The step row must already exist. An id with no row fails in updateOneRow, and nothing is
    // committed.
    if (!updateOneRow(connection, updateById(Names::lookupProgramStepTableName(), stepValues(updated),
                                             stepColumn(ProgramStepProperty::ID), updated.getId().getId()))
        || !change.commit())
        return false;
    step = updated;
    return true;
}

bool SqlProgramDatabaseConnection::updateProgramSteps(const ProgramId& id, QList<ProgramStep>& steps)
{
    return checkDependencies() && updateProgramSteps(*connection_, id, steps);
}

bool SqlProgramDatabaseConnection::updateProgramSteps(ISqlConnection& connection, const ProgramId& id,
                                                      QList<ProgramStep>& steps)
{
    Savepoint change(connection);
    // The ids of steps that were added are handed back only when the whole change holds.
    QList<ProgramStep> written = steps;
    // A step with the default id is inserted and any other is updated. Both writers open their own
    // nested savepoint and update the step inside the copy, so new ids are already in `written`
    // when the cleanup runs.
    for (ProgramStep& step : written) {
        const bool stepWritten = step.getId() == ProgramStepId() ? addProgramStep(connection, step)
                                                                 : updateProgramStep(connection, step);
        if (!change.isOpen() || !stepWritten)
            return false;
    }
    // The cleanup must get `written`, not `steps`. Only the copy carries the ids of the rows just
    // inserted; with the original list those rows would count as unused and be deleted.
    if (!deleteUnusedProgramSteps(connection, id, written) || !change.commit())
        return false;
    steps = written;
    return true;
}

QList<ProgramStep> SqlProgramDatabaseConnection::getProgramSteps(const ProgramId& id)
{
    QList<ProgramStep> steps;
    if (!checkDependencies() || !getProgramSteps(*connection_, id, steps))
        return {};
    return steps;
}

bool SqlProgramDatabaseConnection::getProgramSteps(ISqlConnection& connection, const ProgramId& id,
                                                   QList<ProgramStep>& steps)
{
    steps.clear();
    // callsItself runs before any row is read. A failed check and a proven cycle both return false
    // with an empty list.
    bool calls = false;
    if (!callsItself(connection, id, calls))
        return false;
    if (calls) {
        // Following its steps would never end.
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Program" << id.getId() << "calls itself";
        return false;
    }
    QList<QList<QVariant>> rows;
    // Rows are ordered by ascending order number, so the list comes back in that order.
    const SqlQuery select =
        SqlQuery()
            .selectColumns(columnsOf<ProgramStepProperty>(&Names::lookupProgramStepColumnName, stepColumnCount))
            .fromTable(Names::lookupProgramStepTableName())
            .whereColumn(stepColumn(ProgramStepProperty::PROGRAM_ID))
            .equals(id.getId())
            .orderBy(stepColumn(ProgramStepProperty::ORDER_NUMBER), SqlQuery::ASC);
    if (!fetchRows(connection, select, rows))
        return false;
    using namespace sqlhelper;
    for (const QList<QVariant>& row : rows) {
        if (!hasWidth(row, stepColumnCount))
            return false;
        // Cells by position: 0 step id, 1 program id, 2 order number, 3 step type, 4 section id, 5
        // called program id. Which of cells 4 and 5 is read depends on the type.
        const ProgramStepId stepId(readIntSqlValue(row.at(0), 0));
        const ProgramId programId(readIntSqlValue(row.at(1), 0));
        const int orderNumber = readIntSqlValue(row.at(2), 0);
        const int stepType = stepTypeOf(row.at(3));
        if (stepType == ProgramStep::SECTION_STEP) {
            ProgramSection section;
            bool found = false;
            // A failed section read stops the whole list; a section that simply is not there is
            // handled just below.
            if (!getProgramSection(connection, ProgramSectionId(readIntSqlValue(row.at(4), 0)), section, &found))
                return false;
            // An empty section in its place would be written back by the next save of the program.
            if (!found) {
                qCWarning(SQLPROGRAMDATABASECONNECTION) << "Program step" << stepId.getId() << "of program"
                                                        << id.getId() << "has no section";
                emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
                return false;
            }
            steps.append(ProgramStep(stepId, programId, orderNumber, section));
        } else if (stepType == ProgramStep::SUB_PROGRAM_STEP) {
            const ProgramId subProgramId(readIntSqlValue(row.at(5), 0));
            ProgramData subProgram;
            // getProgram succeeds with a default program when the called program no longer exists,
            // so the step is still listed.
            if (!getProgram(connection, subProgramId, subProgram))
                return false;
            // A call of a program that is gone keeps the id it calls.
            subProgram.setId(subProgramId);
            steps.append(ProgramStep(stepId, programId, orderNumber, subProgram));
        } else {
            // Any other type becomes a bare step with id, program id and order number, and no
            // section or called program.
            ProgramStep step;
            step.setId(stepId);
            step.setProgramId(programId);
            step.setOrderNumber(orderNumber);
            steps.append(step);
        }
    }
    return true;
}

bool SqlProgramDatabaseConnection::deleteProgramStep(const ProgramStepId& id)
{
    return checkDependencies() && deleteProgramStep(*connection_, id);
}

bool SqlProgramDatabaseConnection::deleteProgramStep(ISqlConnection& connection, const ProgramStepId& id)
{
    // Setpoints are deleted first, then sections, then the step row. sectionsOfSteps builds its
    // query from the step's ID column, so the step row is removed last, after what that query
    // leads to. The three statements run as one transaction.
    const SqlQuery sections = sectionsOfSteps(ProgramStepProperty::ID, id.getId());
    return connection.executeTransaction({
        shared(deleteSetpointsOfSections(sections)),
        shared(deleteSections(sections)),
        shared(SqlQuery()
                   .deleteFromTable(Names::lookupProgramStepTableName())
                   .whereColumn(stepColumn(ProgramStepProperty::ID))
                   .equals(id.getId())),
    });
}

bool SqlProgramDatabaseConnection::deleteProgramSteps(const ProgramId& id)
{
    return checkDependencies() && deleteProgramSteps(*connection_, id);
}

bool SqlProgramDatabaseConnection::deleteProgramSteps(ISqlConnection& connection, const ProgramId& id)
{
    // Same order as for a single step but keyed by PROGRAM_ID, so every step of the program goes
    // together with its sections and their setpoints.
    const SqlQuery sections = sectionsOfSteps(ProgramStepProperty::PROGRAM_ID, id.getId());
    return connection.executeTransaction({
        shared(deleteSetpointsOfSections(sections)),
        shared(deleteSections(sections)),
        shared(SqlQuery()
                   .deleteFromTable(Names::lookupProgramStepTableName())
                   .whereColumn(stepColumn(ProgramStepProperty::PROGRAM_ID))
                   .equals(id.getId())),
    });
}

bool SqlProgramDatabaseConnection::deleteUnusedProgramSteps(const ProgramId& id, const QList<ProgramStep>& steps)
{
    return checkDependencies() && deleteUnusedProgramSteps(*connection_, id, steps);
}

bool SqlProgramDatabaseConnection::deleteUnusedProgramSteps(ISqlConnection& connection, const ProgramId& id,
                                                            const QList<ProgramStep>& steps)
{
    // The ids to keep. A step still carrying the default id adds that default id to the list.
    QList<QVariant> kept;
    for (const ProgramStep& step : steps)
        kept.append(step.getId().getId());
    QList<QList<QVariant>> rows;
    // The ids to delete are read before the savepoint opens.
    if (!fetchRows(connection,
                   SqlQuery()
                       .selectColumn(stepColumn(ProgramStepProperty::ID))
                       .fromTable(Names::lookupProgramStepTableName())
                       .whereColumn(stepColumn(ProgramStepProperty::PROGRAM_ID))
                       .equals(id.getId())
                       .andColumn(stepColumn(ProgramStepProperty::ID))
                       .notInList(kept),
                   rows))
        return false;
    Savepoint change(connection);
    for (const QList<QVariant>& row : rows) {
        // A step id cut to 32 bits would delete another step.
        const std::optional<qint64> step =
            row.isEmpty() ? std::nullopt
                          : sqlhelper::readIntegerSqlValue(row.first(), 0, std::numeric_limits<qint32>::max());
        // Each row is deleted through deleteProgramStep, so its section and setpoints go too. A
        // row with no cell, a value the bounded read rejects, or a failed delete ends the loop
        // before the commit.
        if (!change.isOpen() || !step || !deleteProgramStep(connection, ProgramStepId(static_cast<qint32>(*step))))
            return false;
    }
    return change.commit();
}

ProgramSectionId SqlProgramDatabaseConnection::getProgramSectionId(const ProgramStepId& id)
{
    // A missing step, or a step without a section, reads as ProgramSectionId(0).
    return ProgramSectionId(
        sqlhelper::readIntSqlValue(getProgramStepPropertyValue(id, ProgramStepProperty::SECTION_ID), 0));
}

QVariant SqlProgramDatabaseConnection::getProgramStepPropertyValue(const ProgramStepId& id,
                                                                   ProgramStepProperty property)
{
    return checkDependencies() ? getProgramStepPropertyValue(*connection_, id, property) : QVariant();
}

QVariant SqlProgramDatabaseConnection::getProgramStepPropertyValue(ISqlConnection& connection,
                                                                   const ProgramStepId& id,
                                                                   ProgramStepProperty property)
{
    return connection.fetchSingleValue(SqlQuery()
                                           .selectColumn(stepColumn(property))
                                           .fromTable(Names::lookupProgramStepTableName())
                                           .whereColumn(stepColumn(ProgramStepProperty::ID))
                                           .equals(id.getId()));
}

// ---- Exchange files ----

bool SqlProgramDatabaseConnection::exportProgram(const ProgramId& id, const QUrl& file)
{
    // ProgramCopy gets this repository and the connection, so the export reads through the
    // connection overloads.
    return checkDependencies() && ProgramCopy::exportProgram(*this, *connection_, id, file);
}

ProgramId SqlProgramDatabaseConnection::importProgram(const QUrl& file, const UserId& user)
{
    // Without dependencies no file is read, and a default ProgramId is returned.
    return checkDependencies() ? ProgramCopy::importProgram(*this, *connection_, file, user) : ProgramId();
}

} // namespace quorin::base::connection::databaseconnection
