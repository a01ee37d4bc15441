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

#include <cmath>
#include <optional>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

const QDateTime firstTime(QDate(2024, 5, 1), QTime(22, 0), Qt::UTC);
// Signal 7 is added to the sample configuration: a third temperature for the chart's panel.
const QList<int> csvSignals = {1, 2, 5, 6, 7};
const QList<int> chartSignals = {1, 2, 6, 7};
constexpr int csvRecordsets = 2500;
constexpr int chartRecordsets = 300;

// Values a float cannot hold exactly, the extremes, and now and then none.
std::optional<float> storedValue(int signal, int row)
{
    static const float awkward[] = {21.3f, -0.1f, 1e-7f, 123456.789f, 3.4028235e38f, -273.15f, 0.0f};
    switch (signal) {
    case 1: return float(20.0 + row * 0.01);
    case 2: return row % 97 == 0 ? std::nullopt : std::optional<float>(awkward[row % 7]);
    case 5: return float(1013.25 - row * 0.001);
    case 6: return row % 3 == 0 ? 1.0f : 0.0f;
    default: return row % 2 == 1 ? std::nullopt : std::optional<float>(float(-row) / 3.0f);
    }
}

RecordsetAlarm::Alarm storedAlarm(int row)
{
    return row % 50 == 0 ? RecordsetAlarm::TOLERANCE_VIOLATION
        : row % 50 == 1  ? RecordsetAlarm::CONNECTION_ALARM
                         : RecordsetAlarm::NO_ALARM;
}

const QMap<int, QString> comments = {{5, QStringLiteral("door opened, sample \"B\" moved")},
                                     {6, QStringLiteral("two\nlines, 23 \u00B0C at the door")},
                                     {csvRecordsets - 1, QStringLiteral(" last one ")}};

QDateTime storedTime(int row)
{
    // One time with milliseconds.
    return firstTime.addSecs(60 * row).addMSecs(row == 3 ? 250 : 0);
}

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
    const auto coloured = [](QRgb pixel) {
        const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        return std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) > 40;
    };
    QList<double> centres;
    int first = -1;
    for (int y = 0; y <= image.height(); ++y) {
        bool acrossTheMiddle = y < image.height();
        for (int x = image.width() * 3 / 10; acrossTheMiddle && x <= image.width() * 7 / 10; x += 7)
            acrossTheMiddle = coloured(image.pixel(x, y));
        if (acrossTheMiddle && first < 0)
            first = y;
        if (!acrossTheMiddle && first >= 0) {
            centres.append((first + y - 1) / 2.0);
            first = -1;
        }
    }
    return centres;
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

private:
    ToolRun inspect(const QStringList& options, const QString& database = QString());
    void writeRecordings();
    // A copy of the database named `name`, changed by `statements`; empty when that failed.
    QString changedCopy(const QString& name, const QStringList& statements);
    // The number of the value column that holds `signal` in `recording`.
    int valueColumnOf(const RecordingId& recording, int signal);

    QTemporaryDir directory_;
    QString sample_;
    QString database_;
    QString config_;
    RecordingId csvRecording_;
    RecordingId chartRecording_;
};

void tst_DatabaseInspectorRecordingViews::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty());
    sample_ = directory_.filePath(QStringLiteral("sample.db"));
    database_ = directory_.filePath(QStringLiteral("views.db"));
    config_ = directory_.filePath(QStringLiteral("config.db"));
    QVERIFY(generateSample(sample_, config_, 2, 40));
    QCOMPARE(runConverter({sample_, config_}).exitCode, 0);
    {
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
    SqliteConnection main(QStringLiteral("views_main"), nullptr);
    SqliteConnection configuration(QStringLiteral("views_configuration"), nullptr);
    DatabaseConnection facade(false, nullptr);
    QVERIFY(main.openDatabase(database_, QString(), QString(), databasePassphrase()));
    QVERIFY(configuration.openDatabase(config_, QString(), QString(), databasePassphrase()));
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

    const auto addRecording = [&](const QString& name, const QList<int>& signalIds, int count,
                                  const std::function<std::optional<float>(int, int)>& value) -> RecordingId {
        QList<SignalId> ids;
        for (const int id : signalIds)
            ids.append(SignalId(id));
        const QMap<int, ChamberSignal> signalMap = facade.getChamberSignals(ids);
        if (signalMap.size() != signalIds.size())
            return {};
        RecordingData recording(RecordingId(), name, chamber.getId(), UserId(), 60, firstTime, QDateTime(), false,
                                false, QString(), QString(), 0, signalMap, {}, true, 0);
        if (!facade.addRecording(recording))
            return {};
        QList<Recordset> recordsets;
        for (int row = 0; row < count; ++row) {
            QList<SignalValuePair> values;
            for (const ChamberSignal& signal : signalMap) {
                const std::optional<float> stored = value(signal.getId().getId(), row);
                values.append(!stored ? SignalValuePair(signal, QVariant())
                                  : signal.isDigitalSignal() ? SignalValuePair(signal.getId(), *stored != 0.0f)
                                                             : SignalValuePair(signal.getId(), *stored, signal.getUnit()));
            }
            recordsets.append(Recordset(RecordsetId(), recording.getId(), storedTime(row), values, false, {},
                                        storedAlarm(row), QString(), ChamberOperationMode::AUTOMATIC));
        }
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
    const QList<Recordset> stored = facade.getRecordsets(csvRecording_, 0, 0, -1);
    QCOMPARE(stored.size(), csvRecordsets);
    for (auto it = comments.cbegin(); it != comments.cend(); ++it)
        QVERIFY(facade.addRecordsetComment(
            RecordsetComment(QDateTime::currentDateTimeUtc(), UserId(1), stored.at(it.key()).getId(), it.value())));
}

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
        QCOMPARE(cells.size(), csvSignals.size() + 3);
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
            const float read = static_cast<float>(cell.toDouble(&isNumber));
            QVERIFY2(isNumber && read == *expected,
                     qPrintable(QStringLiteral("row %1 column %2: %3 for %4").arg(row).arg(column).arg(cell).arg(*expected, 0, 'g', 9)));
        }
        QCOMPARE(cells.at(csvSignals.size() + 1), alarms.value(storedAlarm(row)));
        QCOMPARE(cells.at(csvSignals.size() + 2), comments.value(row));
    }
}

void tst_DatabaseInspectorRecordingViews::csvToStandardOutput()
{
    const QString csv = directory_.filePath(QStringLiteral("recording.csv"));
    const ToolRun toFile =
        inspect({QStringLiteral("--recording"), QString::number(csvRecording_.getId()), QStringLiteral("--csv"), csv});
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
    QVERIFY2(std::abs(at30 - (at0 + 0.3 * (at100 - at0))) <= 1.0,
             qPrintable(QStringLiteral("rows %1, %2, %3").arg(at100).arg(at30).arg(at0)));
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
    const ToolRun run = inspect({QStringLiteral("--recording"), QStringLiteral("1"), option, path}, sample_);
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    if (option == QLatin1String("--csv")) {
        // The sample's recording 1 holds 14 of its 40 record sets and six signals.
        const QList<QStringList> rows = readCsv(path);
        QCOMPARE(rows.size(), 15);
        QCOMPARE(rows.first().size(), 9);
    } else {
        QCOMPARE(QImage(path).size(), QSize(1200, 800));
    }
}

void tst_DatabaseInspectorRecordingViews::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown recording") << QStringList{QStringLiteral("--recording"), QStringLiteral("99"), QStringLiteral("--csv"), QStringLiteral("@out.csv")}
                                       << QStringLiteral("there is no recording 99");
    QTest::newRow("id beyond int") << QStringList{QStringLiteral("--recording"), QStringLiteral("4294967297"), QStringLiteral("--csv"), QStringLiteral("@out.csv")}
                                   << QStringLiteral("--recording needs");
    QTest::newRow("id not a number") << QStringList{QStringLiteral("--recording"), QStringLiteral("first"), QStringLiteral("--plot"), QStringLiteral("@out.png")}
                                     << QStringLiteral("--recording needs");
    QTest::newRow("no output") << QStringList{QStringLiteral("--recording"), QStringLiteral("1")} << QStringLiteral("Usage");
    QTest::newRow("output without recording") << QStringList{QStringLiteral("--csv"), QStringLiteral("@out.csv")} << QStringLiteral("Usage");
    QTest::newRow("picture of another kind") << QStringList{QStringLiteral("--recording"), QStringLiteral("1"), QStringLiteral("--plot"), QStringLiteral("@out.jpg")}
                                             << QStringLiteral("written as .png or .svg");
    QTest::newRow("size too small") << QStringList{QStringLiteral("--recording"), QStringLiteral("1"), QStringLiteral("--plot"), QStringLiteral("@out.png"), QStringLiteral("--size"), QStringLiteral("20x20")}
                                    << QStringLiteral("--size needs");
    QTest::newRow("output over the database") << QStringList{QStringLiteral("--recording"), QStringLiteral("1"), QStringLiteral("--csv"), QStringLiteral("@db")}
                                              << QStringLiteral("is the database or its configuration");
}

// Refused with a reason; neither the database nor an output file is touched.
void tst_DatabaseInspectorRecordingViews::refusals()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    for (QString& option : options) {
        option.replace(QStringLiteral("@db"), database_);
        if (option.startsWith(QLatin1Char('@')))
            option = directory_.filePath(QStringLiteral("refused/") + option.mid(1));
    }
    QVERIFY(QDir(directory_.path()).mkpath(QStringLiteral("refused")));
    const QByteArray before = fileContent(database_);
    const ToolRun run = inspect(options);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2((run.standardOutput + run.standardError).contains(expected.toUtf8()),
             run.standardOutput + run.standardError);
    QCOMPARE(fileContent(database_), before);
    QVERIFY(QDir(directory_.filePath(QStringLiteral("refused"))).isEmpty());
}

QString tst_DatabaseInspectorRecordingViews::changedCopy(const QString& name, const QStringList& statements)
{
    const QString path = directory_.filePath(name);
    QFile::remove(path);
    if (!QFile::copy(database_, path))
        return {};
    const auto connection = openDatabase(path);
    for (const QString& statement : statements) {
        if (!connection->execute(FixedSqlStatement(statement)).success) {
            qWarning() << "Failed:" << statement;
            return {};
        }
    }
    return path;
}

int tst_DatabaseInspectorRecordingViews::valueColumnOf(const RecordingId& recording, int signal)
{
    return openDatabase(database_)
        ->fetchSingleValue(FixedSqlStatement(QStringLiteral("SELECT recordset_signal_column FROM recording_has_signal_column "
                                                            "WHERE recording_id = %1 AND signal_id = %2")
                                                 .arg(recording.getId())
                                                 .arg(signal)))
        .toInt();
}

void tst_DatabaseInspectorRecordingViews::columnNumbersRefusedAlike_data()
{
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
    const QString path = changedCopy(
        QStringLiteral("column.db"),
        {QStringLiteral("UPDATE recording_has_signal_column SET recordset_signal_column = %1 WHERE recording_id = %2 "
                        "AND signal_id = 7")
             .arg(column)
             .arg(chartRecording_.getId())});
    QVERIFY(!path.isEmpty());
    QVERIFY(QDir(directory_.path()).mkpath(QStringLiteral("column")));
    const QString recording = QString::number(chartRecording_.getId());
    const ToolRun csv = inspect({QStringLiteral("--recording"), recording, QStringLiteral("--csv"),
                                 directory_.filePath(QStringLiteral("column/out.csv"))},
                                path);
    const ToolRun plot = inspect({QStringLiteral("--recording"), recording, QStringLiteral("--plot"),
                                  directory_.filePath(QStringLiteral("column/out.png"))},
                                 path);
    qDebug() << csv.exitCode << csv.standardOutput << csv.standardError;
    qDebug() << plot.exitCode << plot.standardOutput << plot.standardError;
    QCOMPARE(csv.exitCode, 1);
    QCOMPARE(plot.exitCode, 1);
    QVERIFY(csv.standardOutput.isEmpty());
    QVERIFY(plot.standardOutput.isEmpty());
    QVERIFY2(csv.standardError.contains("value column"), csv.standardError);
    QCOMPARE(plot.standardError, csv.standardError);
    QVERIFY(QDir(directory_.filePath(QStringLiteral("column"))).isEmpty());
}

QTEST_GUILESS_MAIN(tst_DatabaseInspectorRecordingViews)
#include "tst_DatabaseInspectorRecordingViews.moc"
