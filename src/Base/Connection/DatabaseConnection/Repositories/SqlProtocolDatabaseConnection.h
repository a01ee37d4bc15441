#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/StoredTime.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/IProtocolDatabaseConnection.h"
#include "Domain/Api/ISqlConnection.h"

#include <QLoggingCategory>
#include <QObject>

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(SQLPROTOCOLDATABASECONNECTION)

// The system log, table log_entry: who did what when, with up to ten arguments. Times are stored
// in UTC as the layer's date-time text, so that comparing them as text orders them.
class SqlProtocolDatabaseConnection : public QObject,
                                      public domain::api::IProtocolDatabaseConnection,
                                      public domain::api::IInitializing,
                                      public RepositorySupport<SqlProtocolDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IProtocolDatabaseConnection quorin::domain::api::IInitializing)

public:
    // With `flag` set, level 1 readers see what level 2 readers see.
    SqlProtocolDatabaseConnection(bool flag, QObject* parent);

    bool setDependencies(domain::api::ISqlConnection* connection);
    bool areDependenciesSet() const;
    bool initialize() override;

    void addProtocolEntry(const domain::types::ProtocolEntry& entry) override;
    QList<domain::types::ProtocolEntry> getProtocolEntries(const domain::types::TimeSpan& span,
                                                           domain::types::UserLevel level) const override;
    QList<domain::types::ProtocolEntry> getProtocolEntries(const domain::types::TimeSpan& span,
                                                           const domain::types::UserId& user) const override;
    bool hasProtocolEntries(const domain::types::UserId& user) const override;

    // The shared reader of both selections.
    virtual QList<domain::types::ProtocolEntry> getProtocolEntries(const SqlQuery& query, int columnCount) const;

    static int getMaxNumArguments();

signals:
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    struct SelectQuery
    {
        SqlQuery query;
        int columnCount;
    };

    QList<SqlQuery::ColumnValuePair> createColumnValuePairs(const domain::types::ProtocolEntry& entry) const;
    SelectQuery prepareProtocolEntrySelectQuery(const domain::types::TimeSpan& span) const;
    domain::types::ProtocolEntry parseRow(const QList<QVariant>& row, const StoredTimeReader& times) const;

    domain::api::ISqlConnection* connection_ = nullptr;
    const bool flag_;
};

} // namespace quorin::base::connection::databaseconnection
