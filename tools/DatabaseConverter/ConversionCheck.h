#pragma once

#include "NewSchema.h"

#include <QHash>
#include <QSqlError>
#include <QString>
#include <QStringList>

class InputSqlConnection;

// Tells, without writing anything, what a conversion of a database would do and whether it would
// go through: the schema version, each table with its rows and the converter that would serve it,
// the tables that would be added, and SQLCipher's and SQLite's own checks of the file.
class ConversionCheck
{
public:
    struct Paths
    {
        QString source;
        QString config;
        // Where a source in the old cipher format is migrated to be read; the source stays as it is.
        QString workingCopy;
        // Where a source with an unfinished write beside it is copied with it and brought to its
        // last committed state, which is what a conversion would start from; a source in WAL mode
        // is read there too.
        QString recoveredCopy;
    };

    ConversionCheck(InputSqlConnection& source, InputSqlConnection& configuration, const Paths& paths);

    // 0 when a conversion would go through, -1 otherwise.
    int run();

private:
    // Page 1 as the cipher reads it: why SQLite must not read the file, empty when it may.
    QString readFirstPage();
    bool readsCopy() const;
    bool recoverCopy();
    QString readPath() const;
    bool openBoth();
    bool reportTables(int version);
    void reportAddedTables(int version, const QStringList& sourceTables);
    bool reportNewSchema(int version, const QList<NewSchema::SourceTable>& tables);
    bool reportIntegrity();
    bool integrityCheck(const QString& title, const QString& pragma, bool okWhenEmpty);
    QString problemsPerTable(const QStringList& findings) const;
    int verdict(const QString& reason);
    bool fail(const QString& reason);

    InputSqlConnection& source_;
    InputSqlConnection& configuration_;
    Paths paths_;
    QString firstFailure_;
    QStringList companions_;
    // The table of each b-tree (the table's own, or one of its indexes), by root page.
    QHash<qint64, QString> tableOfRootPage_;
    bool writeAheadLog_ = false;
};
