// The program repository's step repetitions.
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

// Builds a repetition by position: the repetition, program, start step and end step ids, then the
// last int, each read with 0 as its fallback. A row of the wrong width returns false and leaves
// repetition untouched.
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

// Returns false both when dependencies are missing and when no matching row exists.
bool SqlProgramDatabaseConnection::containsProgramStepRepetitions(const ProgramStepRepetition& repetition)
{
    return checkDependencies() && containsProgramStepRepetitions(*connection_, repetition);
}

// Matches on program, start step and end step but ignores the repetition's own id, so a repetition
// that was never stored can be tested too. The result is true when the query yields a valid id.
bool SqlProgramDatabaseConnection::containsProgramStepRepetitions(ISqlConnection& connection,
                                                                  const ProgramStepRepetition& repetition)
{
    // limitTo(1) stops at the first match, since the number of matches does not change the answer.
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

// Runs the insert without a savepoint of its own. The repetition's id is replaced from
// lastInsertId only after the statement succeeds.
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

// Writes the row under the repetition's id through updateOneRow, with no savepoint of its own.
bool SqlProgramDatabaseConnection::updateProgramStepRepetition(ISqlConnection& connection,
                                                               const ProgramStepRepetition& repetition)
{
    return updateOneRow(connection,
                        updateById(Names::lookupProgramStepRepetitionTableName(), repetitionValues(repetition),
                                   repetitionColumn(ProgramStepRepetitionProperty::ID), repetition.getId().getId()));
}

bool SqlProgramDatabaseConnection::updateProgramStepRepetitions(const ProgramId& id,
                                                                QList<ProgramStepRepetition>& repetitions)
{
    return checkDependencies() && updateProgramStepRepetitions(*connection_, id, repetitions);
}

// Writes a program's full repetition list inside one savepoint. It inserts new entries, updates
// the others, and then deletes the program's rows that are missing from the list.
bool SqlProgramDatabaseConnection::updateProgramStepRepetitions(ISqlConnection& connection, const ProgramId& id,
                                                                QList<ProgramStepRepetition>& repetitions)
{
    Savepoint change(connection);
    // Works on a copy, so the caller's list receives the new ids only after the commit and stays
    // as passed in on failure.
    QList<ProgramStepRepetition> written = repetitions;
    for (ProgramStepRepetition& repetition : written) {
        // A default id marks an entry that was never stored; that entry is inserted and gets its
        // id here.
        const bool repetitionWritten = repetition.getId() == ProgramStepRepetitionId()
            ? addProgramStepRepetition(connection, repetition)
            : updateProgramStepRepetition(connection, repetition);
        // The savepoint is checked after each write, so a savepoint that never opened stops the
        // loop at the first entry.
        if (!change.isOpen() || !repetitionWritten)
            return false;
    }
    // By now written holds the ids from the inserts, so rows added just above are among the kept
    // ids and survive the delete.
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

// Deletes the program's rows whose id is not in the list. For example, with rows 10, 11 and 12
// stored and a list holding 10 and 12, only 11 is fetched and deleted. When nothing is fetched, no
// transaction runs and the result is true.
bool SqlProgramDatabaseConnection::deleteUnusedProgramStepRepetitions(
    ISqlConnection& connection, const ProgramId& id, const QList<ProgramStepRepetition>& repetitions)
{
    QList<QVariant> kept;
    // Entries that still hold a default id add that id to the kept list as well.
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
    // Each id gets its own delete statement, and all of them are collected first so they run in a
    // single transaction.
    QList<QSharedPointer<ISqlQuery>> deletes;
    for (const QList<QVariant>& row : rows) {
        // A fetched row without a column stops the method before any delete runs.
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

// Reads all repetitions of a program in ascending id order. A malformed row returns false, with
// the repetitions before it already in the list.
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

// Returns a default repetition both on failure and when no repetition links the two sections.
ProgramStepRepetition SqlProgramDatabaseConnection::getProgramStepRepetition(const ProgramSectionId& start,
                                                                             const ProgramSectionId& end)
{
    ProgramStepRepetition repetition;
    if (!checkDependencies() || !getProgramStepRepetition(*connection_, start, end, repetition))
        return {};
    return repetition;
}

// Takes section ids rather than step ids. A repetition matches when its start step belongs to the
// start section and its end step belongs to the end section, which is found through subqueries on
// the step table.
bool SqlProgramDatabaseConnection::getProgramStepRepetition(ISqlConnection& connection,
                                                            const ProgramSectionId& start,
                                                            const ProgramSectionId& end,
                                                            ProgramStepRepetition& repetition)
{
    // Reset first, so no match, a failed query and an unparsable row all leave a default
    // repetition.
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
    // Two or more matches make the pair ambiguous, so the method warns, emits UNEXPECTED_RESULT
    // and returns false instead of picking one.
    if (rows.size() > 1) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "More than one repetition from section" << start.getId()
                                                << "to section" << end.getId();
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return false;
    }
    // No match is not an error; it returns true with the default repetition.
    return rows.isEmpty() || parseRepetitionRow(rows.first(), repetition);
}

} // namespace quorin::base::connection::databaseconnection
