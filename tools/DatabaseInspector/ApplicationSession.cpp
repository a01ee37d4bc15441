/*
 * Opens a main database and its configuration database through two SqliteConnection objects, hands
 * both to a DatabaseConnection facade and initialises it, either writable or read-only. The two
 * public open methods share one private path. That path stops at the first failure and describes
 * it in problem. schemaVersion and tableCount query the main connection directly, without going
 * through the facade.
 */
#include "ApplicationSession.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"

#include <QFileInfo>

using namespace quorin::base::connection::databaseconnection;

ApplicationSession::ApplicationSession()
    : main_(std::make_unique<SqliteConnection>(QStringLiteral("application"), nullptr)),
      configuration_(std::make_unique<SqliteConnection>(QStringLiteral("application_configuration"), nullptr)),
      facade_(std::make_unique<DatabaseConnection>(false, nullptr))
{
    // The connection has no context object, but facade_ is owned here and destroyed with this
    // object, so the captured this stays valid for as long as the signal can fire.
    QObject::connect(facade_.get(), &DatabaseConnection::error, [this] { ++errorCount_; });
}

bool ApplicationSession::open(const QString& database, const QString& configuration, QString& problem)
{
    return open(database, configuration, false, problem);
}

bool ApplicationSession::openReadOnly(const QString& database, const QString& configuration, QString& problem)
{
    return open(database, configuration, true, problem);
}

bool ApplicationSession::open(const QString& database, const QString& configuration, bool readOnly, QString& problem)
{
    // The configuration file is checked before either connection is opened, so a missing file
    // leaves both unopened.
    if (!QFileInfo(configuration).isFile()) {
        problem = QStringLiteral("no configuration database at %1").arg(configuration);
        return false;
    }
    // A read-only open takes only the path and the passphrase; a writable open also passes two
    // empty strings.
    const bool mainOpened = readOnly ? main_->openDatabaseReadOnly(database, databasePassphrase())
                                     : main_->openDatabase(database, QString(), QString(), databasePassphrase());
    if (!mainOpened) {
        problem = QStringLiteral("database %1 could not be opened").arg(database);
        return false;
    }
    // The layer only reads the configuration database.
    if (!configuration_->openDatabaseReadOnly(configuration, databasePassphrase())) {
        problem = QStringLiteral("configuration database %1 could not be opened").arg(configuration);
        return false;
    }
    // The steps run in a fixed order (main database, configuration, dependencies, initialisation),
    // and each one sets its own message in problem.
    if (!facade_->setDependencies(main_.get(), configuration_.get())) {
        problem = QStringLiteral("the layer could not be given its connections");
        return false;
    }
    // When initialisation fails, isDatabaseVersionWrong separates an unconverted database from
    // other failures, so that the message can point to the converter.
    if (!(readOnly ? facade_->initializeReadOnly() : facade_->initialize())) {
        problem = facade_->isDatabaseVersionWrong()
            ? QStringLiteral("database %1 has an old schema version: convert it first").arg(database)
            : QStringLiteral("the layer could not initialise on %1").arg(database);
        return false;
    }
    return true;
}

QString ApplicationSession::schemaVersion()
{
    // The number that the main connection records is returned as text.
    return QString::number(main_->getDatabaseVersionInfo());
}

int ApplicationSession::tableCount()
{
    // Counts the sqlite_master rows of type "table". If the query returns an invalid QVariant,
    // toInt yields 0.
    return main_->fetchSingleValue(SqlQuery()
                                       .selectCount(SqlQuery::ALL, QString())
                                       .fromTable(QStringLiteral("sqlite_master"))
                                       .whereColumn(QStringLiteral("type"))
                                       .equals(QStringLiteral("table")))
        .toInt();
}
