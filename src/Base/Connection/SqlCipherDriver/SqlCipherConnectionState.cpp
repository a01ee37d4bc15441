#include "Base/Connection/SqlCipherDriver/SqlCipherConnectionState.h"

#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"

#include <QSqlDatabase>

#include <sqlite3.h>

namespace quorin::base::connection::sqlcipherdriver {

bool isInsideTransaction(const QSqlDatabase& database)
{
    const auto* const driver = qobject_cast<const SqlCipherDriver*>(database.driver());
    if (driver == nullptr || !driver->isOpen()) {
        return false;
    }
    sqlite3* const connection = driver->handle().value<sqlite3*>();
    return connection != nullptr && sqlite3_get_autocommit(connection) == 0;
}

}  // namespace quorin::base::connection::sqlcipherdriver
