/*
 * Reads the generator's options from the command line into GeneratorOptions; when it refuses, it
 * says why in `problem`. A schema version, a configuration path and exactly one database path are
 * required. Each number is bounded, and the two output paths must name different files.
 * parser.process handles --help, --version and unknown options itself, before any of these checks
 * run.
 */
#include "GeneratorCommandLine.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <limits>

using quorin::base::connection::databaseconnection::databaseSchemaVersionNumber;

namespace {

// When the option was not given, the parser returns its default, "100" for recordsets or "3" for
// recordings. toInt rejects text that is not a number and values outside int. For example,
// --recordings 0 sets "--recordings needs a whole number from 1 to 100000", and `number` keeps its
// old value.
bool readNumber(const QCommandLineParser& parser, const QString& name, int minimum, int maximum, int& number,
                QString& problem)
{
    bool isNumber = false;
    const int value = parser.value(name).toInt(&isNumber);
    if (!isNumber || value < minimum || value > maximum) {
        problem = QStringLiteral("--%1 needs a whole number from %2 to %3").arg(name).arg(minimum).arg(maximum);
        return false;
    }
    number = value;
    return true;
}

// A path as the file it names: the folder resolved where it exists, so that two spellings of one
// file compare equal before either file is written.
QString fileIdentity(const QString& path)
{
    // Only the folder is made canonical, because the file itself may not exist yet. So
    // "out/../db.sqlite" and "db.sqlite" both end up as the working folder plus "db.sqlite". A
    // folder that does not exist falls back to its cleaned absolute path.
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? file.absolutePath() : folder).filePath(file.fileName());
}

} // namespace

bool GeneratorCommandLine::parse(const QCoreApplication& application, GeneratorOptions& options, QString& problem)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes an encrypted product database of an old schema version and its configuration database."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QString schemaVersion = QStringLiteral("schema-version");
    const QString recordsets = QStringLiteral("recordsets");
    const QString recordings = QStringLiteral("recordings");
    const QString config = QStringLiteral("config");
    const QCommandLineOption sqlcipher3(QStringLiteral("sqlcipher3"),
                                        QStringLiteral("Write the product database in the SQLCipher 3 format."));
    const QCommandLineOption oddNames(QStringLiteral("odd-names"),
                                      QStringLiteral("Add a table whose column names need quoting."));
    parser.addOptions({
        {schemaVersion, QStringLiteral("Schema version to write (0 to %1).").arg(databaseSchemaVersionNumber),
         QStringLiteral("N")},
        {recordsets, QStringLiteral("Number of record sets."), QStringLiteral("M"), QStringLiteral("100")},
        {recordings, QStringLiteral("Number of recordings that share the record sets."), QStringLiteral("K"),
         QStringLiteral("3")},
        sqlcipher3,
        oddNames,
        {config, QStringLiteral("Path of the configuration database to write."), QStringLiteral("path")},
    });
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("Path of the product database to write."));
    parser.process(application);

    // The check on the optional values runs before any value is read, so a missing option gets
    // this one message and not a number error.
    if (!parser.isSet(schemaVersion) || !parser.isSet(config) || parser.positionalArguments().size() != 1) {
        problem = QStringLiteral("--schema-version, --config and one database path are required");
        return false;
    }
    // The chain stops at the first bad option, so `problem` holds only that option's message.
    if (!readNumber(parser, schemaVersion, 0, databaseSchemaVersionNumber, options.schemaVersion, problem)
        || !readNumber(parser, recordsets, 0, std::numeric_limits<int>::max() - 1, options.recordsets, problem)
        || !readNumber(parser, recordings, 1, 100000, options.recordings, problem))
        return false;
    options.sqlcipher3Format = parser.isSet(sqlcipher3);
    options.oddNames = parser.isSet(oddNames);
    options.configurationPath = parser.value(config);
    // This cannot be empty here, because the check above required exactly one positional argument.
    options.databasePath = parser.positionalArguments().constFirst();
    // The configuration would be written over the product database and both reported as written.
    if (fileIdentity(options.configurationPath) == fileIdentity(options.databasePath)) {
        problem = QStringLiteral("--config and the database must be two files");
        return false;
    }
    return true;
}
