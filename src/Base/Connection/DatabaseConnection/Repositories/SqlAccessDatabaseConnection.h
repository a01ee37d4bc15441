/*
 * Declares the access repository as a QObject that can emit signals, that implements the access
 * and initializing interfaces, and that inherits RepositorySupport, which calls back into its
 * areDependenciesSet() and error().
 */
#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Domain/Api/IAccessDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/ISqlConnection.h"

#include <QLoggingCategory>
#include <QObject>

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(SQLACCESSDATABASECONNECTION)

// Which user level each activity needs, from table activity_access of the configuration database.
// Whenever the answer cannot be known, the highest level is required: access fails closed.
class SqlAccessDatabaseConnection : public QObject,
                                    public domain::api::IAccessDatabaseConnection,
                                    public domain::api::IInitializing,
                                    public RepositorySupport<SqlAccessDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IAccessDatabaseConnection quorin::domain::api::IInitializing)

public:
    explicit SqlAccessDatabaseConnection(QObject* parent);

    // Must receive a non-null connection before any query. Until then every query emits
    // CONNECTION_NOT_SET and answers with the highest level or no grant.
    bool setDependencies(domain::api::ISqlConnection* configurationConnection);
    bool areDependenciesSet() const;
    bool initialize() override;

    domain::types::UserLevel getRequiredUserLevel(const domain::types::ActivityId& activity) const override;
    QList<domain::types::ActivityId> getGrantedActivities(domain::types::UserLevel level) const override;

signals:
    // Declared const because RepositorySupport emits it from its const checks through a const
    // reference.
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:

    // Null until setDependencies; the only thing areDependenciesSet tests.
    domain::api::ISqlConnection* configurationConnection_ = nullptr;
};

} // namespace quorin::base::connection::databaseconnection
