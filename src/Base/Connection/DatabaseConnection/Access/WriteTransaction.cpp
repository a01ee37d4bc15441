/*
 * Runs the caller's steps inside the savepoint quorin_write, sending each fixed statement through
 * the connection's execute(). The steps are kept only when all of them succeed and the RELEASE
 * goes through.
 */
#include "Base/Connection/DatabaseConnection/Access/WriteTransaction.h"

#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"

namespace quorin::base::connection::databaseconnection {

namespace {

bool runStatement(domain::api::ISqlConnection& connection, const char* text)
{
    return connection.execute(FixedSqlStatement(QString::fromLatin1(text))).success;
}

} // namespace

bool WriteTransaction::run(domain::api::ISqlConnection& connection, const std::function<bool()>& steps)
{
    if (!runStatement(connection, "SAVEPOINT quorin_write"))
        return false;
    // A RELEASE that cannot commit (another connection still reading) leaves the transaction open.
    if (steps() && runStatement(connection, "RELEASE quorin_write"))
        return true;
    // Rolls back to the savepoint, then releases it so that the savepoint is not left open on the
    // connection.
    runStatement(connection, "ROLLBACK TO quorin_write");
    runStatement(connection, "RELEASE quorin_write");
    return false;
}

} // namespace quorin::base::connection::databaseconnection
