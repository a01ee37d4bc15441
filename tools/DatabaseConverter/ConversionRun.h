#pragma once

#include "NewSchema.h"

#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

class InputSqlConnection;
class InsertDefaultData;
class LockedSourceFile;
class OutputSqlConnection;

// Carries every table of the old database into the new one, adds what newer versions brought
// and puts the result in place.
class ConversionRun
{
public:
    struct Paths
    {
        QString source;
        QString output;
        QString start;
        QString temporaryDatabase;
        // Where a source in the old cipher format is migrated, so that its backup stays untouched.
        QString workingCopy;
    };

    // `original` is the locked file named on the command line; the source connection reads its backup.
    ConversionRun(InputSqlConnection& source, InputSqlConnection& configuration, OutputSqlConnection& target,
                  LockedSourceFile& original, const Paths& paths);

    // 0 when the run went through, -1 on an early stop.
    int run();

private:
    using SourceTable = NewSchema::SourceTable;
    // The rows of one table that the target refused, and why the last one was.
    struct Refusals
    {
        qint64 count = 0;
        QSqlError reason;
    };

    int readSourceVersion();
    bool listSourceTables(QList<SourceTable>& tables);
    bool checkNewSchema(int version, const QList<SourceTable>& tables);
    bool countRows(const QList<SourceTable>& tables);
    bool convertTables(int version, const QList<SourceTable>& tables);
    bool createTable(int version, const SourceTable& table);
    bool copyRows(int version, const SourceTable& table);
    bool readColumnNames(const QString& table, QStringList& columns);
    // Every row of `table`, or those with a rowid in `rowids` (first and last), one insert each.
    bool insertRowByRow(const QString& table, const QStringList& columns, InsertDefaultData& rowConverter,
                        Refusals& refusals, const QVariantList& rowids = {});
    // Chunk after chunk of rows carried by one INSERT ... SELECT from the attached old database; a
    // chunk the target refuses goes row by row. False when the table cannot be copied this way at
    // all (nothing was written then) or the target lost its transaction.
    bool insertInChunks(const QString& table, const QStringList& columns, InsertDefaultData& rowConverter,
                        Refusals& refusals, bool& copied);
    bool attachSource();
    bool targetHasTable(const QString& table);
    void detachSource();
    bool addNewTables(int version);
    bool copyKeyCounters(int version, const QList<SourceTable>& tables);
    // The current schema's indexes of `table` (of every table when empty) that the target lacks.
    bool addIndexes(const QString& table = QString());
    bool recordVersion();
    bool abandon(const QString& what, const QSqlError& reason);
    bool abandon(const QString& problem);
    // Counts rows as written, with a progress line at every multiple of the interval passed.
    void advance(qint64 rows);
    void reportProgress();
    void reportFailedRows();
    bool replaceDestination();
    bool madeDurable(const QString& destination);
    void prepareLockedTarget();
    bool clearLockedTarget();
    void closeTarget();

    InputSqlConnection& source_;
    InputSqlConnection& configuration_;
    OutputSqlConnection& target_;
    LockedSourceFile& original_;
    Paths paths_;
    // The target is the locked file itself: the new database is built inside it.
    const bool inPlace_;
    NewSchema newSchema_;
    qint64 totalLines_ = 0;
    // Each table's rows, counted once for the progress and the chunks alike: counting reads every
    // page of the table.
    QHash<QString, qint64> rowCounts_;
    qint64 linesExecuted_ = 0;
    // The old database attached to the target, so that rows a converter leaves unchanged are
    // carried inside SQLite.
    bool sourceAttached_ = false;
    // Rows per table that the target refused, reported at the end.
    QMap<QString, qint64> failedRows_;
};
