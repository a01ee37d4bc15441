// DatabaseInspector: prints the schema version, tables and row counts of an encrypted database;
// with --application, what the application sees in it; with --new, a fresh database made by the
// layer.

#include "ApplicationReport.h"
#include "ApplicationSession.h"
#include "NewDatabaseDemo.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTextStream>

using namespace quorin::base::connection::databaseconnection;

namespace {

int printTables(const QString& path, QTextStream& out)
{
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

int printApplicationView(const QString& database, const QString& configuration, QTextStream& out)
{
    if (!QFileInfo(database).isFile()) {
        out << "no database at " << database << "\n";
        return 1;
    }
    ApplicationSession session;
    QString problem;
    if (!session.open(database, configuration, problem)) {
        out << problem << "\n";
        return 1;
    }
    out << database << " as the application sees it:\n";
    ApplicationReport(session.facade(), out).printAll();
    if (session.errorCount() > 0) {
        out << "the layer reported " << session.errorCount() << " errors\n";
        return 1;
    }
    return 0;
}

int createNewDatabase(const QString& database, const QString& configuration, QTextStream& out)
{
    if (QFileInfo::exists(database)) {
        out << database << " exists already; --new only creates a new file\n";
        return 1;
    }
    ApplicationSession session;
    QString problem;
    if (!session.open(database, configuration, problem)) {
        out << problem << "\n";
        return 1;
    }
    out << database << " created by the layer: schema version " << session.schemaVersion() << ", "
        << session.tableCount() << " tables; stored and read back:\n";
    if (!NewDatabaseDemo(session.facade(), out).run())
        return 1;
    if (session.errorCount() > 0) {
        out << "the layer reported " << session.errorCount() << " errors\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("DatabaseInspector"));
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the schema version, tables and row counts of a database"));
    parser.addHelpOption();
    const QCommandLineOption applicationView(
        QStringLiteral("application"),
        QStringLiteral("Opens <database> with its <config> through the application's layer and shows what it sees"));
    const QCommandLineOption newDatabase(
        QStringLiteral("new"),
        QStringLiteral("Creates <database> through the layer, stores a chamber and a recording and reads them back"));
    parser.addOption(applicationView);
    parser.addOption(newDatabase);
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("Path to the encrypted database file"));
    parser.addPositionalArgument(QStringLiteral("config"),
                                 QStringLiteral("Path to the configuration database (with --application or --new)"),
                                 QStringLiteral("[config]"));
    parser.process(application);
    const QStringList arguments = parser.positionalArguments();

    QTextStream out(stdout);
    const bool withLayer = parser.isSet(applicationView) || parser.isSet(newDatabase);
    if (arguments.size() != (withLayer ? 2 : 1) || (parser.isSet(applicationView) && parser.isSet(newDatabase))) {
        out << parser.helpText();
        return 1;
    }
    if (parser.isSet(applicationView))
        return printApplicationView(arguments.at(0), arguments.at(1), out);
    if (parser.isSet(newDatabase))
        return createNewDatabase(arguments.at(0), arguments.at(1), out);
    return printTables(arguments.at(0), out);
}
