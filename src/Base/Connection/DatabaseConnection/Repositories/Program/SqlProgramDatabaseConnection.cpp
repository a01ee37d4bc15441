#include "Base/Connection/DatabaseConnection/Repositories/Program/SqlProgramDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/ColumnTables.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramExchangeFile.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QFileInfo>
#include <QSet>
#include <QSharedPointer>

#include <limits>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLPROGRAMDATABASECONNECTION, "quorin.SqlProgramDatabaseConnection")

using namespace domain::types;
using domain::api::ISqlConnection;
using domain::api::ISqlQuery;
using Names = SchemaNames;
using ColumnValuePair = SqlQuery::ColumnValuePair;

namespace {

constexpr int programColumnCount = columntables::count(columntables::programColumns);
constexpr int stepColumnCount = columntables::count(columntables::programStepColumns);
constexpr int sectionColumnCount = columntables::count(columntables::programSectionColumns);
constexpr int setpointColumnCount = columntables::count(columntables::programSetpointColumns);
constexpr int repetitionColumnCount = columntables::count(columntables::programStepRepetitionColumns);

QString programColumn(ProgramProperty property)
{
    return Names::lookupProgramColumnName(property);
}

QString stepColumn(ProgramStepProperty property)
{
    return Names::lookupProgramStepColumnName(property);
}

QString sectionColumn(ProgramSectionProperty property)
{
    return Names::lookupProgramSectionColumnName(property);
}

QString setpointColumn(ProgramSetpointProperty property)
{
    return Names::lookupProgramSetpointColumnName(property);
}

QString repetitionColumn(ProgramStepRepetitionProperty property)
{
    return Names::lookupProgramStepRepetitionColumnName(property);
}

// The columns of a table in the order of its property enumeration.
template <typename Property>
QStringList columnsOf(QString (*lookup)(Property), int count)
{
    QStringList names;
    for (int value = 0; value < count; ++value)
        names.append(lookup(static_cast<Property>(value)));
    return names;
}

QVariant nullWhenZero(qint64 value)
{
    return value == 0 ? QVariant() : QVariant(value);
}

bool fetchRows(ISqlConnection& connection, const ISqlQuery& query, QList<QList<QVariant>>& rows)
{
    rows.clear();
    return connection.fetch(query, [&rows](const QList<QVariant>& row, int) { rows.append(row); });
}

SqlQuery programSelect()
{
    return SqlQuery()
        .selectColumns(columnsOf<ProgramProperty>(&Names::lookupProgramColumnName, programColumnCount))
        .fromTable(Names::lookupProgramTableName());
}

SqlQuery repetitionSelect()
{
    return SqlQuery()
        .selectColumns(columnsOf<ProgramStepRepetitionProperty>(&Names::lookupProgramStepRepetitionColumnName,
                                                                repetitionColumnCount))
        .fromTable(Names::lookupProgramStepRepetitionTableName());
}

// The sections of the section steps whose `column` equals `value`.
SqlQuery sectionsOfSteps(ProgramStepProperty column, const QVariant& value)
{
    return SqlQuery()
        .selectColumn(stepColumn(ProgramStepProperty::SECTION_ID))
        .fromTable(Names::lookupProgramStepTableName())
        .whereColumn(stepColumn(column))
        .equals(value)
        .andColumn(stepColumn(ProgramStepProperty::STEP_TYPE))
        .equals(int(ProgramStep::SECTION_STEP));
}

SqlQuery deleteSetpointsOfSections(const SqlQuery& sections)
{
    return SqlQuery()
        .deleteFromTable(Names::lookupProgramSetpointTableName())
        .whereColumn(setpointColumn(ProgramSetpointProperty::PROGRAM_SECTION_ID))
        .inSelectQuery(sections);
}

SqlQuery deleteSections(const SqlQuery& sections)
{
    return SqlQuery()
        .deleteFromTable(Names::lookupProgramSectionTableName())
        .whereColumn(sectionColumn(ProgramSectionProperty::ID))
        .inSelectQuery(sections);
}

QList<ColumnValuePair> programValues(const ProgramData& program)
{
    return {
        {programColumn(ProgramProperty::PROGRAM_NAME), program.getName()},
        {programColumn(ProgramProperty::USER_ID), nullWhenZero(program.getUserId().getId())},
        {programColumn(ProgramProperty::INFO_TEXT), program.getInfoText()},
        {programColumn(ProgramProperty::PROGRAM_TYPE), int(program.getType())},
        {programColumn(ProgramProperty::EDITED), program.isEdited()},
        {programColumn(ProgramProperty::CHAMBER_TYPE_ID),
         program.getChamberType().getId().getTypeId() == 0 ? QVariant()
                                                           : QVariant(program.getChamberType().getId().getTypeId())},
    };
}

QList<ColumnValuePair> stepValues(const ProgramStep& step)
{
    QList<ColumnValuePair> values{
        {stepColumn(ProgramStepProperty::PROGRAM_ID), nullWhenZero(step.getProgramId().getId())},
        {stepColumn(ProgramStepProperty::ORDER_NUMBER), step.getOrderNumber()},
        {stepColumn(ProgramStepProperty::STEP_TYPE), int(step.getStepType())},
    };
    if (step.isSection())
        values.append({stepColumn(ProgramStepProperty::SECTION_ID), step.getSection().getId().getId()});
    else if (step.isSubProgram())
        values.append({stepColumn(ProgramStepProperty::SUB_PROGRAM_ID), step.getSubProgram().getId().getId()});
    return values;
}

QList<ColumnValuePair> sectionValues(const ProgramSection& section)
{
    return {
        {sectionColumn(ProgramSectionProperty::DURATION_IN_SECONDS), nullWhenZero(section.getDurationInSeconds())},
        {sectionColumn(ProgramSectionProperty::TRANSITION_TYPE), int(section.getTransitionType())},
        {sectionColumn(ProgramSectionProperty::BREAKPOINT), section.isBreakpoint()},
        {sectionColumn(ProgramSectionProperty::PROGRAM_EVENT_MESSAGE), section.getEvent().getMessage()},
    };
}

QList<ColumnValuePair> repetitionValues(const ProgramStepRepetition& repetition)
{
    return {
        {repetitionColumn(ProgramStepRepetitionProperty::PROGRAM_ID), nullWhenZero(repetition.getProgramId().getId())},
        {repetitionColumn(ProgramStepRepetitionProperty::START_STEP_ID),
         nullWhenZero(repetition.getStartStepId().getId())},
        {repetitionColumn(ProgramStepRepetitionProperty::END_STEP_ID), nullWhenZero(repetition.getEndStepId().getId())},
        {repetitionColumn(ProgramStepRepetitionProperty::NUM_REPETITIONS), repetition.getNumberOfRepetitions()},
    };
}

// The insert of a record; its id goes along only when it is set, so that 0 lets the database choose.
SqlQuery insertWithId(const QString& table, QList<ColumnValuePair> values, const QString& idColumn, int id)
{
    if (id != 0)
        values.append({idColumn, id});
    return SqlQuery().insertTableColumnValuePairs(table, values);
}

SqlQuery updateById(const QString& table, const QList<ColumnValuePair>& values, const QString& idColumn, int id)
{
    return SqlQuery().updateTable(table).setColumnValuePairs(values).whereColumn(idColumn).equals(id);
}

} // namespace

// One export or import: where the programs come from and go to, what a copied program record
// becomes there, and which programs were copied already, so that a sub-program used by several
// steps is copied once.
class SqlProgramDatabaseConnection::CopyRun
{
public:
    CopyRun(ISqlConnection& source, ISqlConnection& target, std::function<void(ProgramData&, bool)> prepare,
            const char* subProgramFailure)
        : source(source), target(target), prepare(std::move(prepare)), subProgramFailure(subProgramFailure)
    {
    }

    ISqlConnection& source;
    ISqlConnection& target;
    // Turns the source's record into the target's (owner, name, edited flag).
    std::function<void(ProgramData& program, bool root)> prepare;
    const char* subProgramFailure;
    QHash<ProgramId, ProgramId> copied;
};

SqlProgramDatabaseConnection::SqlProgramDatabaseConnection(QObject* parent) : QObject(parent) {}

bool SqlProgramDatabaseConnection::setDependencies(ISqlConnection* connection,
                                                   domain::api::IConfigurationDatabaseConnection* configuration)
{
    connection_ = connection;
    configuration_ = configuration;
    unitCache_.clear();
    return areDependenciesSet();
}

bool SqlProgramDatabaseConnection::areDependenciesSet() const
{
    return connection_ != nullptr && configuration_ != nullptr;
}

bool SqlProgramDatabaseConnection::initialize()
{
    return requireTables(connection_,
                         {Names::lookupProgramTableName(), Names::lookupProgramStepTableName(),
                          Names::lookupProgramSectionTableName(), Names::lookupProgramSetpointTableName()},
                         MissingTable::SILENT);
}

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
    if (!checkDependencies() || !getAllPrograms(*connection_, programs))
        return {};
    return programs;
}

bool SqlProgramDatabaseConnection::getAllPrograms(ISqlConnection& connection, QList<ProgramData>& programs)
{
    programs.clear();
    QList<QList<QVariant>> rows;
    if (!fetchRows(connection, programSelect().orderBy(programColumn(ProgramProperty::ID), SqlQuery::ASC), rows))
        return false;
    for (const QList<QVariant>& row : rows) {
        ProgramData program;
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
    program = ProgramData();
    QList<QList<QVariant>> rows;
    if (!fetchRows(connection, programSelect().whereColumn(programColumn(ProgramProperty::ID)).equals(id.getId()),
                   rows))
        return false;
    return rows.isEmpty() || parseProgramRow(rows.first(), program);
}

bool SqlProgramDatabaseConnection::parseProgramRow(const QList<QVariant>& row, ProgramData& program) const
{
    if (!hasWidth(row, programColumnCount))
        return false;
    using namespace sqlhelper;
    ChamberTypeData chamberType;
    chamberType.setId(ChamberTypeId(readSqlValue(row.at(6), 0).toULongLong()));
    program = ProgramData(ProgramId(readIntSqlValue(row.at(0), 0)), readStringSqlValue(row.at(1), QString()),
                          UserId(readIntSqlValue(row.at(2), 0)), readStringSqlValue(row.at(3), QString()),
                          ProgramData::Type(readIntSqlValue(row.at(4), ProgramData::INVALID_PROGRAM)),
                          readBoolSqlValue(row.at(5), false), chamberType);
    return true;
}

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
    return ProgramData::Type(
        sqlhelper::readIntSqlValue(getProgramProperty(id, ProgramProperty::PROGRAM_TYPE), ProgramData::INVALID_PROGRAM));
}

bool SqlProgramDatabaseConnection::updateProgramProperty(const ProgramId& id, ProgramProperty property,
                                                         const QVariant& value)
{
    return checkDependencies() && updateProgramProperty(*connection_, id, property, value);
}

bool SqlProgramDatabaseConnection::updateProgramProperty(ISqlConnection& connection, const ProgramId& id,
                                                         ProgramProperty property, const QVariant& value)
{
    return connection
        .execute(updateById(Names::lookupProgramTableName(), {{programColumn(property), value}},
                            programColumn(ProgramProperty::ID), id.getId()))
        .success;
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
    const ISqlConnection::ExecuteResult result = connection.execute(
        insertWithId(Names::lookupProgramTableName(), programValues(program), programColumn(ProgramProperty::ID),
                     program.getId().getId()));
    if (!result.success) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Failed to add program";
        return false;
    }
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
    return connection
        .execute(SqlQuery()
                     .deleteFromTable(Names::lookupProgramTableName())
                     .whereColumn(programColumn(ProgramProperty::ID))
                     .equals(id.getId()))
        .success;
}

bool SqlProgramDatabaseConnection::updateProgram(const ProgramData& program)
{
    return checkDependencies() && updateProgram(*connection_, program);
}

bool SqlProgramDatabaseConnection::updateProgram(ISqlConnection& connection, const ProgramData& program)
{
    return connection
        .execute(updateById(Names::lookupProgramTableName(), programValues(program), programColumn(ProgramProperty::ID),
                            program.getId().getId()))
        .success;
}

ProgramId SqlProgramDatabaseConnection::findProgramByName(const QString& name)
{
    return checkDependencies() ? findProgramByName(*connection_, name) : ProgramId();
}

ProgramId SqlProgramDatabaseConnection::findProgramByName(ISqlConnection& connection, const QString& name)
{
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
    return sqlhelper::isSqlValueValid(getProgramProperty(connection, id, ProgramProperty::ID));
}

bool SqlProgramDatabaseConnection::hasSubPrograms(const ProgramId& id)
{
    return checkDependencies() && hasSubPrograms(*connection_, id);
}

bool SqlProgramDatabaseConnection::hasSubPrograms(ISqlConnection& connection, const ProgramId& id)
{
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

bool SqlProgramDatabaseConnection::callsItself(ISqlConnection& connection, const ProgramId& id, bool& calls)
{
    // Follows the calls level by level; each program is asked once, so a loop elsewhere ends too.
    calls = false;
    QSet<int> visited;
    QList<QVariant> frontier{id.getId()};
    while (!frontier.isEmpty()) {
        QList<QList<QVariant>> rows;
        const SqlQuery called = SqlQuery()
                                    .selectColumn(stepColumn(ProgramStepProperty::SUB_PROGRAM_ID))
                                    .fromTable(Names::lookupProgramStepTableName())
                                    .whereColumn(stepColumn(ProgramStepProperty::STEP_TYPE))
                                    .equals(int(ProgramStep::SUB_PROGRAM_STEP))
                                    .andColumn(stepColumn(ProgramStepProperty::PROGRAM_ID))
                                    .inList(frontier);
        if (!fetchRows(connection, called, rows))
            return false;
        frontier.clear();
        for (const QList<QVariant>& row : rows) {
            const int program = row.isEmpty() ? 0 : sqlhelper::readIntSqlValue(row.first(), 0);
            if (program == id.getId()) {
                calls = true;
                return true;
            }
            if (program != 0 && !visited.contains(program)) {
                visited.insert(program);
                frontier.append(program);
            }
        }
    }
    return true;
}

// ---- Steps ----

bool SqlProgramDatabaseConnection::addProgramStep(ProgramStep& step)
{
    return checkDependencies() && addProgramStep(*connection_, step);
}

bool SqlProgramDatabaseConnection::addProgramStep(ISqlConnection& connection, ProgramStep& step)
{
    Savepoint change(connection);
    ProgramStep added = step;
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
    Savepoint change(connection);
    ProgramStep updated = step;
    if (updated.isSection()) {
        // A step that becomes a section step gets a section of its own.
        ProgramSection section = updated.getSection();
        const bool sectionWritten = section.getId() == ProgramSectionId() ? addSection(connection, section)
                                                                            : updateSection(connection, section);
        if (!change.isOpen() || !sectionWritten)
            return false;
        updated.setSection(section);
    }
    if (!connection
             .execute(updateById(Names::lookupProgramStepTableName(), stepValues(updated),
                                 stepColumn(ProgramStepProperty::ID), updated.getId().getId()))
             .success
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
    for (ProgramStep& step : written) {
        const bool stepWritten = step.getId() == ProgramStepId() ? addProgramStep(connection, step)
                                                                 : updateProgramStep(connection, step);
        if (!change.isOpen() || !stepWritten)
            return false;
    }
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
    bool calls = false;
    if (!callsItself(connection, id, calls))
        return false;
    if (calls) {
        // Following its steps would never end.
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Program" << id.getId() << "calls itself";
        return false;
    }
    QList<QList<QVariant>> rows;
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
        const ProgramStepId stepId(readIntSqlValue(row.at(0), 0));
        const ProgramId programId(readIntSqlValue(row.at(1), 0));
        const int orderNumber = readIntSqlValue(row.at(2), 0);
        const int stepType = readIntSqlValue(row.at(3), ProgramStep::INVALID_STEP);
        if (stepType == ProgramStep::SECTION_STEP) {
            ProgramSection section;
            if (!getProgramSection(connection, ProgramSectionId(readIntSqlValue(row.at(4), 0)), section))
                return false;
            steps.append(ProgramStep(stepId, programId, orderNumber, section));
        } else if (stepType == ProgramStep::SUB_PROGRAM_STEP) {
            const ProgramId subProgramId(readIntSqlValue(row.at(5), 0));
            ProgramData subProgram;
            if (!getProgram(connection, subProgramId, subProgram))
                return false;
            // A call of a program that is gone keeps the id it calls.
            subProgram.setId(subProgramId);
            steps.append(ProgramStep(stepId, programId, orderNumber, subProgram));
        } else {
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
    QList<QVariant> kept;
    for (const ProgramStep& step : steps)
        kept.append(step.getId().getId());
    QList<QList<QVariant>> rows;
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
        if (!change.isOpen() || !step || !deleteProgramStep(connection, ProgramStepId(static_cast<qint32>(*step))))
            return false;
    }
    return change.commit();
}

ProgramSectionId SqlProgramDatabaseConnection::getProgramSectionId(const ProgramStepId& id)
{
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

// ---- Sections and set points ----

bool SqlProgramDatabaseConnection::addSection(ProgramSection& section)
{
    return checkDependencies() && addSection(*connection_, section);
}

bool SqlProgramDatabaseConnection::addSection(ISqlConnection& connection, ProgramSection& section)
{
    Savepoint change(connection);
    const ISqlConnection::ExecuteResult result =
        connection.execute(insertWithId(Names::lookupProgramSectionTableName(), sectionValues(section),
                                        sectionColumn(ProgramSectionProperty::ID), section.getId().getId()));
    if (!change.isOpen() || !result.success)
        return false;
    const ProgramSectionId added(static_cast<ProgramSectionId::ValueType>(result.lastInsertId));
    if (!addSetpoints(connection, added, section.getSetPoints()) || !change.commit())
        return false;
    section.setId(added);
    return true;
}

bool SqlProgramDatabaseConnection::updateSection(ProgramSection& section)
{
    return checkDependencies() && updateSection(*connection_, section);
}

bool SqlProgramDatabaseConnection::updateSection(ISqlConnection& connection, ProgramSection& section)
{
    Savepoint change(connection);
    return change.isOpen()
        && connection
               .execute(updateById(Names::lookupProgramSectionTableName(), sectionValues(section),
                                   sectionColumn(ProgramSectionProperty::ID), section.getId().getId()))
               .success
        && addSetpoints(connection, section.getId(), section.getSetPoints()) && change.commit();
}

ProgramSection SqlProgramDatabaseConnection::getProgramSection(const ProgramSectionId& id)
{
    ProgramSection section;
    if (!checkDependencies() || !getProgramSection(*connection_, id, section))
        return {};
    return section;
}

bool SqlProgramDatabaseConnection::getProgramSection(ISqlConnection& connection, const ProgramSectionId& id,
                                                     ProgramSection& section)
{
    section = ProgramSection();
    QList<QList<QVariant>> rows;
    const SqlQuery select =
        SqlQuery()
            .selectColumns(columnsOf<ProgramSectionProperty>(&Names::lookupProgramSectionColumnName, sectionColumnCount))
            .fromTable(Names::lookupProgramSectionTableName())
            .whereColumn(sectionColumn(ProgramSectionProperty::ID))
            .equals(id.getId());
    if (!fetchRows(connection, select, rows))
        return false;
    if (rows.isEmpty())
        return true;
    const QList<QVariant>& row = rows.first();
    QList<SignalValuePair> setPoints;
    if (!hasWidth(row, sectionColumnCount) || !getProgramSectionSetpoints(connection, id, setPoints))
        return false;
    using namespace sqlhelper;
    section = ProgramSection(ProgramSectionId(readIntSqlValue(row.at(0), 0)), setPoints,
                             readIntSqlValue(row.at(1), 0),
                             ProgramSection::TransitionType(readIntSqlValue(row.at(2), ProgramSection::RAMP)),
                             readBoolSqlValue(row.at(3), false),
                             ProgramSectionEvent(readStringSqlValue(row.at(4), QString())));
    return true;
}

bool SqlProgramDatabaseConnection::deleteProgramSection(const ProgramSectionId& id)
{
    return checkDependencies() && deleteProgramSection(*connection_, id);
}

bool SqlProgramDatabaseConnection::deleteProgramSection(ISqlConnection& connection, const ProgramSectionId& id)
{
    return connection.executeTransaction({
        shared(SqlQuery()
                   .deleteFromTable(Names::lookupProgramSetpointTableName())
                   .whereColumn(setpointColumn(ProgramSetpointProperty::PROGRAM_SECTION_ID))
                   .equals(id.getId())),
        shared(SqlQuery()
                   .deleteFromTable(Names::lookupProgramSectionTableName())
                   .whereColumn(sectionColumn(ProgramSectionProperty::ID))
                   .equals(id.getId())),
    });
}

bool SqlProgramDatabaseConnection::deleteProgramSections(const ProgramId& id)
{
    return checkDependencies() && deleteProgramSections(*connection_, id);
}

bool SqlProgramDatabaseConnection::deleteProgramSections(ISqlConnection& connection, const ProgramId& id)
{
    const SqlQuery sections = sectionsOfSteps(ProgramStepProperty::PROGRAM_ID, id.getId());
    return connection.executeTransaction({shared(deleteSetpointsOfSections(sections)), shared(deleteSections(sections))});
}

bool SqlProgramDatabaseConnection::addSetpoints(const ProgramSectionId& id, const QList<SignalValuePair>& setPoints)
{
    return checkDependencies() && addSetpoints(*connection_, id, setPoints);
}

bool SqlProgramDatabaseConnection::addSetpoints(ISqlConnection& connection, const ProgramSectionId& id,
                                                const QList<SignalValuePair>& setPoints)
{
    QList<QSharedPointer<ISqlQuery>> statements{
        shared(SqlQuery()
                   .deleteFromTable(Names::lookupProgramSetpointTableName())
                   .whereColumn(setpointColumn(ProgramSetpointProperty::PROGRAM_SECTION_ID))
                   .equals(id.getId())),
    };
    const QStringList columns =
        columnsOf<ProgramSetpointProperty>(&Names::lookupProgramSetpointColumnName, setpointColumnCount);
    for (const SignalValuePair& setPoint : setPoints) {
        const Unit::UnitId unit = signalUnit(setPoint.getSignalId());
        if (unit == Unit::INVALID_UNIT) {
            // Every unit is known before the old set points go, so a failure keeps them.
            qCWarning(SQLPROGRAMDATABASECONNECTION) << "Can't write setpoint to database with invalid unit"
                                                    << "(signal" << setPoint.getSignalId().getId() << ")";
            return false;
        }
        // Tolerance bounds are differences from the set point, converted as such.
        const ToleranceRange range = setPoint.getToleranceRange();
        statements.append(shared(SqlQuery()
                                     .insertTable(Names::lookupProgramSetpointTableName())
                                     .columns(columns)
                                     .values({id.getId(), setPoint.getSignalId().getId(), setPoint.getValue(unit),
                                              range.getLowerBound().getRelativeValue(unit),
                                              range.getUpperBound().getRelativeValue(unit)},
                                             true)));
    }
    return connection.executeTransaction(statements);
}

QList<SignalValuePair> SqlProgramDatabaseConnection::getProgramSectionSetpoints(const ProgramSectionId& id)
{
    QList<SignalValuePair> setPoints;
    if (!checkDependencies() || !getProgramSectionSetpoints(*connection_, id, setPoints))
        return {};
    return setPoints;
}

bool SqlProgramDatabaseConnection::getProgramSectionSetpoints(ISqlConnection& connection, const ProgramSectionId& id,
                                                              QList<SignalValuePair>& setPoints)
{
    setPoints.clear();
    QList<QList<QVariant>> rows;
    const SqlQuery select = SqlQuery()
                                .selectColumns({setpointColumn(ProgramSetpointProperty::SIGNAL_ID),
                                                setpointColumn(ProgramSetpointProperty::SETPOINT),
                                                setpointColumn(ProgramSetpointProperty::TOLERANCE_RANGE_MIN),
                                                setpointColumn(ProgramSetpointProperty::TOLERANCE_RANGE_MAX)})
                                .fromTable(Names::lookupProgramSetpointTableName())
                                .whereColumn(setpointColumn(ProgramSetpointProperty::PROGRAM_SECTION_ID))
                                .equals(id.getId());
    if (!fetchRows(connection, select, rows))
        return false;
    const auto number = [](const QVariant& value) {
        return sqlhelper::isSqlValueValid(value) ? QVariant(value.toFloat()) : QVariant();
    };
    for (const QList<QVariant>& row : rows) {
        if (!hasWidth(row, 4))
            return false;
        const SignalId signal(sqlhelper::readIntSqlValue(row.at(0), -1));
        const Unit::UnitId unit = signalUnit(signal);
        const QVariant lower = number(row.at(2));
        const QVariant upper = number(row.at(3));
        const ToleranceRange range = lower.isValid() || upper.isValid()
            ? ToleranceRange(ToleranceRange::RELATIVE_RANGE, UnitValue(unit, lower), UnitValue(unit, upper))
            : ToleranceRange();
        setPoints.append(SignalValuePair(signal, UnitValue(unit, number(row.at(1))), range));
    }
    return true;
}

bool SqlProgramDatabaseConnection::deleteProgramSectionSetpoints(const ProgramSectionId& id)
{
    return checkDependencies() && deleteProgramSectionSetpoints(*connection_, id);
}

bool SqlProgramDatabaseConnection::deleteProgramSectionSetpoints(ISqlConnection& connection,
                                                                 const ProgramSectionId& id)
{
    return connection
        .execute(SqlQuery()
                     .deleteFromTable(Names::lookupProgramSetpointTableName())
                     .whereColumn(setpointColumn(ProgramSetpointProperty::PROGRAM_SECTION_ID))
                     .equals(id.getId()))
        .success;
}

bool SqlProgramDatabaseConnection::deleteProgramSetpoints(const ProgramId& id)
{
    return checkDependencies() && deleteProgramSetpoints(*connection_, id);
}

bool SqlProgramDatabaseConnection::deleteProgramSetpoints(ISqlConnection& connection, const ProgramId& id)
{
    return connection
        .execute(deleteSetpointsOfSections(sectionsOfSteps(ProgramStepProperty::PROGRAM_ID, id.getId())))
        .success;
}

// ---- Step repetitions ----

bool SqlProgramDatabaseConnection::parseRepetitionRow(const QList<QVariant>& row,
                                                      ProgramStepRepetition& repetition) const
{
    if (!hasWidth(row, repetitionColumnCount))
        return false;
    using namespace sqlhelper;
    repetition = ProgramStepRepetition(ProgramStepRepetitionId(readIntSqlValue(row.at(0), 0)),
                                       ProgramId(readIntSqlValue(row.at(1), 0)),
                                       ProgramStepId(readIntSqlValue(row.at(2), 0)),
                                       ProgramStepId(readIntSqlValue(row.at(3), 0)), readIntSqlValue(row.at(4), 0));
    return true;
}

bool SqlProgramDatabaseConnection::containsProgramStepRepetitions(const ProgramStepRepetition& repetition)
{
    return checkDependencies() && containsProgramStepRepetitions(*connection_, repetition);
}

bool SqlProgramDatabaseConnection::containsProgramStepRepetitions(ISqlConnection& connection,
                                                                  const ProgramStepRepetition& repetition)
{
    const QVariant found = connection.fetchSingleValue(
        SqlQuery()
            .selectColumn(repetitionColumn(ProgramStepRepetitionProperty::ID))
            .fromTable(Names::lookupProgramStepRepetitionTableName())
            .whereColumn(repetitionColumn(ProgramStepRepetitionProperty::PROGRAM_ID))
            .equals(repetition.getProgramId().getId())
            .andColumn(repetitionColumn(ProgramStepRepetitionProperty::START_STEP_ID))
            .equals(repetition.getStartStepId().getId())
            .andColumn(repetitionColumn(ProgramStepRepetitionProperty::END_STEP_ID))
            .equals(repetition.getEndStepId().getId())
            .limitTo(1));
    return sqlhelper::isSqlValueValid(found);
}

bool SqlProgramDatabaseConnection::addProgramStepRepetition(ProgramStepRepetition& repetition)
{
    return checkDependencies() && addProgramStepRepetition(*connection_, repetition);
}

bool SqlProgramDatabaseConnection::addProgramStepRepetition(ISqlConnection& connection,
                                                            ProgramStepRepetition& repetition)
{
    const ISqlConnection::ExecuteResult result = connection.execute(
        insertWithId(Names::lookupProgramStepRepetitionTableName(), repetitionValues(repetition),
                     repetitionColumn(ProgramStepRepetitionProperty::ID), repetition.getId().getId()));
    if (!result.success)
        return false;
    repetition.setId(ProgramStepRepetitionId(static_cast<ProgramStepRepetitionId::ValueType>(result.lastInsertId)));
    return true;
}

bool SqlProgramDatabaseConnection::updateProgramStepRepetition(const ProgramStepRepetition& repetition)
{
    return checkDependencies() && updateProgramStepRepetition(*connection_, repetition);
}

bool SqlProgramDatabaseConnection::updateProgramStepRepetition(ISqlConnection& connection,
                                                               const ProgramStepRepetition& repetition)
{
    return connection
        .execute(updateById(Names::lookupProgramStepRepetitionTableName(), repetitionValues(repetition),
                            repetitionColumn(ProgramStepRepetitionProperty::ID), repetition.getId().getId()))
        .success;
}

bool SqlProgramDatabaseConnection::updateProgramStepRepetitions(const ProgramId& id,
                                                                QList<ProgramStepRepetition>& repetitions)
{
    return checkDependencies() && updateProgramStepRepetitions(*connection_, id, repetitions);
}

bool SqlProgramDatabaseConnection::updateProgramStepRepetitions(ISqlConnection& connection, const ProgramId& id,
                                                                QList<ProgramStepRepetition>& repetitions)
{
    Savepoint change(connection);
    QList<ProgramStepRepetition> written = repetitions;
    for (ProgramStepRepetition& repetition : written) {
        const bool repetitionWritten = repetition.getId() == ProgramStepRepetitionId()
            ? addProgramStepRepetition(connection, repetition)
            : updateProgramStepRepetition(connection, repetition);
        if (!change.isOpen() || !repetitionWritten)
            return false;
    }
    if (!deleteUnusedProgramStepRepetitions(connection, id, written) || !change.commit())
        return false;
    repetitions = written;
    return true;
}

bool SqlProgramDatabaseConnection::deleteProgramStepRepetition(const ProgramStepRepetitionId& id)
{
    return checkDependencies() && deleteProgramStepRepetition(*connection_, id);
}

bool SqlProgramDatabaseConnection::deleteProgramStepRepetition(ISqlConnection& connection,
                                                               const ProgramStepRepetitionId& id)
{
    return connection
        .execute(SqlQuery()
                     .deleteFromTable(Names::lookupProgramStepRepetitionTableName())
                     .whereColumn(repetitionColumn(ProgramStepRepetitionProperty::ID))
                     .equals(id.getId()))
        .success;
}

bool SqlProgramDatabaseConnection::deleteUnusedProgramStepRepetitions(
    const ProgramId& id, const QList<ProgramStepRepetition>& repetitions)
{
    return checkDependencies() && deleteUnusedProgramStepRepetitions(*connection_, id, repetitions);
}

bool SqlProgramDatabaseConnection::deleteUnusedProgramStepRepetitions(
    ISqlConnection& connection, const ProgramId& id, const QList<ProgramStepRepetition>& repetitions)
{
    QList<QVariant> kept;
    for (const ProgramStepRepetition& repetition : repetitions)
        kept.append(repetition.getId().getId());
    QList<QList<QVariant>> rows;
    if (!fetchRows(connection,
                   SqlQuery()
                       .selectColumn(repetitionColumn(ProgramStepRepetitionProperty::ID))
                       .fromTable(Names::lookupProgramStepRepetitionTableName())
                       .whereColumn(repetitionColumn(ProgramStepRepetitionProperty::PROGRAM_ID))
                       .equals(id.getId())
                       .andColumn(repetitionColumn(ProgramStepRepetitionProperty::ID))
                       .notInList(kept),
                   rows))
        return false;
    QList<QSharedPointer<ISqlQuery>> deletes;
    for (const QList<QVariant>& row : rows) {
        if (row.isEmpty())
            return false;
        deletes.append(shared(SqlQuery()
                                  .deleteFromTable(Names::lookupProgramStepRepetitionTableName())
                                  .whereColumn(repetitionColumn(ProgramStepRepetitionProperty::ID))
                                  .equals(row.first())));
    }
    return deletes.isEmpty() || connection.executeTransaction(deletes);
}

QList<ProgramStepRepetition> SqlProgramDatabaseConnection::getProgramStepRepetitions(const ProgramId& id)
{
    QList<ProgramStepRepetition> repetitions;
    if (!checkDependencies() || !getProgramStepRepetitions(*connection_, id, repetitions))
        return {};
    return repetitions;
}

bool SqlProgramDatabaseConnection::getProgramStepRepetitions(ISqlConnection& connection, const ProgramId& id,
                                                             QList<ProgramStepRepetition>& repetitions)
{
    repetitions.clear();
    QList<QList<QVariant>> rows;
    if (!fetchRows(connection,
                   repetitionSelect()
                       .whereColumn(repetitionColumn(ProgramStepRepetitionProperty::PROGRAM_ID))
                       .equals(id.getId())
                       .orderBy(repetitionColumn(ProgramStepRepetitionProperty::ID), SqlQuery::ASC),
                   rows))
        return false;
    for (const QList<QVariant>& row : rows) {
        ProgramStepRepetition repetition;
        if (!parseRepetitionRow(row, repetition))
            return false;
        repetitions.append(repetition);
    }
    return true;
}

ProgramStepRepetition SqlProgramDatabaseConnection::getProgramStepRepetition(const ProgramSectionId& start,
                                                                             const ProgramSectionId& end)
{
    ProgramStepRepetition repetition;
    if (!checkDependencies() || !getProgramStepRepetition(*connection_, start, end, repetition))
        return {};
    return repetition;
}

bool SqlProgramDatabaseConnection::getProgramStepRepetition(ISqlConnection& connection,
                                                            const ProgramSectionId& start,
                                                            const ProgramSectionId& end,
                                                            ProgramStepRepetition& repetition)
{
    repetition = ProgramStepRepetition();
    const auto stepsOfSection = [](const ProgramSectionId& section) {
        return SqlQuery()
            .selectColumn(stepColumn(ProgramStepProperty::ID))
            .fromTable(Names::lookupProgramStepTableName())
            .whereColumn(stepColumn(ProgramStepProperty::SECTION_ID))
            .equals(section.getId());
    };
    QList<QList<QVariant>> rows;
    if (!fetchRows(connection,
                   repetitionSelect()
                       .whereColumn(repetitionColumn(ProgramStepRepetitionProperty::START_STEP_ID))
                       .inSelectQuery(stepsOfSection(start))
                       .andColumn(repetitionColumn(ProgramStepRepetitionProperty::END_STEP_ID))
                       .inSelectQuery(stepsOfSection(end)),
                   rows))
        return false;
    if (rows.size() > 1) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "More than one repetition from section" << start.getId()
                                                << "to section" << end.getId();
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return false;
    }
    return rows.isEmpty() || parseRepetitionRow(rows.first(), repetition);
}

// ---- Exchange files ----

bool SqlProgramDatabaseConnection::isDatabaseFile(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return false;
    QList<QList<QVariant>> rows;
    // Without the list the file might be the database itself; it is not risked.
    if (!fetchRows(*connection_, FixedSqlStatement(QStringLiteral("PRAGMA database_list")), rows))
        return true;
    for (const QList<QVariant>& row : rows) {
        if (row.size() >= 3 && QFileInfo(row.at(2).toString()).canonicalFilePath() == target)
            return true;
    }
    return false;
}

bool SqlProgramDatabaseConnection::exportProgram(const ProgramId& id, const QUrl& file)
{
    if (!checkDependencies())
        return false;
    const QString path = ProgramExchangeFile::localPath(file);
    if (!path.isEmpty() && isDatabaseFile(path)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not open file" << file
                                                << "- it is the database the programs are kept in";
        return false;
    }
    ProgramExchangeFile exchangeFile;
    if (path.isEmpty() || !exchangeFile.create(path)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not open file" << file;
        return false;
    }
    if (!exchangeFile.createTables()) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not create tables";
        return false;
    }
    CopyRun run(*connection_, exchangeFile.connection(), [](ProgramData&, bool) {}, "Could not export subprogram");
    if (copyProgramTree(run, id) == ProgramId())
        return false;
    if (!exchangeFile.finish()) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not write file" << file;
        return false;
    }
    return true;
}

ProgramId SqlProgramDatabaseConnection::importProgram(const QUrl& file, const UserId& user)
{
    if (!checkDependencies())
        return {};
    const QString path = ProgramExchangeFile::localPath(file);
    ProgramExchangeFile exchangeFile;
    if (path.isEmpty() || !exchangeFile.openForReading(path)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not open file" << file;
        return {};
    }
    const QString baseName = QFileInfo(path).baseName();
    CopyRun run(exchangeFile.connection(), *connection_,
                [this, baseName, user](ProgramData& program, bool root) {
                    program.setUserId(user);
                    program.setEdited(false);
                    program.setName(importedName(*connection_, baseName, root));
                },
                "Could not import subprogram");
    // The exchange file's root program is always its first.
    return copyProgramTree(run, ProgramId(1));
}

QString SqlProgramDatabaseConnection::importedName(ISqlConnection& connection, const QString& baseName, bool root)
{
    const QString kind = root ? QStringLiteral("imported") : QStringLiteral("subimported");
    QString name = QStringLiteral("%1_%2%3").arg(baseName, kind, QString());
    for (int counter = 1; findProgramByName(connection, name) != ProgramId(); ++counter)
        name = QStringLiteral("%1_%2%3").arg(baseName, kind, QString::number(counter));
    return name;
}

ProgramId SqlProgramDatabaseConnection::copyProgramTree(CopyRun& run, const ProgramId& id)
{
    // All or nothing: a failure anywhere leaves the target's program tables as they were.
    Savepoint change(run.target);
    if (!change.isOpen())
        return {};
    const ProgramId copied = copyProgram(run, id, true);
    if (copied == ProgramId() || !change.commit())
        return {};
    return copied;
}

ProgramId SqlProgramDatabaseConnection::copyProgram(CopyRun& run, const ProgramId& id, bool root)
{
    const auto done = run.copied.constFind(id);
    if (done != run.copied.constEnd())
        return *done;
    ProgramData program;
    if (!getProgram(run.source, id, program) || program.getId() == ProgramId()) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "No program found" << "(program" << id.getId() << ")";
        return {};
    }
    program.setId(ProgramId());
    run.prepare(program, root);
    if (!addProgram(run.target, program)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not add program";
        return {};
    }
    if (!copySteps(run, id, program.getId()))
        return {};
    run.copied.insert(id, program.getId());
    return program.getId();
}

bool SqlProgramDatabaseConnection::copySteps(CopyRun& run, const ProgramId& from, const ProgramId& to)
{
    QList<ProgramStep> steps;
    QList<ProgramStepRepetition> repetitions;
    if (!getProgramSteps(run.source, from, steps) || !getProgramStepRepetitions(run.source, from, repetitions))
        return false;

    // Ids belong to the file they were given in; the target gives its own.
    QHash<ProgramStepId, ProgramStepId> stepIds;
    for (ProgramStep step : steps) {
        const ProgramStepId sourceId = step.getId();
        if (step.isSubProgram()) {
            ProgramData subProgram = step.getSubProgram();
            subProgram.setId(copyProgram(run, subProgram.getId(), false));
            if (subProgram.getId() == ProgramId()) {
                qCWarning(SQLPROGRAMDATABASECONNECTION) << run.subProgramFailure;
                return false;
            }
            step.setSubProgram(subProgram);
        } else if (step.isSection()) {
            ProgramSection section = step.getSection();
            section.setId(ProgramSectionId());
            step.setSection(section);
        }
        step.setId(ProgramStepId());
        step.setProgramId(to);
        if (!addProgramStep(run.target, step)) {
            qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not add program step";
            return false;
        }
        stepIds.insert(sourceId, step.getId());
    }

    for (ProgramStepRepetition repetition : repetitions) {
        const ProgramStepId start = stepIds.value(repetition.getStartStepId());
        const ProgramStepId end = stepIds.value(repetition.getEndStepId());
        repetition.setId(ProgramStepRepetitionId());
        repetition.setProgramId(to);
        repetition.setStartStepId(start);
        repetition.setEndStepId(end);
        // A repetition of steps the program does not have cannot be carried over.
        if (start == ProgramStepId() || end == ProgramStepId() || !addProgramStepRepetition(run.target, repetition)) {
            qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not add program step repetition";
            return false;
        }
    }
    return true;
}

} // namespace quorin::base::connection::databaseconnection
