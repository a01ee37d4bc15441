#pragma once

#include "NewSchema.h"

#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QString>
#include <QStringList>

class InputSqlConnection;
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

    int readSourceVersion();
    bool listSourceTables(QList<SourceTable>& tables);
    bool checkNewSchema(int version, const QList<SourceTable>& tables);
    bool countRows(const QList<SourceTable>& tables);
    bool convertTables(int version, const QList<SourceTable>& tables);
    bool createTable(int version, const SourceTable& table);
    bool copyRows(int version, const SourceTable& table);
    bool readColumnNames(const QString& table, QStringList& columns);
    bool addNewTables(int version);
    bool copyKeyCounters(int version, const QList<SourceTable>& tables);
    // The current schema's indexes of `table` (of every table when empty) that the target lacks.
    bool addIndexes(const QString& table = QString());
    bool recordVersion();
    bool abandon(const QString& what, const QSqlError& reason);
    bool abandon(const QString& problem);
    void reportProgress();
    void reportFailedRows();
    bool replaceDestination();

    InputSqlConnection& source_;
    InputSqlConnection& configuration_;
    OutputSqlConnection& target_;
    LockedSourceFile& original_;
    Paths paths_;
    NewSchema newSchema_;
    qint64 totalLines_ = 0;
    qint64 linesExecuted_ = 0;
    // Rows per table that the target refused, reported at the end.
    QMap<QString, qint64> failedRows_;
};
