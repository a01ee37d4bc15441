#pragma once

#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Schema/ColumnTables.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/ProgramData.h"
#include "Domain/Types/ProgramSection.h"
#include "Domain/Types/ProgramStep.h"
#include "Domain/Types/ProgramStepRepetition.h"
#include "Domain/Types/PropertyEnumerations.h"
#include "Domain/Types/Unit.h"
#include "Domain/Types/UnitValue.h"

#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>

// The statements and column lists of the program tables, shared by the program repository and
// its exchange-file copy.
namespace quorin::base::connection::databaseconnection::programstatements {

using ColumnValuePair = SqlQuery::ColumnValuePair;

constexpr int programColumnCount = columntables::count(columntables::programColumns);
constexpr int stepColumnCount = columntables::count(columntables::programStepColumns);
constexpr int sectionColumnCount = columntables::count(columntables::programSectionColumns);
constexpr int setpointColumnCount = columntables::count(columntables::programSetpointColumns);
constexpr int repetitionColumnCount = columntables::count(columntables::programStepRepetitionColumns);

QString programColumn(domain::types::ProgramProperty property);
QString stepColumn(domain::types::ProgramStepProperty property);
QString sectionColumn(domain::types::ProgramSectionProperty property);
QString setpointColumn(domain::types::ProgramSetpointProperty property);
QString repetitionColumn(domain::types::ProgramStepRepetitionProperty property);

// The columns of a table in the order of its property enumeration.
template <typename Property>
QStringList columnsOf(QString (*lookup)(Property), int count)
{
    QStringList names;
    for (int value = 0; value < count; ++value)
        names.append(lookup(static_cast<Property>(value)));
    return names;
}

QVariant nullWhenZero(qint64 value);
bool fetchRows(domain::api::ISqlConnection& connection, const domain::api::ISqlQuery& query,
               QList<QList<QVariant>>& rows);

SqlQuery programSelect();
SqlQuery repetitionSelect();
// The sections of the section steps whose `column` equals `value`.
SqlQuery sectionsOfSteps(domain::types::ProgramStepProperty column, const QVariant& value);
SqlQuery deleteSetpointsOfSections(const SqlQuery& sections);
SqlQuery deleteSections(const SqlQuery& sections);

QList<ColumnValuePair> programValues(const domain::types::ProgramData& program);
QList<ColumnValuePair> stepValues(const domain::types::ProgramStep& step);
QList<ColumnValuePair> sectionValues(const domain::types::ProgramSection& section);
QList<ColumnValuePair> repetitionValues(const domain::types::ProgramStepRepetition& repetition);

// The insert of a record; its id goes along only when it is set, so that 0 lets the database choose.
SqlQuery insertWithId(const QString& table, QList<ColumnValuePair> values, const QString& idColumn, int id);
SqlQuery updateById(const QString& table, const QList<ColumnValuePair>& values, const QString& idColumn, int id);

// The number a set point's value (or, relative, a tolerance bound) is stored as in `unit`; false when
// it has none there (a text, units of different kinds, beyond a float). No value is stored as NULL.
bool storedNumber(const domain::types::UnitValue& given, domain::types::Unit::UnitId unit, bool relative,
                  QVariant& stored);
// The value a program column stores for `given`; false when the column cannot hold it as given.
bool programColumnValue(domain::types::ProgramProperty property, const QVariant& given, QVariant& stored);

// The type of a step as every reader takes it, whether stored as a number, as text or as a blob.
int stepTypeOf(const QVariant& value);
// Whether program `from` calls `target`, directly or through others; false when it could not be read.
bool callsProgram(domain::api::ISqlConnection& connection, const domain::types::ProgramId& from,
                  const domain::types::ProgramId& target, bool& calls);
// The first program other than `id` with a step that calls `id` (0 when none); false when unreadable.
bool firstCallerOf(domain::api::ISqlConnection& connection, const domain::types::ProgramId& id,
                   domain::types::ProgramId& caller);
// A program with its steps, sections, set points and repetitions, in the order they can go.
QList<QSharedPointer<domain::api::ISqlQuery>> deleteProgramWithItsRows(const domain::types::ProgramId& id);
// Whether program `id` calls itself, directly or through others; false when it could not be read.
bool callsItself(domain::api::ISqlConnection& connection, const domain::types::ProgramId& id, bool& calls);

} // namespace quorin::base::connection::databaseconnection::programstatements
