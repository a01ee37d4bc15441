// DatabaseConverter: upgrades a product database of an older schema version to the current one.

#include "ConsoleOutput.h"
#include "ConversionCheck.h"
#include "ConversionRun.h"
#include "FileKey.h"
#include "InputSqlConnection.h"
#include "LockedSourceFile.h"
#include "OutputSqlConnection.h"
#include "RunDirectory.h"
#include "SalvageRun.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherPageCipher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <future>
#include <system_error>

using namespace quorin::base::connection::databaseconnection;
using quorin::base::connection::sqlcipherdriver::SqlCipherPageCipher;

#ifdef QUORIN_CONVERTER_TEST_BUILD
// A test build links a hook that runs before anything touches a file (it installs a fault-injecting
// file layer under SQLite); the shipped converter has none.
void prepareTestBuild();
#endif

namespace {

struct CommandLine
{
    QString source;
    QString config;
    QString output;
    QString start;
    bool check = false;
    bool salvage = false;
};

CommandLine parseCommandLine(const QCoreApplication& application)
{
    QCommandLineParser parser;
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QCoreApplication::translate("main", "Path to new database file"),
                                          QStringLiteral("outputFile"));
    const QCommandLineOption startOption(
        {QStringLiteral("s"), QStringLiteral("start")},
        QCoreApplication::translate("main", "Path to the application to start after executing this tool"),
        QStringLiteral("application"));
    parser.setApplicationDescription(QStringLiteral("Helper to create a updated database schema"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("source"), QStringLiteral("Path to quorin database file"), QString());
    parser.addPositionalArgument(QStringLiteral("config"), QStringLiteral("Path to config database file"), QString());
    const QCommandLineOption checkOption(
        QStringLiteral("check"),
        QCoreApplication::translate("main", "Report what a conversion would do and whether it would go through, "
                                            "without writing anything"));
    parser.addOption(outputOption);
    parser.addOption(startOption);
    const QCommandLineOption salvageOption(
        QStringLiteral("salvage"),
        QCoreApplication::translate("main", "Write every row that can still be read from a damaged database into a new "
                                            "database at the output path, leaving the source as it is"));
    parser.addOption(checkOption);
    parser.addOption(salvageOption);
    parser.process(application);

    const QStringList positional = parser.positionalArguments();
    return {positional.value(0), positional.value(1), parser.value(outputOption), parser.value(startOption),
            parser.isSet(checkOption), parser.isSet(salvageOption)};
}

void reportNotOpened(const QString& path)
{
    writeToConsole(QStringLiteral("database ") + path + QStringLiteral(" could not be opened\r\n"));
}

void reportUnchanged(const QString& path, const QString& reason)
{
    writeToConsole(QStringLiteral("database ") + path + QStringLiteral(": ") + reason
                   + QStringLiteral("; nothing was changed\r\n"));
}

std::filesystem::path fileSystemPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString backupPathOf(const QString& source)
{
    return source + QStringLiteral(".backup");
}

// One file under two names: "./", symbolic links and hard links included.
bool isSameFile(const QString& first, const QString& second)
{
    std::error_code error;
    return !first.isEmpty() && !second.isEmpty()
        && std::filesystem::equivalent(fileSystemPath(first), fileSystemPath(second), error);
}

// The run reads the configuration database and the backup it makes to their ends; an output over
// either would leave no copy of it.
bool refusesOutput(const CommandLine& commandLine)
{
    QString readFile;
    if (isSameFile(commandLine.output, commandLine.config))
        readFile = QStringLiteral("the configuration database ") + commandLine.config;
    else if (!commandLine.output.isEmpty() && !commandLine.source.isEmpty()
             && (isSameFile(commandLine.output, backupPathOf(commandLine.source))
                 || QDir::cleanPath(QFileInfo(commandLine.output).absoluteFilePath())
                        == QDir::cleanPath(QFileInfo(backupPathOf(commandLine.source)).absoluteFilePath())))
        readFile = QStringLiteral("the backup ") + backupPathOf(commandLine.source) + QStringLiteral(" the conversion reads");
    if (readFile.isEmpty())
        return false;
    writeErrorToConsole(QStringLiteral("output ") + commandLine.output + QStringLiteral(" is ") + readFile
                        + QStringLiteral("; nothing was changed\r\n"));
    return true;
}

int check(const CommandLine& commandLine)
{
    const RunDirectory temporaryDirectory;
    if (!temporaryDirectory.isValid())
        return -1;
    InputSqlConnection configuration(QStringLiteral("config"), nullptr);
    InputSqlConnection source(QStringLiteral("quorin4"), nullptr);
    ConversionCheck run(source, configuration,
                        {commandLine.source, commandLine.config, temporaryDirectory.path() + QStringLiteral("/source"),
                         temporaryDirectory.path() + QStringLiteral("/recovered")});
    return run.run();
}

int convert(const CommandLine& commandLine)
{
    const RunDirectory temporaryDirectory;
    const QString backupPath = backupPathOf(commandLine.source);
    const QString copyFailed = QStringLiteral("Could not copy file. Please remove existing backup files");
    if (!temporaryDirectory.isValid() || commandLine.source.isEmpty() || !QFileInfo(commandLine.source).isFile()) {
        writeToConsole(copyFailed);
        return -1;
    }
    // A journal or log of the file an output replaces would be played into the new database.
    for (const QString& companion : LockedSourceFile::companionFiles(commandLine.output)) {
        if (!commandLine.output.isEmpty() && QFileInfo::exists(companion)) {
            reportUnchanged(commandLine.output, QFileInfo(companion).fileName() + QStringLiteral(" lies beside it"));
            return -1;
        }
    }
    // Each derivation keeps one core busy for a fixed time: the configuration database's key is
    // derived beside the source's. No connection is touched off this thread. Where no thread can
    // be started, it is derived when asked for instead of throwing.
    std::future<QString> configurationKey = std::async(std::launch::async | std::launch::deferred, &FileKey::forFile,
                                                       commandLine.config, databasePassphrase());
    // The source's key opens the locked file, its backup (a copy under the same salt) and, with -o,
    // the new file, which takes the source's salt as it would when built in place.
    const QString sourceKey = FileKey::forFile(commandLine.source, databasePassphrase());
    // Nothing may read a file whose page 1 SQLite would take for pages other than the cipher's.
    const QString headerMismatch = SqlCipherPageCipher::headerMismatch(commandLine.source, sourceKey.toUtf8());
    if (!headerMismatch.isEmpty()) {
        reportUnchanged(commandLine.source, headerMismatch);
        return -1;
    }
    // The backup and the conversion start from the last committed state, and no other program
    // writes the file until the new database is in place.
    LockedSourceFile original(commandLine.source, sourceKey, temporaryDirectory.path() + QStringLiteral("/trial"));
    if (!original.acquire()) {
        reportUnchanged(commandLine.source, original.reason());
        return -1;
    }
    // A converted database run again keeps the backup of the old one: it is the only copy left of
    // the old database and of every row the new one refused.
    if (original.schemaVersion() >= databaseSchemaVersionNumber) {
        reportUnchanged(commandLine.source, QStringLiteral("it is already at schema version %1").arg(databaseSchemaVersionNumber));
        return -1;
    }
    if (!original.copyTo(backupPath)) {
        writeToConsole(copyFailed);
        return -1;
    }

    InputSqlConnection configuration(QStringLiteral("config"), nullptr);
    InputSqlConnection source(QStringLiteral("quorin4"), nullptr);
    // In place, the new database is built inside the locked file, through the connection holding the
    // lock; a file of the old cipher format gets it written in once it is complete.
    const bool inPlace = commandLine.output.isEmpty() && original.isLocked() && !original.isOldCipherFormat();
    OutputSqlConnection target(inPlace ? original.connectionName() : QStringLiteral("quorin4_out"), nullptr);
    if (commandLine.config.isEmpty())
        return -1;

    if (!source.openDatabase(backupPath, QString(), QString(), sourceKey)) {
        reportNotOpened(commandLine.source);
        return -1;
    }
    // Opening a missing file would quietly create an empty configuration database.
    if (!QFileInfo(commandLine.config).isFile() || !configuration.openDatabase(commandLine.config, QString(), QString(), configurationKey.get())
        || !configuration.isReadable()) {
        reportNotOpened(commandLine.config);
        return -1;
    }
    const QString targetPath = temporaryDirectory.path() + QStringLiteral("/destination");
    if (!inPlace)
        target.openDatabase(targetPath, QString(), QString(), sourceKey);

    ConversionRun run(source, configuration, target, original,
                      {commandLine.source, commandLine.output, commandLine.start, targetPath,
                       temporaryDirectory.path() + QStringLiteral("/source")});
    return run.run();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("DatabaseConverter"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.%1").arg(databaseSchemaVersionNumber));
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
#ifdef QUORIN_CONVERTER_TEST_BUILD
    prepareTestBuild();
#endif

    CommandLine commandLine = parseCommandLine(application);
    if (refusesOutput(commandLine))
        return -1;
    if (commandLine.salvage)
        return SalvageRun({commandLine.source, commandLine.output}, databasePassphrase().toUtf8()).run();
    // An output that is the source itself converts in place, as no output does.
    if (isSameFile(commandLine.output, commandLine.source))
        commandLine.output.clear();
    return commandLine.check ? check(commandLine) : convert(commandLine);
}
