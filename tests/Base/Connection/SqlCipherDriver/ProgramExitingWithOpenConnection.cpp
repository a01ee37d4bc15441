// A program that ends while an encrypted connection is still open, in one of the ways real
// programs do. It writes one committed row first, so that the file shows what survived the exit.
// usage: ProgramExitingWithOpenConnection <way> <database>

#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>
#include <memory>

using quorin::base::connection::databaseconnection::SqliteConnection;

namespace {

const QString KEY = QStringLiteral("exit test key");

// Constructed before main, so destroyed only after every exit handler registered later.
QSqlDatabase staticDatabase;
QSqlQuery staticQuery;

bool run(QSqlDatabase& database, const QString& statement)
{
    QSqlQuery query(database);
    if (!query.exec(statement)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

bool openWithCommittedRow(QSqlDatabase& database, const QString& path)
{
    database.setDatabaseName(path);
    if (!database.open()) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(database.lastError().text()));
        return false;
    }
    return run(database, QStringLiteral("PRAGMA key = '%1'").arg(KEY))
           && run(database, QStringLiteral("CREATE TABLE IF NOT EXISTS row_written(what TEXT)"))
           && run(database, QStringLiteral("INSERT INTO row_written VALUES ('committed')"));
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ProgramExitingWithOpenConnection <way> <database>\n");
        return 2;
    }
    const QString way = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    // Qt closes the connections of its registry when the application object goes; a program
    // without one leaves them to the registry's own end at exit.
    std::unique_ptr<QCoreApplication> application;
    if (way != QLatin1String("left-in-registry-without-application")) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();

    if (way == QLatin1String("static-database")) {
        staticDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("static"));
        return openWithCommittedRow(staticDatabase, path) ? 0 : 1;
    }
    if (way == QLatin1String("left-in-registry-without-application")) {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("registry"));
        return openWithCommittedRow(database, path) ? 0 : 1;
    }
    if (way == QLatin1String("static-query-stepping")) {
        staticDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("stepping"));
        if (!openWithCommittedRow(staticDatabase, path)
            || !run(staticDatabase, QStringLiteral("INSERT INTO row_written VALUES ('second')"))) {
            return 1;
        }
        // Its statement is still stepping when the process ends.
        staticQuery = QSqlQuery(staticDatabase);
        return staticQuery.exec(QStringLiteral("SELECT what FROM row_written")) && staticQuery.next() ? 0 : 1;
    }
    if (way == QLatin1String("exit-inside-transaction")) {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("transaction"));
        if (!openWithCommittedRow(database, path) || !database.transaction()
            || !run(database, QStringLiteral("INSERT INTO row_written VALUES ('uncommitted')"))) {
            return 1;
        }
        // Destructors of the objects on the stack do not run.
        std::exit(0);
    }
    if (way == QLatin1String("static-sqlite-connection-then-exit")) {
        static SqliteConnection connection(QStringLiteral("application"), nullptr);
        if (!connection.openDatabase(path, QString(), QString(), KEY)) {
            return 1;
        }
        {
            QSqlDatabase database = connection.getDatabase();
            if (!run(database, QStringLiteral("CREATE TABLE IF NOT EXISTS row_written(what TEXT)"))
                || !run(database, QStringLiteral("INSERT INTO row_written VALUES ('committed')"))) {
                return 1;
            }
        }
        // The application object stays, and with it Qt's registry until the very end.
        std::exit(0);
    }
    std::fprintf(stderr, "unknown way to exit: %s\n", qPrintable(way));
    return 2;
}
