// Shows that what one recording costs does not grow with the database: the same per-recording
// calls of the record-set and recording repositories on a recording of 5,000 record sets, in a
// file of 3 recordings (15,000 record sets) and in a file of many (2,000,000 unless told), each
// call printed with its ratio large/small. Recordings are written one after another, as a
// chamber records them; every read starts with the recording not held by the row cache.
//
// RecordingScaleBenchmark [record sets of the large file] [signals] [runs] [--without-index]
//   (defaults 2000000, 48 and 3; --without-index drops the record-set index after opening, to
//   show what the calls cost without it)

#include "BenchmarkClock.h"
#include "BenchmarkDatabase.h"
#include "BenchmarkLayer.h"

#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

using Clock = BenchmarkClock;
using Files = BenchmarkDatabase;

constexpr int recordingRows = 5000;
const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

// Record sets of `recording`, one a minute from its own start, every 500th with an image.
QString fillRecording(int recording, int signalCount)
{
    QStringList columns, values;
    for (int signal = 1; signal <= signalCount; ++signal) {
        columns.append(QStringLiteral("signal_%1").arg(signal));
        values.append(QStringLiteral("%1 + (i % 100) * 0.01").arg(20 + signal));
    }
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                          " INSERT INTO record_set (recording_id, record_time, is_retrieved_from_chamber, alarm_type,"
                          " camera_image_path, chamber_mode, %2) SELECT %3,"
                          " strftime('%Y-%m-%dT%H:%M:%S.000Z', %4 + i * 60, 'unixepoch'), 0, NULL,"
                          " CASE WHEN i % 500 = 0 THEN 'images/' || i || '.jpg' END, 1, %5 FROM n;")
        .arg(recordingRows - 1)
        .arg(columns.join(QLatin1Char(',')))
        .arg(recording)
        .arg(start.toSecsSinceEpoch() + qint64(recording) * recordingRows * 60)
        .arg(values.join(QLatin1Char(',')));
}

QString addRecording(int recording, int signalCount)
{
    QString sql = QStringLiteral("INSERT OR IGNORE INTO recording (id, chamber_id, recording_name) VALUES (%1, 1, 'R%1');")
                      .arg(recording);
    for (int signal = 1; signal <= signalCount; ++signal)
        sql += QStringLiteral("INSERT OR IGNORE INTO recording_has_signal_column VALUES (%1, %2, %2);").arg(recording).arg(signal);
    return sql;
}

struct ScaleFile
{
    QString path;
    int recordings = 0;
    double buildSeconds = 0;
};

bool build(ScaleFile& file, const QString& configurationPath, int signalCount)
{
    {
        // The layer creates the schema of a new file, indexes included.
        BenchmarkLayer layer(file.path, configurationPath);
        if (!layer.ready)
            return false;
    }
    sqlite3* db = Files::openRaw(file.path);
    bool built = Files::exec(db, QStringLiteral("INSERT INTO chamber (id, chamber_type_id, chamber_name) VALUES (1, 1, 'A');"
                                                "BEGIN;"));
    file.buildSeconds = Clock::seconds([&] {
        for (int recording = 1; built && recording <= file.recordings; ++recording)
            built = Files::exec(db, addRecording(recording, signalCount) + fillRecording(recording, signalCount));
    });
    built = built && Files::exec(db, QStringLiteral("COMMIT;"));
    sqlite3_close(db);
    return built;
}

struct Call
{
    QString name;
    // Runs the call on the measured recording (`middle` is the id of its middle record set);
    // false when its result was not the expected one.
    std::function<bool(BenchmarkLayer&, const RecordingId&, const RecordsetId& middle)> run;
    // Puts back what the call removed (not timed).
    bool destructive = false;
};

QList<Call> calls()
{
    const auto spanOf = [](const RecordingId& id) {
        const QDateTime first = start.addSecs(qint64(id.getId()) * recordingRows * 60);
        return TimeSpan(first.addSecs(recordingRows * 60 / 4), first.addSecs(recordingRows * 60 * 3 / 4));
    };
    return {
        {QStringLiteral("full read"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) { return l.facade.getRecordsets(id, 0, 0, -1).size() == recordingRows; }},
        {QStringLiteral("thinned read (500)"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) { return l.facade.getRecordsets(id, 0, 0, 500).size() == 500; }},
        {QStringLiteral("span read (middle half)"),
         [spanOf](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) {
             return l.facade.getRecordsets(id, spanOf(id), -1).size() == recordingRows / 2 + 1;
         }},
        {QStringLiteral("span thinned (500)"),
         [spanOf](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) { return l.facade.getRecordsets(id, spanOf(id), 500).size() == 500; }},
        {QStringLiteral("page by position (500 at 2000)"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) { return l.facade.getRecordsets(id, 2000, 500, -1).size() == 500; }},
        {QStringLiteral("latest 100"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) { return l.facade.getLatestNRecordsets(id, 100, QDateTime()).size() == 100; }},
        {QStringLiteral("100 before an id"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId& middle) {
             return l.facade.getNRecordsets(id, 100, middle).size() == 100;
         }},
        {QStringLiteral("by id"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId& middle) {
             return l.facade.getRecordset(middle).getRecordingId() == id;
         }},
        {QStringLiteral("count"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) { return l.facade.getRecordsetLenght(id) == recordingRows; }},
        {QStringLiteral("image-path read"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) {
             return l.facade.getRecordsetsWithImagePath(id, TimeSpan(), -1).size() == recordingRows / 500;
         }},
        {QStringLiteral("recording data"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) { return !l.facade.getRecordingData(id).isNull(); }},
        {QStringLiteral("delete its record sets"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) { return l.facade.deleteAllRecordsets(id); }, true},
        {QStringLiteral("delete the recording"),
         [](BenchmarkLayer& l, const RecordingId& id, const RecordsetId&) { return l.facade.deleteRecording(id); }, true},
    };
}

// Best time of each call in seconds, on the recording in the middle of the file.
QList<double> measure(const ScaleFile& file, const QString& configurationPath, int signalCount, int runs,
                      bool withoutIndex)
{
    BenchmarkLayer layer(file.path, configurationPath);
    QList<double> times;
    if (!layer.ready)
        return times;
    if (withoutIndex)
        layer.main.execute(FixedSqlStatement(QStringLiteral("DROP INDEX IF EXISTS record_set_recording_time")));
    const RecordingId id((file.recordings + 1) / 2);
    // Found before the clock runs; the destructive calls, which move the recording, come last.
    const RecordsetId middle(layer.main.fetchSingleValue(SqlQuery()
                                                             .selectColumn(QStringLiteral("min(id) + %1").arg(recordingRows / 2))
                                                             .fromTable(QStringLiteral("record_set"))
                                                             .whereColumn(QStringLiteral("recording_id"))
                                                             .equals(id.getId()))
                                 .toLongLong());
    sqlite3* restore = Files::openRaw(file.path);
    for (const Call& call : calls()) {
        bool ok = true;
        double fastest = 1e300;
        // Quick calls run more often, so that the best run stands out of a loaded machine's noise;
        // a delete runs at least five times, each on the recording written again.
        const int least = call.destructive ? std::max(5, runs) : runs;
        double spent = 0;
        for (int run = 0; run < least || (!call.destructive && spent < 0.3 && run < 50 * runs); ++run) {
            layer.facade.forgetRecording(id);
            const double time = Clock::seconds([&] { ok = call.run(layer, id, middle) && ok; });
            fastest = std::min(fastest, time);
            spent += time;
            if (call.destructive) {
                Files::exec(restore, QStringLiteral("BEGIN;") + addRecording(id.getId(), signalCount)
                                         + fillRecording(id.getId(), signalCount) + QStringLiteral("COMMIT;"));
                layer.facade.forgetRecording(id);
            }
        }
        if (!ok)
            std::fprintf(stderr, "%s: unexpected result in %s\n", qPrintable(call.name), qPrintable(file.path));
        times.append(fastest);
    }
    sqlite3_close(restore);
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    QStringList arguments = application.arguments().mid(1);
    const bool withoutIndex = arguments.removeAll(QStringLiteral("--without-index")) > 0;
    const int largeRows = arguments.size() > 0 ? arguments.at(0).toInt() : 2000000;
    const int signalCount = arguments.size() > 1 ? arguments.at(1).toInt() : 48;
    const int runs = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 3;

    QTemporaryDir directory;
    const QString configurationPath = directory.filePath(QStringLiteral("config.db"));
    Files::writeConfiguration(configurationPath, signalCount);
    ScaleFile small{directory.filePath(QStringLiteral("small.db")), 3};
    ScaleFile large{directory.filePath(QStringLiteral("large.db")), std::max(3, largeRows / recordingRows)};

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(2);
    for (ScaleFile* file : {&small, &large}) {
        if (!build(*file, configurationPath, signalCount)) {
            std::fprintf(stderr, "%s could not be built\n", qPrintable(file->path));
            return 1;
        }
        out << file->recordings << " recordings of " << recordingRows << " record sets x " << signalCount
            << " signals written in " << file->buildSeconds << " s\n";
    }
    out.flush();

    // One pass first, so that neither file is measured in a process that has not warmed up.
    measure(small, configurationPath, signalCount, 1, withoutIndex);
    const QList<double> smallTimes = measure(small, configurationPath, signalCount, runs, withoutIndex);
    const QList<double> largeTimes = measure(large, configurationPath, signalCount, runs, withoutIndex);
    if (smallTimes.size() != largeTimes.size() || smallTimes.isEmpty()) {
        std::fprintf(stderr, "the database layer could not be set up\n");
        return 1;
    }
    out << "One recording of " << recordingRows << " record sets, best of at least " << runs << " runs"
        << (withoutIndex ? ", WITHOUT the record-set index" : "") << ":\n";
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("call"), -32)
               .arg(QStringLiteral("%1 rows").arg(small.recordings * recordingRows), 14)
               .arg(QStringLiteral("%1 rows").arg(large.recordings * recordingRows), 14)
               .arg(QStringLiteral("ratio (goal at most 1.5)"));
    const QList<Call> measured = calls();
    double worst = 0;
    for (int i = 0; i < measured.size(); ++i) {
        const double ratio = largeTimes.at(i) / smallTimes.at(i);
        worst = std::max(worst, ratio);
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(measured.at(i).name, -32)
                   .arg(QStringLiteral("%1 ms").arg(smallTimes.at(i) * 1e3, 0, 'f', 2), 14)
                   .arg(QStringLiteral("%1 ms").arg(largeTimes.at(i) * 1e3, 0, 'f', 2), 14)
                   .arg(ratio, 0, 'f', 2);
    }
    out << "largest ratio " << worst << (worst <= 1.5 ? " (goal met)" : " (goal NOT met)") << "\n";
    return 0;
}
