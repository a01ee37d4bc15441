/*
 * Defines the version-table name and the two passphrase functions; databasePassphrase returns the
 * QUORIN_DATABASE_KEY environment value, falling back to the fixed shipped literal when that
 * variable is unset or set but empty.
 */
#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"

#include <QtGlobal>

namespace quorin::base::connection::databaseconnection {

const QString databaseVersionInfoString = QStringLiteral("database_version_info");

QString shippedPassphrase()
{
    return QStringLiteral("9d31e6a0c4b85f27e1a0d93c6b7f4e52");
}

QString databasePassphrase()
{
    const QString fromEnvironment = qEnvironmentVariable("QUORIN_DATABASE_KEY");
    return fromEnvironment.isEmpty() ? shippedPassphrase() : fromEnvironment;
}

} // namespace quorin::base::connection::databaseconnection
