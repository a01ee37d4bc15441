#pragma once

// Encrypted files for the benchmarks, written straight through SQLCipher's C API: opening with
// the benchmarks' key, running statements, and the configuration database the layer checks.

#include <QString>

struct sqlite3;

class BenchmarkDatabase
{
public:
    static const QString& key();
    // Opened and keyed; null when the file cannot be opened.
    static sqlite3* openRaw(const QString& path);
    // Runs one or more statements; a failure goes to standard error.
    static bool exec(sqlite3* db, const QString& sql);
    // The empty tables of a configuration database that the layer checks.
    static void createConfigurationTables(sqlite3* db);
    // The configuration tables the layer checks, with `signalCount` temperature signals of chamber
    // type 1.
    static void writeConfiguration(const QString& path, int signalCount);
};
