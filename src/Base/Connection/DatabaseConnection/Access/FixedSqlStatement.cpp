/*
 * Returns the stored text and a bind list that is never filled, so the access layer runs the text
 * exactly as given.
 */
#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"

namespace quorin::base::connection::databaseconnection {

FixedSqlStatement::FixedSqlStatement(const QString& text) : text_(text) {}

const QString& FixedSqlStatement::getPreparedQueryString() const
{
    return text_;
}

const QList<QVariant>& FixedSqlStatement::getBindValues() const
{
    return bindValues_;
}

} // namespace quorin::base::connection::databaseconnection
