// Copies 200,000 rows of 56 columns between two encrypted files three ways and prints how the
// access layer compares with SQLCipher's own C API and with SQLCipher copying by itself.

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>

using namespace quorin::base::connection::databaseconnection;

namespace {

// The same key opens the source file and every target, through the layer and through the C API
// alike.
const QString key = QStringLiteral("benchmark-key");
// The 48 signal columns plus the eight fixed ones make up the 56 columns the output reports.
constexpr int signalCount = 48;

// The names are in table order. createStatement must list the same columns in the same order,
// because the C API copy and INSERT ... SELECT both match columns by position.
QStringList columnNames()
{
    QStringList names = {"id", "a", "b", "c", "d", "e", "record_time", "comment"};
    for (int i = 1; i <= signalCount; ++i)
        names.append(QStringLiteral("signal_%1").arg(i));
    return names;
}

QString createStatement(const QString& table)
{
    QStringList columns = {"id INTEGER PRIMARY KEY", "a INTEGER", "b INTEGER", "c INTEGER", "d INTEGER", "e INTEGER",
                           "record_time TEXT", "comment TEXT"};
    for (int i = 1; i <= signalCount; ++i)
        columns.append(QStringLiteral("signal_%1 FLOAT").arg(i));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", ")));
}

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray keyText = key.toUtf8();
    sqlite3_key(db, keyText.constData(), keyText.size());
    // Every raw connection keeps its rollback journal in memory rather than in a file.
    sqlite3_exec(db, "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
    return db;
}

void exec(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Failures are printed but not returned, so a failing step does not stop the benchmark.
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(60)), message);
        sqlite3_free(message);
    }
}

void generateSource(const QString& path, int rows)
{
    sqlite3* db = openRaw(path);
    exec(db, createStatement(QStringLiteral("record")));
    exec(db, QStringLiteral("BEGIN"));
    QStringList placeholders;
    // One placeholder per column, 56 by default.
    for (int i = 0; i < columnNames().size(); ++i)
        placeholders.append(QStringLiteral("?"));
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("INSERT INTO record VALUES (%1)").arg(placeholders.join(',')).toUtf8().constData(), -1,
                       &insert, nullptr);
    // The fixed seed 42 makes every run generate the same values.
    QRandomGenerator random(42);
    for (int row = 1; row <= rows; ++row) {
        sqlite3_bind_int64(insert, 1, row);
        for (int i = 2; i <= 6; ++i)
            sqlite3_bind_int64(insert, i, random.bounded(1000));
        // Only the seconds field varies, taken from row % 60 and padded to two digits: row 61
        // gives 01, row 9 gives 09.
        const QByteArray time = QStringLiteral("2024-01-01T00:00:%1.000").arg(row % 60, 2, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(insert, 7, time.constData(), time.size(), SQLITE_TRANSIENT);
        // Every tenth row gets a comment; the others get NULL.
        if (row % 10 == 0)
            sqlite3_bind_text(insert, 8, "operator note", -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(insert, 8);
        for (int i = 0; i < signalCount; ++i) {
            // Signals with i % 3 == 2 are NULL (signal_3, signal_6 and so on, 16 of the 48), so
            // the copies carry NULLs as well as doubles.
            if (i % 3 == 2)
                sqlite3_bind_null(insert, 9 + i);
            else
                sqlite3_bind_double(insert, 9 + i, random.generateDouble() * 100.0);
        }
        sqlite3_step(insert);
        // sqlite3_reset readies the statement for the next row and keeps the bindings; every slot
        // is bound again on each row anyway.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
}

// Only the copy is timed here: both connections are opened before the timer starts and closed
// after it stops. The two other copies include their opening in the time.
double copyThroughLayer(const QString& sourcePath, const QString& targetPath)
{
    SqliteConnection source(QStringLiteral("bench_source"), nullptr);
    SqliteConnection target(QStringLiteral("bench_target"), nullptr);
    source.openDatabase(sourcePath, QString(), QString(), key);
    target.openDatabase(targetPath, QString(), QString(), key);
    const QStringList columns = columnNames();

    QElapsedTimer timer;
    timer.start();
    // The table is created and the transaction opened on the target's QSqlDatabase directly, so
    // every row insert runs inside that one transaction.
    QSqlDatabase targetDatabase = target.getDatabase();
    QSqlQuery create(createStatement(QStringLiteral("record")), targetDatabase);
    targetDatabase.transaction();
    // Each fetched row is inserted through a newly built SqlQuery, which is the "fresh statement
    // per row" case in the output.
    source.fetch(SqlQuery().selectColumns(columns).fromTable(QStringLiteral("record")),
                 [&](const QList<QVariant>& row, int) {
                     target.execute(SqlQuery().insertTable(QStringLiteral("record")).columns(columns).values(row, true));
                 });
    targetDatabase.commit();
    const double seconds = timer.nsecsElapsed() / 1e9;
    source.closeDatabase();
    target.closeDatabase();
    return seconds;
}

// Timed from the opening of both files onwards. One prepared insert is reused for every row, and
// sqlite3_bind_value passes each column value of the current select row on unchanged.
double copyThroughCApi(const QString& sourcePath, const QString& targetPath)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* source = openRaw(sourcePath);
    sqlite3* target = openRaw(targetPath);
    exec(target, createStatement(QStringLiteral("record")));
    exec(target, QStringLiteral("BEGIN"));
    const int columnCount = columnNames().size();
    QStringList placeholders;
    for (int i = 0; i < columnCount; ++i)
        placeholders.append(QStringLiteral("?"));
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(source, "SELECT * FROM record", -1, &select, nullptr);
    sqlite3_prepare_v2(target, QStringLiteral("INSERT INTO record VALUES (%1)").arg(placeholders.join(',')).toUtf8().constData(),
                       -1, &insert, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int i = 0; i < columnCount; ++i)
            sqlite3_bind_value(insert, i + 1, sqlite3_column_value(select, i));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    exec(target, QStringLiteral("COMMIT"));
    sqlite3_close(source);
    sqlite3_close(target);
    return timer.nsecsElapsed() / 1e9;
}

// The floor: the target attaches the source with the same key and SQLCipher copies every row in
// one INSERT ... SELECT. The table is first created with the same statement the other copies use.
double copyThroughSqlCipher(const QString& sourcePath, const QString& targetPath)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* target = openRaw(targetPath);
    exec(target, createStatement(QStringLiteral("record")));
    exec(target, QStringLiteral("ATTACH DATABASE %1 AS source KEY %2")
                     .arg(SqlQuery::quoteStringLiteral(sourcePath), SqlQuery::quoteStringLiteral(key)));
    exec(target, QStringLiteral("BEGIN"));
    exec(target, QStringLiteral("INSERT INTO main.record SELECT * FROM source.record"));
    exec(target, QStringLiteral("COMMIT"));
    exec(target, QStringLiteral("DETACH DATABASE source"));
    sqlite3_close(target);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // The row count comes from the first argument, 200000 by default; an argument that is not a
    // number gives 0.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;

    // All files live in a temporary directory, which is removed when it goes out of scope at the
    // end of main.
    QTemporaryDir directory;
    const QString sourcePath = directory.filePath(QStringLiteral("source.db"));
    generateSource(sourcePath, rows);

    // The three copies run in this order from the same source, each into a file of its own.
    const double floor = copyThroughSqlCipher(sourcePath, directory.filePath(QStringLiteral("sqlcipher.db")));
    const double cApi = copyThroughCApi(sourcePath, directory.filePath(QStringLiteral("capi.db")));
    const double layer = copyThroughLayer(sourcePath, directory.filePath(QStringLiteral("layer.db")));

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(2);
    out << "rows: " << rows << " of 56 columns\n";
    out << "(1) access layer, fresh statement per row: " << layer << " s, " << qRound64(rows / layer) << " rows/s\n";
    out << "(2) C API, one reused prepared insert:     " << cApi << " s, " << qRound64(rows / cApi) << " rows/s\n";
    out << "(3) SQLCipher INSERT ... SELECT:           " << floor << " s, " << qRound64(rows / floor) << " rows/s\n";
    // A ratio above 1 means the layer is slower: 6 s against 2 s prints 3.00, the stated limit.
    out << "ratio (1)/(2): " << layer / cApi << "  (goal: at most 3)\n";
    out << "ratio (1)/(3): " << layer / floor << "\n";
    return 0;
}
