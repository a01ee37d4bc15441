#pragma once

#include <QMap>
#include <QString>

class InputSqlConnection;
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
    };

    ConversionRun(InputSqlConnection& source, InputSqlConnection& configuration, OutputSqlConnection& target,
                  const Paths& paths);

    // 0 when the run went through, -1 on an early stop.
    int run();

private:
    struct SourceTable
    {
        QString name;
        QString createStatement;
    };

    QList<SourceTable> listSourceTables();
    void countRows(const QList<SourceTable>& tables);
    void convertTable(int version, const SourceTable& table);
    void addNewTables(int version);
    void recordVersion();
    void reportProgress();
    void reportFailedRows();
    bool replaceDestination();

    InputSqlConnection& source_;
    InputSqlConnection& configuration_;
    OutputSqlConnection& target_;
    Paths paths_;
    qint64 totalLines_ = 0;
    qint64 linesExecuted_ = 0;
    // Rows per table that the target refused, reported at the end.
    QMap<QString, qint64> failedRows_;
};
