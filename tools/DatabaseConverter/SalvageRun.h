#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "SalvageCipher.h"

class SalvageSchemaTexts;
class SalvageVfs;
struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

// Writes every row that can still be read from a damaged database into a new database, encrypted
// with the same passphrase and holding the source's own schema, so that it converts like any
// other. The pages are read through `SalvageVfs` and the rows found by SQLite's recovery
// extension; the source is only ever read. The new file appears at the output path only complete.
class SalvageRun
{
public:
    struct Paths
    {
        QString source;
        QString output;
    };

    SalvageRun(const Paths& paths, const QByteArray& passphrase);
    ~SalvageRun();
    SalvageRun(const SalvageRun&) = delete;
    SalvageRun& operator=(const SalvageRun&) = delete;

    // 0 when the salvaged file was written completely, -1 otherwise.
    int run();

    // How many pages of `source` fail their HMAC, as a line for the check's report; empty when
    // none does or the file does not open with `passphrase` at all.
    static QString damageNote(const QString& source, const QByteArray& passphrase);

    // The statements and rows the recovery hands over; public only for the C callbacks.
    bool takeStatement(const char* statement);
    void takeRow(sqlite3_context* context, int count, sqlite3_value** values);
    void takeSchemaText(sqlite3_context* context, sqlite3_value** values);

private:
    bool checkPaths();
    bool openSource();
    bool openOutput();
    int sourceVersion();
    bool recoverRows();
    bool copyIntactTables();
    bool placeLostRows();
    bool rebuildLostSchema(const QString& lost);
    void learnVersionFromOutput();
    bool restoreMissingTables(const QString& lost);
    bool placeByColumnCount(const QString& lost);
    bool dropIndexEntries(const QString& lost);
    bool moveLostRows(const QString& lost, const QString& table, const QString& condition);
    bool checkOutput();
    void attributeDamagedPages();
    void report();
    bool putInPlace();
    // Writes the reason to standard error and drops what was written; always false.
    bool fail(const QString& reason);
    void closeAll();
    void countFoundRow();
    void finalizeInserts();

    struct PreparedInsert
    {
        QByteArray text;
        QString table;
        sqlite3_stmt* statement = nullptr;
    };

    Paths paths_;
    QByteArray passphrase_;
    QString temporaryPath_;
    std::unique_ptr<SalvageCipher> cipher_;
    std::unique_ptr<SalvageVfs> vfs_;
    std::unique_ptr<SalvageSchemaTexts> schemaTexts_;
    sqlite3* source_ = nullptr;
    sqlite3* output_ = nullptr;
    QString statementError_;
    std::map<QByteArray, std::unique_ptr<PreparedInsert>> inserts_;
    // The insert of the row before, which the next row most often shares.
    PreparedInsert* lastInsert_ = nullptr;
    qint64 rowsFound_ = 0;
    quint32 pageCount_ = 0;
    QList<quint32> damagedPages_;
    // Damaged pages by the table or index whose b-tree pointed at them.
    QMap<QString, int> damagedPagesOf_;
    int damagedPagesOfNoKnownTable_ = 0;
    QStringList lostAndFoundTables_;
    // Tables no damaged page belongs to.
    QSet<QString> intactTables_;
    // Tables whose pages all pass their HMACs but do not make a consistent b-tree.
    QSet<QString> inconsistentTables_;
    // Whether the tables were made from schema rows found outside the schema.
    bool rebuiltSchema_ = false;
    // Rows the recovery found but their table refused (a constraint), by table.
    QMap<QString, qint64> refusedRows_;
};
