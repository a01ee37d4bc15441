// Reads of the system log and of the alarms through their repositories, each against the same
// statements stepped through SQLCipher's C API in the same run, on encrypted files made with the
// layer's own schema: one day's log entries and hasProtocolEntries at 200,000 and 2,000,000
// entries, and all alarms with their signals at 20,000 alarms.

#include "Base/Connection/DatabaseConnection/Schema/SchemaCatalogue.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlAlarmDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlChamberDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlConfigurationDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlProtocolDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

// Passphrase used both by the layer's connections and by openRaw, so the files the schema step
// writes also open under the raw C API.
const QString key = QStringLiteral("benchmark-key");
// Entries per simulated day: generate spaces entries 86,400,000 / 2000 = 43,200 ms apart, so
// 200,000 entries cover 100 days.
constexpr int entriesPerDay = 2000;
// Entries go to user ids 1 to 30 only; measureLog later asks for id 31, which has none.
constexpr int userCount = 30;
// Not const, because main replaces it with its third argument when one is given.
int repetitions = 100;
const QDateTime firstDay(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);

// Opens and keys the file with SQLCipher directly; the caller owns the handle and must close it
// with sqlite3_close.
sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray keyText = key.toUtf8();
    sqlite3_key(db, keyText.constData(), keyText.size());
    return db;
}

// Runs a statement that returns no rows; a failure prints the statement and SQLite's message to
// stderr and does not stop the run.
void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, message);
        sqlite3_free(message);
    }
}

// The layer's schema (tables and indexes), then users, log entries and alarms through the C API.
void generate(const QString& path, int entries, int alarms)
{
    {
        // The schema comes from the layer itself through its own connection, which is closed when
        // this block ends, before the raw handle opens the same file.
        SqliteConnection connection(QStringLiteral("bench_schema"), nullptr);
        connection.openDatabase(path, QString(), QString(), key);
        SchemaCatalogue::createMissingTables(connection, true);
        connection.closeDatabase();
    }
    sqlite3* db = openRaw(path);
    // Journal off and a cache of about 200,000 KiB (a negative cache_size counts kibibytes) speed
    // up the bulk load; the file is only read afterwards.
    exec(db, "PRAGMA journal_mode = OFF");
    exec(db, "PRAGMA cache_size = -200000");
    // One transaction holds all inserts and is committed at the end.
    exec(db, "BEGIN");
    for (int user = 1; user <= userCount; ++user) {
        // user_level cycles through 2, 3, 1: for example, user 1 gets 1 % 3 + 1 = 2.
        const QByteArray sql = QStringLiteral("INSERT INTO application_user (id, login_name, user_level) VALUES (%1, 'user%1', %2)")
                                   .arg(user)
                                   .arg(user % 3 + 1)
                                   .toUtf8();
        exec(db, sql.constData());
    }
    exec(db, "INSERT INTO chamber (id, chamber_name) VALUES (1, 'Chamber 1'), (2, 'Chamber 2')");

    sqlite3_stmt* entry = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO log_entry (creation_time, event_description, user_id, num_args, arg_1, arg_2) "
                       "VALUES (?, 'Recording %1 started by %2', ?, 2, ?, 'tr(operator)')",
                       -1, &entry, nullptr);
    // 86,400,000 ms per day / 2000 = 43,200 ms, so entry i is stamped firstDay + 43.2 s × i, and
    // every whole day holds exactly 2000 entries.
    const qint64 step = 86400000 / entriesPerDay;
    for (int i = 0; i < entries; ++i) {
        const QByteArray time = firstDay.addMSecs(step * i).toString(Qt::ISODateWithMs).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because the QByteArray ends with this
        // iteration.
        sqlite3_bind_text(entry, 1, time.constData(), time.size(), SQLITE_TRANSIENT);
        // Every 50th entry (i = 0, 50, 100, …) has no user; the rest go to user i % 30 + 1.
        if (i % 50 == 0)
            sqlite3_bind_null(entry, 2); // a system event
        else
            sqlite3_bind_int(entry, 2, i % userCount + 1);
        const QByteArray argument = QByteArray("Run ") + QByteArray::number(i);
        sqlite3_bind_text(entry, 3, argument.constData(), argument.size(), SQLITE_TRANSIENT);
        sqlite3_step(entry);
        // Reset keeps the bindings, but each one is bound again in the next pass anyway.
        sqlite3_reset(entry);
    }
    sqlite3_finalize(entry);

    sqlite3_stmt* alarm = nullptr;
    sqlite3_stmt* signal = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO application_alarm (id, alarm_timestamp, alarm_type, is_active, alarm_status, user_id, "
                       "alarm_name, short_description, num_short_desc_args, description, chamber_id, short_desc_arg_1) "
                       "VALUES (?, '2024-05-01T10:00:00.000Z', 1, 1, 2, 1, 'Limit', 'Signal %1 out of range', 1, "
                       "'A signal left its tolerance range', ?, 'Temperature')",
                       -1, &alarm, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO alarm_has_signal (alarm_id, signal_id) VALUES (?, ?)", -1, &signal, nullptr);
    for (int id = 1; id <= alarms; ++id) {
        sqlite3_bind_int(alarm, 1, id);
        // Alarms alternate between chambers: odd ids get chamber 2, even ids get chamber 1.
        sqlite3_bind_int(alarm, 2, id % 2 + 1);
        sqlite3_step(alarm);
        sqlite3_reset(alarm);
        // Two signals per alarm with ids s + id % 5: for example, alarm 7 gets signals 3 and 4.
        for (int s = 1; s <= 2; ++s) {
            sqlite3_bind_int(signal, 1, id);
            sqlite3_bind_int(signal, 2, s + id % 5);
            sqlite3_step(signal);
            sqlite3_reset(signal);
        }
    }
    sqlite3_finalize(alarm);
    sqlite3_finalize(signal);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// A connection that remembers the statements the repositories run, so that the C API reference
// steps exactly the same texts with the same values.
class RecordingConnection : public SqliteConnection
{
public:
    using SqliteConnection::SqliteConnection;
    using SqliteConnection::fetch;

    // Records the text and bind values of every fetch before passing it on, so the C API can
    // replay them; a qualified SqliteConnection::fetch call skips this record.
    bool fetch(const quorin::domain::api::ISqlQuery& query, RowCallback callback) override
    {
        statements_.append({query.getPreparedQueryString(), query.getBindValues()});
        return SqliteConnection::fetch(query, std::move(callback));
    }

    struct Statement
    {
        QString text;
        QList<QVariant> values;
    };
    // Grows with every recorded fetch and is not trimmed by the class; readers take last() right
    // after the call they want.
    QList<Statement> statements_;
};

// A recorded statement handed to the access layer again.
class RecordedQuery : public quorin::domain::api::ISqlQuery
{
public:
    // Holds its own copy of the statement, so it stays valid while statements_ keeps growing.
    explicit RecordedQuery(const RecordingConnection::Statement& statement) : statement_(statement) {}
    const QString& getPreparedQueryString() const override { return statement_.text; }
    const QList<QVariant>& getBindValues() const override { return statement_.values; }

private:
    const RecordingConnection::Statement statement_;
};

// Binds at a 1-based index: a null becomes NULL, integer types and bool become 64-bit integers,
// and anything else becomes its string form as UTF-8 text.
void bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    }
}

// Steps the statement and touches every value of every row; the number of rows.
int step(sqlite3* db, const RecordingConnection::Statement& recorded)
{
    sqlite3_stmt* statement = nullptr;
    // Each call prepares, binds, steps and finalizes, so every timed run includes preparation.
    sqlite3_prepare_v2(db, recorded.text.toUtf8().constData(), -1, &statement, nullptr);
    for (int i = 0; i < recorded.values.size(); ++i)
        bind(statement, i + 1, recorded.values.at(i));
    int rows = 0;
    qint64 touched = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            // Each column is read by its stored type: integers and floats are summed, and text and
            // blobs add their length plus one when a pointer comes back.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: touched += sqlite3_column_int64(statement, c); break;
            case SQLITE_FLOAT: touched += static_cast<qint64>(sqlite3_column_double(statement, c)); break;
            case SQLITE_NULL: break;
            default: touched += sqlite3_column_bytes(statement, c) + (sqlite3_column_text(statement, c) ? 1 : 0);
            }
        }
    }
    sqlite3_finalize(statement);
    // touched decides the result only when the sum is exactly -1; the comparison makes every
    // column read feed the return value.
    return touched == -1 ? -1 : rows;
}

struct Timing
{
    double layer;
    double cApi;
};

// Sorts its own copy and picks the upper middle for an even count, for example index 50 of 100; it
// needs at least one time, so repetitions must be positive.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median wall times in milliseconds of the layer's run and the C API's, after a warm-up of each;
// the two take turns, so that a change in the machine's load meets both alike.
Timing compare(const std::function<void()>& layer, const std::function<void()>& cApi)
{
    // One untimed run of each comes first, so cold caches and first preparations fall outside the
    // medians.
    layer();
    cApi();
    std::vector<double> layerTimes;
    std::vector<double> cApiTimes;
    for (int i = 0; i < repetitions; ++i) {
        // Within each repetition the layer runs first and the C API second, so the two alternate.
        for (auto [run, times] : {std::make_pair(&layer, &layerTimes), std::make_pair(&cApi, &cApiTimes)}) {
            QElapsedTimer timer;
            timer.start();
            (*run)();
            // Nanoseconds / 1e6 gives fractional milliseconds: for example, 1,250,000 ns gives
            // 1.25 ms.
            times->push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    return {median(layerTimes), median(cApiTimes)};
}

// Results for one log size: the day read by the repository and the C API, the same statement
// through the access layer alone, and hasProtocolEntries; times are medians in milliseconds.
struct LogFigures
{
    int entries;
    int dayRows;
    double dayLayer;
    double dayCApi;
    Timing dayFetch;
    double hasLayer;
    double hasCApi;
};

LogFigures measureLog(const QString& directory, int entries)
{
    const QString path = directory + QStringLiteral("/log_%1.db").arg(entries);
    // A log-only file with no alarms.
    generate(path, entries, 0);

    // The name carries the entry count, so the two log sizes use distinct connections.
    RecordingConnection connection(QStringLiteral("bench_log_%1").arg(entries), nullptr);
    connection.openDatabase(path, QString(), QString(), key);
    SqlProtocolDatabaseConnection protocol(false, nullptr);
    protocol.setDependencies(&connection);
    // A raw handle on the same file, open alongside the layer's connection.
    sqlite3* db = openRaw(path);

    // A day in the middle of the log, read as an administrator sees it.
    const int days = entries / entriesPerDay;
    // With 200,000 entries, days is 100 and the measured day is day 50 after firstDay.
    const QDateTime start = firstDay.addDays(days / 2);
    // The span runs up to the last millisecond of that day.
    const TimeSpan day(start, start.addMSecs(86400000 - 1));
    LogFigures figures{entries, 0, 0, 0, {0, 0}, 0, 0};
    // This untimed call also records the statement replayed below.
    figures.dayRows = protocol.getProtocolEntries(day, UserLevel::ADMINISTRATOR).size();
    const RecordingConnection::Statement dayStatement = connection.statements_.last();
    const Timing dayTiming = compare([&] { protocol.getProtocolEntries(day, UserLevel::ADMINISTRATOR); },
                                     [&] { step(db, dayStatement); });
    figures.dayLayer = dayTiming.layer;
    figures.dayCApi = dayTiming.cApi;
    // The same rows through the access layer alone, without making entries of them.
    const RecordedQuery recordedDay(dayStatement);
    // The qualified call bypasses RecordingConnection's override, so the timed runs add no
    // records, and the empty callback drops each row.
    figures.dayFetch = compare([&] { connection.SqliteConnection::fetch(recordedDay, [](const QList<QVariant>&, int) {}); },
                               [&] { step(db, dayStatement); });

    // A user without entries: the answer needs the whole index range, not the first hit.
    const UserId absent(userCount + 1);
    protocol.hasProtocolEntries(absent);
    const RecordingConnection::Statement hasStatement = connection.statements_.last();
    const Timing hasTiming = compare([&] { protocol.hasProtocolEntries(absent); }, [&] { step(db, hasStatement); });
    figures.hasLayer = hasTiming.layer;
    figures.hasCApi = hasTiming.cApi;

    sqlite3_close(db);
    // The raw handle is closed before the layer's connection.
    connection.closeDatabase();
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // The defaults are 2,000,000 entries and 20,000 alarms; a non-numeric argument gives 0 through
    // toInt.
    const int largeLog = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000000;
    const int alarmCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    if (argc > 3)
        repetitions = QString::fromLocal8Bit(argv[3]).toInt();
    // Deleted together with its database files when main returns.
    QTemporaryDir directory;

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(2);

    // The small log is a tenth of the large one: 200,000 entries by default.
    const LogFigures small = measureLog(directory.path(), largeLog / 10);
    const LogFigures large = measureLog(directory.path(), largeLog);
    for (const LogFigures& figures : {small, large}) {
        out << "log of " << figures.entries << " entries, one day (" << figures.dayRows << " entries):\n";
        out << "  repository " << figures.dayLayer << " ms, C API " << figures.dayCApi << " ms, ratio "
            << figures.dayLayer / figures.dayCApi << "  (goal: at most 1.5)\n";
        out << "  (access layer alone: " << figures.dayFetch.layer << " ms against C API " << figures.dayFetch.cApi
            << " ms, ratio " << figures.dayFetch.layer / figures.dayFetch.cApi << ")\n";
        out << "  hasProtocolEntries: repository " << figures.hasLayer << " ms, C API " << figures.hasCApi
            << " ms, ratio " << figures.hasLayer / figures.hasCApi << "  (goal: at most 1.5)\n";
    }
    // Compares the repository's one-day time on the large log with the small log; the C API's
    // ratio shows what the data size alone costs.
    out << "one day at " << large.entries << " against " << small.entries << " entries: ratio "
        << large.dayLayer / small.dayLayer << "  (goal: at most 1.5; the C API's own ratio "
        << large.dayCApi / small.dayCApi << ")\n";

    const QString alarmPath = directory.filePath(QStringLiteral("alarms.db"));
    // Alarms only, two signals each, and no log entries.
    generate(alarmPath, 0, alarmCount);
    RecordingConnection connection(QStringLiteral("bench_alarms"), nullptr);
    connection.openDatabase(alarmPath, QString(), QString(), key);
    // Peers the alarm read never asks: the real repositories, left unwired.
    SqlConfigurationDatabaseConnection configuration(nullptr);
    SqlChamberDatabaseConnection chambers(nullptr);
    SqlAlarmDatabaseConnection alarms(nullptr);
    alarms.setDependencies(&connection, &configuration, &chambers);
    // Cleared so that statements holds only what one getAllAlarms call runs.
    connection.statements_.clear();
    const int read = alarms.getAllAlarms().size();
    const QList<RecordingConnection::Statement> statements = connection.statements_;
    sqlite3* db = openRaw(alarmPath);
    // The C API side replays every recorded statement in order, with one prepare each.
    const Timing alarmTiming = compare([&] { alarms.getAllAlarms(); }, [&] {
        for (const RecordingConnection::Statement& statement : statements)
            step(db, statement);
    });
    const double layer = alarmTiming.layer;
    const double cApi = alarmTiming.cApi;
    sqlite3_close(db);
    // statements.size() reports how many queries one getAllAlarms call issues.
    out << "getAllAlarms of " << read << " alarms in " << statements.size() << " queries: repository " << layer
        << " ms, C API " << cApi << " ms, ratio " << layer / cApi << "  (goal: at most 3)\n";
    return 0;
}
