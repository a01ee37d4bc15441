/*
 * Builds the SQL statements, column-value lists and read-side checks that the program repository
 * and the exchange-file copy share for the five program tables. Column and table names all come
 * from SchemaNames lookups, and selects list the columns in enumeration order, so a row's position
 * i matches property value i. Writers turn domain records into ColumnValuePair lists, where an
 * unset id (0) becomes NULL. Readers collect rows through fetchRows, and the call-graph checks
 * walk the step table in C++ rather than in SQL. No state is kept between calls; each function
 * builds fresh queries.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramStatements.h"

#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"

#include <QSet>
#include <QSharedPointer>

#include <cmath>

namespace quorin::base::connection::databaseconnection::programstatements {

using namespace domain::types;
using domain::api::ISqlConnection;
using domain::api::ISqlQuery;
using Names = SchemaNames;


// These five wrappers only forward to the SchemaNames lookups, so the statements below read as
// property names rather than schema calls.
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

// An unset reference is written as NULL rather than as id 0. For example, a program whose user id
// is 0 stores NULL in its user column.
QVariant nullWhenZero(qint64 value)
{
    return value == 0 ? QVariant() : QVariant(value);
}

bool fetchRows(ISqlConnection& connection, const ISqlQuery& query, QList<QList<QVariant>>& rows)
{
    // Cleared first, so the list holds only this fetch's rows even when it fails part way; the
    // callback's second argument is ignored.
    rows.clear();
    return connection.fetch(query, [&rows](const QList<QVariant>& row, int) { rows.append(row); });
}

SqlQuery programSelect()
{
    // columnsOf walks property values 0 to programColumnCount - 1, so a fetched row can be indexed
    // by ProgramProperty value.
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
    // Meant as a subquery: the section ids that the section steps matching `column` refer to. The
    // step-type test keeps the section id of any other step type out.
    return SqlQuery()
        .selectColumn(stepColumn(ProgramStepProperty::SECTION_ID))
        .fromTable(Names::lookupProgramStepTableName())
        .whereColumn(stepColumn(column))
        .equals(value)
        .andColumn(stepColumn(ProgramStepProperty::STEP_TYPE))
        .equals(int(ProgramStep::SECTION_STEP));
}

// Removes the set points whose section id appears in `sections`; the subquery is read from the
// step table, so those steps must still exist.
SqlQuery deleteSetpointsOfSections(const SqlQuery& sections)
{
    return SqlQuery()
        .deleteFromTable(Names::lookupProgramSetpointTableName())
        .whereColumn(setpointColumn(ProgramSetpointProperty::PROGRAM_SECTION_ID))
        .inSelectQuery(sections);
}

// Removes the sections themselves by the same subquery, so it too has to run before the steps go.
SqlQuery deleteSections(const SqlQuery& sections)
{
    return SqlQuery()
        .deleteFromTable(Names::lookupProgramSectionTableName())
        .whereColumn(sectionColumn(ProgramSectionProperty::ID))
        .inSelectQuery(sections);
}

QList<ColumnValuePair> programValues(const ProgramData& program)
{
    // A chamber type id of 0 is stored as NULL, the same way nullWhenZero treats the user id.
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
    // Only a section step carries a section id and only a sub-program step a sub-program id; any
    // other step type writes neither column.
    if (step.isSection())
        values.append({stepColumn(ProgramStepProperty::SECTION_ID), step.getSection().getId().getId()});
    else if (step.isSubProgram())
        values.append({stepColumn(ProgramStepProperty::SUB_PROGRAM_ID), step.getSubProgram().getId().getId()});
    return values;
}

QList<ColumnValuePair> sectionValues(const ProgramSection& section)
{
    // A duration of 0 seconds is stored as NULL.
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
    // For example, id 0 leaves the id column out so the database assigns one, while id 7 appends
    // {idColumn, 7} and the row keeps that id.
    if (id != 0)
        values.append({idColumn, id});
    return SqlQuery().insertTableColumnValuePairs(table, values);
}

SqlQuery updateById(const QString& table, const QList<ColumnValuePair>& values, const QString& idColumn, int id)
{
    return SqlQuery().updateTable(table).setColumnValuePairs(values).whereColumn(idColumn).equals(id);
}

bool storedNumber(const UnitValue& given, Unit::UnitId unit, bool relative, QVariant& stored)
{
    // Starts as NULL, so a value that is not a number returns false with nothing stored.
    stored = QVariant();
    // No value is stored as none, and reads back as none.
    if (!given.isValid())
        return true;
    bool number = false;
    // The raw value must read as a double, so a text value such as a label is rejected before any
    // unit conversion.
    given.getValue().toDouble(&number);
    if (!number)
        return false;
    // Relative asks for the value as a tolerance bound in `unit`, otherwise the plain value
    // converted to `unit`.
    stored = relative ? given.getRelativeValue(unit) : given.getValue(unit);
    // NaN from units of different kinds, or beyond a float: SQLite would keep NULL or infinity.
    return std::isfinite(stored.toFloat());
}

bool programColumnValue(ProgramProperty property, const QVariant& given, QVariant& stored)
{
    stored = given;
    // NULL passes unchanged in any column.
    if (given.isNull())
        return true;
    bool ok = false;
    switch (property) {
    case ProgramProperty::PROGRAM_NAME:
    case ProgramProperty::INFO_TEXT:
        stored = given.toString();
        return given.canConvert<QString>();
    case ProgramProperty::EDITED: {
        const QString text = given.toString().trimmed().toLower();
        // Accepts a real bool or the trimmed, lower-cased texts 0, 1, true and false, so " TRUE "
        // is accepted and "yes" is not. Even on rejection, stored holds toBool's result.
        const bool known = given.userType() == QMetaType::Bool || text == QLatin1String("0") || text == QLatin1String("1")
            || text == QLatin1String("true") || text == QLatin1String("false");
        stored = given.toBool();
        return known;
    }
    case ProgramProperty::CHAMBER_TYPE_ID: {
        // Unsigned 64 bits, as the reader takes it.
        const QString text = given.toString().trimmed();
        const qulonglong value = text.toULongLong(&ok);
        stored = QVariant(value);
        // Floating-point variants are refused even when whole, so 3.0 fails although its text
        // converts.
        return ok && given.userType() != QMetaType::Double && given.userType() != QMetaType::Float;
    }
    case ProgramProperty::ID:
    case ProgramProperty::USER_ID:
    case ProgramProperty::PROGRAM_TYPE: {
        const QString text = given.toString().trimmed();
        // Trimmed text must parse as an int: "12 " gives 12, while "1.5" or "abc" fails.
        const int value = text.toInt(&ok);
        stored = value;
        return ok;
    }
    }
    // Reached only by a property value that no case covers.
    return false;
}

int stepTypeOf(const QVariant& value)
{
    // INVALID_STEP is the fallback passed to readIntSqlValue, so an unreadable type never equals a
    // real step type.
    return sqlhelper::readIntSqlValue(value, ProgramStep::INVALID_STEP);
}

bool callsProgram(ISqlConnection& connection, const ProgramId& from, const ProgramId& target, bool& calls)
{
    // Follows the calls level by level; each program is asked once, so a loop elsewhere ends too.
    // The step type is judged as the step reader judges it, not by SQL, whatever form it is stored in.
    calls = false;
    QSet<int> visited;
    // Breadth-first: each round asks for the steps of all programs in the frontier at once. With A
    // calling B and B calling C, a target of C is found in the second round.
    QList<QVariant> frontier{from.getId()};
    while (!frontier.isEmpty()) {
        QList<QList<QVariant>> rows;
        const SqlQuery called = SqlQuery()
                                    .selectColumns({stepColumn(ProgramStepProperty::STEP_TYPE),
                                                    stepColumn(ProgramStepProperty::SUB_PROGRAM_ID)})
                                    .fromTable(Names::lookupProgramStepTableName())
                                    .whereColumn(stepColumn(ProgramStepProperty::PROGRAM_ID))
                                    .inList(frontier);
        // A failed read returns false with calls still false.
        if (!fetchRows(connection, called, rows))
            return false;
        frontier.clear();
        for (const QList<QVariant>& row : rows) {
            // Malformed rows and steps of any other type are skipped, even if their sub-program
            // column holds a value.
            if (row.size() != 2 || stepTypeOf(row.at(0)) != ProgramStep::SUB_PROGRAM_STEP)
                continue;
            const int program = sqlhelper::readIntSqlValue(row.at(1), 0);
            if (program == target.getId()) {
                calls = true;
                return true;
            }
            // An id of 0 or an unreadable id is not followed, and `visited` keeps a program from
            // being asked twice, which ends cycles.
            if (program != 0 && !visited.contains(program)) {
                visited.insert(program);
                frontier.append(program);
            }
        }
    }
    return true;
}

bool firstCallerOf(ISqlConnection& connection, const ProgramId& id, ProgramId& caller)
{
    caller = ProgramId();
    QList<QList<QVariant>> calls;
    // Steps in other programs whose sub-program column names `id`. Steps of `id` itself are
    // excluded, so a self-call never counts as its own caller.
    if (!fetchRows(connection,
                   SqlQuery()
                       .selectColumns({stepColumn(ProgramStepProperty::PROGRAM_ID), stepColumn(ProgramStepProperty::STEP_TYPE)})
                       .fromTable(Names::lookupProgramStepTableName())
                       .whereColumn(stepColumn(ProgramStepProperty::SUB_PROGRAM_ID))
                       .equals(id.getId())
                       .andColumn(stepColumn(ProgramStepProperty::PROGRAM_ID))
                       .isNotEqual(id.getId()),
                   calls))
        return false;
    for (const QList<QVariant>& call : calls) {
        // The step type is checked here rather than in SQL, so a step of another type that still
        // holds `id` is not a caller.
        if (call.size() == 2 && stepTypeOf(call.at(1)) == ProgramStep::SUB_PROGRAM_STEP) {
            caller = ProgramId(sqlhelper::readIntSqlValue(call.at(0), 0));
            return true;
        }
    }
    // No caller found is a successful read with caller left at 0.
    return true;
}

QList<QSharedPointer<ISqlQuery>> deleteProgramWithItsRows(const ProgramId& id)
{
    // Files whose tables have no cascades keep steps and repetitions otherwise; sections never cascade.
    const SqlQuery sections = sectionsOfSteps(ProgramStepProperty::PROGRAM_ID, id.getId());
    const auto deleteWhere = [&id](const QString& table, const QString& column) -> QSharedPointer<ISqlQuery> {
        return QSharedPointer<SqlQuery>::create(SqlQuery().deleteFromTable(table).whereColumn(column).equals(id.getId()));
    };
    // Set points before sections and both before steps, since they are found through the steps;
    // repetitions and steps go before their program row.
    return {
        QSharedPointer<SqlQuery>::create(deleteSetpointsOfSections(sections)),
        QSharedPointer<SqlQuery>::create(deleteSections(sections)),
        deleteWhere(Names::lookupProgramStepRepetitionTableName(), repetitionColumn(ProgramStepRepetitionProperty::PROGRAM_ID)),
        deleteWhere(Names::lookupProgramStepTableName(), stepColumn(ProgramStepProperty::PROGRAM_ID)),
        deleteWhere(Names::lookupProgramTableName(), programColumn(ProgramProperty::ID)),
    };
}

bool callsItself(ISqlConnection& connection, const ProgramId& id, bool& calls)
{
    // The walk starts from the program's own steps, so a direct self-call is found in the first
    // round.
    return callsProgram(connection, id, id, calls);
}

} // namespace quorin::base::connection::databaseconnection::programstatements
