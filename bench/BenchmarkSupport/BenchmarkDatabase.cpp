/*
 * Writes encrypted SQLite files for the benchmarks through SQLCipher's C API. openRaw opens a file
 * and keys it with the fixed benchmark key, and exec runs statements and reports failures.
 * writeConfiguration combines them: it creates the configuration tables and then fills chamber
 * type 1 with the requested number of signals. A handle returned by openRaw belongs to the caller,
 * who closes it with sqlite3_close.
 */
#include "BenchmarkDatabase.h"

#include <sqlite3.h>

#include <cstdio>

const QString& BenchmarkDatabase::key()
{
    // A function-local static, built once on first use, so every caller gets the same object.
    static const QString text = QStringLiteral("benchmark-key");
    return text;
}

sqlite3* BenchmarkDatabase::openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        // sqlite3_open can hand back a handle even when it fails, so that handle is closed before
        // null is returned.
        sqlite3_close(db);
        return nullptr;
    }
    const QByteArray keyText = key().toUtf8();
    // The key is applied straight after opening, before any statement touches the file, as
    // SQLCipher needs.
    sqlite3_key(db, keyText.constData(), keyText.size());
    return db;
}

bool BenchmarkDatabase::exec(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // Only the first 80 characters of the statement are printed, next to SQLite's message, which
    // is freed afterwards.
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), message);
    sqlite3_free(message);
    return false;
}

void BenchmarkDatabase::createConfigurationTables(sqlite3* db)
{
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
                 "CREATE TABLE activity_access(component_id INTEGER, activity_id INTEGER, min_user_level INTEGER);"));
}

void BenchmarkDatabase::writeConfiguration(const QString& path, int signalCount)
{
    sqlite3* db = openRaw(path);
    createConfigurationTables(db);
    // The fixed rows are inserted outside any transaction. The trailing BEGIN then opens a single
    // transaction for all the signal rows, which the COMMIT below closes, so the inserts are not
    // committed one at a time.
    exec(db, QStringLiteral("INSERT INTO chamber_type(id, type, controller_id) VALUES (1, 'KT', 1);"
                            "INSERT INTO controller VALUES (1, 'PLC');"
                            "INSERT INTO value_type VALUES (1, 'Temperature', 1, '#d62728');"
                            "BEGIN;"));
    for (int id = 1; id <= signalCount; ++id) {
        // The id also becomes part of the name: id 3 gives 'signal 3'. Each signal is then linked
        // to chamber type 1.
        exec(db, QStringLiteral("INSERT INTO signal VALUES (%1, 'signal %1', '\u00B0C', 1, -70, 180, -1, 0, 0, 1,"
                                " 'process_value', NULL, NULL, NULL, NULL, NULL)")
                     .arg(id));
        exec(db, QStringLiteral("INSERT INTO chamber_type_has_signal VALUES (1, %1)").arg(id));
    }
    exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
}
