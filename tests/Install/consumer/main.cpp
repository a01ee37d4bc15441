// Starts a new database through the installed layer, as the application does on a new file,
// with the configuration database given as the first argument.

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace quorin::base::connection::databaseconnection;

// Exit codes: 0 when the new file ends at the current schema version, 1 when either open fails or
// no configuration path is given, 2 when initialization fails, 3 when the version read back
// differs.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    const QTemporaryDir directory;
    SqliteConnection main(QStringLiteral("main"), nullptr);
    SqliteConnection configuration(QStringLiteral("configuration"), nullptr);
    // The conditions are evaluated left to right, so "new.db" is opened first, and the
    // configuration file is opened only when that succeeded and an argument exists.
    if (!main.openDatabase(directory.filePath(QStringLiteral("new.db")), {}, {}, databasePassphrase())
        || argc < 2 || !configuration.openDatabase(QString::fromLocal8Bit(argv[1]), {}, {}, databasePassphrase()))
        return 1;
    DatabaseConnection database(false, nullptr);
    // Both connections must be handed over before initialize(), which builds the schema in the
    // empty "new.db".
    database.setDependencies(&main, &configuration);
    if (!database.initialize())
        return 2;
    const int version = main.getDatabaseVersionInfo();
    std::printf("schema version %d\n", version);
    return version == databaseSchemaVersionNumber ? 0 : 3;
}
