#pragma once

// Shared by the repository tests: the sample generator writes a product database of the current
// schema and its configuration database once per test program; every test works on copies of
// both behind real encrypted connections, with the three repositories wired to them.

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlChamberDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlConfigurationDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlRoomDatabaseConnection.h"
#include "DatabaseTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

namespace quorin::tests {

using base::connection::databaseconnection::databasePassphrase;
using base::connection::databaseconnection::databaseSchemaVersionNumber;
using base::connection::databaseconnection::SqlChamberDatabaseConnection;
using base::connection::databaseconnection::SqlConfigurationDatabaseConnection;
using base::connection::databaseconnection::SqlRoomDatabaseConnection;

class SampleFiles
{
public:
    bool generate(int recordsets = 20)
    {
        QProcess generator;
        generator.start(QStringLiteral(SAMPLE_DATABASE_GENERATOR),
                        {QStringLiteral("--schema-version"), QString::number(databaseSchemaVersionNumber),
                         QStringLiteral("--recordsets"), QString::number(recordsets), QStringLiteral("--config"),
                         configurationPath(), mainPath()});
        if (!generator.waitForFinished(120000) || generator.exitStatus() != QProcess::NormalExit
            || generator.exitCode() != 0) {
            qWarning() << generator.readAllStandardError();
            return false;
        }
        return true;
    }
    QString mainPath() const { return dir_.filePath(QStringLiteral("sample.db")); }
    QString configurationPath() const { return dir_.filePath(QStringLiteral("sample_config.db")); }

private:
    QTemporaryDir dir_;
};

// Copies of the samples, their connections and the three repositories wired to them.
class RepositoryFixture
{
public:
    RepositoryFixture() : main_(uniqueConnectionName(), nullptr), configuration_(uniqueConnectionName(), nullptr) {}

    bool open(const SampleFiles& samples)
    {
        const QString mainCopy = dir_.filePath(QStringLiteral("main.db"));
        const QString configurationCopy = dir_.filePath(QStringLiteral("config.db"));
        if (!QFile::copy(samples.mainPath(), mainCopy) || !QFile::copy(samples.configurationPath(), configurationCopy)
            || !main_.openDatabase(mainCopy, {}, {}, databasePassphrase())
            || !configuration_.openDatabase(configurationCopy, {}, {}, databasePassphrase()))
            return false;
        return room.setDependencies(&main_)
            && configuration.setDependencies(&configuration_) && chambers.setDependencies(&main_, &configuration, &room);
    }

    SqliteConnection& main() { return main_; }
    SqliteConnection& configurationConnection() { return configuration_; }
    bool exec(const QString& sql) { return execRaw(main_.getDatabase(), sql); }
    bool execConfiguration(const QString& sql) { return execRaw(configuration_.getDatabase(), sql); }
    QList<QVariantList> rows(const QString& sql) { return rowsRaw(main_.getDatabase(), sql); }
    QVariant value(const QString& sql)
    {
        const QList<QVariantList> result = rows(sql);
        return result.isEmpty() || result.first().isEmpty() ? QVariant() : result.first().first();
    }

    SqlRoomDatabaseConnection room;
    SqlConfigurationDatabaseConnection configuration;
    SqlChamberDatabaseConnection chambers;

private:
    QTemporaryDir dir_;
    SqliteConnection main_;
    SqliteConnection configuration_;
};

} // namespace quorin::tests

namespace quorin::tests {

} // namespace quorin::tests
