#pragma once

#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/DatabaseConnectionError.h"

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace quorin::base::connection::databaseconnection {

// What every repository does alike, written once: the dependency check before each operation,
// the required tables of initialize(), statements handed to a transaction, and property/value
// pairs turned into column/value pairs. A repository derives from it, naming itself; it needs a
// public `areDependenciesSet()` and its `error` signal. Everything here is protected.
template <typename Repository>
class RepositorySupport
{
protected:
    // Whether a missing table is reported through the error signal or only answered with false.
    enum class MissingTable { REPORTED, SILENT };

    // True when the repository is wired; otherwise it reports CONNECTION_NOT_SET.
    bool checkDependencies() const
    {
        const Repository& repository = self();
        if (repository.areDependenciesSet())
            return true;
        emit repository.error(domain::types::DatabaseConnectionError::CONNECTION_NOT_SET);
        return false;
    }

    // initialize(): wired, and every table there, checked in order up to the first missing one,
    // whose name goes to `missingTable` when asked for.
    bool requireTables(domain::api::ISqlConnection* connection, std::initializer_list<QString> tables,
                       MissingTable missing, QString* missingTable = nullptr) const
    {
        if (!checkDependencies())
            return false;
        for (const QString& table : tables) {
            if (!connection->containsTable(table)) {
                if (missingTable)
                    *missingTable = table;
                if (missing == MissingTable::REPORTED)
                    emit self().error(domain::types::DatabaseConnectionError::TABLE_MISSING);
                return false;
            }
        }
        return true;
    }

    // An UPDATE or DELETE that met no row stored nothing: that is a failure, not a success.
    static bool executeChangingRows(domain::api::ISqlConnection& connection, const domain::api::ISqlQuery& query)
    {
        const domain::api::ISqlConnection::ExecuteResult result = connection.execute(query);
        return result.success && result.rowsAffected > 0;
    }

    template <typename Query>
    static QSharedPointer<domain::api::ISqlQuery> shared(Query&& query)
    {
        return QSharedPointer<std::decay_t<Query>>::create(std::forward<Query>(query));
    }

    template <typename Property, typename ColumnOf>
    static QList<SqlQuery::ColumnValuePair> toColumnValuePairs(const QList<QPair<Property, QVariant>>& pairs,
                                                               ColumnOf columnOf)
    {
        QList<SqlQuery::ColumnValuePair> converted;
        converted.reserve(pairs.size());
        for (const QPair<Property, QVariant>& pair : pairs)
            converted.append({columnOf(pair.first), pair.second});
        return converted;
    }

    template <typename Property, typename ColumnOf>
    static QPair<QStringList, QList<QVariant>> toColumnValueLists(const QList<QPair<Property, QVariant>>& pairs,
                                                                  ColumnOf columnOf)
    {
        QPair<QStringList, QList<QVariant>> lists;
        for (const QPair<Property, QVariant>& pair : pairs) {
            lists.first.append(columnOf(pair.first));
            lists.second.append(pair.second);
        }
        return lists;
    }

private:
    const Repository& self() const { return static_cast<const Repository&>(*this); }
};

} // namespace quorin::base::connection::databaseconnection
