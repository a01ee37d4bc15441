// The inspector's recording views, run as built: CSV read back with Python's CSV reader, charts
// as PNG and SVG, on a database made through the layer and on a converted sample.

#include "../DatabaseConverter/EndToEnd/ConverterTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

// The start time in UTC; record set `row` is `row` minutes later, as `storedTime` shows.
const QDateTime firstTime(QDate(2024, 5, 1), QTime(22, 0), Qt::UTC);
// Signal 7 is added to the sample configuration: a third temperature for the chart's panel.
const QList<int> csvSignals = {1, 2, 5, 6, 7};
// The chart recording takes three temperatures (1, 2, 7) and Light (6), but not the pressure.
const QList<int> chartSignals = {1, 2, 6, 7};
// The size also appears in the tool's report ("2500 record sets written…"), and its last row,
// 2499, is the one with a comment.
constexpr int csvRecordsets = 2500;
constexpr int chartRecordsets = 300;

// Values a float cannot hold exactly, the extremes, and now and then none.
std::optional<float> storedValue(int signal, int row)
{
    // Cycles by row % 7 and covers values a float cannot hold exactly, a tiny value, the float
    // maximum and zero, all of which the CSV must give back bit for bit.
    static const float awkward[] = {21.3f, -0.1f, 1e-7f, 123456.789f, 3.4028235e38f, -273.15f, 0.0f};
    switch (signal) {
    // Rises by 0.01 per row, computed in double and narrowed to float: row 100 gives 21.0.
    case 1: return float(20.0 + row * 0.01);
    // Missing on rows 0, 97, 194 and so on; otherwise, for example, row 3 gives 123456.789f.
    case 2: return row % 97 == 0 ? std::nullopt : std::optional<float>(awkward[row % 7]);
    // Falls by 0.001 per row: row 1000 gives 1012.25, inside both tolerance bands, while row 0 at
    // 1013.25 lies above the first.
    case 5: return float(1013.25 - row * 0.001);
    // 1 on every third row, otherwise 0; `addRecording` stores it as a bool when the signal is
    // digital.
    case 6: return row % 3 == 0 ? 1.0f : 0.0f;
    // Signal 7: missing on odd rows, otherwise -row / 3, so row 6 gives -2 and row 2 gives about
    // -0.6667.
    default: return row % 2 == 1 ? std::nullopt : std::optional<float>(float(-row) / 3.0f);
    }
}

RecordsetAlarm::Alarm storedAlarm(int row)
{
    // Rows 0, 50, 100 and so on carry a tolerance violation, rows 1, 51 and so on a connection
    // alarm, which makes 50 of each in 2500 rows.
    return row % 50 == 0 ? RecordsetAlarm::TOLERANCE_VIOLATION
        : row % 50 == 1  ? RecordsetAlarm::CONNECTION_ALARM
                         : RecordsetAlarm::NO_ALARM;
}

// Keyed by row: row 5 needs CSV quoting for its quotes and comma, row 6 holds a line break and a
// non-ASCII degree sign, and the last row keeps its leading and trailing blanks.
const QMap<int, QString> comments = {{5, QStringLiteral("door opened, sample \"B\" moved")},
                                     {6, QStringLiteral("two\nlines, 23 \u00B0C at the door")},
                                     {csvRecordsets - 1, QStringLiteral(" last one ")}};

// One minute apart; only row 3 adds 250 ms, which tests that milliseconds are written and read
// back.
QDateTime storedTime(int row)
{
    // One time with milliseconds.
    return firstTime.addSecs(60 * row).addMSecs(row == 3 ? 250 : 0);
}

// Runs the Python reader on the file and parses its output as a JSON array of arrays of cells; if
// python3 is absent or the reader fails, the result is empty, so the callers' row count checks
// fail.
QList<QStringList> readCsv(const QString& path)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    const ToolRun run = runTool(python, {QStringLiteral(CSV_READER_PATH), path});
    if (run.exitCode != 0) {
        qWarning() << "CSV reader:" << run.standardError;
        return {};
    }
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(run.standardOutput).array()) {
        QStringList cells;
        // A cell that is not a JSON string becomes an empty string here.
        for (const QJsonValue& cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

// The rows where a line crosses the middle of the picture from left to right in a colour (grey
// grid, frame and text are left out): each line's centre row, top to bottom.
QList<double> colouredLineRows(const QImage& image)
{
    // A pixel is coloured when any two channels differ by more than 40: (200, 60, 60) passes with
    // 140, while greys such as (128, 128, 140) fail with 12, and so do black and white.
    const auto coloured = [](QRgb pixel) {
        const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        return std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) > 40;
    };
    QList<double> centres;
    int first = -1;
    // Runs one step past the last row, where `acrossTheMiddle` is false, so a line touching the
    // bottom edge is still closed and counted.
    for (int y = 0; y <= image.height(); ++y) {
        bool acrossTheMiddle = y < image.height();
        // Samples every 7th pixel from 30 % to 70 % of the width, 52 points when the width is 900;
        // a row counts only if every sample is coloured, so labels and short marks are skipped.
        for (int x = image.width() * 3 / 10; acrossTheMiddle && x <= image.width() * 7 / 10; x += 7)
            acrossTheMiddle = coloured(image.pixel(x, y));
        if (acrossTheMiddle && first < 0)
            first = y;
        if (!acrossTheMiddle && first >= 0) {
            // The centre of the run of rows from `first` to `y - 1`: rows 100 to 102 give 101.
            centres.append((first + y - 1) / 2.0);
            first = -1;
        }
    }
    return centres;
}

// The lines a run wrote itself, without those of Qt's platform setup.
QList<QByteArray> ownLines(const QByteArray& output)
{
    // Splitting keeps the empty piece after the last newline, which is harmless because both
    // compared outputs are treated alike.
    QList<QByteArray> lines = output.split('\n');
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QByteArray& line) { return line.startsWith("QStandardPaths:"); }),
                lines.end());
    return lines;
}

// The value the application view shows for `signal` among the latest values, or nothing.
QString latestValueShown(const QByteArray& view, const QString& signal)
{
    // Set by the "  Latest values" heading; an entry under it is indented four spaces, with the
    // name in columns 4 to 27 and the value from column 28 up to the first blank, and the first
    // unindented line ends the section.
    bool latest = false;
    for (const QString& line : QString::fromUtf8(view).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("  Latest values")))
            latest = true;
        else if (latest && line.startsWith(QLatin1String("    ")) && line.mid(4, 24).trimmed() == signal)
            return line.mid(28).section(QLatin1Char(' '), 0, 0);
        else if (latest && !line.startsWith(QLatin1String("    ")))
            latest = false;
    }
    // Empty when the signal is not listed, which differs from both "-" and any number the callers
    // expect.
    return {};
}

} // namespace

class tst_DatabaseInspectorRecordingViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void csvReadsBackAsStored();
    void csvToStandardOutput();
    void pngDrawsAConstantSignalAtItsValue();
    void svgOpensInQtsRenderer();
    void convertedSample_data();
    void convertedSample();
    void refusals_data();
    void refusals();
    void columnNumbersRefusedAlike_data();
    void columnNumbersRefusedAlike();
    void oddCellsAreMissingValues_data();
    void oddCellsAreMissingValues();
    void fileStaysAsItIs_data();
    void fileStaysAsItIs();

private:
    ToolRun inspect(const QStringList& options, const QString& database = QString());
    void writeRecordings();
    // A copy of the database named `name`, changed by `statements`; empty when that failed.
    QString changedCopy(const QString& name, const QStringList& statements);
    // The number of the value column that holds `signal` in `recording`.
    int valueColumnOf(const RecordingId& recording, int signal);

    // Holds every database and output of the run; it is removed when the test object goes away.
    QTemporaryDir directory_;
    // The generated sample, converted in place; the converter leaves the pre-conversion copy at
    // `sample_ + ".backup"`, which the refusals use as the old schema.
    QString sample_;
    // Written through the layer by `writeRecordings`; it is the database `inspect` uses when none
    // is given.
    QString database_;
    // The configuration database shared by the sample and `database_`; signal 7 is added to it.
    QString config_;
    // Both ids are set by `writeRecordings` and are invalid (0) if any step of it failed.
    RecordingId csvRecording_;
    RecordingId chartRecording_;
};

void tst_DatabaseInspectorRecordingViews::initTestCase()
{
    // The driver is registered before any connection below is opened.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // Without python3, `readCsv` returns nothing, so the whole case stops here instead.
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty());
    sample_ = directory_.filePath(QStringLiteral("sample.db"));
    database_ = directory_.filePath(QStringLiteral("views.db"));
    config_ = directory_.filePath(QStringLiteral("config.db"));
    // The sample and its configuration are generated, then converted; the converter must exit with
    // 0.
    QVERIFY(generateSample(sample_, config_, 2, 40));
    QCOMPARE(runConverter({sample_, config_}).exitCode, 0);
    {
        // Signal 7 is a copy of signal 1 with a new id and name, so it has the same unit (°C) and
        // kind; the block limits this connection to these three statements.
        const auto configuration = openDatabase(config_);
        for (const QString& statement :
             {QStringLiteral("CREATE TEMP TABLE copy AS SELECT * FROM signal WHERE id = 1"),
              QStringLiteral("UPDATE copy SET id = 7, name = 'Wall temperature'"),
              QStringLiteral("INSERT INTO signal SELECT * FROM copy")})
            QVERIFY2(configuration->execute(FixedSqlStatement(statement)).success, qPrintable(statement));
    }
    writeRecordings();
}

// Two recordings through the layer: one with every kind of value for the CSV, one of constant
// temperatures for the chart.
void tst_DatabaseInspectorRecordingViews::writeRecordings()
{
    // Both connections and the facade live only for this function.
    SqliteConnection main(QStringLiteral("views_main"), nullptr);
    SqliteConnection configuration(QStringLiteral("views_configuration"), nullptr);
    DatabaseConnection facade(false, nullptr);
    QVERIFY(main.openDatabase(database_, QString(), QString(), databasePassphrase()));
    QVERIFY(configuration.openDatabase(config_, QString(), QString(), databasePassphrase()));
    // The facade needs both connections before `initialize`.
    QVERIFY(facade.setDependencies(&main, &configuration));
    QVERIFY(facade.initialize());
    const QList<ChamberTypeData> types = facade.getAllChamberTypeData(false);
    QVERIFY(!types.isEmpty());
    ChamberData chamber;
    chamber.setName(QStringLiteral("Chamber"));
    chamber.setTypeId(types.first().getId());
    QVERIFY(facade.addChamber(chamber));
    // A band for the pressure of the CSV recording, narrower in its second half.
    for (const int half : {0, 1})
        QVERIFY(facade.setToleranceRange(storedTime(half * csvRecordsets / 2), chamber.getId(), SignalId(5),
                                         ToleranceRange(ToleranceRange::ABSOLUTE_RANGE,
                                                        UnitValue(Unit::MILLIBAR, 1011.5f + half * 0.2f),
                                                        UnitValue(Unit::MILLIBAR, 1013.0f - half * 0.2f))));

    // Returns an invalid id on any failed step, which the check after both calls catches.
    const auto addRecording = [&](const QString& name, const QList<int>& signalIds, int count,
                                  const std::function<std::optional<float>(int, int)>& value) -> RecordingId {
        QList<SignalId> ids;
        for (const int id : signalIds)
            ids.append(SignalId(id));
        const QMap<int, ChamberSignal> signalMap = facade.getChamberSignals(ids);
        // Every requested signal must exist in the configuration; without the signal 7 added in
        // `initTestCase`, the map would be one entry short.
        if (signalMap.size() != signalIds.size())
            return {};
        RecordingData recording(RecordingId(), name, chamber.getId(), UserId(), 60, firstTime, QDateTime(), false,
                                false, QString(), QString(), 0, signalMap, {}, true, 0);
        if (!facade.addRecording(recording))
            return {};
        QList<Recordset> recordsets;
        for (int row = 0; row < count; ++row) {
            QList<SignalValuePair> values;
            // A QMap iterates by ascending signal id, which gives the order 1, 2, 5, 6, 7 that the
            // CSV header checks.
            for (const ChamberSignal& signal : signalMap) {
                const std::optional<float> stored = value(signal.getId().getId(), row);
                // A missing value is stored as a null, a digital value as a bool and an analogue
                // value with the signal's unit.
                values.append(!stored ? SignalValuePair(signal, QVariant())
                                  : signal.isDigitalSignal() ? SignalValuePair(signal.getId(), *stored != 0.0f)
                                                             : SignalValuePair(signal.getId(), *stored, signal.getUnit()));
            }
            // One record set per row, with its time and alarm from `storedTime` and `storedAlarm`.
            recordsets.append(Recordset(RecordsetId(), recording.getId(), storedTime(row), values, false, {},
                                        storedAlarm(row), QString(), ChamberOperationMode::AUTOMATIC));
        }
        // All record sets go in a single call, and the id comes back only if that call succeeds.
        return facade.addRecordsToQuery(recordsets) ? recording.getId() : RecordingId();
    };
    csvRecording_ = addRecording(QStringLiteral("Every kind of value"), csvSignals, csvRecordsets, storedValue);
    chartRecording_ = addRecording(QStringLiteral("Constant temperatures"), chartSignals, chartRecordsets,
                                   [](int signal, int row) -> std::optional<float> {
                                       return signal == 1 ? 0.0f
                                           : signal == 2  ? 100.0f
                                           : signal == 7  ? 30.0f
                                                          : float((row / 25) % 2);
                                   });
    QVERIFY(csvRecording_.getId() > 0 && chartRecording_.getId() > 0);
    // Read back to get the record set ids that comments attach to; all 2500 must be there.
    const QList<Recordset> stored = facade.getRecordsets(csvRecording_, 0, 0, -1);
    QCOMPARE(stored.size(), csvRecordsets);
    // `stored.at(row)` picks the record set of that row, so comments land on rows 5, 6 and 2499.
    for (auto it = comments.cbegin(); it != comments.cend(); ++it)
        QVERIFY(facade.addRecordsetComment(
            RecordsetComment(QDateTime::currentDateTimeUtc(), UserId(1), stored.at(it.key()).getId(), it.value())));
}

// The options come first, followed by the database (`database_` unless one is given) and the
// configuration as the last two positional arguments.
ToolRun tst_DatabaseInspectorRecordingViews::inspect(const QStringList& options, const QString& database)
{
    return runTool(QStringLiteral(INSPECTOR_PATH),
                   options + QStringList{database.isEmpty() ? database_ : database, config_});
}

void tst_DatabaseInspectorRecordingViews::csvReadsBackAsStored()
{
    const QString csv = directory_.filePath(QStringLiteral("recording.csv"));
    const ToolRun run =
        inspect({QStringLiteral("--recording"), QString::number(csvRecording_.getId()), QStringLiteral("--csv"), csv});
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    const QList<QStringList> rows = readCsv(csv);
    // The header plus one line per record set.
    QCOMPARE(rows.size(), csvRecordsets + 1);
    // 1. The header: time, each signal in the recording's order with its unit, alarm, comment.
    QCOMPARE(rows.first(), (QStringList{QStringLiteral("Record time (UTC)"), QStringLiteral("Temperature [\u00B0C]"),
                                        QStringLiteral("Temperature set point [\u00B0C]"),
                                        QStringLiteral("Pressure [mbar]"), QStringLiteral("Light"),
                                        QStringLiteral("Wall temperature [\u00B0C]"), QStringLiteral("Alarm"),
                                        QStringLiteral("Comment")}));
    // 2. Every record set as stored: the time, each value exactly, empty where none is stored.
    const QMap<RecordsetAlarm::Alarm, QString> alarms = {{RecordsetAlarm::NO_ALARM, QString()},
                                                         {RecordsetAlarm::TOLERANCE_VIOLATION, QStringLiteral("tolerance violation")},
                                                         {RecordsetAlarm::CONNECTION_ALARM, QStringLiteral("connection alarm")}};
    for (int row = 0; row < csvRecordsets; ++row) {
        const QStringList& cells = rows.at(row + 1);
        // The time, the five signals, the alarm and the comment: 8 cells.
        QCOMPARE(cells.size(), csvSignals.size() + 3);
        // The time read back must equal the stored one, including the 250 ms of row 3, and the
        // trailing Z marks UTC.
        QCOMPARE(QDateTime::fromString(cells.at(0), Qt::ISODateWithMs), storedTime(row));
        QVERIFY2(cells.at(0).endsWith(QLatin1Char('Z')), qPrintable(cells.at(0)));
        for (int column = 0; column < csvSignals.size(); ++column) {
            const std::optional<float> expected = storedValue(csvSignals.at(column), row);
            const QString& cell = cells.at(column + 1);
            if (!expected) {
                QVERIFY2(cell.isEmpty(), qPrintable(QStringLiteral("row %1: %2").arg(row).arg(cell)));
                continue;
            }
            bool isNumber = false;
            // Read as double, narrowed to float and compared exactly: "-0.1" gives back -0.1f,
            // whereas 123456.789f written as "123457" would read as a different float and fail.
            const float read = static_cast<float>(cell.toDouble(&isNumber));
            QVERIFY2(isNumber && read == *expected,
                     qPrintable(QStringLiteral("row %1 column %2: %3 for %4").arg(row).arg(column).arg(cell).arg(*expected, 0, 'g', 9)));
        }
        // `value()` yields an empty string for rows without a comment and for NO_ALARM.
        QCOMPARE(cells.at(csvSignals.size() + 1), alarms.value(storedAlarm(row)));
        QCOMPARE(cells.at(csvSignals.size() + 2), comments.value(row));
    }
}

void tst_DatabaseInspectorRecordingViews::csvToStandardOutput()
{
    const QString csv = directory_.filePath(QStringLiteral("recording.csv"));
    const ToolRun toFile =
        inspect({QStringLiteral("--recording"), QString::number(csvRecording_.getId()), QStringLiteral("--csv"), csv});
    // "-" as the output name writes the CSV to standard output.
    const ToolRun toOutput =
        inspect({QStringLiteral("--recording"), QString::number(csvRecording_.getId()), QStringLiteral("--csv"), QStringLiteral("-")});
    QCOMPARE(toOutput.exitCode, 0);
    QCOMPARE(toFile.exitCode, 0);
    // Standard output carries the CSV alone; the report goes to standard error.
    QCOMPARE(toOutput.standardOutput, fileContent(csv));
    QVERIFY(toOutput.standardError.contains("2500 record sets written to standard output"));
}

void tst_DatabaseInspectorRecordingViews::pngDrawsAConstantSignalAtItsValue()
{
    const QString png = directory_.filePath(QStringLiteral("chart.png"));
    const ToolRun run = inspect({QStringLiteral("--recording"), QString::number(chartRecording_.getId()),
                                 QStringLiteral("--plot"), png, QStringLiteral("--size"), QStringLiteral("900x560")});
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    QCOMPARE(image.size(), QSize(900, 560));
    // The three temperatures share one panel: 100 and 0 fix its scale, 30 lies 30 % of the way up.
    const QList<double> rows = colouredLineRows(image);
    QCOMPARE(rows.size(), 3);
    const double at100 = rows.at(0);
    const double at30 = rows.at(1);
    const double at0 = rows.at(2);
    // With the line at 100 on row 100 and the line at 0 on row 400, the line at 30 must lie within
    // one pixel of row 310.
    QVERIFY2(std::abs(at30 - (at0 + 0.3 * (at100 - at0))) <= 1.0,
             qPrintable(QStringLiteral("rows %1, %2, %3").arg(at100).arg(at30).arg(at0)));
    // The lines at 0 and 100 must be more than 100 pixels apart, so a flat scale does not pass.
    QVERIFY(at0 - at100 > 100);
}

void tst_DatabaseInspectorRecordingViews::svgOpensInQtsRenderer()
{
    const QString svg = directory_.filePath(QStringLiteral("chart.svg"));
    const ToolRun run = inspect({QStringLiteral("--recording"), QString::number(csvRecording_.getId()),
                                 QStringLiteral("--plot"), svg, QStringLiteral("--size"), QStringLiteral("1000x600")});
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    // The view box matches the size given with --size.
    QCOMPARE(renderer.viewBox(), QRect(0, 0, 1000, 600));
}

void tst_DatabaseInspectorRecordingViews::convertedSample_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << QStringLiteral("--csv") << QStringLiteral("sample.csv");
    QTest::newRow("png") << QStringLiteral("--plot") << QStringLiteral("sample.png");
}

// A converted file gives the same views as one the layer made.
void tst_DatabaseInspectorRecordingViews::convertedSample()
{
    QFETCH(QString, option);
    QFETCH(QString, file);
    const QString path = directory_.filePath(file);
    // Recording 1 of the converted sample, without --size.
    const ToolRun run = inspect({QStringLiteral("--recording"), QStringLiteral("1"), option, path}, sample_);
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    if (option == QLatin1String("--csv")) {
        // The sample's recording 1 holds 14 of its 40 record sets and six signals.
        const QList<QStringList> rows = readCsv(path);
        // 14 record sets plus the header.
        QCOMPARE(rows.size(), 15);
        // Six signals plus time, alarm and comment.
        QCOMPARE(rows.first().size(), 9);
    } else {
        // Without --size the chart is expected at 1200 × 800.
        QCOMPARE(QImage(path).size(), QSize(1200, 800));
    }
}

void tst_DatabaseInspectorRecordingViews::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    // The positional arguments: @db the database, @config its configuration, @missing a file that
    // does not exist, @old the sample before its conversion, @text a file that is no database.
    const QStringList both = {QStringLiteral("@db"), QStringLiteral("@config")};
    const auto row = [](const char* name, const QStringList& options, const char* expected) {
        QTest::newRow(name) << options << QString::fromUtf8(expected);
    };
    // Every other @ name (out.csv, none/out.csv, fresh.db) becomes a path in the refused folder,
    // which must stay empty.
    row("unknown recording", QStringList{"--recording", "99", "--csv", "@out.csv"} + both, "there is no recording 99");
    row("unknown recording, CSV to standard output", QStringList{"--recording", "99", "--csv", "-"} + both,
        "there is no recording 99");
    row("unknown recording, chart", QStringList{"--recording", "99", "--plot", "@out.png"} + both,
        "there is no recording 99");
    // 4294967297 is 2^32 + 1; cut to 32 bits it would read as 1, so it must be refused and not
    // read as recording 1.
    row("id beyond int", QStringList{"--recording", "4294967297", "--csv", "@out.csv"} + both, "--recording needs");
    row("id not a number", QStringList{"--recording", "first", "--plot", "@out.png"} + both, "--recording needs");
    row("no output", QStringList{"--recording", "1"} + both, "Usage");
    row("output without recording", QStringList{"--csv", "@out.csv"} + both, "Usage");
    row("two views", QStringList{"--application", "--new"} + both, "Usage");
    row("size without chart", QStringList{"--recording", "1", "--csv", "@out.csv", "--size", "400x300"} + both, "Usage");
    row("picture of another kind", QStringList{"--recording", "1", "--plot", "@out.jpg"} + both,
        "written as .png or .svg");
    row("size too small", QStringList{"--recording", "1", "--plot", "@out.png", "--size", "20x20"} + both,
        "--size needs");
    // The output path is the database itself.
    row("output over the database", QStringList{"--recording", "1", "--csv", "@db"} + both,
        "is the database or its configuration");
    row("tables of no database", QStringList{"@missing"}, "no database at");
    row("tables of a file that is no database", QStringList{"@text"}, "holds no readable table");
    row("application view of no database", QStringList{"--application", "@missing", "@config"}, "no database at");
    row("application view without configuration", QStringList{"--application", "@db", "@missing"},
        "no configuration database at");
    row("application view of an old schema", QStringList{"--application", "@old", "@config"}, "convert it first");
    row("application view of a file that is no database", QStringList{"--application", "@text", "@config"},
        "could not initialise");
    row("recording without configuration", QStringList{"--recording", "1", "--csv", "@out.csv", "@db", "@missing"},
        "no configuration database at");
    row("recording of an old schema", QStringList{"--recording", "1", "--plot", "@out.png", "@old", "@config"},
        "convert it first");
    // @db and @config after --new name files that already exist.
    row("new over an existing file", QStringList{"--new"} + both, "exists already");
    row("new without configuration", QStringList{"--new", "@fresh.db", "@missing"}, "no configuration database at");
    // The refused folder exists but has no "none" subfolder.
    row("CSV into no folder", QStringList{"--recording", "1", "--csv", "@none/out.csv"} + both, "cannot be written");
    row("chart into no folder", QStringList{"--recording", "1", "--plot", "@none/out.png"} + both,
        "cannot be written");
}

// Refused with a reason on standard error, nothing on standard output; neither the database nor an
// output file is touched.
void tst_DatabaseInspectorRecordingViews::refusals()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    // Rewritten for every row, so the @text rows get a file whose content is no database.
    const QString text = directory_.filePath(QStringLiteral("text.db"));
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no database here\n");
    }
    const QMap<QString, QString> places = {{QStringLiteral("@db"), database_},
                                           {QStringLiteral("@config"), config_},
                                           {QStringLiteral("@missing"), directory_.filePath(QStringLiteral("missing.db"))},
                                           {QStringLiteral("@old"), sample_ + QStringLiteral(".backup")},
                                           {QStringLiteral("@text"), text}};
    // Known @ names become their files; any other @ name becomes a file in the refused folder.
    for (QString& option : options) {
        if (places.contains(option))
            option = places.value(option);
        else if (option.startsWith(QLatin1Char('@')))
            option = directory_.filePath(QStringLiteral("refused/") + option.mid(1));
    }
    // The folder is created so that only the absence of an output file is tested; it must be empty
    // after the run.
    QVERIFY(QDir(directory_.path()).mkpath(QStringLiteral("refused")));
    const QByteArray before = fileContent(database_);
    const QByteArray old = fileContent(sample_ + QStringLiteral(".backup"));
    // `runTool` is called directly, since these options name their own databases or leave them
    // out.
    const ToolRun run = runTool(QStringLiteral(INSPECTOR_PATH), options);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains(expected.toUtf8()), run.standardError);
    QVERIFY2(run.standardOutput.isEmpty(), run.standardOutput);
    // Byte comparisons show that the refused run wrote nothing to the database or to the old
    // sample.
    QCOMPARE(fileContent(database_), before);
    QCOMPARE(fileContent(sample_ + QStringLiteral(".backup")), old);
    QVERIFY(QDir(directory_.filePath(QStringLiteral("refused"))).isEmpty());
}

QString tst_DatabaseInspectorRecordingViews::changedCopy(const QString& name, const QStringList& statements)
{
    const QString path = directory_.filePath(name);
    // QFile::copy does not overwrite an existing file, so the copy left by an earlier data row is
    // removed first.
    QFile::remove(path);
    if (!QFile::copy(database_, path))
        return {};
    const auto connection = openDatabase(path);
    for (const QString& statement : statements) {
        // On the first failing statement it gives an empty path and the copy stays on disk.
        if (!connection->execute(FixedSqlStatement(statement)).success) {
            qWarning() << "Failed:" << statement;
            return {};
        }
    }
    return path;
}

int tst_DatabaseInspectorRecordingViews::valueColumnOf(const RecordingId& recording, int signal)
{
    // Reads the mapping in `database_`, not in a changed copy; the number names a `signal_N`
    // column of `record_set`.
    return openDatabase(database_)
        ->fetchSingleValue(FixedSqlStatement(QStringLiteral("SELECT recordset_signal_column FROM recording_has_signal_column "
                                                            "WHERE recording_id = %1 AND signal_id = %2")
                                                 .arg(recording.getId())
                                                 .arg(signal)))
        .toInt();
}

void tst_DatabaseInspectorRecordingViews::columnNumbersRefusedAlike_data()
{
    // Each value is put in place of the column number: text, 49 past the last column of 48, 0, -1,
    // 2^63-1, a fraction and NULL.
    QTest::addColumn<QString>("column");
    QTest::newRow("text") << QStringLiteral("'abc'");
    QTest::newRow("past the last column") << QStringLiteral("49");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-1");
    QTest::newRow("2^63-1") << QStringLiteral("9223372036854775807");
    QTest::newRow("fraction") << QStringLiteral("1.5");
    QTest::newRow("null") << QStringLiteral("NULL");
}

// A mapping row that names no value column: the CSV and the chart refuse the recording alike, with
// the same line, and write nothing.
void tst_DatabaseInspectorRecordingViews::columnNumbersRefusedAlike()
{
    QFETCH(QString, column);
    // Only signal 7's mapping in the chart recording is changed.
    const QString path = changedCopy(
        QStringLiteral("column.db"),
        {QStringLiteral("UPDATE recording_has_signal_column SET recordset_signal_column = %1 WHERE recording_id = %2 "
                        "AND signal_id = 7")
             .arg(column)
             .arg(chartRecording_.getId())});
    QVERIFY(!path.isEmpty());
    // Created empty; after both runs it must still be empty, showing that neither view wrote a
    // file.
    QVERIFY(QDir(directory_.path()).mkpath(QStringLiteral("column")));
    const QString recording = QString::number(chartRecording_.getId());
    const ToolRun csv = inspect({QStringLiteral("--recording"), recording, QStringLiteral("--csv"),
                                 directory_.filePath(QStringLiteral("column/out.csv"))},
                                path);
    const ToolRun plot = inspect({QStringLiteral("--recording"), recording, QStringLiteral("--plot"),
                                  directory_.filePath(QStringLiteral("column/out.png"))},
                                 path);
    QCOMPARE(csv.exitCode, 1);
    QCOMPARE(plot.exitCode, 1);
    QVERIFY(csv.standardOutput.isEmpty());
    QVERIFY(plot.standardOutput.isEmpty());
    QVERIFY2(csv.standardError.contains("which is no value column from 1 to 48"), csv.standardError);
    QVERIFY2(csv.standardError.contains("could not be read"), csv.standardError);
    // The chart's Gui application may add a line of Qt's own about its runtime directory.
    QCOMPARE(ownLines(plot.standardError), ownLines(csv.standardError));
    QVERIFY(QDir(directory_.filePath(QStringLiteral("column"))).isEmpty());
}

void tst_DatabaseInspectorRecordingViews::oddCellsAreMissingValues_data()
{
    QTest::addColumn<QString>("cell");
    // The number shown, or none where the cell holds no number.
    QTest::addColumn<QVariant>("expected");
    // Text, blobs, date text, text that is not UTF-8, empty text and NULL all count as no number.
    QTest::newRow("blob") << QStringLiteral("x'0102'") << QVariant();
    QTest::newRow("text") << QStringLiteral("'abc'") << QVariant();
    QTest::newRow("date text") << QStringLiteral("'2024-05-01 22:00:00'") << QVariant();
    QTest::newRow("text not UTF-8") << QStringLiteral("CAST(x'31ff32' AS TEXT)") << QVariant();
    QTest::newRow("empty text") << QStringLiteral("''") << QVariant();
    QTest::newRow("null") << QStringLiteral("NULL") << QVariant();
    QTest::newRow("integer") << QStringLiteral("50") << QVariant(50.0f);
    QTest::newRow("real") << QStringLiteral("12.5") << QVariant(12.5f);
    // The integer 2^63-1 counts as a number and is shown as its float value, about 9.223372e18.
    QTest::newRow("2^63-1") << QStringLiteral("9223372036854775807")
                            << QVariant(float(std::numeric_limits<qint64>::max()));
}

// A cell that holds no number is a missing value in every view: an empty CSV cell, a gap in the
// chart, "-" among the latest values; never 0.
void tst_DatabaseInspectorRecordingViews::oddCellsAreMissingValues()
{
    QFETCH(QString, cell);
    QFETCH(QVariant, expected);
    // The wall temperature of every record set of the chart recording, and the temperature of the
    // latest record set of the largest recording, which the application view shows.
    const QString path = changedCopy(
        QStringLiteral("odd.db"),
        {QStringLiteral("UPDATE record_set SET signal_%1 = %2 WHERE recording_id = %3")
             .arg(valueColumnOf(chartRecording_, 7))
             .arg(cell)
             .arg(chartRecording_.getId()),
         QStringLiteral("UPDATE record_set SET signal_%1 = %2 WHERE id = (SELECT id FROM record_set WHERE "
                        "recording_id = %3 ORDER BY record_time DESC LIMIT 1)")
             .arg(valueColumnOf(csvRecording_, 1))
             .arg(cell)
             .arg(csvRecording_.getId())});
    QVERIFY(!path.isEmpty());
    const QString recording = QString::number(chartRecording_.getId());

    // 1. The CSV: the wall temperature's column, empty or the number.
    const QString csv = directory_.filePath(QStringLiteral("odd.csv"));
    const ToolRun csvRun = inspect({QStringLiteral("--recording"), recording, QStringLiteral("--csv"), csv}, path);
    QVERIFY2(csvRun.exitCode == 0, csvRun.standardOutput + csvRun.standardError);
    const QList<QStringList> rows = readCsv(csv);
    QCOMPARE(rows.size(), chartRecordsets + 1);
    const int column = rows.first().indexOf(QStringLiteral("Wall temperature [\u00B0C]"));
    QVERIFY(column > 0);
    // Every record set of the chart recording must show the same cell.
    for (int row = 1; row < rows.size(); ++row) {
        const QString& value = rows.at(row).at(column);
        if (!expected.isValid()) {
            QVERIFY2(value.isEmpty(), qPrintable(value));
            continue;
        }
        bool isNumber = false;
        QVERIFY2(float(value.toDouble(&isNumber)) == expected.toFloat() && isNumber, qPrintable(value));
    }

    // 2. The chart: without the wall temperature only the lines at 0 and 100 cross it.
    const QString png = directory_.filePath(QStringLiteral("odd.png"));
    const ToolRun plotRun = inspect({QStringLiteral("--recording"), recording, QStringLiteral("--plot"), png,
                                     QStringLiteral("--size"), QStringLiteral("900x560")},
                                    path);
    QVERIFY2(plotRun.exitCode == 0, plotRun.standardOutput + plotRun.standardError);
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    // A number above 100, here 2^63-1, widens the panel's scale, so no line count is checked for
    // it.
    if (!expected.isValid())
        QCOMPARE(colouredLineRows(image).size(), 2);
    else if (expected.toFloat() < 100.0f)
        QCOMPARE(colouredLineRows(image).size(), 3);

    // 3. The application view's latest values.
    const ToolRun view = inspect({QStringLiteral("--application")}, path);
    QVERIFY2(view.exitCode == 0, view.standardOutput + view.standardError);
    // A missing value shows as "-"; a number must read back equal as a float.
    const QString shown = latestValueShown(view.standardOutput, QStringLiteral("Temperature"));
    if (!expected.isValid()) {
        QCOMPARE(shown, QStringLiteral("-"));
    } else {
        bool isNumber = false;
        QVERIFY2(float(shown.toDouble(&isNumber)) == expected.toFloat() && isNumber, qPrintable(shown));
    }
}

void tst_DatabaseInspectorRecordingViews::fileStaysAsItIs_data()
{
    QTest::addColumn<QStringList>("options");
    // Empty options list the tables, and this mode takes the database alone.
    QTest::newRow("tables") << QStringList();
    QTest::newRow("application view") << QStringList{QStringLiteral("--application")};
    QTest::newRow("csv") << QStringList{QStringLiteral("--recording"), QStringLiteral("1"), QStringLiteral("--csv"),
                                        QStringLiteral("@kept.csv")};
    QTest::newRow("chart") << QStringList{QStringLiteral("--recording"), QStringLiteral("1"), QStringLiteral("--plot"),
                                          QStringLiteral("@kept.png")};
}

// A database of the current version without the record-set index and the settings row, which the
// application would add: the inspector reads it, says what it lacks, and changes no byte of it or
// of its configuration.
void tst_DatabaseInspectorRecordingViews::fileStaysAsItIs()
{
    QFETCH(QStringList, options);
    // Drops the record set index and deletes every row of global_settings from a copy of the
    // current database.
    const QString path = changedCopy(QStringLiteral("incomplete.db"),
                                     {QStringLiteral("DROP INDEX record_set_recording_time"),
                                      QStringLiteral("DELETE FROM global_settings")});
    QVERIFY(!path.isEmpty());
    // @ names become files in the temporary folder, next to the copy.
    for (QString& option : options)
        if (option.startsWith(QLatin1Char('@')))
            option = directory_.filePath(option.mid(1));
    const QByteArray database = fileContent(path);
    const QByteArray configuration = fileContent(config_);
    // The table listing gets only the path; the other views also get the configuration through
    // `inspect`.
    const ToolRun run = options.isEmpty() ? runTool(QStringLiteral(INSPECTOR_PATH), {path}) : inspect(options, path);
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    // Both files must keep every byte, which shows the tool wrote nothing while reading.
    QVERIFY(fileContent(path) == database);
    QVERIFY(fileContent(config_) == configuration);
    // SQLite leaves a file named after the database plus "-journal" while a write is under way, so
    // none may remain.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    // The report must name the missing index.
    QVERIFY2(run.standardOutput.contains("lacks the index record_set_recording_time, which the application would add"),
             run.standardOutput);
}

QTEST_GUILESS_MAIN(tst_DatabaseInspectorRecordingViews)
#include "tst_DatabaseInspectorRecordingViews.moc"
