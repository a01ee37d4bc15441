#include "Base/Connection/DatabaseConnection/Repositories/SqlAccessDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLACCESSDATABASECONNECTION, "quorin.SqlAccessDatabaseConnection")

using namespace domain::types;
using Names = SchemaNames;

namespace {

constexpr UserLevel highestLevel = UserLevel::SUPERUSER;

// Level 0 stands for an activity that nobody restricted; anything outside 0 to the highest level
// is not a level.
bool readLevel(const QVariant& value, UserLevel* level)
{
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (!sqlhelper::isSqlValueValid(value) || !isNumber || number < 0 || number > static_cast<int>(highestLevel))
        return false;
    *level = static_cast<UserLevel>(number);
    return true;
}

} // namespace

SqlAccessDatabaseConnection::SqlAccessDatabaseConnection(QObject* parent) : QObject(parent) {}

bool SqlAccessDatabaseConnection::setDependencies(domain::api::ISqlConnection* configurationConnection)
{
    configurationConnection_ = configurationConnection;
    return areDependenciesSet();
}

bool SqlAccessDatabaseConnection::areDependenciesSet() const
{
    return configurationConnection_ != nullptr;
}

bool SqlAccessDatabaseConnection::initialize()
{
    return requireTables(configurationConnection_, {Names::lookupAccessTableName()}, MissingTable::REPORTED);
}

UserLevel SqlAccessDatabaseConnection::getRequiredUserLevel(const ActivityId& activity) const
{
    if (!checkDependencies())
        return highestLevel;
    const SqlQuery query = SqlQuery()
                               .selectColumn(Names::lookupAccessColumnName(AccessProperty::MIN_USER_LEVEL))
                               .fromTable(Names::lookupAccessTableName())
                               .whereColumn(Names::lookupAccessColumnName(AccessProperty::COMPONENT_ID))
                               .equals(static_cast<int>(activity.getComponentId()))
                               .andColumn(Names::lookupAccessColumnName(AccessProperty::ACTIVITY_ID))
                               .equals(static_cast<int>(activity.getComponentActivityId()));
    QVariantList values;
    const bool read = configurationConnection_->fetch(query, [&values](const QList<QVariant>& row, int) {
        if (values.isEmpty())
            values = row.isEmpty() ? QVariantList{QVariant()} : QVariantList{row.first()};
    });
    if (!read) {
        qCWarning(SQLACCESSDATABASECONNECTION) << "Could not read the level an activity needs; the highest is required";
        return highestLevel;
    }
    if (values.isEmpty())
        return static_cast<UserLevel>(0);
    UserLevel level = highestLevel;
    if (!readLevel(values.first(), &level)) {
        qCWarning(SQLACCESSDATABASECONNECTION) << "An activity's level is not a level; the highest is required";
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return highestLevel;
    }
    return level;
}

QList<ActivityId> SqlAccessDatabaseConnection::getGrantedActivities(UserLevel level) const
{
    if (!checkDependencies())
        return {};
    const SqlQuery query = SqlQuery()
                               .selectColumns({Names::lookupAccessColumnName(AccessProperty::COMPONENT_ID),
                                               Names::lookupAccessColumnName(AccessProperty::ACTIVITY_ID)})
                               .fromTable(Names::lookupAccessTableName())
                               .whereColumn(Names::lookupAccessColumnName(AccessProperty::MIN_USER_LEVEL))
                               .isLessEqual(static_cast<int>(level));
    QList<ActivityId> activities;
    for (const QList<QVariant>& row : configurationConnection_->fetch(query)) {
        if (row.size() != 2) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            break;
        }
        const ActivityId activity(static_cast<ComponentId>(sqlhelper::readIntSqlValue(row.at(0), 0)),
                                  static_cast<quint16>(sqlhelper::readUIntSqlValue(row.at(1), 0)));
        if (activity.isValid())
            activities.append(activity);
    }
    return activities;
}

} // namespace quorin::base::connection::databaseconnection
