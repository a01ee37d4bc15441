// The inspector's CSV export of one large recording against reading the same record sets through
// the facade, in time and peak memory: the export runs as the built DatabaseInspector, the
// references as this program in a mode of its own, each a process of its own, so that every peak
// belongs to one of them. The references read the same pages the export reads, and the whole
// recording in one call.
//
// RecordingExportBenchmark [record sets] [signals] [runs]   (defaults 800000, 48 and 3)

#include "ApplicationSession.h"
#include "RecordingCsvExport.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

// The time of the first record set; row n is stamped n seconds after it.
const QDateTime firstTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
// The number of record sets handed to the facade in each addRecordsToQuery call while generating.
constexpr int insertBatch = 10000;

// The outcome of one child process. A default Run has ok set to false, and that is what every
// failure path returns.
struct Run
{
    bool ok = false;
    double seconds = 0;
    // User and system time: less at the mercy of a shared machine than the wall clock.
    double cpuSeconds = 0;
    // Taken from ru_maxrss, which Linux reports in kibibytes.
    long peakKiB = 0;
};

// Runs a program with its output discarded; the peak is the child's own (this process stays small).
Run runChild(const QStringList& arguments)
{
    // The QByteArrays own the argument bytes and argv only points into them, so bytes must outlive
    // the execv call.
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    // The timer starts before fork, so the wall time covers the child's start-up as well as its
    // whole run.
    const pid_t child = fork();
    if (child == 0) {
        // In the child, standard output and standard error go to /dev/null. If execv returns at
        // all, the program could not be started, and the exit code 127 makes the parent see a
        // failure.
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execv(argv.front(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    // wait4 returns the exit status and the child's resource usage together; a failed fork or wait
    // gives a failed Run.
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return {};
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    // ok holds only for a normal exit with status 0. CPU time is user plus system time: 1.5 s and
    // 0.25 s give 1.75 s.
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, timer.nsecsElapsed() / 1e9,
            seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

// Read-only for reading, as the inspector opens the file.
bool openSession(ApplicationSession& session, const QString& directory, bool readOnly)
{
    QString problem;
    const QString database = directory + QStringLiteral("/main.db");
    const QString config = directory + QStringLiteral("/config.db");
    // The files are always main.db and config.db in the given directory.
    if (readOnly ? session.openReadOnly(database, config, problem) : session.open(database, config, problem))
        return true;
    QTextStream(stderr) << problem << "\n";
    return false;
}

// Signals 7 and on as copies of the sample's temperature, so that a recording can have 48.
bool addSignals(const QString& config, int signalCount)
{
    SqliteConnection connection(QStringLiteral("bench_config"), nullptr);
    if (!connection.openDatabase(config, QString(), QString(), databasePassphrase()))
        return false;
    // Signal 1 is copied once into a temporary table. Each pass of the loop renumbers and renames
    // that copy and then appends it, and the loop stops at the first failing statement.
    bool added = connection.execute(FixedSqlStatement(QStringLiteral("CREATE TEMP TABLE copy AS SELECT * FROM signal WHERE id = 1"))).success;
    for (int id = 7; added && id <= signalCount; ++id)
        added = connection.execute(FixedSqlStatement(QStringLiteral("UPDATE copy SET id = %1, name = 'Signal %1'").arg(id))).success
            && connection.execute(FixedSqlStatement(QStringLiteral("INSERT INTO signal SELECT * FROM copy"))).success;
    return added;
}

// Recording 1 of `signals` signals with `count` record sets, written through the facade in batches.
int generate(const QString& directory, int count, int signalCount)
{
    if (!addSignals(directory + QStringLiteral("/config.db"), signalCount))
        return 1;
    ApplicationSession session;
    if (!openSession(session, directory, false))
        return 1;
    DatabaseConnection& facade = session.facade();
    // The chamber gets the first chamber type returned.
    const QList<ChamberTypeData> types = facade.getAllChamberTypeData(false);
    if (types.isEmpty())
        return 1;
    ChamberData chamber;
    chamber.setName(QStringLiteral("Chamber"));
    chamber.setTypeId(types.first().getId());
    QList<SignalId> ids;
    for (int id = 1; id <= signalCount; ++id)
        ids.append(SignalId(id));
    // Asks for ids 1 to signalCount. If any of them is missing, the map holds fewer entries and
    // the generation fails.
    const QMap<int, ChamberSignal> signalMap = facade.getChamberSignals(ids);
    if (!facade.addChamber(chamber) || signalMap.size() != signalCount)
        return 1;
    RecordingData recording(RecordingId(), QStringLiteral("Benchmark"), chamber.getId(), UserId(), 1, firstTime,
                            QDateTime(), false, false, QString(), QString(), 0, signalMap, {}, true, 0);
    if (!facade.addRecording(recording))
        return 1;
    // Record sets go out in batches of insertBatch: 25000 record sets give batches of 10000, 10000
    // and 5000.
    for (int first = 0; first < count; first += insertBatch) {
        QList<Recordset> batch;
        for (int row = first; row < std::min(count, first + insertBatch); ++row) {
            QList<SignalValuePair> values;
            for (const ChamberSignal& signal : signalMap)
                values.append(SignalValuePair(signal, QVariant(float(20.0 + signal.getId().getId() + (row % 100) * 0.01))));
            batch.append(Recordset(RecordsetId(), recording.getId(), firstTime.addSecs(row), values, false, {},
                                   RecordsetAlarm::NO_ALARM, QString(), ChamberOperationMode::AUTOMATIC));
        }
        if (!facade.addRecordsToQuery(batch))
            return 1;
    }
    // The generation succeeds only if the stored count equals the requested one and the session
    // saw no errors.
    return facade.getRecordsetLenght(recording.getId()) == count && session.errorCount() == 0 ? 0 : 1;
}

// Reads every value of recording 1 through the facade, in the export's pages or in one call.
int read(const QString& directory, bool paged)
{
    ApplicationSession session;
    if (!openSession(session, directory, true))
        return 1;
    const RecordingId recording(1);
    const qint64 total = session.facade().getRecordsetLenght(recording);
    double sum = 0;
    qint64 read = 0;
    // touch converts every value and counts the record sets. The sum is printed and must be finite
    // for the run to pass.
    const auto touch = [&](const QList<Recordset>& recordsets) {
        for (const Recordset& recordset : recordsets)
            for (const SignalValuePair& pair : recordset.getValues())
                sum += pair.getValue().getValue().toFloat();
        read += recordsets.size();
    };
    if (paged) {
        // Each page starts at the number read so far, so it continues where the last one ended. An
        // empty page ends the loop early, and the count check below then fails.
        for (QList<Recordset> page; read < total; touch(page)) {
            page = session.facade().getRecordsets(recording, read, RecordingCsvExport::pageSize, -1);
            if (page.isEmpty())
                break;
        }
    } else {
        touch(session.facade().getRecordsets(recording, 0, 0, -1));
    }
    QTextStream(stdout) << read << " record sets, sum " << sum << "\n";
    return read == total && std::isfinite(sum) ? 0 : 1;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    // The first three fields of /proc/loadavg: the 1, 5 and 15 minute load averages.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("unknown");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    const QStringList arguments = application.arguments();
    // The program also serves as its own child process. --generate and the --read- options each
    // run one job and return; any --read- option other than --read-pages reads the whole
    // recording.
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--generate"))
        return generate(arguments.at(2), arguments.at(3).toInt(), arguments.at(4).toInt());
    if (arguments.size() == 3 && arguments.at(1).startsWith(QLatin1String("--read-")))
        return read(arguments.at(2), arguments.at(1) == QLatin1String("--read-pages"));

    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 800000;
    const int signalCount = arguments.size() > 2 ? arguments.at(2).toInt() : 48;
    // Arguments that are not numbers become 0 through toInt. runs is raised to at least 1, while a
    // bad count or signal count is rejected below.
    const int runs = arguments.size() > 3 ? std::max(1, arguments.at(3).toInt()) : 3;
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(2);
    if (count < 1 || signalCount < 6 || signalCount > 48) {
        out << "usage: RecordingExportBenchmark [record sets] [signals, 6 to 48] [runs]\n";
        return 1;
    }
    QTemporaryDir directory;
    // The absolute path of this binary, because children are started with execv, which does not
    // search PATH.
    const QString self = QFileInfo(arguments.first()).absoluteFilePath();
    const QString database = directory.filePath(QStringLiteral("main.db"));
    const QString config = directory.filePath(QStringLiteral("config.db"));
    const QString csv = directory.filePath(QStringLiteral("recording.csv"));
    out << "load average before: " << loadAverage() << "\n";
    // Generation takes two children, and both must exit with 0. First the external generator is
    // run with config.db and sample.db, schema version 19 and no record sets. Then this program in
    // --generate mode adds the signals and the recording.
    if (!runChild({QStringLiteral(GENERATOR_PATH), QStringLiteral("--schema-version"), QStringLiteral("19"),
                   QStringLiteral("--recordsets"), QStringLiteral("0"), QStringLiteral("--config"), config,
                   directory.filePath(QStringLiteral("sample.db"))})
             .ok
        || !runChild({self, QStringLiteral("--generate"), directory.path(), QString::number(count),
                      QString::number(signalCount)})
                .ok) {
        out << "the benchmark database could not be written\n";
        return 1;
    }

    // The best time and the largest peak of each: the machine is shared, the fastest run shows
    // the code, and a peak does not depend on the load.
    const auto measure = [runs](const QStringList& command) {
        // A failed run makes the measurement fail at once. The time minima start at 1e300 so the
        // first run sets them, and the peak starts at 0 and keeps the largest.
        Run best;
        best.seconds = 1e300;
        best.cpuSeconds = 1e300;
        for (int run = 0; run < runs; ++run) {
            const Run result = runChild(command);
            if (!result.ok)
                return Run{};
            best = {true, std::min(best.seconds, result.seconds), std::min(best.cpuSeconds, result.cpuSeconds),
                    std::max(best.peakKiB, result.peakKiB)};
        }
        return best;
    };
    // All three commands are measured the same way and in this order: the export, then the paged
    // read, then the whole read.
    const Run exported = measure({QStringLiteral(INSPECTOR_PATH), QStringLiteral("--recording"), QStringLiteral("1"),
                                  QStringLiteral("--csv"), csv, database, config});
    const Run paged = measure({self, QStringLiteral("--read-pages"), directory.path()});
    const Run whole = measure({self, QStringLiteral("--read-all"), directory.path()});
    if (!exported.ok || !paged.ok || !whole.ok) {
        out << "a run failed: export " << exported.ok << ", paged read " << paged.ok << ", whole read " << whole.ok
            << "\n";
        return 1;
    }
    // Converts kibibytes to MiB: 2048 gives 2.00.
    const auto mib = [](long kib) { return kib / 1024.0; };
    out << "Recording of " << count << " record sets x " << signalCount << " signals, " << runs
        << " runs each (best times, largest peak); each a process of its own, opening included\n";
    const auto figures = [&out, &mib](const Run& run) {
        out << run.seconds << " s (CPU " << run.cpuSeconds << " s), peak " << mib(run.peakKiB) << " MiB";
    };
    // A ratio above 1 means the export needed more: 12 s against 4 s prints 3.00.
    const auto against = [&out, &exported](const Run& reference) {
        out << "; export against it: time " << exported.seconds / reference.seconds << " (CPU "
            << exported.cpuSeconds / reference.cpuSeconds << "), peak memory "
            << double(exported.peakKiB) / reference.peakKiB << "\n";
    };
    out << "CSV export (DatabaseInspector --csv): ";
    figures(exported);
    // The size of the CSV file in MiB of 1048576 bytes each.
    out << ", " << QFileInfo(csv).size() / 1048576.0 << " MiB of CSV\n";
    out << "the same pages read through the facade: ";
    figures(paged);
    against(paged);
    out << "the whole recording in one read: ";
    figures(whole);
    against(whole);
    out << "load average after: " << loadAverage() << "\n";
    return 0;
}
