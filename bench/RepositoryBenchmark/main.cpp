// Times three repository reads on encrypted files and prints each as a ratio against a reference
// measured in the same run: the signals of a chamber type with 50 signals and the list of 200
// placed chambers, each against one joined SELECT stepped through SQLCipher's C API, and a warm
// tolerance-range lookup of a recording against the same lookup in a plain in-memory map.

#include "BenchmarkDatabase.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "Domain/Types/ToleranceRangeHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

using Files = BenchmarkDatabase;
// Passed as the fourth argument to both SqliteConnection::openDatabase calls in main, so the layer
// opens the main and configuration files with it.
const QString& key = BenchmarkDatabase::key();
constexpr int signalCount = 50;
constexpr int chamberCount = 200;
// With 50 signals this gives 500 tolerance_range rows for recording 1, one change per signal per
// day.
constexpr int rangesPerSignal = 10;

// A configuration database with one chamber type of 50 signals: pairs of process value and set
// point over five value types, each signal with its own read address, set points also writable.
void writeConfiguration(const QString& path)
{
    // The BEGIN travels in the same exec as the chamber type and controller rows, so the value
    // types, signals and links below all go into one transaction that is committed once the loop
    // ends.
    sqlite3* db = Files::openRaw(path);
    Files::createConfigurationTables(db);
    Files::exec(db, QStringLiteral(
                 "INSERT INTO chamber_type(id, type, controller_id) VALUES (1, 'KT 50', 1);"
                 "INSERT INTO controller VALUES (1, 'PLC');"
                 "BEGIN;"));
    for (int type = 1; type <= 5; ++type)
        Files::exec(db, QStringLiteral("INSERT INTO value_type VALUES (%1, 'type %1', 1, '#%2')").arg(type).arg(type * 111111));
    for (int id = 1; id <= signalCount; ++id) {
        // Even ids are set points and odd ids are process values, so signals come in pairs (1,2),
        // (3,4) and so on.
        const bool setPoint = id % 2 == 0;
        // Set points are RW and carry set point number id/2 (id 4 gives 2); process values are RO
        // with NULL. The address text prefixes the id with '4', e.g. id 7 gives '47'.
        Files::exec(db, QStringLiteral("INSERT INTO controller_data VALUES (%1, '4%1', 'holding', 'FLOAT', '%2', 'address %1', 1, %3, NULL)")
                     .arg(id)
                     .arg(setPoint ? "RW" : "RO")
                     .arg(setPoint ? QString::number(id / 2) : QStringLiteral("NULL")));
        // Both signals of a pair share a value type through (id - 1) / 2 % 5 + 1: ids 1 and 2 give
        // 1, 9 and 10 give 5, 11 and 12 give 1 again. The fifth argument is the pair's even id for
        // both members (1 and 2 both give 2).
        Files::exec(db, QStringLiteral("INSERT INTO signal VALUES (%1, 'signal %1', '\u00B0C', 1, -70, 180, -1, %2, 0, %3, '%4', %5,"
                                " %1, %6, NULL, NULL)")
                     .arg(id)
                     .arg(setPoint ? 1 : 0)
                     .arg((id - 1) / 2 % 5 + 1)
                     .arg(setPoint ? "set_point" : "process_value")
                     .arg(setPoint ? id : id + 1)
                     .arg(setPoint ? QString::number(id) : QStringLiteral("NULL")));
        // Every signal is linked to chamber type 1, the type read by getChamberSignals and by
        // joinedSignals.
        Files::exec(db, QStringLiteral("INSERT INTO chamber_type_has_signal VALUES (1, %1)").arg(id));
    }
    Files::exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
}

// 200 chambers in the stored forms of converted files, every one placed in a room; recording 1
// of chamber 1 with ten ranges per signal.
void fillMain(SqliteConnection& main)
{
    // Goes through the layer's own database handle inside one transaction, so the rows land on the
    // connection the facade reads.
    QSqlQuery query(main.getDatabase());
    query.exec(QStringLiteral("BEGIN"));
    query.exec(QStringLiteral("INSERT INTO room (id, room_name, image_path, image_scale) VALUES (1, 'Hall', 'C:/hall.png', 1)"));
    for (int id = 1; id <= chamberCount; ++id) {
        query.exec(QStringLiteral("INSERT INTO chamber (id, chamber_type_id, chamber_type_additional_info_id, serial_no,"
                                  " is_archived, is_subscribed, is_active, chamber_name, ip_v4_address, mac_address,"
                                  " modbus_address, com_port, parity, baud_rate, data_bits, stop_bits, protocol_id,"
                                  " converter_id) VALUES (%1, 1, NULL, 'SN-%1', 0, 1, 1, 'Chamber %1', %2,"
                                  " '00163E00%3', 1, NULL, NULL, NULL, NULL, NULL, 3, -1)")
                       .arg(id)
                       .arg(qint64(3232238080) + id)
                       .arg(id, 4, 16, QLatin1Char('0')));
        // Every chamber gets a position in room 1, e.g. chamber 10 gives 15 and 3, so all 200
        // count as placed.
        query.exec(QStringLiteral("INSERT INTO room_chamber_position VALUES (%1, 1, %2, %3)").arg(id).arg(id * 1.5).arg(id % 7));
    }
    query.exec(QStringLiteral("INSERT INTO recording (id, chamber_id) VALUES (1, 1)"));
    // Change k starts k days after this date, with values 20 - k and 30 + k. The moment looked up
    // in main (2024-01-05 12:00) therefore falls in change 4, with values 16 and 34.
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int signal = 1; signal <= signalCount; ++signal) {
        for (int change = 0; change < rangesPerSignal; ++change) {
            query.exec(QStringLiteral("INSERT INTO tolerance_range VALUES ('%1', 1, %2, 1, %3, %4)")
                           .arg(start.addDays(change).toString(Qt::ISODateWithMs))
                           .arg(signal)
                           .arg(20 - change)
                           .arg(30 + change));
        }
    }
    query.exec(QStringLiteral("COMMIT"));
}

// Mean seconds per call over `calls` calls, after one call that warms caches.
double timePerCall(int calls, const std::function<void()>& call)
{
    // The first call is run but not timed. The mean is total nanoseconds divided by `calls`, so
    // `calls` must be above zero.
    call();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        call();
    return timer.nsecsElapsed() / 1e9 / calls;
}

// Steps every row of `sql` and reads every column, as a caller building records would.
qint64 stepThrough(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // The sum is returned so that every column value is actually used. Text and blobs add their
    // byte length, floats are truncated and NULL adds nothing.
    qint64 checksum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER: checksum += sqlite3_column_int64(statement, column); break;
            case SQLITE_FLOAT: checksum += qint64(sqlite3_column_double(statement, column)); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: checksum += sqlite3_column_bytes(statement, column); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(statement);
    return checksum;
}

// One SELECT gathers, for each signal of type 1, its value type, the controller_data rows named by
// read and write_basic, and the signal named by set_point_signal.
const char* const joinedSignals =
    "SELECT s.*, vt.decimal_places, vt.color, r.id, r.address, r.access, r.variable_type, r.set_point_nr, r.description,"
    " w.id, w.address, w.access, w.variable_type, w.set_point_nr, w.description, p.*"
    " FROM signal s JOIN chamber_type_has_signal t ON t.signal_id = s.id AND t.chamber_type_id = 1"
    " LEFT JOIN value_type vt ON vt.id = s.value_type LEFT JOIN controller_data r ON r.id = s.read"
    " LEFT JOIN controller_data w ON w.id = s.write_basic LEFT JOIN signal p ON p.id = s.set_point_signal";

// LEFT JOIN keeps chambers without a position; here every chamber has one.
const char* const joinedChambers =
    "SELECT chamber.*, room_chamber_position.* FROM chamber"
    " LEFT JOIN room_chamber_position ON chamber.id = room_chamber_position.chamber_id";

void printRatio(QTextStream& out, const char* what, double layer, double reference, const char* referenceName)
{
    // Times are given in seconds and printed in microseconds with two decimals, e.g. 1.2e-5 s
    // prints as 12.00 us.
    out << what << ": " << layer * 1e6 << " us per call; " << referenceName << ": " << reference * 1e6
        << " us; ratio " << layer / reference << " (goal: at most 3)\n";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // The default is 200 calls per measurement; the range lookups below use 50 times as many.
    const int calls = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;

    QTemporaryDir directory;
    const QString mainPath = directory.filePath(QStringLiteral("main.db"));
    const QString configurationPath = directory.filePath(QStringLiteral("config.db"));
    writeConfiguration(configurationPath);

    SqliteConnection main(QStringLiteral("bench_main"), nullptr);
    SqliteConnection configuration(QStringLiteral("bench_configuration"), nullptr);
    main.openDatabase(mainPath, QString(), QString(), key);
    configuration.openDatabase(configurationPath, QString(), QString(), key);
    DatabaseConnection facade(false, nullptr);
    // initialize runs only once the dependencies are accepted. fillMain runs after the layer is
    // set up on the main file.
    if (!facade.setDependencies(&main, &configuration) || !facade.initialize()) {
        std::fprintf(stderr, "the database layer could not be set up\n");
        return 1;
    }
    fillMain(main);

    sqlite3* rawMain = Files::openRaw(mainPath);
    sqlite3* rawConfiguration = Files::openRaw(configurationPath);
    // Keys are derived on first use; that belongs to neither side.
    stepThrough(rawMain, "SELECT count(*) FROM chamber");
    stepThrough(rawConfiguration, "SELECT count(*) FROM signal");

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(2);

    const ChamberTypeId type(1);
    int found = 0;
    // `found` keeps the size from the last call, which is the count printed below.
    const double signalsLayer = timePerCall(calls, [&] { found = facade.getChamberSignals(type).size(); });
    const double signalsReference = timePerCall(calls, [&] { stepThrough(rawConfiguration, joinedSignals); });
    out << "getChamberSignals, " << found << " signals\n";
    printRatio(out, "  layer", signalsLayer, signalsReference, "one joined SELECT, C API");

    const double chambersLayer = timePerCall(calls, [&] { found = facade.getAllChamberData(true).size(); });
    const double chambersReference = timePerCall(calls, [&] { stepThrough(rawMain, joinedChambers); });
    out << "getAllChamberData(true), " << found << " placed chambers\n";
    printRatio(out, "  layer", chambersLayer, chambersReference, "one joined SELECT, C API");

    const QMap<int, ChamberSignal> signalMap = facade.getChamberSignals(type);
    const QDateTime moment(QDate(2024, 1, 5), QTime(12, 0), Qt::UTC);
    const RecordingId recording(1);
    // The lookups are run 50 times as often as the other reads; with the default of 200 this is
    // 10,000 calls per side.
    const int rangeCalls = calls * 50;
    const double rangesLayer = timePerCall(rangeCalls, [&] { found = facade.getToleranceRanges(moment, recording, signalMap).size(); });
    // The reference holds the same history in plain maps and picks the same ranges.
    QMap<int, QMap<QDateTime, ToleranceRange>> plain;
    // The history is keyed by SignalId and is re-keyed by the plain int id, so the loop can look
    // it up with signalMap's int keys.
    const auto history = facade.getToleranceRangeHistory(recording).getRanges();
    for (auto it = history.cbegin(); it != history.cend(); ++it)
        plain.insert(it.key().getId(), it.value());
    const double rangesReference = timePerCall(rangeCalls, [&] {
        QMap<SignalId, ToleranceRange> picked;
        for (auto it = signalMap.cbegin(); it != signalMap.cend(); ++it) {
            const auto ranges = plain.constFind(it.key());
            // Signals with no history are skipped, as they produce no entry.
            if (ranges == plain.cend() || ranges->isEmpty())
                continue;
            // upperBound finds the first range after the moment, and stepping back one gives the
            // latest range at or before it. For the moment above, upperBound lands on change 5
            // (2024-01-06) and the step back lands on change 4. When every range is later than the
            // moment, the earliest range is kept.
            auto chosen = ranges->upperBound(moment);
            if (chosen != ranges->cbegin())
                --chosen;
            picked.insert(SignalId(it.key()), *chosen);
        }
        // The size is stored so that the reference does observable work; it is printed beside the
        // layer's own count.
        found = picked.size();
    });
    out << "getToleranceRanges(time, RecordingId, signals), warm, " << found << " signals\n";
    printRatio(out, "  layer", rangesLayer, rangesReference, "plain in-memory map");

    // The raw handles are closed only after both timed comparisons have finished with them.
    sqlite3_close(rawMain);
    sqlite3_close(rawConfiguration);
    return 0;
}
