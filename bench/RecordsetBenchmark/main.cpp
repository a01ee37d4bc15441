// Times the record-set repository on an encrypted file with one recording of many record sets
// and prints each figure as a ratio against a reference measured in the same run: the cold full
// read against the same SELECT stepped through SQLCipher's C API into a flat array of doubles,
// the warm read against the cold one, the bulk insert against a prepared C API insert in one
// transaction; paging, latest-N and a thinned span warm; the pool against one thread; and the
// peak memory of a process whose row cache holds the whole recording.
//
// RecordsetBenchmark [record sets] [signals] [runs]   (defaults 800000, 48 and 3)

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/SqlRecordsetDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <vector>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

const QString key = QStringLiteral("benchmark-key");
const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
constexpr int bulkCount = 100000;

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray keyText = key.toUtf8();
    sqlite3_key(db, keyText.constData(), keyText.size());
    return db;
}

void exec(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), message);
        sqlite3_free(message);
    }
}

// The configuration tables the layer checks, with `signals` temperature signals.
void writeConfiguration(const QString& path, int signalCount)
{
    sqlite3* db = openRaw(path);
    exec(db, QStringLiteral(
                 "CREATE TABLE controller(id INTEGER PRIMARY KEY, type TEXT);"
                 "CREATE TABLE controller_data(id INTEGER PRIMARY KEY, address TEXT, address_type TEXT, variable_type TEXT,"
                 " access TEXT, description TEXT, controller_id INTEGER, set_point_nr INTEGER, comment TEXT);"
                 "CREATE TABLE chamber_type(id INTEGER PRIMARY KEY, type TEXT, developement_state TEXT, size INTEGER,"
                 " voltage TEXT, image TEXT, description TEXT, firmware_start TEXT, firmware_ende TEXT, setup_kennung TEXT,"
                 " setup_version_start INTEGER, setup_version_ende INTEGER, kennung_programme TEXT, controller_id INTEGER);"
                 "CREATE TABLE additional_info(id INTEGER PRIMARY KEY, article_nr TEXT, info TEXT);"
                 "CREATE TABLE chamber_type_has_additional_info(chamber_type_id INTEGER, additional_info_id INTEGER);"
                 "CREATE TABLE protocol(id INTEGER PRIMARY KEY, name TEXT);"
                 "CREATE TABLE chamber_type_has_protocol(chamber_type_id INTEGER, protocol_id INTEGER);"
                 "CREATE TABLE value_type(id INTEGER PRIMARY KEY, name TEXT, decimal_places INTEGER, color TEXT);"
                 "CREATE TABLE signal(id INTEGER PRIMARY KEY, name TEXT, unit TEXT, user_level INTEGER, limit_min REAL,"
                 " limit_max REAL, bitposition INTEGER, time_programmable INTEGER, week_programmable INTEGER,"
                 " value_type INTEGER, signal_type TEXT, set_point_signal INTEGER, read INTEGER, write_basic INTEGER,"
                 " write_manual INTEGER, write_auto INTEGER);"
                 "CREATE TABLE chamber_type_has_signal(chamber_type_id INTEGER, signal_id INTEGER);"
                 "CREATE TABLE activity_access(component_id INTEGER, activity_id INTEGER, min_user_level INTEGER);"
                 "INSERT INTO chamber_type(id, type, controller_id) VALUES (1, 'KT', 1);"
                 "INSERT INTO controller VALUES (1, 'PLC');"
                 "INSERT INTO value_type VALUES (1, 'Temperature', 1, '#d62728');"
                 "BEGIN;"));
    for (int id = 1; id <= signalCount; ++id) {
        exec(db, QStringLiteral("INSERT INTO signal VALUES (%1, 'signal %1', '\u00B0C', 1, -70, 180, -1, 0, 0, 1,"
                                " 'process_value', NULL, NULL, NULL, NULL, NULL)")
                     .arg(id));
        exec(db, QStringLiteral("INSERT INTO chamber_type_has_signal VALUES (1, %1)").arg(id));
    }
    exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
}

QString timeText(int secondsAfterStart)
{
    return start.addSecs(secondsAfterStart).toString(Qt::ISODateWithMs);
}

// The value columns of `signals` signals as "signal_1, ..., signal_N".
QString valueColumns(int signalCount)
{
    QStringList columns;
    for (int column = 1; column <= signalCount; ++column)
        columns.append(QStringLiteral("signal_%1").arg(column));
    return columns.join(QStringLiteral(", "));
}

// Record sets of recording `recording` through a prepared C API insert in one transaction.
void insertRaw(sqlite3* db, int recording, int count, int signalCount, int firstSecond)
{
    QStringList placeholders;
    for (int i = 0; i < 6 + signalCount; ++i)
        placeholders.append(QStringLiteral("?"));
    const QByteArray sql = QStringLiteral("INSERT INTO record_set (recording_id, record_time, is_retrieved_from_chamber,"
                                          " alarm_type, camera_image_path, chamber_mode, %1) VALUES (%2)")
                               .arg(valueColumns(signalCount), placeholders.join(QLatin1Char(',')))
                               .toUtf8();
    exec(db, QStringLiteral("BEGIN"));
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    for (int row = 0; row < count; ++row) {
        const QByteArray time = timeText(firstSecond + row).toUtf8();
        sqlite3_bind_int(statement, 1, recording);
        sqlite3_bind_text(statement, 2, time.constData(), time.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 3, 0);
        sqlite3_bind_null(statement, 4);
        sqlite3_bind_null(statement, 5);
        sqlite3_bind_int(statement, 6, 1);
        for (int signal = 1; signal <= signalCount; ++signal)
            sqlite3_bind_double(statement, 6 + signal, 20.0 + signal + (row % 100) * 0.01);
        if (sqlite3_step(statement) != SQLITE_DONE)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    exec(db, QStringLiteral("COMMIT"));
}

// The read of the whole recording stepped through the C API into one flat array of doubles.
std::vector<double> readFloor(sqlite3* db, int signalCount, int expectedRows)
{
    const QByteArray sql =
        QStringLiteral("SELECT record_set.id, recording_id, record_time, is_retrieved_from_chamber, alarm_type,"
                       " camera_image_path, chamber_mode, creation_time, user_id, comment_text, %1 FROM record_set"
                       " LEFT JOIN record_set_comment ON record_set.id = record_set_comment.recordset_id"
                       " WHERE record_set.recording_id = 1")
            .arg(valueColumns(signalCount))
            .toUtf8();
    std::vector<double> values;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    values.reserve(size_t(expectedRows) * size_t(columns));
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int column = 0; column < columns; ++column)
            values.push_back(sqlite3_column_double(statement, column));
    sqlite3_finalize(statement);
    return values;
}

double seconds(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return timer.nsecsElapsed() / 1e9;
}

// The best of `runs` timings: the machine is shared, the fastest run shows the code.
double best(int runs, const std::function<void()>& call)
{
    double fastest = 1e300;
    for (int run = 0; run < runs; ++run)
        fastest = std::min(fastest, seconds(call));
    return fastest;
}

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

struct Layer
{
    Layer(const QString& mainPath, const QString& configurationPath)
        : main(QStringLiteral("bench_main"), nullptr), configuration(QStringLiteral("bench_configuration"), nullptr),
          facade(false, nullptr)
    {
        ready = main.openDatabase(mainPath, QString(), QString(), key)
            && configuration.openDatabase(configurationPath, QString(), QString(), key)
            && facade.setDependencies(&main, &configuration) && facade.initialize();
    }
    SqliteConnection main;
    SqliteConnection configuration;
    DatabaseConnection facade;
    bool ready = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    const int rowCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 800000;
    const int signalCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 48;
    const int runs = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 3;

    QTemporaryDir directory;
    const QString mainPath = directory.filePath(QStringLiteral("main.db"));
    const QString configurationPath = directory.filePath(QStringLiteral("config.db"));
    writeConfiguration(configurationPath, signalCount);

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(3);

    Layer layer(mainPath, configurationPath);
    if (!layer.ready) {
        std::fprintf(stderr, "the database layer could not be set up\n");
        return 1;
    }
    // Recording 1 holds the measured rows; recording 2 takes the bulk insert, recording 3 the
    // reference insert. Two signals change their range in the middle of recording 1.
    QList<SignalId> signalIds;
    QMap<int, ChamberSignal> recorded;
    for (int signal = 1; signal <= signalCount; ++signal)
        signalIds.append(SignalId(signal));
    sqlite3* raw = openRaw(mainPath);
    exec(raw, QStringLiteral("INSERT INTO chamber (id, chamber_type_id, chamber_name) VALUES (1, 1, 'Chamber');"
                             "INSERT INTO recording (id, chamber_id) VALUES (1, 1), (2, 1), (3, 1);"));
    for (int signal = 1; signal <= 2; ++signal)
        for (int change = 0; change < 2; ++change)
            exec(raw, QStringLiteral("INSERT INTO tolerance_range VALUES ('%1', 1, %2, 1, %3, %4)")
                          .arg(timeText(change * rowCount / 2))
                          .arg(signal)
                          .arg(10 + change)
                          .arg(40 - change));
    for (int recording = 1; recording <= 3; ++recording)
        if (!layer.facade.matchSignalRecordsetColumn(RecordingId(recording), signalIds))
            std::fprintf(stderr, "mapping failed\n");
    insertRaw(raw, 1, rowCount, signalCount, 0);
    // (e) first, while nothing else is large: the peak once the row cache holds recording 1,
    // which a page read brings in whole while converting only the page.
    const long peakBefore = peakKiB();
    const int pageRows = layer.facade.getRecordsets(RecordingId(1), 0, 1000, -1).size();
    const long peakCacheFull = peakKiB();
    out << "Recording of " << rowCount << " record sets x " << signalCount << " signals, " << runs
        << " runs each, best run shown\n";

    // (a) cold full read against the floor.
    double floor = 0;
    size_t floorValues = 0;
    floor = best(runs, [&] { floorValues = readFloor(raw, signalCount, rowCount).size(); });
    int read = 0;
    const RecordingId recording(1);
    const double cold = best(runs, [&] {
        layer.facade.forgetRecording(recording);
        read = layer.facade.getRecordsets(recording, 0, 0, -1).size();
    });
    out << "(a) cold full read, " << read << " Recordsets: " << cold << " s; floor (same SELECT, C API, "
        << floorValues << " doubles): " << floor << " s; ratio " << cold / floor << " (goal at most 4, aim 3)\n";

    // (b) warm read.
    const double warm = best(runs, [&] { read = layer.facade.getRecordsets(recording, 0, 0, -1).size(); });
    out << "(b) warm full read: " << warm << " s; ratio to (a) " << warm / cold << " (goal at most 0.5)\n";

    // (c) warm partial reads.
    const double page = best(runs * 10, [&] { read = layer.facade.getRecordsets(recording, rowCount / 2, 1000, -1).size(); });
    out << "(c) page of " << read << " by position: " << page * 1e3 << " ms; ";
    const double latest = best(runs * 10, [&] { read = layer.facade.getLatestNRecordsets(recording, 100, QDateTime()).size(); });
    out << "latest " << read << ": " << latest * 1e3 << " ms; ";
    const TimeSpan span(start.addSecs(rowCount / 4), start.addSecs(rowCount * 3 / 4));
    const double thinned = best(runs * 10, [&] { read = layer.facade.getRecordsets(recording, span, 2000).size(); });
    out << "half the recording thinned to " << read << ": " << thinned * 1e3 << " ms; ratios to (a): "
        << page / cold << ", " << latest / cold << ", " << thinned / cold << "\n";

    // The pool against one thread, on held rows.
    SqlRecordsetDatabaseConnection alone;
    alone.setDependencies(&layer.main, &layer.facade, &layer.facade);
    alone.getRecordsets(recording, 0, 1, -1);
    alone.setConversionThreadCount(1);
    const double oneThread = best(runs, [&] { read = alone.getRecordsets(recording, 0, 0, -1).size(); });
    alone.setConversionThreadCount(SqlRecordsetDatabaseConnection::maxPoolThreads);
    const double pooled = best(runs, [&] { read = alone.getRecordsets(recording, 0, 0, -1).size(); });
    out << "pool of " << std::min(10, QThread::idealThreadCount()) << " threads: " << pooled << " s; one thread: "
        << oneThread << " s; speed-up " << oneThread / pooled << "\n";

    // (d) bulk insert against a prepared C API insert in one transaction.
    QList<Recordset> bulk;
    const QMap<int, ChamberSignal> signalMap = layer.facade.getRecordingSignals(RecordingId(2));
    for (int row = 0; row < bulkCount; ++row) {
        QList<SignalValuePair> values;
        for (auto it = signalMap.cbegin(); it != signalMap.cend(); ++it)
            values.append(SignalValuePair(it.value(), QVariant(float(20.0 + it.key() + (row % 100) * 0.01))));
        bulk.append(Recordset(RecordsetId(), RecordingId(2), start.addSecs(row), values, false, {},
                              RecordsetAlarm::NO_ALARM, QString(), ChamberOperationMode::MANUAL));
    }
    bool inserted = false;
    const double layerInsert = seconds([&] { inserted = layer.facade.addRecordsToQuery(bulk); });
    const double rawInsert = seconds([&] { insertRaw(raw, 3, bulkCount, signalCount, 0); });
    out << "(d) bulk insert of " << bulkCount << (inserted ? "" : " (FAILED)") << ": " << layerInsert
        << " s; prepared C API insert, one transaction: " << rawInsert << " s; ratio " << layerInsert / rawInsert
        << " (goal at most 2)\n";
    sqlite3_close(raw);

    out << "(e) peak memory with the row cache full (after a page read of " << pageRows
        << "): " << peakCacheFull / 1024.0 << " MiB (before the read " << peakBefore / 1024.0
        << " MiB; goal under 600 MiB)\n";
    return 0;
}
