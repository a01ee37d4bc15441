// DatabaseInspector: prints the schema version, tables and row counts of an encrypted database.

#include "Base/Connection/DatabaseConnection/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTextStream>

using namespace quorin::base::connection::databaseconnection;

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("DatabaseInspector"));
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the schema version, tables and row counts of a database"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("Path to the encrypted database file"));
    parser.process(application);
    const QString path = parser.positionalArguments().value(0);

    QTextStream out(stdout);
    if (!QFileInfo(path).isFile()) {
        out << "no database at " << path << "\n";
        return 1;
    }
    SqliteConnection connection(QStringLiteral("inspector"), nullptr);
    if (!connection.openDatabase(path, QString(), QString(), databasePassphrase())) {
        out << "database " << path << " could not be opened\n";
        return 1;
    }
    const QVariantList tables = connection.fetchSingleColumn(SqlQuery()
                                                                 .selectColumn(QStringLiteral("name"))
                                                                 .fromTable(QStringLiteral("sqlite_master"))
                                                                 .whereColumn(QStringLiteral("type"))
                                                                 .equals(QStringLiteral("table"))
                                                                 .orderBy(QStringLiteral("name"), SqlQuery::ASC));
    if (tables.isEmpty()) {
        out << "database " << path << " holds no readable table\n";
        return 1;
    }
    out << path << ": schema version " << connection.getDatabaseVersionInfo() << "\n";
    const QSqlDriver* driver = connection.getDatabase().driver();
    for (const QVariant& table : tables) {
        const QVariant count = connection.fetchSingleValue(SqlQuery()
                                                               .selectCount(SqlQuery::ALL, QString())
                                                               .fromTable(driver->escapeIdentifier(table.toString(), QSqlDriver::TableName)));
        out << "  " << qSetFieldWidth(48) << Qt::left << table.toString() << qSetFieldWidth(0) << count.toLongLong()
            << " rows\n";
    }
    return 0;
}
