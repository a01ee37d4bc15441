// DatabaseInspector: prints the schema version, tables and row counts of an encrypted database;
// with --application, what the application sees in it; with --new, a fresh database made by the
// layer; with --recording, one recording as CSV or as a chart.

#include "ApplicationReport.h"
#include "ApplicationSession.h"
#include "NewDatabaseDemo.h"
#include "RecordingChart.h"
#include "RecordingCsvExport.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaCatalogue.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSqlDriver>
#include <QTextStream>

#include <cstdio>
#include <limits>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace quorin::base::connection::databaseconnection;
using quorin::domain::types::RecordingId;

namespace {

// The catalogue's indexes that a database lacks: the inspector leaves the file as it is, so the
// reader learns why reads of a large recording may take longer here than in the application.
void noteMissingIndexes(const QStringList& indexes, QTextStream& out)
{
    // Writes one note per missing index; an empty list writes nothing.
    for (const QString& index : indexes)
        out << "note: the database lacks the index " << index
            << ", which the application would add; the inspector leaves the file as it is\n";
    // Flushed at once so the notes come out ahead of anything written later through other streams
    // on the same terminal.
    out.flush();
}

// Lists every table in sqlite_master by name, ascending, with its row count, after the schema
// version. Returns the process exit code: 0 on success, 1 when the file is missing, cannot be
// opened read-only or yields no table names.
int printTables(const QString& path, QTextStream& out, QTextStream& errors)
{
    // Rejects a missing path or a folder here, so it is reported as absent instead of as an open
    // failure.
    if (!QFileInfo(path).isFile()) {
        errors << "no database at " << path << "\n";
        return 1;
    }
    SqliteConnection connection(QStringLiteral("inspector"), nullptr);
    if (!connection.openDatabaseReadOnly(path, databasePassphrase())) {
        errors << "database " << path << " could not be opened\n";
        return 1;
    }
    const QVariantList tables = connection.fetchSingleColumn(SqlQuery()
                                                                 .selectColumn(QStringLiteral("name"))
                                                                 .fromTable(QStringLiteral("sqlite_master"))
                                                                 .whereColumn(QStringLiteral("type"))
                                                                 .equals(QStringLiteral("table"))
                                                                 .orderBy(QStringLiteral("name"), SqlQuery::ASC));
    // An empty list ends the run with 1 before anything is printed on standard output.
    if (tables.isEmpty()) {
        errors << "database " << path << " holds no readable table\n";
        return 1;
    }
    const int version = connection.getDatabaseVersionInfo();
    out << path << ": schema version " << version << "\n";
    // Table names are escaped through the driver, so a name that needs quoting still makes a valid
    // count query.
    const QSqlDriver* driver = connection.getDatabase().driver();
    for (const QVariant& table : tables) {
        // A count that could not be read comes back as an invalid QVariant, and toLongLong turns
        // it into 0 rows.
        const QVariant count = connection.fetchSingleValue(SqlQuery()
                                                               .selectCount(SqlQuery::ALL, QString())
                                                               .fromTable(driver->escapeIdentifier(table.toString(), QSqlDriver::TableName)));
        // The field width stays set on the stream until it is reset. Setting it to 0 before the
        // count keeps the count and " rows" from being padded to 48 characters as well.
        out << "  " << qSetFieldWidth(48) << Qt::left << table.toString() << qSetFieldWidth(0) << count.toLongLong()
            << " rows\n";
    }
    // An older file gets its indexes from the converter, not from the application.
    if (version == databaseSchemaVersionNumber)
        noteMissingIndexes(SchemaCatalogue::missingIndexes(connection), out);
    return 0;
}

// Opens a database that exists through the layer, read-only; says on `errors` why not.
bool openExisting(ApplicationSession& session, const QString& database, const QString& configuration,
                  QTextStream& out, QTextStream& errors)
{
    if (!QFileInfo(database).isFile()) {
        errors << "no database at " << database << "\n";
        return false;
    }
    QString problem;
    // openReadOnly fills `problem` with the reason, and that reason is passed on as it stands.
    if (!session.openReadOnly(database, configuration, problem)) {
        errors << problem << "\n";
        return false;
    }
    // In showRecording, `out` is the messages stream, so these notes go to standard error when the
    // CSV occupies standard output.
    noteMissingIndexes(session.missingIndexes(), out);
    return true;
}

// An error signal of the layer fails the run, even where every call answered.
bool layerReportedErrors(const ApplicationSession& session, QTextStream& errors)
{
    // The error count comes from the session; one or more errors make the caller exit with 1.
    if (session.errorCount() == 0)
        return false;
    errors << "the layer reported " << session.errorCount() << " errors\n";
    return true;
}

int printApplicationView(const QString& database, const QString& configuration, QTextStream& out,
                         QTextStream& errors)
{
    ApplicationSession session;
    if (!openExisting(session, database, configuration, out, errors))
        return 1;
    out << database << " as the application sees it:\n";
    // The whole report is printed before the error count is checked, so a run can print a full
    // report and still exit with 1.
    ApplicationReport(session.facade(), out).printAll();
    return layerReportedErrors(session, errors) ? 1 : 0;
}

int createNewDatabase(const QString& database, const QString& configuration, QTextStream& out, QTextStream& errors)
{
    // Any existing path is refused, folders included, so --new never writes into or over an
    // existing file.
    if (QFileInfo::exists(database)) {
        errors << database << " exists already; --new only creates a new file\n";
        return 1;
    }
    ApplicationSession session;
    QString problem;
    // Unlike openExisting, this open can create the database, which is why the existence check
    // above comes first.
    if (!session.open(database, configuration, problem)) {
        errors << problem << "\n";
        return 1;
    }
    out << database << " created by the layer: schema version " << session.schemaVersion() << ", "
        << session.tableCount() << " tables; stored and read back:\n";
    // A failed demo ends the run with 1 before the layer's error count is looked at.
    if (!NewDatabaseDemo(session.facade(), out, errors).run())
        return 1;
    return layerReportedErrors(session, errors) ? 1 : 0;
}

// Progress is drawn only on a terminal, because the carriage-return lines would clutter a
// redirected log.
bool isTerminal(FILE* stream)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// A written file must never take the place of the database or its configuration.
bool isOneOf(const QString& output, const QStringList& inputs)
{
    // canonicalFilePath is empty for a path that does not exist. An output not yet written
    // therefore never matches, and the emptiness check keeps two missing paths from comparing
    // equal. An empty `output`, meaning the view was not asked for, also never matches.
    const QString target = QFileInfo(output).canonicalFilePath();
    for (const QString& input : inputs)
        if (!target.isEmpty() && target == QFileInfo(input).canonicalFilePath())
            return true;
    return false;
}

bool readSize(const QString& text, QSize& size)
{
    // For "1280x720" the parts are "1280" and "720". "1280X720" or "1x2x3" gives other than two
    // parts, so widthOk stays false and the text is refused. On refusal `size` is left untouched.
    const QStringList parts = text.split(QLatin1Char('x'));
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.size() == 2 ? parts.at(0).toInt(&widthOk) : 0;
    const int height = parts.size() == 2 ? parts.at(1).toInt(&heightOk) : 0;
    if (!widthOk || !heightOk || width < 320 || height < 240 || width > 10000 || height > 10000)
        return false;
    size = QSize(width, height);
    return true;
}

// An empty csv or plot path means that view was not asked for; size starts at the chart's default.
struct RecordingViews
{
    QString recording;
    QString csv;
    QString plot;
    QSize size{RecordingChart::defaultWidth, RecordingChart::defaultHeight};
};

// Both views end alike when the layer refused the recording (its log lines say why), before
// anything is written to a file.
bool layerRefusedRecording(const ApplicationSession& session, const RecordingId& recording, QTextStream& errors)
{
    // Any error the session counted since it was opened counts as a refusal here.
    if (session.errorCount() == 0)
        return false;
    errors << "recording " << recording.getId() << " could not be read; the layer's messages above say why\n";
    return true;
}

// Writes the CSV to a file or, for "-", to standard output. Returns 1 when a device cannot be
// opened or written, the export fails, or the layer counted errors. Progress goes to standard
// error only when it is a terminal.
int writeCsv(ApplicationSession& session, const RecordingId& recording, const QString& path, QTextStream& messages,
             QTextStream& errors)
{
    RecordingCsvExport csv(session.facade());
    if (isTerminal(stderr))
        csv.setProgress([&recording](qint64 written, qint64 total) {
            // The leading carriage return redraws the same line on each page instead of adding a
            // new one.
            std::fprintf(stderr, "\rrecording %d: %lld of %lld record sets", recording.getId(),
                         static_cast<long long>(written), static_cast<long long>(total));
            std::fflush(stderr);
        });
    const bool toStandardOutput = path == QLatin1String("-");
    const QString target = toStandardOutput ? QStringLiteral("standard output") : path;
    QFile standardOutput;
    // A file is replaced only by a complete export.
    QSaveFile file(path);
    // Both devices exist for the whole function. Only the chosen one is opened, and the other
    // stays unused.
    QIODevice& device = toStandardOutput ? static_cast<QIODevice&>(standardOutput) : file;
    QString problem;
    // The device's own error text is included in the message.
    if (!(toStandardOutput ? standardOutput.open(stdout, QIODevice::WriteOnly) : file.open(QIODevice::WriteOnly)))
        problem = QStringLiteral("%1 cannot be written: %2").arg(target, device.errorString());
    else if (csv.write(recording, device, problem) && session.errorCount() == 0
             && !(toStandardOutput ? standardOutput.flush() : file.commit()))
        problem = QStringLiteral("%1 could not be written: %2").arg(target, device.errorString());
    // Ends the progress line so the next message starts on its own line.
    if (isTerminal(stderr) && csv.writtenRecordsets() > 0)
        std::fprintf(stderr, "\n");
    // A layer refusal is reported ahead of `problem`, because its log lines hold the real reason.
    if (layerRefusedRecording(session, recording, errors))
        return 1;
    if (!problem.isEmpty()) {
        errors << problem << "\n";
        return 1;
    }
    // When the CSV went to standard output, `messages` is the error stream, so this count never
    // lands inside the CSV.
    messages << "recording " << recording.getId() << ": " << csv.writtenRecordsets() << " record sets written to "
             << target << "\n";
    return 0;
}

int writeChart(ApplicationSession& session, const RecordingId& recording, const QString& path, const QSize& size,
               QTextStream& messages, QTextStream& errors)
{
    // The chart's points are loaded at about one per pixel column of the requested width.
    RecordingChart chart(session.facade());
    QString problem;
    // About one record set per pixel column.
    if (!chart.load(recording, size.width(), problem)) {
        errors << problem << "\n";
        return 1;
    }
    // The layer's errors are checked between load and save, so a refused recording never leaves a
    // chart file behind.
    if (layerRefusedRecording(session, recording, errors))
        return 1;
    if (!chart.save(path, size, problem)) {
        errors << problem << "\n";
        return 1;
    }
    messages << "recording " << recording.getId() << ": chart of " << chart.pointCount() << " record sets, "
             << size.width() << "x" << size.height() << ", written to " << path << "\n";
    return 0;
}

int showRecording(const QString& database, const QString& configuration, const RecordingViews& views,
                  QTextStream& out, QTextStream& errors)
{
    // Standard output carries the CSV when it is asked for there; errors go to standard error always.
    QTextStream& messages = views.csv == QLatin1String("-") ? errors : out;
    // Parsed as a long long so that, for example, "3000000000" is refused instead of wrapping
    // around when cast to int. Values such as "0", "-5" or "abc" are refused as well.
    bool isNumber = false;
    const qlonglong id = views.recording.toLongLong(&isNumber);
    if (!isNumber || id < 1 || id > std::numeric_limits<int>::max()) {
        errors << "--recording needs the id of a recording, a whole number from 1\n";
        return 1;
    }
    // Both outputs are checked before the session opens, so no file is touched when one of them
    // would overwrite an input.
    for (const QString& output : {views.csv, views.plot}) {
        if (isOneOf(output, {database, configuration})) {
            errors << output << " is the database or its configuration; choose another file\n";
            return 1;
        }
    }
    ApplicationSession session;
    if (!openExisting(session, database, configuration, messages, errors))
        return 1;
    const RecordingId recording(static_cast<int>(id));
    // The CSV is written first. If it fails, the chart is never drawn.
    if (!views.csv.isEmpty() && writeCsv(session, recording, views.csv, messages, errors) != 0)
        return 1;
    if (!views.plot.isEmpty() && writeChart(session, recording, views.plot, views.size, messages, errors) != 0)
        return 1;
    return 0;
}

// A chart needs fonts and painting, which a Gui application brings; it never needs a display.
bool drawsChart(int argc, char* argv[])
{
    // Raw argv is scanned because the application type must be chosen before the parser can run.
    // Both "--plot file" and "--plot=file" start with "--plot".
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--plot") || argument.startsWith("-plot"))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Either application type is held through the base class; the parser and the rest of main need
    // only QCoreApplication.
    std::unique_ptr<QCoreApplication> application;
    if (drawsChart(argc, argv)) {
        // Without a display, the offscreen platform lets a QGuiApplication start; a platform the
        // user has already set is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("DatabaseInspector"));
    // The SQLCipher driver is registered before any connection is opened, for every mode.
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
    const QCommandLineOption recordingOption(
        QStringLiteral("recording"),
        QStringLiteral("Opens <database> with its <config> through the layer and writes recording <id> with --csv or --plot"),
        QStringLiteral("id"));
    const QCommandLineOption csvOption(
        QStringLiteral("csv"),
        QStringLiteral("With --recording: every record set as CSV (UTF-8, RFC 4180) to <file>; - for standard output"),
        QStringLiteral("file"));
    const QCommandLineOption plotOption(
        QStringLiteral("plot"), QStringLiteral("With --recording: a chart of the signals over time to <file>, .png or .svg"),
        QStringLiteral("file"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"),
        QStringLiteral("With --plot: the chart's size in pixels, <width>x<height> (default %1x%2)")
            .arg(RecordingChart::defaultWidth)
            .arg(RecordingChart::defaultHeight),
        QStringLiteral("size"));
    parser.addOption(applicationView);
    parser.addOption(newDatabase);
    parser.addOption(recordingOption);
    parser.addOption(csvOption);
    parser.addOption(plotOption);
    parser.addOption(sizeOption);
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("Path to the encrypted database file"));
    parser.addPositionalArgument(QStringLiteral("config"),
                                 QStringLiteral("Path to the configuration database (with --application, --new or --recording)"),
                                 QStringLiteral("[config]"));
    // process prints help for --help and exits, and it also ends the run on an unknown option.
    parser.process(*application);
    const QStringList arguments = parser.positionalArguments();

    QTextStream out(stdout);
    QTextStream errors(stderr);
    // Counts the modes given; at most one is allowed.
    const int views = int(parser.isSet(applicationView)) + int(parser.isSet(newDatabase)) + int(parser.isSet(recordingOption));
    const bool recordingOutputs = parser.isSet(csvOption) || parser.isSet(plotOption);
    // A mode needs a database and a config, and the plain listing needs only the database.
    // --recording and (--csv or --plot) must appear together, and --size needs --plot. For
    // example, "--csv a.csv db cfg" fails because --csv without --recording leaves recordingOption
    // false while recordingOutputs is true.
    if (arguments.size() != (views > 0 ? 2 : 1) || views > 1 || parser.isSet(recordingOption) != recordingOutputs
        || (parser.isSet(sizeOption) && !parser.isSet(plotOption))) {
        // Usage errors print the help text on standard error and exit with 1.
        errors << parser.helpText();
        return 1;
    }
    if (parser.isSet(recordingOption)) {
        RecordingViews recording;
        recording.recording = parser.value(recordingOption);
        recording.csv = parser.value(csvOption);
        recording.plot = parser.value(plotOption);
        if (parser.isSet(sizeOption) && !readSize(parser.value(sizeOption), recording.size)) {
            errors << "--size needs <width>x<height>, from 320x240 to 10000x10000\n";
            return 1;
        }
        // arguments.at(1) exists here because a mode required exactly two positional arguments.
        return showRecording(arguments.at(0), arguments.at(1), recording, out, errors);
    }
    if (parser.isSet(applicationView))
        return printApplicationView(arguments.at(0), arguments.at(1), out, errors);
    if (parser.isSet(newDatabase))
        return createNewDatabase(arguments.at(0), arguments.at(1), out, errors);
    // With no mode set, only the database path was given; its tables and row counts are listed.
    return printTables(arguments.at(0), out, errors);
}
