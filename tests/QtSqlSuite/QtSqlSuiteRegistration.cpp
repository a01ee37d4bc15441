// Preloaded into Qt's unchanged SQL test programs: before their first line runs, the name those
// tests use for SQLite is given to our driver. Qt looks at registered drivers before its plugins.

#include "KeyedSqlCipherDriver.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriverPlugin>

namespace {

void registerAsQsqlite()
{
    qRegisterMetaType<sqlite3*>("sqlite3*");
    QSqlDatabase::registerSqlDriver(
        QStringLiteral("QSQLITE"), new QSqlDriverCreator<quorin::tests::qtsqlsuite::KeyedSqlCipherDriver>());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerAsQsqlite)
