/*
 * Opens a named savepoint on construction and ends it once. commit() releases it; a failed
 * release, or destruction while still open, rolls back to the savepoint and then releases it.
 */
#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"

#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"

namespace quorin::base::connection::databaseconnection {

Savepoint::Savepoint(domain::api::ISqlConnection& connection) : connection_(connection)
{
    open_ = runStatement("SAVEPOINT quorin_write");
}

Savepoint::~Savepoint()
{
    if (open_)
        rollBack();
}

bool Savepoint::isOpen() const
{
    return open_;
}

bool Savepoint::commit()
{
    if (!open_)
        return false;
    // Cleared first so that neither this call's rollBack() nor the destructor acts on the
    // savepoint a second time.
    open_ = false;
    if (runStatement("RELEASE quorin_write"))
        return true;
    // A release that could not commit leaves the transaction open.
    rollBack();
    return false;
}

bool Savepoint::run(domain::api::ISqlConnection& connection, const std::function<bool()>& steps)
{
    Savepoint savepoint(connection);
    // Short-circuits: a failed open skips the steps, and failing steps skip commit(), so the
    // destructor rolls back.
    return savepoint.isOpen() && steps() && savepoint.commit();
}

bool Savepoint::runStatement(const char* text)
{
    return connection_.execute(FixedSqlStatement(QString::fromLatin1(text))).success;
}

void Savepoint::rollBack()
{
    open_ = false;
    // ROLLBACK TO undoes the changes but keeps the savepoint open; the RELEASE after it removes
    // it. Results of both are ignored.
    runStatement("ROLLBACK TO quorin_write");
    runStatement("RELEASE quorin_write");
}

} // namespace quorin::base::connection::databaseconnection
