/*
 * Answers which user level an activity needs, from the access table behind the configuration
 * connection. Both queries gather the raw level values of each activity and judge them in
 * requiredLevelOf, so a single lookup and the granted list cannot disagree. Every doubtful case
 * leans toward refusing: an unwired repository, a failed read, an unreadable value or rows that
 * contradict each other give the highest level, or no grant at all. Damaged rows are also logged
 * and reported as UNEXPECTED_RESULT through the error signal, while the fail-closed answer is
 * still returned.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlAccessDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QHash>

#include <optional>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLACCESSDATABASECONNECTION, "quorin.SqlAccessDatabaseConnection")

using namespace domain::types;
using Names = SchemaNames;

namespace {

// Used both as the answer whenever the level cannot be known and as the inclusive upper bound of a
// readable level.
constexpr UserLevel highestLevel = UserLevel::SUPERUSER;

// The level the rows of one activity ask for; both reads go through here, so that they agree.
// No row: nobody restricted the activity (level 0). A row that is not a level (NULL, text, below 0,
// above the highest, 2^32 that would be 0 when cut) or rows that disagree: the highest level.
UserLevel requiredLevelOf(const QVariantList& levels, bool* damaged)
{
    *damaged = false;
    // Stays empty until the first readable row. For example {2, 2} gives 2, {2, 3} stops at the
    // second row with the highest level, and {} gives level 0.
    std::optional<qint64> required;
    for (const QVariant& value : levels) {
        // The bounds are inclusive, 0 to the integer value of SUPERUSER, so anything outside them
        // is an empty optional and counts as damage.
        const std::optional<qint64> level = sqlhelper::readIntegerSqlValue(value, 0, static_cast<int>(highestLevel));
        if (!level || (required && *required != *level)) {
            *damaged = true;
            return highestLevel;
        }
        required = level;
    }
    // Reached only when every row agreed, or when there were no rows, which gives level 0.
    return static_cast<UserLevel>(required.value_or(0));
}

// A component or activity id beyond 16 bits would alias another activity when cut.
std::optional<quint16> readActivityPart(const QVariant& value)
{
    // The lower bound is 1, so an id of 0 is refused as well as one above 16 bits. Either way the
    // whole row is treated as malformed.
    const std::optional<qint64> part = sqlhelper::readIntegerSqlValue(value, 1, 65535);
    return part ? std::optional<quint16>(static_cast<quint16>(*part)) : std::nullopt;
}

} // namespace

SqlAccessDatabaseConnection::SqlAccessDatabaseConnection(QObject* parent) : QObject(parent) {}

bool SqlAccessDatabaseConnection::setDependencies(domain::api::ISqlConnection* configurationConnection)
{
    configurationConnection_ = configurationConnection;
    // Passing null unwires the repository again and returns false.
    return areDependenciesSet();
}

bool SqlAccessDatabaseConnection::areDependenciesSet() const
{
    return configurationConnection_ != nullptr;
}

bool SqlAccessDatabaseConnection::initialize()
{
    // Unlike a silent check, a missing access table is also reported through the error signal.
    return requireTables(configurationConnection_, {Names::lookupAccessTableName()}, MissingTable::REPORTED);
}

UserLevel SqlAccessDatabaseConnection::getRequiredUserLevel(const ActivityId& activity) const
{
    // checkDependencies has already emitted CONNECTION_NOT_SET, so only the fail-closed level is
    // left to return.
    if (!checkDependencies())
        return highestLevel;
    const SqlQuery query = SqlQuery()
                               .selectColumn(Names::lookupAccessColumnName(AccessProperty::MIN_USER_LEVEL))
                               .fromTable(Names::lookupAccessTableName())
                               .whereColumn(Names::lookupAccessColumnName(AccessProperty::COMPONENT_ID))
                               .equals(static_cast<int>(activity.getComponentId()))
                               .andColumn(Names::lookupAccessColumnName(AccessProperty::ACTIVITY_ID))
                               .equals(static_cast<int>(activity.getComponentActivityId()));
    QVariantList levels;
    // A row without any column is kept as a null value rather than skipped, so requiredLevelOf
    // counts it as damage instead of ignoring it.
    const bool read = configurationConnection_->fetch(query, [&levels](const QList<QVariant>& row, int) {
        levels.append(row.isEmpty() ? QVariant() : row.first());
    });
    if (!read) {
        qCWarning(SQLACCESSDATABASECONNECTION) << "Could not read the level an activity needs; the highest is required";
        return highestLevel;
    }
    bool damaged = false;
    // Every row for this activity must hold the same level. For example, two rows with 1 and 3
    // give the highest level, not either of them.
    const UserLevel level = requiredLevelOf(levels, &damaged);
    if (damaged) {
        qCWarning(SQLACCESSDATABASECONNECTION) << "An activity's level is not a level, or its rows disagree; the "
                                                  "highest is required";
        // The highest level computed above is still returned; the signal only tells that the table
        // needs attention.
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
    }
    return level;
}

// All rows are read and judged per activity as getRequiredUserLevel() judges them: a level filter in
// SQL would grant a row of level -1 to everyone and pick one of two disagreeing rows.
QList<ActivityId> SqlAccessDatabaseConnection::getGrantedActivities(UserLevel level) const
{
    // The signal was emitted by checkDependencies, and nothing is granted.
    if (!checkDependencies())
        return {};
    const SqlQuery query = SqlQuery()
                               .selectColumns({Names::lookupAccessColumnName(AccessProperty::COMPONENT_ID),
                                               Names::lookupAccessColumnName(AccessProperty::ACTIVITY_ID),
                                               Names::lookupAccessColumnName(AccessProperty::MIN_USER_LEVEL)})
                               .fromTable(Names::lookupAccessTableName());
    QList<ActivityId> activities;
    // The hash groups the level values of each activity, and the list remembers the order in which
    // activities first appear in the fetched rows. The result follows that order.
    QHash<ActivityId, QVariantList> levelsByActivity;
    bool malformed = false;
    const bool read = configurationConnection_->fetch(query, [&](const QList<QVariant>& row, int) {
        // A row of the wrong width or with an unreadable id is dropped without being charged to
        // any activity. The activity is judged on its remaining rows; only the warning and the
        // signal record the drop.
        if (row.size() != 3) {
            malformed = true;
            return;
        }
        const std::optional<quint16> component = readActivityPart(row.at(0));
        const std::optional<quint16> activityId = readActivityPart(row.at(1));
        if (!component || !activityId) {
            malformed = true;
            return;
        }
        const ActivityId activity(static_cast<ComponentId>(*component), *activityId);
        if (!levelsByActivity.contains(activity))
            activities.append(activity);
        levelsByActivity[activity].append(row.at(2));
    });
    if (!read) {
        qCWarning(SQLACCESSDATABASECONNECTION) << "Could not read the access rights; nothing is granted";
        return {};
    }
    bool damaged = malformed;
    QList<ActivityId> granted;
    for (const ActivityId& activity : activities) {
        bool damagedRows = false;
        // The comparison is on the integer values. For example, rows {1} are granted to a caller
        // at level 2, while rows {1, 3} require the highest level and are granted only to a caller
        // at that level.
        if (static_cast<int>(requiredLevelOf(levelsByActivity.value(activity), &damagedRows)) <= static_cast<int>(level))
            granted.append(activity);
        damaged = damaged || damagedRows;
    }
    if (damaged) {
        qCWarning(SQLACCESSDATABASECONNECTION) << "Access rows that are not readable, or that disagree, grant only the "
                                                  "highest level";
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
    }
    return granted;
}

} // namespace quorin::base::connection::databaseconnection
