// Times the record-set repository on an encrypted file with one recording of many record sets
// and prints each figure as a ratio against a reference measured in the same run: the cold full
// read against the same SELECT stepped through SQLCipher's C API into a flat array of doubles,
// the warm read against the cold one, the bulk insert against a prepared C API insert in one
// transaction; paging, latest-N and a thinned span warm; a chart's thinned read of the recording
// not held against the cold full read; the pool (with the threads that really converted, and
// how many threads it started over all its reads) against one thread at three read sizes; and
// the peak memory of a process whose row cache holds the whole
// recording. A read is timed until it returns: what it returned is released untimed, on both
// sides, as a caller frees a result after using it.
//
// RecordsetBenchmark [record sets] [signals] [runs]   (defaults 800000, 48 and 3)

#include "BenchmarkClock.h"
#include "BenchmarkDatabase.h"
#include "BenchmarkLayer.h"

#include "Base/Connection/DatabaseConnection/Repositories/Recordset/SqlRecordsetDatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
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

using Clock = BenchmarkClock;
using Files = BenchmarkDatabase;

const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
constexpr int bulkCount = 100000;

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
    Files::exec(db, QStringLiteral("BEGIN"));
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
    Files::exec(db, QStringLiteral("COMMIT"));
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

// The load of the machine as the system reports it, for reading the figures beside it.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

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
    Files::writeConfiguration(configurationPath, signalCount);

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(3);

    BenchmarkLayer layer(mainPath, configurationPath);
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
    sqlite3* raw = Files::openRaw(mainPath);
    Files::exec(raw, QStringLiteral("INSERT INTO chamber (id, chamber_type_id, chamber_name) VALUES (1, 1, 'Chamber');"
                             "INSERT INTO recording (id, chamber_id) VALUES (1, 1), (2, 1), (3, 1);"));
    for (int signal = 1; signal <= 2; ++signal)
        for (int change = 0; change < 2; ++change)
            Files::exec(raw, QStringLiteral("INSERT INTO tolerance_range VALUES ('%1', 1, %2, 1, %3, %4)")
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
    const long peakBefore = Clock::peakKiB();
    const int pageRows = layer.facade.getRecordsets(RecordingId(1), 0, 1000, -1).size();
    const long peakCacheFull = Clock::peakKiB();
    out << "Recording of " << rowCount << " record sets x " << signalCount << " signals, " << runs
        << " runs each, best run shown (load average " << loadAverage() << ")\n";

    // (a) cold full read against the floor.
    std::vector<double> floorValues;
    const double floor = Clock::best(runs, [&] { floorValues = readFloor(raw, signalCount, rowCount); },
                                     [&] { floorValues = std::vector<double>(); });
    QList<Recordset> result;
    int read = 0;
    const RecordingId recording(1);
    const double cold = Clock::best(runs, [&] { result = layer.facade.getRecordsets(recording, 0, 0, -1); },
                                    [&] {
                                        result = QList<Recordset>();
                                        layer.facade.forgetRecording(recording);
                                    });
    read = result.size();
    out << "(a) cold full read, " << read << " Recordsets: " << cold << " s; floor (same SELECT, C API, "
        << floorValues.size() << " doubles): " << floor << " s; ratio " << cold / floor << " (goal at most 2)\n";

    // (b) warm read.
    const double warm = Clock::best(runs, [&] { result = layer.facade.getRecordsets(recording, 0, 0, -1); },
                                    [&] { result = QList<Recordset>(); });
    read = result.size();
    out << "(b) warm full read: " << warm << " s; ratio to (a) " << warm / cold << " (goal at most 0.5)\n";

    // (c) warm partial reads.
    const double page = Clock::best(runs * 10, [&] { read = layer.facade.getRecordsets(recording, rowCount / 2, 1000, -1).size(); });
    out << "(c) page of " << read << " by position: " << page * 1e3 << " ms; ";
    const double latest = Clock::best(runs * 10, [&] { read = layer.facade.getLatestNRecordsets(recording, 100, QDateTime()).size(); });
    out << "latest " << read << ": " << latest * 1e3 << " ms; ";
    const TimeSpan span(start.addSecs(rowCount / 4), start.addSecs(rowCount * 3 / 4));
    const double thinned = Clock::best(runs * 10, [&] { read = layer.facade.getRecordsets(recording, span, 2000).size(); });
    out << "half the recording thinned to " << read << ": " << thinned * 1e3 << " ms; ratios to (a): "
        << page / cold << ", " << latest / cold << ", " << thinned / cold << "\n";

    // A chart of a recording that is not held: thinned in the database rather than read whole.
    const double chart = Clock::best(runs, [&] {
        layer.facade.forgetRecording(recording);
        read = layer.facade.getRecordsets(recording, 0, 0, 2000).size();
    });
    out << "(f) thinned read of " << read << " of a recording not held: " << chart << " s; ratio to (a) "
        << chart / cold << " (goal at most 0.1)\n";

    // The pool against one thread on held rows, for a page or a chart's stretch, a long stretch
    // and a whole recording, taking turns run by run so that both meet the same load. Each has a
    // repository of its own: a pool made smaller and larger again between reads ends threads.
    SqlRecordsetDatabaseConnection alone;
    SqlRecordsetDatabaseConnection single;
    single.setConversionThreadCount(1);
    for (SqlRecordsetDatabaseConnection* repository : {&alone, &single}) {
        repository->setDependencies(&layer.main, &layer.facade, &layer.facade);
        repository->getRecordsets(recording, 0, 1, -1);
    }
    const int poolThreads = alone.conversionThreadCount();
    const auto release = [&] { result = QList<Recordset>(); };
    out << "pool against one thread, " << QThread::idealThreadCount() << " cores seen, pool of at most " << poolThreads
        << " threads (load average " << loadAverage() << "):\n";
    QSet<int> workers;
    int pooledReads = 0;
    for (const int size : {2500, 25000, 400000}) {
        const int rows = std::min(size, rowCount);
        const int sizeRuns = std::max(runs, runs * 100000 / std::max(rows, 1));
        double oneThread = 1e300;
        double pooled = 1e300;
        for (int run = 0; run < sizeRuns; ++run) {
            release();
            oneThread = std::min(oneThread, Clock::seconds([&] { result = single.getRecordsets(recording, 0, rows, -1); }));
            release();
            pooled = std::min(pooled, Clock::seconds([&] { result = alone.getRecordsets(recording, 0, rows, -1); }));
            workers += alone.lastConversionThreads();
            ++pooledReads;
        }
        out << "  " << rows << " rows, best of " << sizeRuns << ": pool of " << alone.lastConversionThreadsUsed()
            << " threads " << pooled * 1e3 << " ms; one thread " << oneThread * 1e3 << " ms; speed-up "
            << oneThread / pooled << " (load average " << loadAverage() << ")\n";
    }
    out << "  threads that converted in " << pooledReads << " pooled reads: " << workers.size()
        << " (started once: at most " << poolThreads << ")\n";
    release();

    // (d) bulk insert against a prepared C API insert in one transaction, taking turns, best of
    // the runs. Each run appends the same times to its recording on both sides, so that both
    // meet a table and an index of the same size and shape.
    const QMap<int, ChamberSignal> signalMap = layer.facade.getRecordingSignals(RecordingId(2));
    const auto bulkFrom = [&](int firstSecond) {
        QList<Recordset> bulk;
        for (int row = 0; row < bulkCount; ++row) {
            QList<SignalValuePair> values;
            for (auto it = signalMap.cbegin(); it != signalMap.cend(); ++it)
                values.append(SignalValuePair(it.value(), QVariant(float(20.0 + it.key() + (row % 100) * 0.01))));
            bulk.append(Recordset(RecordsetId(), RecordingId(2), start.addSecs(firstSecond + row), values, false, {},
                                  RecordsetAlarm::NO_ALARM, QString(), ChamberOperationMode::MANUAL));
        }
        return bulk;
    };
    bool inserted = true;
    double layerInsert = 1e300;
    double rawInsert = 1e300;
    for (int run = 0; run < runs; ++run) {
        QList<Recordset> bulk = bulkFrom(run * bulkCount);
        layerInsert = std::min(layerInsert, Clock::seconds([&] { inserted = layer.facade.addRecordsToQuery(bulk) && inserted; }));
        rawInsert = std::min(rawInsert, Clock::seconds([&] { insertRaw(raw, 3, bulkCount, signalCount, run * bulkCount); }));
    }
    out << "(d) bulk insert of " << bulkCount << (inserted ? "" : " (FAILED)") << ", best of " << runs << ": " << layerInsert
        << " s; prepared C API insert, one transaction: " << rawInsert << " s; ratio " << layerInsert / rawInsert
        << " (goal at most 1.5)\n";
    sqlite3_close(raw);

    out << "(e) peak memory with the row cache full (after a page read of " << pageRows
        << "): " << peakCacheFull / 1024.0 << " MiB (before the read " << peakBefore / 1024.0
        << " MiB; goal under 600 MiB)\n";
    return 0;
}
