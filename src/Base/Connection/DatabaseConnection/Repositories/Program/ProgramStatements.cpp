#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramStatements.h"

#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"

#include <QSet>

namespace quorin::base::connection::databaseconnection::programstatements {

using namespace domain::types;
using domain::api::ISqlConnection;
using domain::api::ISqlQuery;
using Names = SchemaNames;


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

bool callsItself(ISqlConnection& connection, const ProgramId& id, bool& calls)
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

} // namespace quorin::base::connection::databaseconnection::programstatements
