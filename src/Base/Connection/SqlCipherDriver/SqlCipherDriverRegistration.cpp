#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherResult.h"

#include <QSqlDatabase>

namespace quorin::base::connection::sqlcipherdriver {

void registerSqlCipherDriver()
{
    // Registering again would replace the creator under connections that already use it.
    static const bool registered = [] {
        qRegisterMetaType<sqlite3*>("sqlite3*");
        qRegisterMetaType<sqlite3_stmt*>("sqlite3_stmt*");
        // Qt's driver registry owns the creator, but deletes it only with the application object; a
        // program that ends through exit() keeps it to the end, and so it stays reachable from here.
        static QSqlDriverCreatorBase* const creator = new QSqlDriverCreator<SqlCipherDriver>();
        QSqlDatabase::registerSqlDriver(QStringLiteral("QSQLCIPHER"), creator);
        return true;
    }();
    Q_UNUSED(registered)
}

}  // namespace quorin::base::connection::sqlcipherdriver
