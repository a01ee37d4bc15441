/*
 * Helpers that run the built tools as child processes and read the files they leave through the
 * access layer, keyed with databasePassphrase(). runTool does the process work, and runConverter
 * and generateSample put together the argument lists for the two tools. rewriteFirstPage and
 * openCurrentFormatCopy open short-lived raw QSQLCIPHER connections, named after the path. Each of
 * them destroys its database and query objects before removing the connection name. openDatabase
 * hands out SqliteConnection objects with unique names, and tableNames and allRows read them back
 * as sorted names and rowid-ordered rows.
 */
#include "ConverterTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

using namespace quorin::base::connection::databaseconnection;

ToolRun runTool(const QString& program, const QStringList& arguments, const QStringList& extraEnvironment)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each entry is split at its first '=': "QUORIN_FAULT_AT=3" sets QUORIN_FAULT_AT to "3",
    // "A=b=c" sets A to "b=c", and an entry without '=' sets its name to an empty value.
    for (const QString& entry : extraEnvironment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Waits up to 300000 ms, that is five minutes; a run that does not end normally is reported
    // with exit code -1000 instead of its exit code.
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QString converterPath()
{
    return QStringLiteral(CONVERTER_PATH);
}

ToolRun runConverter(const QStringList& arguments)
{
    return runTool(converterPath(), arguments);
}

bool generateSample(const QString& database, const QString& config, int version, int recordsets,
                    const QStringList& extraOptions, const QStringList& extraEnvironment)
{
    // The options come first, then any extra options, and the database path always comes last.
    const QStringList arguments = QStringList{QStringLiteral("--schema-version"), QString::number(version),
                                              QStringLiteral("--recordsets"), QString::number(recordsets),
                                              QStringLiteral("--config"), config}
                                  + extraOptions + QStringList{database};
    const ToolRun run = runTool(QStringLiteral(GENERATOR_PATH), arguments, extraEnvironment);
    // The tool's output is only logged when it fails, to show why the sample is missing.
    if (run.exitCode != 0)
        qWarning() << "generator failed:" << run.standardOutput << run.standardError;
    return run.exitCode == 0;
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The connection name is derived from the path, so two different files never share a connection;
// the inner block lets the QSqlDatabase and QSqlQuery go out of scope before removeDatabase.
bool rewriteFirstPage(const QString& path, int offset, const QByteArray& bytes, bool sqlcipher3)
{
    const QString name = QStringLiteral("rewrite_") + path;
    bool written = false;
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), name);
        raw.setDatabaseName(path);
        QSqlQuery statement(raw);
        QByteArray page;
        // The key must come first, and the compatibility setting must be applied before page 1 is
        // read through sqlite_dbpage as plaintext; any failing step leaves written false and skips
        // the update.
        written = raw.open()
            && statement.exec(QStringLiteral("PRAGMA key = %1").arg(SqlQuery::quoteStringLiteral(databasePassphrase())))
            && (!sqlcipher3 || statement.exec(QStringLiteral("PRAGMA cipher_compatibility = 3")))
            && statement.exec(QStringLiteral("SELECT data FROM sqlite_dbpage WHERE pgno = 1")) && statement.next();
        if (written) {
            // The replacement has the same length as the span it replaces, so the page size is
            // unchanged: offset 10 with 4 bytes overwrites bytes 10 to 13.
            page = statement.value(0).toByteArray().replace(offset, bytes.size(), bytes);
            // Writing the page back through SQLCipher encrypts it again under the same key.
            written = statement.prepare(QStringLiteral("UPDATE sqlite_dbpage SET data = ? WHERE pgno = 1"));
            statement.addBindValue(page);
            written = written && statement.exec();
        }
        // The statement is finished before close() so the connection holds no active query when it
        // is closed.
        statement.finish();
        raw.close();
    }
    QSqlDatabase::removeDatabase(name);
    return written;
}

std::unique_ptr<SqliteConnection> openDatabase(const QString& path)
{
    // The counter makes the names "check1", "check2" and so on, so every call gets a connection of
    // its own, even for the same path.
    static int connectionNumber = 0;
    auto connection = std::make_unique<SqliteConnection>(
        QStringLiteral("check%1").arg(++connectionNumber), nullptr);
    connection->openDatabase(path, QString(), QString(), databasePassphrase());
    return connection;
}

std::unique_ptr<SqliteConnection> openCurrentFormatCopy(const QString& path, const QString& copyPath)
{
    // QFile::copy does not overwrite an existing file, so a copy left from an earlier run is
    // removed first; if copying still fails, the original is opened as it is.
    QFile::remove(copyPath);
    if (!QFile::copy(path, copyPath))
        return openDatabase(path);
    {
        const QString name = QStringLiteral("migrate_") + copyPath;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), name);
            raw.setDatabaseName(copyPath);
            if (raw.open()) {
                QSqlQuery statement(raw);
                // The key must be the first statement; the migration runs before anything is read.
                statement.exec(QStringLiteral("PRAGMA key = %1").arg(SqlQuery::quoteStringLiteral(databasePassphrase())));
                // cipher_migrate rewrites only the copy into the current cipher format; its result
                // is not checked, and the copy is opened afterwards either way.
                statement.exec(QStringLiteral("PRAGMA cipher_migrate"));
            }
            raw.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    return openDatabase(copyPath);
}

QStringList tableNames(SqliteConnection& connection)
{
    QStringList names;
    const QVariantList values = connection.fetchSingleColumn(SqlQuery()
                                                                 .selectColumn(QStringLiteral("name"))
                                                                 .fromTable(QStringLiteral("sqlite_master"))
                                                                 .whereColumn(QStringLiteral("type"))
                                                                 .equals(QStringLiteral("table")));
    for (const QVariant& value : values)
        names.append(value.toString());
    // Sorted so that two databases list their tables in the same order.
    names.sort();
    return names;
}

QList<QList<QVariant>> allRows(SqliteConnection& connection, const QString& table, const QString& orderBy)
{
    // The table name is quoted by the driver, so a name that needs quoting still works in FROM;
    // the rows come back ordered by `orderBy`, which is rowid by default.
    const QString quoted = connection.getDatabase().driver()->escapeIdentifier(table, QSqlDriver::TableName);
    return connection.fetch(SqlQuery()
                                .selectColumn(QStringLiteral("*"))
                                .fromTable(quoted)
                                .orderBy(orderBy, SqlQuery::ASC));
}
