// The program repository's sections and their set points.
#include "Base/Connection/DatabaseConnection/Repositories/Program/SqlProgramDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramStatements.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"

#include <QSharedPointer>

namespace quorin::base::connection::databaseconnection {

using namespace domain::types;
using domain::api::ISqlConnection;
using domain::api::ISqlQuery;
using Names = SchemaNames;

using namespace programstatements;

bool SqlProgramDatabaseConnection::addSection(ProgramSection& section)
{
    return checkDependencies() && addSection(*connection_, section);
}

// Inserts the section row and then replaces its set points under the id the database returned. The
// caller's section gets that id only after the commit succeeds, so after a failure it keeps the id
// it had.
bool SqlProgramDatabaseConnection::addSection(ISqlConnection& connection, ProgramSection& section)
{
    // The insert and every set point write sit inside this savepoint, and each early return below
    // skips change.commit().
    Savepoint change(connection);
    const ISqlConnection::ExecuteResult result =
        connection.execute(insertWithId(Names::lookupProgramSectionTableName(), sectionValues(section),
                                        sectionColumn(ProgramSectionProperty::ID), section.getId().getId()));
    // If the savepoint failed to open, the insert's result counts for nothing, even when the
    // statement itself succeeded.
    if (!change.isOpen() || !result.success)
        return false;
    const ProgramSectionId added(static_cast<ProgramSectionId::ValueType>(result.lastInsertId));
    // The set points go under the returned id, not under section.getId(), which still holds the id
    // that was passed to the insert.
    if (!addSetpoints(connection, added, section.getSetPoints()) || !change.commit())
        return false;
    section.setId(added);
    return true;
}

bool SqlProgramDatabaseConnection::updateSection(ProgramSection& section)
{
    return checkDependencies() && updateSection(*connection_, section);
}

// Rewrites the section row by its id and then replaces all its set points. The && chain stops at
// the first failing step, so commit runs only when the savepoint opened, the row passed
// updateOneRow and every set point was written.
bool SqlProgramDatabaseConnection::updateSection(ISqlConnection& connection, ProgramSection& section)
{
    Savepoint change(connection);
    return change.isOpen()
        && updateOneRow(connection, updateById(Names::lookupProgramSectionTableName(), sectionValues(section),
                                               sectionColumn(ProgramSectionProperty::ID), section.getId().getId()))
        && addSetpoints(connection, section.getId(), section.getSetPoints()) && change.commit();
}

// Returns a default ProgramSection both when the lookup fails and when no row has the id, so the
// result alone can't tell these cases apart.
ProgramSection SqlProgramDatabaseConnection::getProgramSection(const ProgramSectionId& id)
{
    ProgramSection section;
    if (!checkDependencies() || !getProgramSection(*connection_, id, section))
        return {};
    return section;
}

// Reads one section row and its set points. It returns false only when a query fails or the row is
// malformed, and returns true with found left false when no row has the id.
bool SqlProgramDatabaseConnection::getProgramSection(ISqlConnection& connection, const ProgramSectionId& id,
                                                     ProgramSection& section, bool* found)
{
    // Reset first, so an early return never leaves data from an earlier section in the caller's
    // object.
    section = ProgramSection();
    if (found)
        *found = false;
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
    // found becomes true as soon as a row exists, even if the width check or the set point read
    // below then fails.
    if (found)
        *found = true;
    const QList<QVariant>& row = rows.first();
    QList<SignalValuePair> setPoints;
    // The row is read by position, so it needs as many columns as the select listed.
    if (!hasWidth(row, sectionColumnCount) || !getProgramSectionSetpoints(connection, id, setPoints))
        return false;
    using namespace sqlhelper;
    // Each read carries its own fallback: 0, RAMP, false and an empty string.
    section = ProgramSection(ProgramSectionId(readIntSqlValue(row.at(0), 0)), setPoints,
                             readIntSqlValue(row.at(1), 0),
                             readEnumSqlValue(row.at(2), ProgramSection::RAMP),
                             readBoolSqlValue(row.at(3), false),
                             ProgramSectionEvent(readStringSqlValue(row.at(4), QString())));
    return true;
}

bool SqlProgramDatabaseConnection::deleteProgramSection(const ProgramSectionId& id)
{
    return checkDependencies() && deleteProgramSection(*connection_, id);
}

// Both deletes go to one executeTransaction call, with the set points first. This way the set
// point rows that name this section by PROGRAM_SECTION_ID are removed together with the section
// row.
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

// One query picks the sections reached from the program's steps and drives both deletes. The set
// points of those sections go before the sections themselves, in one transaction.
bool SqlProgramDatabaseConnection::deleteProgramSections(ISqlConnection& connection, const ProgramId& id)
{
    const SqlQuery sections = sectionsOfSteps(ProgramStepProperty::PROGRAM_ID, id.getId());
    return connection.executeTransaction({shared(deleteSetpointsOfSections(sections)), shared(deleteSections(sections))});
}

bool SqlProgramDatabaseConnection::addSetpoints(const ProgramSectionId& id, const QList<SignalValuePair>& setPoints)
{
    return checkDependencies() && addSetpoints(*connection_, id, setPoints);
}

// Replaces a section's set points with one delete of all its rows followed by one insert per set
// point, all run in one transaction. An empty list only deletes, and every set point is checked
// before any statement runs.
bool SqlProgramDatabaseConnection::addSetpoints(ISqlConnection& connection, const ProgramSectionId& id,
                                                const QList<SignalValuePair>& setPoints)
{
    QList<QSharedPointer<ISqlQuery>> statements{
        shared(SqlQuery()
                   .deleteFromTable(Names::lookupProgramSetpointTableName())
                   .whereColumn(setpointColumn(ProgramSetpointProperty::PROGRAM_SECTION_ID))
                   .equals(id.getId())),
    };
    // The insert values below come in the order section id, signal id, value, lower bound, upper
    // bound, and this column list has to follow that order.
    const QStringList columns =
        columnsOf<ProgramSetpointProperty>(&Names::lookupProgramSetpointColumnName, setpointColumnCount);
    for (const SignalValuePair& setPoint : setPoints) {
        const Unit::UnitId unit = signalUnit(setPoint.getSignalId());
        if (unit == Unit::INVALID_UNIT) {
            // Every unit is known before the old set points go, so a failure keeps them.
            qCWarning(SQLPROGRAMDATABASECONNECTION) << "Can't write setpoint to database with invalid unit"
                                                    << "(signal" << setPoint.getSignalId().getId() << ")";
            // This path logs a warning but, unlike the number check below, emits no error signal.
            return false;
        }
        // Tolerance bounds are differences from the set point, converted as such.
        const ToleranceRange range = setPoint.getToleranceRange();
        QVariant value;
        QVariant lower;
        QVariant upper;
        // storedNumber fills its last argument and reports false when the value has no number in
        // the unit. Its third argument is true only for the two bounds.
        if (!storedNumber(setPoint.getValue(), unit, false, value) || !storedNumber(range.getLowerBound(), unit, true, lower)
            || !storedNumber(range.getUpperBound(), unit, true, upper)) {
            qCWarning(SQLPROGRAMDATABASECONNECTION) << "Can't write setpoint of signal" << setPoint.getSignalId().getId()
                                                    << "- its value or tolerance has no number in the signal's unit";
            emit error(DatabaseConnectionError::EXECUTION_FAILED);
            return false;
        }
        statements.append(shared(SqlQuery()
                                     .insertTable(Names::lookupProgramSetpointTableName())
                                     .columns(columns)
                                     .values({id.getId(), setPoint.getSignalId().getId(), value, lower, upper}, true)));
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

// Reads a section's set points from four named columns, so positions 0 to 3 are signal, set point,
// lower bound and upper bound. A row of another width stops the read with false and leaves the
// earlier set points in the list.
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
    // A value that isn't a valid SQL value becomes an invalid QVariant; any other value becomes a
    // float.
    const auto number = [](const QVariant& value) {
        return sqlhelper::isSqlValueValid(value) ? QVariant(value.toFloat()) : QVariant();
    };
    for (const QList<QVariant>& row : rows) {
        if (!hasWidth(row, 4))
            return false;
        const SignalId signal(sqlhelper::readIntSqlValue(row.at(0), -1));
        // The unit is not stored in the row; it is the signal's current unit from signalUnit. A
        // missing signal id is read as -1.
        const Unit::UnitId unit = signalUnit(signal);
        const QVariant lower = number(row.at(2));
        const QVariant upper = number(row.at(3));
        // A range is built when either bound is present. For example, lower NULL and upper 1.0
        // give a RELATIVE_RANGE with an invalid lower bound and 1.0 as the upper bound, both in
        // the signal's unit. When both bounds are NULL, the range stays default.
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

// A single delete outside any transaction; the section row stays.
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

// Deletes the set points of every section reached from the program's steps in one statement, and
// leaves the section rows in place.
bool SqlProgramDatabaseConnection::deleteProgramSetpoints(ISqlConnection& connection, const ProgramId& id)
{
    return connection
        .execute(deleteSetpointsOfSections(sectionsOfSteps(ProgramStepProperty::PROGRAM_ID, id.getId())))
        .success;
}

} // namespace quorin::base::connection::databaseconnection
