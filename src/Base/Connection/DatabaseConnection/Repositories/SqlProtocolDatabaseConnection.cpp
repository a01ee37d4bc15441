/*
 * Writes system log ("protocol") entries to a SQL table and reads them back through an
 * ISqlConnection set by setDependencies. addProtocolEntry turns an entry into column/value pairs,
 * storing at most getMaxNumArguments() arguments in numbered columns. For reading,
 * prepareProtocolEntrySelectQuery builds a select joined to the user table with a time condition,
 * the two public getProtocolEntries overloads add a level or user filter plus ordering, and the
 * query overload fetches rows and turns each into a ProtocolEntry via parseRow. Failures are
 * logged and reported through the error signal. The constructor flag changes how a BASIC level
 * filter is applied.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlProtocolDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/StoredTime.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <algorithm>

namespace quorin::base::connection::databaseconnection {

// Defines the category that the matching header declares, under the name used for filtering log
// output.
Q_LOGGING_CATEGORY(SQLPROTOCOLDATABASECONNECTION, "quorin.SqlProtocolDatabaseConnection")

using namespace domain::types;
using Names = SchemaNames;

namespace {

QString entryColumn(ProtocolEntryProperty property)
{
    return Names::lookupProtocolEntryColumnName(property);
}

// The ARG_N column name carries a placeholder that the number fills, so argument columns are
// numbered from 1 up to getMaxNumArguments().
QString argumentColumn(int number)
{
    return entryColumn(ProtocolEntryProperty::ARG_N).arg(number);
}

// Columns are qualified with their table because the select joins the entry and user tables.
SqlQuery::TableColumnPair entryTableColumn(const QString& column)
{
    return {Names::lookupProtocolEntryTableName(), column};
}

SqlQuery::TableColumnPair userTableColumn(UserProperty property)
{
    return {Names::lookupUserTableName(), Names::lookupUserColumnName(property)};
}

// Positions in the row of the select.
enum Column {
    CREATION_TIME_COLUMN,
    DESCRIPTION_COLUMN,
    USER_ID_COLUMN,
    LOGIN_NAME_COLUMN,
    IS_DELETED_COLUMN,
    NUM_ARGS_COLUMN,
    FIRST_ARGUMENT_COLUMN,
};

} // namespace

// flag_ is read only by the level filter in getProtocolEntries.
SqlProtocolDatabaseConnection::SqlProtocolDatabaseConnection(bool flag, QObject* parent)
    : QObject(parent), flag_(flag)
{
}

// Both writing and reading use this limit, and the select names every argument column up to it, so
// the table must have that many argument columns.
int SqlProtocolDatabaseConnection::getMaxNumArguments()
{
    return 10;
}

// Passing null leaves the object unusable and returns false.
bool SqlProtocolDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection)
{
    connection_ = connection;
    return areDependenciesSet();
}

bool SqlProtocolDatabaseConnection::areDependenciesSet() const
{
    return connection_ != nullptr;
}

bool SqlProtocolDatabaseConnection::initialize()
{
    // Only the entry table is required here, although reads also join the user table.
    return requireTables(connection_, {Names::lookupProtocolEntryTableName()}, MissingTable::SILENT);
}

QList<SqlQuery::ColumnValuePair> SqlProtocolDatabaseConnection::createColumnValuePairs(const ProtocolEntry& entry) const
{
    const QList<QVariant> arguments = entry.getArguments();
    QList<SqlQuery::ColumnValuePair> pairs{
        {entryColumn(ProtocolEntryProperty::CREATION_TIME), StoredTime::toStored(entry.getCreationTime())},
        {entryColumn(ProtocolEntryProperty::EVENT_DESCRIPTION), entry.getRawDescription()},
        {entryColumn(ProtocolEntryProperty::NUM_ARGS), arguments.size()},
    };
    // A system event has no user: the column stays NULL.
    if (entry.getUserId().getId() != 0)
        pairs.append({entryColumn(ProtocolEntryProperty::USER_ID), static_cast<uint>(entry.getUserId().getId())});
    // Extra arguments are dropped while NUM_ARGS keeps the real count: 12 arguments store 10
    // columns with NUM_ARGS 12, and parseRow later clamps the count back to 10.
    const int stored = std::min(static_cast<int>(arguments.size()), getMaxNumArguments());
    for (int i = 0; i < stored; ++i)
        pairs.append({argumentColumn(i + 1), arguments.at(i)});
    return pairs;
}

void SqlProtocolDatabaseConnection::addProtocolEntry(const ProtocolEntry& entry)
{
    if (!checkDependencies())
        return;
    const int count = entry.getArguments().size();
    // Only a warning: the insert still runs, with the arguments truncated by
    // createColumnValuePairs.
    if (count > getMaxNumArguments())
        qCWarning(SQLPROTOCOLDATABASECONNECTION) << "Too many description arguments:" << count << "instead of"
                                                 << getMaxNumArguments();
    const SqlQuery insert =
        SqlQuery().insertTableColumnValuePairs(Names::lookupProtocolEntryTableName(), createColumnValuePairs(entry));
    if (connection_->execute(insert).success)
        return;
    // The arguments may name users or values; the event alone says what was lost.
    qCWarning(SQLPROTOCOLDATABASECONNECTION) << "Failed to add protocol entry" << entry.getRawDescription();
    emit error(DatabaseConnectionError::EXECUTION_FAILED);
}

SqlProtocolDatabaseConnection::SelectQuery
SqlProtocolDatabaseConnection::prepareProtocolEntrySelectQuery(const TimeSpan& span) const
{
    // The first six columns match the Column enum, and the argument columns follow them.
    QList<SqlQuery::TableColumnPair> columns{
        entryTableColumn(entryColumn(ProtocolEntryProperty::CREATION_TIME)),
        entryTableColumn(entryColumn(ProtocolEntryProperty::EVENT_DESCRIPTION)),
        entryTableColumn(entryColumn(ProtocolEntryProperty::USER_ID)),
        userTableColumn(UserProperty::LOGIN_NAME),
        userTableColumn(UserProperty::IS_DELETED),
        entryTableColumn(entryColumn(ProtocolEntryProperty::NUM_ARGS)),
    };
    // Every argument column is selected whether or not an entry uses it, so each row has the same
    // width.
    for (int number = 1; number <= getMaxNumArguments(); ++number)
        columns.append(entryTableColumn(argumentColumn(number)));

    // A left join, so that system events (no user) are read as well.
    SqlQuery query;
    query.selectTableColumns(columns)
        .fromTable(Names::lookupProtocolEntryTableName())
        .leftJoinOnMatch({entryTableColumn(entryColumn(ProtocolEntryProperty::USER_ID)), userTableColumn(UserProperty::ID)});

    // Always a condition, so that the callers can go on with AND.
    const QString time = entryTableColumn(entryColumn(ProtocolEntryProperty::CREATION_TIME)).table + QLatin1Char('.')
                         + entryColumn(ProtocolEntryProperty::CREATION_TIME);
    // An invalid start or end leaves that side of the span open.
    const bool hasStart = span.getStart().isValid();
    const bool hasEnd = span.getEnd().isValid();
    using Side = StoredTime::Side;
    const QString comparable = StoredTime::comparable(time);
    // A row must pass both conditions: the widened bounds on the stored column and the exact
    // bounds on its StoredTime::comparable form.
    if (hasStart && hasEnd) {
        query.whereColumn(time)
            .between(StoredTime::toWidenedStored(span.getStart(), Side::START),
                     StoredTime::toWidenedStored(span.getEnd(), Side::END))
            .andColumn(comparable)
            .between(StoredTime::toComparable(span.getStart()), StoredTime::toComparable(span.getEnd()));
    } else if (hasStart) {
        query.whereColumn(time)
            .isGreaterEqual(StoredTime::toWidenedStored(span.getStart(), Side::START))
            .andColumn(comparable)
            .isGreaterEqual(StoredTime::toComparable(span.getStart()));
    } else if (hasEnd) {
        query.whereColumn(time)
            .isLessEqual(StoredTime::toWidenedStored(span.getEnd(), Side::END))
            .andColumn(comparable)
            .isLessEqual(StoredTime::toComparable(span.getEnd()));
    } else {
        // 1 = 1 holds for every row, so an unbounded span selects everything.
        query.whereColumn(QStringLiteral("1")).equals(1);
    }
    // With 10 argument columns the count is 6 + 10 = 16; getProtocolEntries checks every row
    // against it.
    return {query, static_cast<int>(columns.size())};
}

QList<ProtocolEntry> SqlProtocolDatabaseConnection::getProtocolEntries(const TimeSpan& span, UserLevel level) const
{
    SelectQuery select = prepareProtocolEntrySelectQuery(span);
    // A level of 0 means no level filter at all.
    if (static_cast<int>(level) != 0) {
        // With flag_ set, a BASIC request is widened to ADVANCED; any other level is used as
        // given.
        const int effective = flag_ && level == UserLevel::BASIC ? static_cast<int>(UserLevel::ADVANCED)
                                                                 : static_cast<int>(level);
        // A system event has no user row; it counts as the lowest level. So does a user without a
        // stored level, as the user repository reads him.
        const SqlQuery::TableColumnPair userLevel = userTableColumn(UserProperty::USER_LEVEL);
        // An entry passes when its user's level, or BASIC if there is none, is at most the
        // effective level's number.
        select.query.andColumn(QStringLiteral("IFNULL(%1.%2, %3)")
                                   .arg(userLevel.table, userLevel.column)
                                   .arg(static_cast<int>(UserLevel::BASIC)))
            .isLessEqual(effective);
    }
    select.query.orderByTableColumn(entryTableColumn(entryColumn(ProtocolEntryProperty::CREATION_TIME)), SqlQuery::ASC);
    return getProtocolEntries(select.query, select.columnCount);
}

QList<ProtocolEntry> SqlProtocolDatabaseConnection::getProtocolEntries(const TimeSpan& span, const UserId& user) const
{
    SelectQuery select = prepareProtocolEntrySelectQuery(span);
    // SQL NULL never equals a value, so system events, which have no user id, are never matched
    // here, not even for user id 0.
    select.query.andTableColumn(entryTableColumn(entryColumn(ProtocolEntryProperty::USER_ID)))
        .equals(static_cast<uint>(user.getId()))
        .orderByTableColumn(entryTableColumn(entryColumn(ProtocolEntryProperty::CREATION_TIME)), SqlQuery::ASC);
    return getProtocolEntries(select.query, select.columnCount);
}

QList<ProtocolEntry> SqlProtocolDatabaseConnection::getProtocolEntries(const SqlQuery& query, int columnCount) const
{
    if (!checkDependencies())
        return {};
    QList<ProtocolEntry> entries;
    bool malformed = false;
    // A single reader is shared by every row of the fetch.
    const StoredTimeReader times;
    const bool read = connection_->fetch(query, [&](const QList<QVariant>& row, int) {
        // A row of the wrong width is skipped rather than parsed; the remaining rows are still
        // read.
        if (row.size() != columnCount) {
            malformed = true;
            return;
        }
        entries.append(parseRow(row, times));
    });
    // Emitted at most once per fetch, and the entries that did parse are still returned.
    if (malformed)
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
    // A failed read returns nothing, even if some rows were collected before the failure.
    if (!read) {
        qCWarning(SQLPROTOCOLDATABASECONNECTION) << "Could not read the system log";
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
        return {};
    }
    return entries;
}

ProtocolEntry SqlProtocolDatabaseConnection::parseRow(const QList<QVariant>& row, const StoredTimeReader& times) const
{
    // The count is capped at the argument columns, so that a damaged count cannot make a read
    // allocate without bound.
    const int storedCount = sqlhelper::readIntSqlValue(row.at(NUM_ARGS_COLUMN), 0);
    // Clamping also covers negative counts: a stored -3 reads as 0 arguments and 15 reads as 10.
    const int count = std::clamp(storedCount, 0, getMaxNumArguments());
    QList<QVariant> arguments;
    arguments.reserve(count);
    for (int i = 0; i < count; ++i)
        arguments.append(row.at(FIRST_ARGUMENT_COLUMN + i));

    QString userName = sqlhelper::readStringSqlValue(row.at(LOGIN_NAME_COLUMN), QString());
    // A deleted user keeps the login name, with a translated suffix added.
    if (sqlhelper::readBoolSqlValue(row.at(IS_DELETED_COLUMN), false))
        userName += tr(" (deleted)");
    // The user id falls back to 0 when unreadable, the same value addProtocolEntry treats as a
    // system event.
    return ProtocolEntry(times.read(row.at(CREATION_TIME_COLUMN)),
                         sqlhelper::readStringSqlValue(row.at(DESCRIPTION_COLUMN), QString()), arguments,
                         UserId(sqlhelper::readIntSqlValue(row.at(USER_ID_COLUMN), 0)),
                         userName);
}

bool SqlProtocolDatabaseConnection::hasProtocolEntries(const UserId& user) const
{
    if (!checkDependencies())
        return false;
    // Existence, not a count: the first entry found answers.
    const SqlQuery query = SqlQuery()
                               .selectOne()
                               .fromTable(Names::lookupProtocolEntryTableName())
                               .whereColumn(entryColumn(ProtocolEntryProperty::USER_ID))
                               .equals(static_cast<uint>(user.getId()))
                               .limitTo(1);
    bool found = false;
    // Any row at all sets found; the row's contents are not read.
    if (!connection_->fetch(query, [&found](const QList<QVariant>&, int) { found = true; })) {
        // Unknown is answered as "has entries": the caller then keeps what refers to the user.
        qCWarning(SQLPROTOCOLDATABASECONNECTION) << "Could not tell whether a user has log entries";
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
        return true;
    }
    return found;
}

} // namespace quorin::base::connection::databaseconnection
