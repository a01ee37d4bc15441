#pragma once

// The one fixture of the repository tests. A test program makes its databases once
// (SampleFiles): the sample generator's product and configuration databases of the current
// schema, an old sample carried over by the built converter, or new files as the application
// makes them. Every test then works on copies in temporary folders of its own
// (RepositoryDatabase) behind real encrypted connections; RepositoryFixture wires the room,
// configuration and chamber repositories to such copies. Stand-ins for peer repositories follow.

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlChamberDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlConfigurationDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlRoomDatabaseConnection.h"
#include "DatabaseTestSupport.h"

#include <QColor>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QSignalSpy>

namespace quorin::tests {

using base::connection::databaseconnection::databasePassphrase;
using base::connection::databaseconnection::databaseSchemaVersionNumber;
using base::connection::databaseconnection::SqlChamberDatabaseConnection;
using base::connection::databaseconnection::SqlConfigurationDatabaseConnection;
using base::connection::databaseconnection::SqlRoomDatabaseConnection;

// A product database and its configuration database, made once per test program.
class SampleFiles
{
public:
    // The sample generator's databases of the current schema.
    bool generate(int recordsets = 20) { return generateVersion(databaseSchemaVersionNumber, recordsets, mainPath()); }

    // A sample of schema version `version`, carried over by the built converter.
    bool convert(int version, int recordsets)
    {
        const QString old = dir_.filePath(QStringLiteral("old.db"));
        return generateVersion(version, recordsets, old)
               && run(QStringLiteral(DATABASE_CONVERTER),
                      {old, configurationPath(), QStringLiteral("-o"), mainPath()});
    }

    // New files as the application makes them, keyed with `key`: DatabaseConnection::initialize()
    // on an empty file, beside a configuration database with only the tables it insists on.
    bool create(const QString& key = testKey)
    {
        key_ = key;
        TestDatabase main;
        TestDatabase configuration;
        if (!main.open(key) || !configuration.open(key) || !createAccessTable(configuration)
            || !addConfigurationCatalogue(configuration))
            return false;
        {
            base::connection::databaseconnection::DatabaseConnection facade(false, nullptr);
            if (!facade.setDependencies(&main.connection(), &configuration.connection()) || !facade.initialize())
                return false;
        }
        main.connection().closeDatabase();
        configuration.connection().closeDatabase();
        return QFile::copy(main.filePath(), mainPath())
               && QFile::copy(configuration.filePath(), configurationPath());
    }

    QString mainPath() const { return dir_.filePath(QStringLiteral("sample.db")); }
    QString configurationPath() const { return dir_.filePath(QStringLiteral("sample_config.db")); }
    const QString& key() const { return key_; }

private:
    bool generateVersion(int version, int recordsets, const QString& main)
    {
        key_ = databasePassphrase();
        return run(QStringLiteral(SAMPLE_DATABASE_GENERATOR),
                   {QStringLiteral("--schema-version"), QString::number(version), QStringLiteral("--recordsets"),
                    QString::number(recordsets), QStringLiteral("--config"), configurationPath(), main});
    }

    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess tool;
        tool.start(program, arguments);
        if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
            qWarning() << program << tool.readAllStandardOutput() << tool.readAllStandardError();
            return false;
        }
        return true;
    }

    QTemporaryDir dir_;
    QString key_;
};

// Copies of a test program's SampleFiles, each in a temporary folder of its own, open.
class RepositoryDatabase
{
public:
    bool open(const SampleFiles& samples)
    {
        return QFile::copy(samples.mainPath(), main_.filePath())
               && QFile::copy(samples.configurationPath(), configuration_.filePath()) && main_.open(samples.key())
               && configuration_.open(samples.key());
    }

    TestDatabase& main() { return main_; }
    TestDatabase& configuration() { return configuration_; }
    SqliteConnection& connection() { return main_.connection(); }

    bool addUser(int id, const QString& name, int level)
    {
        return main_.exec(QStringLiteral("INSERT INTO application_user (id, login_name, user_level) VALUES (%1, '%2', %3)")
                              .arg(id)
                              .arg(name)
                              .arg(level));
    }
    bool addChamber(int id)
    {
        return main_.exec(QStringLiteral("INSERT INTO chamber (id, chamber_name, chamber_type_id) VALUES (%1, 'Chamber %1', %2)")
                              .arg(id)
                              .arg(id + 100));
    }

private:
    TestDatabase main_;
    TestDatabase configuration_;
};

// Copies of the samples and the three repositories wired to them.
class RepositoryFixture
{
    // First, so that the repositories go before the files they work on.
    RepositoryDatabase files_;

public:
    bool open(const SampleFiles& samples)
    {
        return files_.open(samples) && room.setDependencies(&main())
               && configuration.setDependencies(&configurationConnection())
               && chambers.setDependencies(&main(), &configuration, &room);
    }

    SqliteConnection& main() { return files_.connection(); }
    SqliteConnection& configurationConnection() { return files_.configuration().connection(); }
    bool exec(const QString& sql) { return files_.main().exec(sql); }
    bool execConfiguration(const QString& sql) { return files_.configuration().exec(sql); }
    QList<QVariantList> rows(const QString& sql) { return files_.main().rows(sql); }
    QVariant value(const QString& sql) { return files_.main().value(sql); }

    SqlRoomDatabaseConnection room;
    SqlConfigurationDatabaseConnection configuration;
    SqlChamberDatabaseConnection chambers;
};

inline domain::types::ChamberSignal chamberSignal(int id)
{
    using namespace domain::types;
    return ChamberSignal(SignalId(id), QStringLiteral("Signal %1").arg(id), Unit::DEGREE_CELSIUS, QColor(Qt::red), 1,
                         UserLevel::BASIC, 0.0f, 100.0f, 0, SignalType(), {}, false, false, {}, {}, {}, {});
}

// Answers every signal it is asked for; the default delay of a type is type * 100 + signal, and
// ten times that for the second delay. Everything else is the real repository's, unwired.
class ConfigurationStandIn : public SqlConfigurationDatabaseConnection
{
public:
    ConfigurationStandIn() : SqlConfigurationDatabaseConnection(nullptr) {}

    QMap<int, domain::types::ChamberSignal> getChamberSignals(const QList<domain::types::SignalId>& ids) override
    {
        QMap<int, domain::types::ChamberSignal> found;
        for (const domain::types::SignalId& id : ids)
            found.insert(id.getId(), chamberSignal(id.getId()));
        return found;
    }
    int getChamberSignalDelay(const domain::types::ChamberTypeId& id, const domain::types::SignalId& signal,
                              bool second) override
    {
        const int delay = static_cast<int>(id.getTypeId()) * 100 + signal.getId();
        return second ? delay * 10 : delay;
    }
};

// Chamber-specific delays, keyed by (chamber, signal) and whether the first delay is meant.
class ChamberStandIn : public SqlChamberDatabaseConnection
{
public:
    ChamberStandIn() : SqlChamberDatabaseConnection(nullptr) {}

    using Key = QPair<QPair<int, int>, bool>;

    QList<QSharedPointer<domain::types::ChamberData>> getAllChamberData(bool) override { return {}; }
    int getChamberSignalDelayInSeconds(const domain::types::ChamberId& id, const domain::types::SignalId& signal,
                                       bool first) override
    {
        return delays_.value({{id.getId(), signal.getId()}, first}, 0);
    }
    bool hasChamberSignalDelay(const domain::types::ChamberId& id, const domain::types::SignalId& signal,
                               bool first) override
    {
        return delays_.contains({{id.getId(), signal.getId()}, first});
    }

    QMap<Key, int> delays_;
};

} // namespace quorin::tests
