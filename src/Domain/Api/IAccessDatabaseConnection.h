#pragma once

#include "Domain/Types/ActivityId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/Enumerations.h"

#include <QList>
#include <QtPlugin>

namespace quorin::domain::api {

// The database area of access rights, read from the configuration database.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository.
// The last virtual operation is always the error signal, which the implementing QObject declares
// in its signals section (moc writes it).
class IAccessDatabaseConnection
{
public:
    virtual ~IAccessDatabaseConnection() = default;

    // Level 0 for an activity nobody restricted; the highest level whenever the answer is unknown.
    virtual types::UserLevel getRequiredUserLevel(const types::ActivityId& activity) const = 0;
    virtual QList<types::ActivityId> getGrantedActivities(types::UserLevel level) const = 0;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IAccessDatabaseConnection, "domain::api::IAccessDatabaseConnection")
