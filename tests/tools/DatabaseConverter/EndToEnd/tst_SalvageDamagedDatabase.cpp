// Generated databases damaged at chosen pages and salvaged by the built converter: the salvaged
// file is compared, row by row and cell by cell, with the undamaged original read through the
// salvage's own decrypting file layer, and then converted like any other database.

#include "ConverterTestSupport.h"

#include "SalvageCipher.h"
#include "SalvageVfs.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

// Registers the sqlite_dbdata virtual table on a connection. PlainView calls it right after
// opening, with null error and API pointers, so that it can read cells straight from the decrypted
// pages.
extern "C" int sqlite3_dbdata_init(sqlite3* db, char** error, const sqlite3_api_routines* api);

using namespace quorin::base::connection::databaseconnection;

namespace {

// A row as SQLite stores it: each cell's storage class and bytes.
using Row = QList<QByteArray>;
using Rows = QMap<qint64, Row>;

// The first byte is '0' plus the storage class, so a cell that is an integer in one file and text
// in another never compares equal. For example, integer 42 becomes "142" and NULL becomes "5". A
// double is kept as its 8 raw bytes, so the comparison is bit-exact. Text and blobs are both taken
// as raw bytes, so text that is not valid UTF-8 survives unchanged.
QByteArray cellOf(sqlite3_stmt* statement, int column)
{
    const int type = sqlite3_column_type(statement, column);
    QByteArray cell(1, static_cast<char>('0' + type));
    if (type == SQLITE_INTEGER) {
        cell += QByteArray::number(sqlite3_column_int64(statement, column));
    } else if (type == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(statement, column);
        cell += QByteArray(reinterpret_cast<const char*>(&value), sizeof(value));
    } else if (type != SQLITE_NULL) {
        // Text is fetched through sqlite3_column_blob so that SQLite does not convert its
        // encoding. The byte count is read afterwards, as SQLite requires.
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        cell += QByteArray(bytes, sqlite3_column_bytes(statement, column));
    }
    return cell;
}

// Escapes an identifier by doubling its double quotes, so a table named a"b becomes "a""b" in the
// SELECT.
QString quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Calls `take` once for each result row and returns true only when stepping ended with
// SQLITE_DONE. A prepare failure logs the statement and error and returns false without calling
// `take`. Most callers ignore the result, so a failed query shows up as an empty list, map or set,
// or as -1 from singleNumber.
template <typename Take>
bool eachRow(sqlite3* db, const QString& statement, Take take)
{
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &prepared, nullptr) != SQLITE_OK) {
        qWarning() << statement << sqlite3_errmsg(db);
        return false;
    }
    // Holds the last step's code, so that after the loop it shows whether the statement finished
    // or stopped on an error.
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW)
        take(prepared);
    sqlite3_finalize(prepared);
    return code == SQLITE_DONE;
}

// Skips SQLite's internal tables but keeps sqlite_sequence, so that AUTOINCREMENT counters are
// compared too. Ordering by name lets two QStringLists be compared directly.
QStringList tablesOf(sqlite3* db)
{
    QStringList tables;
    eachRow(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND (name NOT LIKE 'sqlite%' OR name = 'sqlite_sequence') ORDER BY name"),
            [&tables](sqlite3_stmt* row) { tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)))); });
    return tables;
}

Rows rowsOf(sqlite3* db, const QString& table)
{
    Rows rows;
    // The rowid is selected as column 0 to key the map. The loop below starts at column 1 so that
    // the rowid is not also stored as a cell.
    eachRow(db, QStringLiteral("SELECT rowid, * FROM ") + quoted(table), [&rows](sqlite3_stmt* row) {
        Row cells;
        for (int column = 1; column < sqlite3_column_count(row); ++column)
            cells.append(cellOf(row, column));
        rows.insert(sqlite3_column_int64(row, 0), cells);
    });
    return rows;
}

// Returns the first column of the last row produced, or -1 when there is no row. A NULL value,
// such as min() over nothing, reads as 0.
qint64 singleNumber(sqlite3* db, const QString& statement)
{
    qint64 number = -1;
    eachRow(db, statement, [&number](sqlite3_stmt* row) { number = sqlite3_column_int64(row, 0); });
    return number;
}

// The undamaged original in plaintext, read page by page through the salvage's file layer.
class PlainView
{
public:
    // On any failure db_ stays null, and the tests check that through db(). The cipher must exist
    // before the VFS, because the VFS is built on a reference to it. The reason text from forFile
    // is not used.
    explicit PlainView(const QString& path) : file_(path)
    {
        QString reason;
        if (file_.open(QIODevice::ReadOnly))
            cipher_ = SalvageCipher::forFile(file_, databasePassphrase().toUtf8(), reason);
        if (!cipher_)
            return;
        vfs_ = std::make_unique<SalvageVfs>(*cipher_);
        // Opens the original read-only through the salvage's VFS by name, so that every page is
        // decrypted by the salvage's own code rather than by SQLCipher.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, vfs_->name()) != SQLITE_OK
            || sqlite3_dbdata_init(db_, nullptr, nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed
            // here. Closing a null handle does nothing.
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    // The connection is closed in the body, before the members are destroyed, so that the VFS and
    // cipher it reads through are still alive while it closes.
    ~PlainView() { sqlite3_close(db_); }

    sqlite3* db() const { return db_; }
    // Is 0 when the cipher could not be made. overwritePages would then write nothing useful, but
    // the tests check db() first.
    int pageSize() const { return cipher_ ? cipher_->pageSize() : 0; }

    // `where` is pasted after WHERE as raw SQL, so callers can append ORDER BY or LIMIT. Each
    // result is a page number from dbstat.
    QList<qint64> pages(const QString& where) const
    {
        QList<qint64> pages;
        eachRow(db_, QStringLiteral("SELECT pageno FROM dbstat WHERE ") + where,
                [&pages](sqlite3_stmt* row) { pages.append(sqlite3_column_int64(row, 0)); });
        return pages;
    }

    // The rowids stored on `page` when it is a leaf of `table`.
    QSet<qint64> rowidsOn(qint64 page, const QString& table) const
    {
        QSet<qint64> rowids;
        // Only a leaf of `table` counts, so interior pages and pages of other tables give an empty
        // set. Without this guard a damaged page of one table would remove rowids from another.
        if (pages(QStringLiteral("name = %1 AND pagetype = 'leaf' AND pageno = %2").arg(quotedText(table)).arg(page)).isEmpty())
            return rowids;
        // In sqlite_dbdata, field -1 of a cell is its rowid.
        eachRow(db_, QStringLiteral("SELECT value FROM sqlite_dbdata WHERE pgno = %1 AND field = -1").arg(page),
                [&rowids](sqlite3_stmt* row) { rowids.insert(sqlite3_column_int64(row, 0)); });
        return rowids;
    }

    // The rows of `table`'s leaves as the recovery's cell reader (sqlite_dbdata) sees them.
    Rows rowsThroughCellReader(const QString& table) const
    {
        Rows rows;
        // Cells arrive ordered by cell and then by field, so each cell's field -1 (its rowid)
        // comes before its columns. For example, the rows (-1, 7), (0, a), (1, b) produce rows[7]
        // = [a, b].
        for (qint64 page : pages(QStringLiteral("name = %1 AND pagetype = 'leaf'").arg(quotedText(table)))) {
            // Declared outside the callback so that the rowid of the current cell carries over to
            // the column rows that follow it.
            qint64 rowid = 0;
            eachRow(db_, QStringLiteral("SELECT field, value FROM sqlite_dbdata WHERE pgno = %1 ORDER BY cell, field").arg(page),
                    [&](sqlite3_stmt* row) {
                        if (sqlite3_column_int(row, 0) < 0)
                            rows[rowid = sqlite3_column_int64(row, 1)];
                        else
                            rows[rowid].append(cellOf(row, 1));
                    });
        }
        return rows;
    }

    // The page of the schema table that holds `table`'s schema row.
    qint64 schemaLeafOf(const QString& table) const
    {
        // Field 1 of a schema row is its name. If no schema leaf holds the name, min() yields
        // NULL, which reads as 0. If the row lies on page 1, the result is 1. The tests reject
        // both with a "> 1" check, because they need a leaf other than page 1.
        return singleNumber(db_, QStringLiteral("SELECT min(pgno) FROM sqlite_dbdata WHERE field = 1 AND value = %1 AND pgno IN "
                                                "(SELECT pageno FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf')")
                                     .arg(quotedText(table)));
    }

    // Makes an SQL string literal by doubling single quotes, so O'Neil becomes 'O''Neil'.
    static QString quotedText(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

private:
    // Declaration order fixes the order of destruction: the VFS is destroyed before the cipher it
    // refers to.
    QFile file_;
    std::unique_ptr<SalvageCipher> cipher_;
    std::unique_ptr<SalvageVfs> vfs_;
    sqlite3* db_ = nullptr;
};

struct KeyedFile
{
    explicit KeyedFile(const QString& path, int flags = SQLITE_OPEN_READONLY, bool sqlcipher3 = false)
    {
        const QByteArray key = databasePassphrase().toUtf8();
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK
            || sqlite3_key_v2(db, "main", key.constData(), key.size()) != SQLITE_OK
            || (sqlcipher3 && sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr) != SQLITE_OK)) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~KeyedFile() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

// Overwrites whole pages from byte `from` onwards with random bytes. Pages are numbered from 1, so
// page p starts at (p - 1) * pageSize. For example, page 3 of 4096-byte pages starts at 8192. With
// from = 16, page 1 keeps its first 16 bytes, which hold the SQLCipher salt: 4080 bytes, or 1020
// words, are overwritten from offset 16. Returns false on the first failed open, seek or write;
// pages already written stay overwritten.
bool overwritePages(const QString& path, const QList<qint64>& pages, int pageSize, qint64 from = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    for (qint64 page : pages) {
        QByteArray noise(static_cast<int>(pageSize - from), '\0');
        // Fills size/4 whole 32-bit words of the buffer with random data.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        if (!file.seek((page - 1) * pageSize + from) || file.write(noise) != noise.size())
            return false;
    }
    return true;
}

// Bytes from `lowest` up, in an order that differs with `step`.
QByteArray patterned(int size, int step, char lowest)
{
    QByteArray bytes(size, '\0');
    for (int at = 0; at < size; ++at)
        bytes[at] = static_cast<char>(lowest + (at * step) % (256 - lowest));
    return bytes;
}

// Shared by addLongCells and by the row count in salvageCarriesCellsLongerThanAPage.
constexpr int shortRowsAfter = 96;

// Cells longer than a page continue on overflow pages: a text whose bytes are no UTF-8, a blob
// with every byte value, and a blob stored in a text column. Short rows before and after them fill
// leaves of their own. Gives the rowids of the long rows, none when writing failed.
QList<qint64> addLongCells(const QString& path, bool sqlcipher3, int shortRowsBefore)
{
    // Opens the file read-write, creating it if needed, in the format the sample was generated in,
    // so the new table is encrypted like the rest.
    const KeyedFile file(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, sqlcipher3);
    sqlite3_stmt* insert = nullptr;
    // All inserts run inside one transaction that is committed only at the end. Any failure here
    // returns an empty list, which the tests treat as failure.
    if (!file.db || sqlite3_exec(file.db, "BEGIN; CREATE TABLE long_cells(note TEXT, data BLOB)", nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(file.db, "INSERT INTO long_cells(rowid, note, data) VALUES (?, ?, ?)", -1, &insert, nullptr) != SQLITE_OK)
        return {};
    const QByteArray text = patterned(10000, 37, 1);
    const QByteArray blob = patterned(20000, 131, 0);
    const QByteArray shortNote("short");
    bool inserted = true;
    qint64 rowid = 0;
    // Each call binds all three parameters again before stepping, so no value from an earlier row
    // is reused. The rowid is counted up from 1, which makes the rowids of the long rows
    // predictable.
    const auto add = [&](const QByteArray* note, bool noteAsBlob, const QByteArray& data) {
        sqlite3_bind_int64(insert, 1, ++rowid);
        if (!note)
            sqlite3_bind_null(insert, 2);
        else if (noteAsBlob)
            sqlite3_bind_blob(insert, 2, note->constData(), note->size(), SQLITE_STATIC);
        else
            sqlite3_bind_text(insert, 2, note->constData(), note->size(), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 3, data.constData(), data.size(), SQLITE_STATIC);
        // Once an insert fails, `inserted` stays false and the commit below is skipped.
        inserted = inserted && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    };
    // The short rows get rowids 1 to shortRowsBefore. Each row's data pattern is seeded by its
    // rowid, so neighbouring rows differ.
    while (rowid < shortRowsBefore)
        add(&shortNote, false, patterned(20, static_cast<int>(rowid), 0));
    // Four long rows follow. Text and blob together span overflow pages. A NULL note goes with a
    // blob one byte shorter, so its overflow chain ends differently. Long text goes with a short
    // blob. A blob goes in the TEXT column, so the storage class has to survive. With
    // shortRowsBefore = 400 their rowids are 401 to 404.
    add(&text, false, blob);
    add(nullptr, false, blob.right(19999));
    add(&text, false, shortNote);
    add(&blob, true, text);
    // These are the last four rowids just assigned, listed before the trailing short rows are
    // added.
    const QList<qint64> longRowids{rowid - 3, rowid - 2, rowid - 1, rowid};
    for (int row = 0; row < shortRowsAfter; ++row)
        add(&shortNote, false, patterned(20, static_cast<int>(rowid), 0));
    sqlite3_finalize(insert);
    // Returns the rowids only when every insert succeeded and the commit went through; otherwise
    // the list is empty.
    return inserted && sqlite3_exec(file.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? longRowids : QList<qint64>{};
}

} // namespace

class tst_SalvageDamagedDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Registers the SQLCipher driver once for the whole run; openDatabase uses it when the
    // converted files are checked.
    void initTestCase() { quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver(); }
    void init()
    {
        // Each test and data row gets a fresh directory. Replacing the pointer deletes the
        // previous directory with everything in it.
        directory_ = std::make_unique<QTemporaryDir>();
        QVERIFY(directory_->isValid());
    }

    void salvageKeepsEveryRowOfAnIntactLeaf_data();
    void salvageKeepsEveryRowOfAnIntactLeaf();
    void salvageCarriesCellsLongerThanAPage_data();
    void salvageCarriesCellsLongerThanAPage();
    void salvageCarriesLongCellsPastALostFileStart_data();
    void salvageCarriesLongCellsPastALostFileStart();
    void cellReaderTakesCellsLongerThanAPage_data();
    void cellReaderTakesCellsLongerThanAPage();
    void rowsThatBreakAConstraintAreCounted();
    void schemaTextAfterItsStatementIsNeverRun_data();
    void schemaTextAfterItsStatementIsNeverRun();
    void leafThatLiesBehindAValidHmacIsRecovered();
    void tableOfABrokenSchemaRowIsKept_data();
    void tableOfABrokenSchemaRowIsKept();
    void lostSchemaLeafLeavesAFileThatConverts_data();
    void lostSchemaLeafLeavesAFileThatConverts();
    void rowsNeverMoveToAnotherTable_data();
    void rowsNeverMoveToAnotherTable();
    void saltLostIsOneLine();
    void wrongPassphraseIsOneLine();
    void headerThatLiesIsOneLine_data();
    void headerThatLiesIsOneLine();
    void checkCountsDamagedPages();
    void sourceIsNeverTheOutput();

private:
    // All paths lie in the current row's temporary directory, so the fixed file names never clash
    // across rows.
    QString path(const QString& name) const { return directory_->filePath(name); }
    void salvageAndCompare(const PlainView& plain, const QString& damaged, const QString& config,
                           const QList<qint64>& pages, const QString& salvaged, QByteArray* report = nullptr);

    // Replaced in init() for every test and data row.
    std::unique_ptr<QTemporaryDir> directory_;
};

void tst_SalvageDamagedDatabase::salvageKeepsEveryRowOfAnIntactLeaf_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("sqlcipher3");
    QTest::addColumn<QString>("damage");
    // Version 0 in the old cipher format (1024-byte pages, SHA-1), the others in the current one.
    const QList<std::pair<int, bool>> versions{{0, true}, {12, false}, {18, false}};
    for (const auto& [version, sqlcipher3] : versions) {
        for (const char* damage : {"record-set leaf", "record-set interior", "small table", "schema neighbours",
                                   "first page after its salt"})
            QTest::addRow("version %d, %s", version, damage) << version << sqlcipher3 << QString::fromLatin1(damage);
    }
}

void tst_SalvageDamagedDatabase::salvageKeepsEveryRowOfAnIntactLeaf()
{
    QFETCH(int, version);
    QFETCH(bool, sqlcipher3);
    QFETCH(QString, damage);
    const QString original = path(QStringLiteral("original.db"));
    const QString damaged = path(QStringLiteral("damaged.db"));
    const QString config = path(QStringLiteral("config.db"));
    // The original is generated together with its config. The copy made next is the one that gets
    // damaged.
    QVERIFY(generateSample(original, config, version, 6000,
                           sqlcipher3 ? QStringList{QStringLiteral("--sqlcipher3")} : QStringList{}));
    QVERIFY(QFile::copy(original, damaged));

    // 1. Choose the pages from the plaintext structure of the original.
    const PlainView plain(original);
    QVERIFY(plain.db());
    QList<qint64> pages;
    if (damage == QLatin1String("record-set leaf")) {
        // Requiring more than 4 leaves makes the middle leaf one that is neither the first nor the
        // last. With 10 leaves, index 5 is chosen.
        const QList<qint64> leaves = plain.pages(QStringLiteral("name = 'record_set' AND pagetype = 'leaf'"));
        QVERIFY(leaves.size() > 4);
        pages = {leaves.at(leaves.size() / 2)};
    } else if (damage == QLatin1String("record-set interior")) {
        // The deepest interior page: its leaves stay intact but lose the path from the root.
        pages = plain.pages(QStringLiteral("name = 'record_set' AND pagetype = 'internal' ORDER BY length(path) DESC LIMIT 1"));
    } else if (damage == QLatin1String("small table")) {
        // Every leaf of the table is lost, so all its rows must be missing while the table itself
        // is still made.
        pages = plain.pages(QStringLiteral("name = 'chamber' AND pagetype = 'leaf'"));
    } else if (damage == QLatin1String("schema neighbours")) {
        // The pages right after page 1. The test relies only on their numbers, not on what they
        // hold.
        pages = {2, 3};
    } else {
        // The schema's root: the tables are made anew from the schema rows found on its leaves.
        pages = {1};
    }
    QVERIFY(!pages.isEmpty());
    // Page 1 keeps its 16-byte salt so that the keys can still be derived. Every other page is
    // overwritten whole.
    QVERIFY(overwritePages(damaged, pages, plain.pageSize(), pages == QList<qint64>{1} ? 16 : 0));

    // 2. Salvage and compare with the original.
    const QString salvaged = path(QStringLiteral("salvaged.db"));
    salvageAndCompare(plain, damaged, config, pages, salvaged);
    // A failed QVERIFY inside the helper returns only from the helper, so the test stops here
    // instead of converting a bad file.
    if (QTest::currentTestFailed())
        return;

    // 3. The salvaged file converts like any other.
    const QString converted = path(QStringLiteral("converted.db"));
    // Converts the salvaged file without --salvage, as with any source, and checks the result
    // reaches the current schema version.
    const ToolRun conversion = runConverter({salvaged, config, QStringLiteral("-o"), converted});
    QVERIFY2(conversion.exitCode == 0, conversion.standardOutput + conversion.standardError);
    QCOMPARE(openDatabase(converted)->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
}

void tst_SalvageDamagedDatabase::salvageCarriesCellsLongerThanAPage_data()
{
    QTest::addColumn<bool>("sqlcipher3");
    QTest::addColumn<QString>("damage");
    // Two formats times three kinds of damage give six rows.
    for (const bool sqlcipher3 : {false, true}) {
        const char* format = sqlcipher3 ? "SQLCipher 3 format" : "current format";
        // Undamaged, the table is copied by SQLite; damaged, its rows come through the recovery.
        for (const char* damage : {"none", "short rows of the same table", "first page after its salt"})
            QTest::addRow("%s, %s", format, damage) << sqlcipher3 << QString::fromLatin1(damage);
    }
}

void tst_SalvageDamagedDatabase::salvageCarriesCellsLongerThanAPage()
{
    QFETCH(bool, sqlcipher3);
    QFETCH(QString, damage);
    const QString original = path(QStringLiteral("original.db"));
    const QString damaged = path(QStringLiteral("damaged.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(original, config, sqlcipher3 ? 0 : 18, 300,
                           sqlcipher3 ? QStringList{QStringLiteral("--sqlcipher3")} : QStringList{}));
    // 400 short rows come first, so the long rows, 401 to 404, lie past the first leaves.
    const QList<qint64> longRowids = addLongCells(original, sqlcipher3, 400);
    QVERIFY(!longRowids.isEmpty());
    QVERIFY(QFile::copy(original, damaged));

    const PlainView plain(original);
    QVERIFY(plain.db());
    // 400 short rows before, 4 long rows and 96 after make 500 rows.
    QCOMPARE(rowsOf(plain.db(), QStringLiteral("long_cells")).size(), 400 + longRowids.size() + shortRowsAfter);
    // Laid out as each format writes its files: the reserve a lost first page makes the salvage assume.
    QCOMPARE(singleNumber(plain.db(), QStringLiteral("SELECT count(*) FROM sqlite_dbpage WHERE pgno = 1 AND substr(data, 21, 1) = x'%1'")
                                          .arg(sqlcipher3 ? 48 : 80, 2, 16)),
             1);
    QList<qint64> pages;
    // Ordered by path, the first leaf in tree order holds the lowest rowids, which are short rows.
    if (damage == QLatin1String("short rows of the same table"))
        pages = plain.pages(QStringLiteral("name = 'long_cells' AND pagetype = 'leaf' ORDER BY path LIMIT 1"));
    else if (damage == QLatin1String("first page after its salt"))
        pages = {1};
    // Checks that no chosen page holds a long row, so every long row must come through the salvage
    // whole.
    for (qint64 page : qAsConst(pages)) {
        for (qint64 rowid : longRowids)
            QVERIFY(!plain.rowidsOn(page, QStringLiteral("long_cells")).contains(rowid));
    }
    // The salt stays on page 1, as in the first test.
    QVERIFY(overwritePages(damaged, pages, plain.pageSize(), pages == QList<qint64>{1} ? 16 : 0));

    salvageAndCompare(plain, damaged, config, pages, path(QStringLiteral("salvaged.db")));
}

void tst_SalvageDamagedDatabase::salvageCarriesLongCellsPastALostFileStart_data()
{
    QTest::addColumn<bool>("sqlcipher3");
    QTest::newRow("current format") << false;
    QTest::newRow("SQLCipher 3 format") << true;
}

// The recovery finds the page size and reserve from the b-tree pages in the first 256 KiB of the
// file; with all of them lost, only the first page's header tells the reserve.
void tst_SalvageDamagedDatabase::salvageCarriesLongCellsPastALostFileStart()
{
    QFETCH(bool, sqlcipher3);
    const QString original = path(QStringLiteral("original.db"));
    const QString damaged = path(QStringLiteral("damaged.db"));
    // 12000 short rows push the long rows beyond the first 256 KiB that are overwritten below.
    const QList<qint64> longRowids = addLongCells(original, sqlcipher3, 12000);
    QVERIFY(!longRowids.isEmpty());
    QVERIFY(QFile::copy(original, damaged));

    const PlainView plain(original);
    QVERIFY(plain.db());
    QList<qint64> pages;
    // Every page within the first 256 KiB except page 1. With 4096-byte pages these are pages 2 to
    // 64; with 1024-byte pages, 2 to 256.
    for (qint64 page = 2; page <= 256 * 1024 / plain.pageSize(); ++page)
        pages.append(page);
    // The long rows lie beyond, and the schema on the first page.
    QVERIFY(plain.pages(QStringLiteral("name = 'sqlite_schema' AND pageno <> 1")).isEmpty());
    // None of the long rows lies on a lost leaf, so all of them must come through the salvage.
    for (qint64 rowid : longRowids) {
        for (qint64 page : plain.pages(QStringLiteral("name = 'long_cells' AND pagetype = 'leaf' AND pageno <= %1").arg(pages.last())))
            QVERIFY(!plain.rowidsOn(page, QStringLiteral("long_cells")).contains(rowid));
    }
    // The pages are overwritten from offset 0, so nothing of them is left.
    QVERIFY(overwritePages(damaged, pages, plain.pageSize()));

    salvageAndCompare(plain, damaged, path(QStringLiteral("config.db")), pages, path(QStringLiteral("salvaged.db")));
}

void tst_SalvageDamagedDatabase::cellReaderTakesCellsLongerThanAPage_data()
{
    QTest::addColumn<bool>("sqlcipher3");
    QTest::newRow("current format") << false;
    QTest::newRow("SQLCipher 3 format") << true;
}

// The recovery reads every row through sqlite_dbdata; a page's reserved bytes, where SQLCipher
// keeps its IV and HMAC, are no part of a cell.
void tst_SalvageDamagedDatabase::cellReaderTakesCellsLongerThanAPage()
{
    QFETCH(bool, sqlcipher3);
    const QString original = path(QStringLiteral("original.db"));
    QVERIFY(generateSample(original, path(QStringLiteral("config.db")), sqlcipher3 ? 0 : 18, 10,
                           sqlcipher3 ? QStringList{QStringLiteral("--sqlcipher3")} : QStringList{}));
    const QList<qint64> longRowids = addLongCells(original, sqlcipher3, 10);
    QVERIFY(!longRowids.isEmpty());
    const PlainView plain(original);
    QVERIFY(plain.db());
    // The table read normally through SQLite is compared below with the same table read cell by
    // cell from its leaves.
    const Rows expected = rowsOf(plain.db(), QStringLiteral("long_cells"));
    const Rows actual = plain.rowsThroughCellReader(QStringLiteral("long_cells"));
    QCOMPARE(actual.size(), expected.size());
    // The long rows are compared first, so that a failure names the rowid; the whole tables are
    // compared after.
    for (qint64 rowid : longRowids)
        QVERIFY2(actual.value(rowid) == expected.value(rowid), qPrintable(QString::number(rowid)));
    QVERIFY(actual == expected);
}

// Salvages `damaged`, whose `pages` were overwritten, into `salvaged` and requires every row of
// every intact leaf of the original there, cell for cell, and nothing else.
void tst_SalvageDamagedDatabase::salvageAndCompare(const PlainView& plain, const QString& damaged, const QString& config,
                                                   const QList<qint64>& pages, const QString& salvaged, QByteArray* report)
{
    // A snapshot of the damaged file's bytes, used to show the salvage leaves its source
    // unchanged.
    const QByteArray damagedBytes = fileContent(damaged);
    const ToolRun run = runConverter({QStringLiteral("--salvage"), damaged, config, QStringLiteral("-o"), salvaged});
    if (report)
        *report = run.standardOutput;
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    // The report must count exactly the overwritten pages. With {2, 3} it reads "of which 2 could
    // not be read"; with no pages, 0.
    QVERIFY2(run.standardOutput.contains(QByteArrayLiteral("of which %1 could not be read").replace("%1", QByteArray::number(pages.size()))),
             run.standardOutput);
    QVERIFY(run.standardOutput.contains("the source was not changed"));
    QCOMPARE(fileContent(damaged), damagedBytes);

    const KeyedFile result(salvaged);
    QVERIFY(result.db);
    // No lost_and_found table means every recovered row found its own table.
    QCOMPARE(singleNumber(result.db, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'lost_and_found'")), 0);
    QStringList originalTables = tablesOf(plain.db());
    QCOMPARE(tablesOf(result.db), originalTables);
    for (const QString& table : qAsConst(originalTables)) {
        // Expected rows are the original's minus those on damaged leaves of this table. Damaged
        // interior pages and pages of other tables remove nothing, because rowidsOn gives them no
        // rowids.
        Rows expected = rowsOf(plain.db(), table);
        for (qint64 page : qAsConst(pages)) {
            for (qint64 rowid : plain.rowidsOn(page, table))
                expected.remove(rowid);
        }
        const Rows actual = rowsOf(result.db, table);
        // Equal sizes, plus every expected row found with equal cells, leave no room for extra
        // rows in the result. A missing rowid reads as an empty Row, which never equals a row of a
        // table with columns.
        QCOMPARE(actual.size(), expected.size());
        for (auto row = expected.cbegin(); row != expected.cend(); ++row)
            QVERIFY2(actual.value(row.key()) == row.value(), qPrintable(QStringLiteral("%1, rowid %2").arg(table).arg(row.key())));
    }
    // A count of 0 means integrity_check reported nothing but "ok".
    QCOMPARE(singleNumber(result.db, QStringLiteral("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'")), 0);
    // The salvaged file must report the same schema version as the original, so the later
    // conversion starts from the right version.
    QCOMPARE(singleNumber(result.db, QStringLiteral("SELECT max(version) FROM database_version_info")),
             singleNumber(plain.db(), QStringLiteral("SELECT max(version) FROM database_version_info")));
}

// The recovery writes rows with INSERT OR IGNORE: a row its table refuses is left out, and the
// report counts it for its table.
void tst_SalvageDamagedDatabase::rowsThatBreakAConstraintAreCounted()
{
    const QString original = path(QStringLiteral("original.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(original, config, 18, 50));
    {
        // Rows that break the table's CHECK, as a file written with the checks switched off holds them.
        const KeyedFile file(original, SQLITE_OPEN_READWRITE);
        QVERIFY(file.db);
        // Writes 2000 valid rows, then switches CHECK off and makes rowids 1990, 1995 and 2000
        // negative. These are the three rows the salvage's INSERT OR IGNORE must refuse.
        QCOMPARE(sqlite3_exec(file.db,
                              "BEGIN; CREATE TABLE checked(value INTEGER CHECK (value > 0), padding TEXT);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                              "INSERT INTO checked(rowid, value, padding) SELECT i, i, printf('%.40c', 'x') FROM n;"
                              "PRAGMA ignore_check_constraints = ON;"
                              "UPDATE checked SET value = -value WHERE rowid IN (1990, 1995, 2000); COMMIT",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
    const PlainView plain(original);
    QVERIFY(plain.db());
    // Ordered by path, the first leaf holds the lowest rowids. Only rowid 2000 is checked to be
    // absent from it; the other two bad rows are taken to lie on later leaves.
    const QList<qint64> leaves = plain.pages(QStringLiteral("name = 'checked' AND pagetype = 'leaf' ORDER BY path"));
    QVERIFY(leaves.size() > 4);
    const qint64 damagedLeaf = leaves.first();
    const QSet<qint64> lostRowids = plain.rowidsOn(damagedLeaf, QStringLiteral("checked"));
    QVERIFY(!lostRowids.isEmpty() && !lostRowids.contains(2000));
    const QString damaged = path(QStringLiteral("damaged.db"));
    QVERIFY(QFile::copy(original, damaged));
    // Losing a leaf sends the table through the recovery, where the constraint applies on insert.
    QVERIFY(overwritePages(damaged, {damagedLeaf}, plain.pageSize()));

    const QString salvaged = path(QStringLiteral("salvaged.db"));
    const ToolRun run = runConverter({QStringLiteral("--salvage"), damaged, config, QStringLiteral("-o"), salvaged});
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    QVERIFY2(run.standardOutput.contains("3 row(s) broke a constraint and were left out"), run.standardOutput);
    const KeyedFile result(salvaged);
    QVERIFY(result.db);
    // Expected rows are 2000 minus the lost leaf's rows minus the 3 refused. For example, with 40
    // rows lost, 1957 remain.
    QCOMPARE(singleNumber(result.db, QStringLiteral("SELECT count(*) FROM checked")), 2000 - lostRowids.size() - 3);
    QCOMPARE(singleNumber(result.db, QStringLiteral("SELECT count(*) FROM checked WHERE value <= 0")), 0);
}

void tst_SalvageDamagedDatabase::schemaTextAfterItsStatementIsNeverRun_data()
{
    QTest::addColumn<bool>("firstPageLost");
    QTest::newRow("schema intact") << false;
    QTest::newRow("first page after its salt lost") << true;
}

// SQLite reads a schema row's first statement and ignores what follows it; the salvage must not
// run that rest either: here an ATTACH that would write a plaintext file, and a trigger that would
// delete every row the salvage inserts.
void tst_SalvageDamagedDatabase::schemaTextAfterItsStatementIsNeverRun()
{
    QFETCH(bool, firstPageLost);
    const QString original = path(QStringLiteral("original.db"));
    const QString config = path(QStringLiteral("config.db"));
    const QString attached = path(QStringLiteral("attached.db"));
    QVERIFY(generateSample(original, config, 18, 300));
    {
        const KeyedFile file(original, SQLITE_OPEN_READWRITE);
        QVERIFY(file.db);
        // Appended after record_set's CREATE TABLE: an ATTACH that would create attached.db, a
        // table in it, and a trigger that would empty record_set after each insert.
        const QByteArray tail = "; ATTACH DATABASE " + PlainView::quotedText(attached).toUtf8()
            + " AS elsewhere; CREATE TABLE elsewhere.copied(x); "
              "CREATE TRIGGER wipe AFTER INSERT ON record_set BEGIN DELETE FROM record_set; END";
        sqlite3_stmt* update = nullptr;
        // Writing to sqlite_schema is refused unless writable_schema is on.
        QCOMPARE(sqlite3_exec(file.db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_prepare_v2(file.db, "UPDATE sqlite_schema SET sql = sql || ?1 WHERE name = 'record_set'", -1, &update, nullptr),
                 SQLITE_OK);
        sqlite3_bind_text(update, 1, tail.constData(), tail.size(), SQLITE_STATIC);
        QCOMPARE(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
        // Exactly one schema row took the tail.
        QCOMPARE(sqlite3_changes(file.db), 1);
    }
    const PlainView plain(original);
    QVERIFY(plain.db());
    // SQLite itself still reads the file, and the row's text does hold the tail.
    QVERIFY(singleNumber(plain.db(), QStringLiteral("SELECT count(*) FROM record_set")) > 0);
    QCOMPARE(singleNumber(plain.db(), QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%CREATE TRIGGER wipe%'")), 1);
    const QString damaged = path(QStringLiteral("damaged.db"));
    QVERIFY(QFile::copy(original, damaged));
    // With the schema intact no page is lost, so the report must say 0 could not be read.
    const QList<qint64> pages = firstPageLost ? QList<qint64>{1} : QList<qint64>{};
    if (firstPageLost) {
        // The tables are then made from the schema rows of the other leaves: record_set's is one.
        QVERIFY(plain.schemaLeafOf(QStringLiteral("record_set")) > 1);
        QVERIFY(overwritePages(damaged, pages, plain.pageSize(), 16));
    }

    const QString salvaged = path(QStringLiteral("salvaged.db"));
    QByteArray report;
    salvageAndCompare(plain, damaged, config, pages, salvaged, &report);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(report.contains("table record_set: more follows its statement; made with its text of schema version 18"), report);
    QVERIFY(!QFile::exists(attached));
    // Only original, config, damaged and salvaged remain, so nothing the tail names was created
    // and no other file was left behind.
    QCOMPARE(QDir(directory_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);
    const KeyedFile result(salvaged);
    QVERIFY(result.db);
    // Only tables and indexes exist, so the trigger was never made.
    QCOMPARE(singleNumber(result.db, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type NOT IN ('table', 'index')")), 0);
    // No schema text holds a semicolon, so each table was made from its first statement alone.
    QCOMPARE(singleNumber(result.db, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%;%'")), 0);
}

// A record-set leaf whose first cell pointer points past the page, encrypted again with a valid
// HMAC: SQLite refuses to read its table whole, which then goes through the recovery like a table
// with a damaged page, instead of stopping the salvage.
void tst_SalvageDamagedDatabase::leafThatLiesBehindAValidHmacIsRecovered()
{
    const QString original = path(QStringLiteral("original.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(original, config, 18, 2000));
    const PlainView plain(original);
    QVERIFY(plain.db());
    const QList<qint64> leaves = plain.pages(QStringLiteral("name = 'record_set' AND pagetype = 'leaf'"));
    QVERIFY(leaves.size() > 4);
    const qint64 leaf = leaves.at(leaves.size() / 2);
    const QSet<qint64> onLeaf = plain.rowidsOn(leaf, QStringLiteral("record_set"));
    QVERIFY(!onLeaf.isEmpty());
    const QString damaged = path(QStringLiteral("damaged.db"));
    QVERIFY(QFile::copy(original, damaged));
    {
        const KeyedFile file(damaged, SQLITE_OPEN_READWRITE);
        QVERIFY(file.db);
        QByteArray page;
        // sqlite_dbpage through SQLCipher gives the decrypted page. mid(1) drops the storage-class
        // byte that cellOf puts first.
        QVERIFY(eachRow(file.db, QStringLiteral("SELECT data FROM sqlite_dbpage WHERE pgno = %1").arg(leaf),
                        [&page](sqlite3_stmt* row) { page = cellOf(row, 0).mid(1); }));
        QCOMPARE(page.size(), plain.pageSize());
        // A table leaf's header is 8 bytes; the cell pointers follow it.
        page[8] = static_cast<char>(0xff);
        page[9] = static_cast<char>(0xf0);
        sqlite3_stmt* write = nullptr;
        // Writing the page back through SQLCipher encrypts it again with a valid HMAC, so no page
        // fails to decrypt.
        QCOMPARE(sqlite3_prepare_v2(file.db, "UPDATE sqlite_dbpage SET data = ?1 WHERE pgno = ?2", -1, &write, nullptr), SQLITE_OK);
        sqlite3_bind_blob(write, 1, page.constData(), page.size(), SQLITE_STATIC);
        sqlite3_bind_int64(write, 2, leaf);
        QCOMPARE(sqlite3_step(write), SQLITE_DONE);
        sqlite3_finalize(write);
    }

    const QString salvaged = path(QStringLiteral("salvaged.db"));
    const ToolRun run = runConverter({QStringLiteral("--salvage"), damaged, config, QStringLiteral("-o"), salvaged});
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    // Every page still passes its HMAC, so none counts as unreadable.
    QVERIFY2(run.standardOutput.contains("of which 0 could not be read"), run.standardOutput);
    const KeyedFile result(salvaged);
    QVERIFY(result.db);
    QCOMPARE(tablesOf(result.db), tablesOf(plain.db()));
    for (const QString& table : tablesOf(plain.db())) {
        const Rows expected = rowsOf(plain.db(), table);
        const Rows actual = rowsOf(result.db, table);
        for (auto row = expected.cbegin(); row != expected.cend(); ++row) {
            // Every row off the lying leaf must match. Rows on it may be missing, because its
            // cells cannot be trusted to be read.
            if (table != QLatin1String("record_set") || !onLeaf.contains(row.key()))
                QVERIFY2(actual.value(row.key()) == row.value(), qPrintable(QStringLiteral("%1, rowid %2").arg(table).arg(row.key())));
        }
        // Whatever the lying leaf still gave is the original's own.
        for (auto row = actual.cbegin(); row != actual.cend(); ++row)
            QVERIFY2(expected.value(row.key()) == row.value(), qPrintable(QStringLiteral("%1, rowid %2").arg(table).arg(row.key())));
    }
    QVERIFY2(run.standardOutput.contains("its pages do not fit together and were read one by one"), run.standardOutput);
}

void tst_SalvageDamagedDatabase::tableOfABrokenSchemaRowIsKept_data()
{
    QTest::addColumn<QByteArray>("change");
    // Either a wrong type or unparsable text leaves the row unusable as a table definition, while
    // the table's pages stay intact.
    QTest::newRow("table typed index") << QByteArrayLiteral("UPDATE sqlite_schema SET type = 'index' WHERE name = 'record_set'");
    QTest::newRow("text SQLite cannot parse")
        << QByteArrayLiteral("UPDATE sqlite_schema SET sql = 'CREATE TABLE record_set(\"id\" INTEGER PRIMARY KEY,,' WHERE name = 'record_set'");
}

// A schema row changed behind a valid HMAC must not lose its table: the table is made with its
// text of the source's schema version and keeps every row, and the report says so.
void tst_SalvageDamagedDatabase::tableOfABrokenSchemaRowIsKept()
{
    QFETCH(QByteArray, change);
    const QString original = path(QStringLiteral("original.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(original, config, 18, 300));
    const PlainView plain(original);
    QVERIFY(plain.db());
    const QString damaged = path(QStringLiteral("damaged.db"));
    QVERIFY(QFile::copy(original, damaged));
    {
        const KeyedFile file(damaged, SQLITE_OPEN_READWRITE);
        QVERIFY(file.db);
        // writable_schema lets the UPDATE on sqlite_schema through. The transaction is committed
        // so the change reaches the damaged copy.
        QCOMPARE(sqlite3_exec(file.db, "PRAGMA writable_schema = ON; BEGIN; " + change + "; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    QByteArray report;
    // No page is lost, so every row of every table must come through.
    salvageAndCompare(plain, damaged, config, {}, path(QStringLiteral("salvaged.db")), &report);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(report.contains("table record_set: ") && report.contains("made with its text of schema version 18"), report);
}

void tst_SalvageDamagedDatabase::lostSchemaLeafLeavesAFileThatConverts_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("table");
    // The widest table, whose rows the lost-and-found table is not wide enough for, and the table
    // a conversion reads first.
    QTest::newRow("version 18, global_settings") << 18 << QStringLiteral("global_settings");
    QTest::newRow("version 12, record_set") << 12 << QStringLiteral("record_set");
}

// A schema leaf that fails its HMAC loses the schema rows on it: those tables are made with their
// texts of the source's version, and the salvaged file converts.
void tst_SalvageDamagedDatabase::lostSchemaLeafLeavesAFileThatConverts()
{
    QFETCH(int, version);
    QFETCH(QString, table);
    const QString original = path(QStringLiteral("original.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(original, config, version, 300));
    const PlainView plain(original);
    QVERIFY(plain.db());
    // The leaf must lie past page 1, so that page 1 stays readable and only this leaf is lost.
    const qint64 leaf = plain.schemaLeafOf(table);
    QVERIFY(leaf > 1);
    const QString damaged = path(QStringLiteral("damaged.db"));
    QVERIFY(QFile::copy(original, damaged));
    QVERIFY(overwritePages(damaged, {leaf}, plain.pageSize()));

    const QString salvaged = path(QStringLiteral("salvaged.db"));
    const ToolRun run = runConverter({QStringLiteral("--salvage"), damaged, config, QStringLiteral("-o"), salvaged});
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    // The report line names both the table and the source version it was made for.
    QVERIFY2(run.standardOutput.contains(QStringLiteral("table %1: not made from its schema row; made with its text of schema version %2")
                                             .arg(table)
                                             .arg(version)
                                             .toUtf8()),
             run.standardOutput);
    // The salvaged file must convert like any other source.
    const ToolRun conversion = runConverter({salvaged, config, QStringLiteral("-o"), path(QStringLiteral("converted.db"))});
    QVERIFY2(conversion.exitCode == 0, conversion.standardOutput + conversion.standardError);
}

void tst_SalvageDamagedDatabase::rowsNeverMoveToAnotherTable_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("version 2") << 2;
    QTest::newRow("version 18") << 18;
}

// With the first page and the schema leaf naming the version table lost, nothing says where the
// version rows belong: another table with as many columns must not take them.
void tst_SalvageDamagedDatabase::rowsNeverMoveToAnotherTable()
{
    QFETCH(int, version);
    const QString original = path(QStringLiteral("original.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(original, config, version, 300));
    const PlainView plain(original);
    QVERIFY(plain.db());
    const qint64 leaf = plain.schemaLeafOf(QStringLiteral("database_version_info"));
    QVERIFY(leaf > 1);
    const QString damaged = path(QStringLiteral("damaged.db"));
    QVERIFY(QFile::copy(original, damaged));
    // Page 1 is lost after its salt, and the leaf naming the version table is lost whole. Nothing
    // then names the table the version rows come from.
    QVERIFY(overwritePages(damaged, {1}, plain.pageSize(), 16));
    QVERIFY(overwritePages(damaged, {leaf}, plain.pageSize()));

    const QString salvaged = path(QStringLiteral("salvaged.db"));
    const ToolRun run = runConverter({QStringLiteral("--salvage"), damaged, config, QStringLiteral("-o"), salvaged});
    QVERIFY2(run.exitCode == 0, run.standardOutput + run.standardError);
    // Rows without a home must be kept in lost_and_found rather than dropped.
    QVERIFY2(run.standardOutput.contains("that fit no table; they are kept in table lost_and_found"), run.standardOutput);
    const KeyedFile result(salvaged);
    QVERIFY(result.db);
    const QStringList originalTables = tablesOf(plain.db());
    // Every table other than lost_and_found must exist in the original, and each row it holds must
    // equal the original row of the same rowid in that same table. Rows may be missing, but none
    // may be foreign.
    for (const QString& table : tablesOf(result.db)) {
        if (table == QLatin1String("lost_and_found"))
            continue;
        QVERIFY2(originalTables.contains(table), qPrintable(table));
        const Rows expected = rowsOf(plain.db(), table);
        const Rows actual = rowsOf(result.db, table);
        for (auto row = actual.cbegin(); row != actual.cend(); ++row)
            QVERIFY2(expected.value(row.key()) == row.value(), qPrintable(QStringLiteral("%1, rowid %2").arg(table).arg(row.key())));
    }
}

void tst_SalvageDamagedDatabase::saltLostIsOneLine()
{
    // Without the salt no key can be derived: the run says so instead of salvaging noise.
    const QString damaged = path(QStringLiteral("damaged.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(damaged, config, 12, 500));
    // Overwritten from offset 0 with 4096 taken as the page size, so the salt is lost too.
    QVERIFY(overwritePages(damaged, {1}, 4096));

    const QString output = path(QStringLiteral("salvaged.db"));
    const ToolRun run = runConverter({QStringLiteral("--salvage"), damaged, config, QStringLiteral("-o"), output});
    // Refused with exit code 255, no output file, and a single line on stderr.
    QCOMPARE(run.exitCode, 255);
    QVERIFY(!QFile::exists(output));
    QCOMPARE(run.standardError.count('\n'), 1);
    QVERIFY2(run.standardError.contains("the first page, which holds the salt of the keys, is damaged"), run.standardError);
}

void tst_SalvageDamagedDatabase::wrongPassphraseIsOneLine()
{
    const QString source = path(QStringLiteral("source.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(source, config, 18, 50));
    const QString output = path(QStringLiteral("salvaged.db"));
    // The tool runs with QUORIN_DATABASE_KEY set to a different value, so the key derived from the
    // intact salt does not fit.
    const ToolRun run = runTool(converterPath(), {QStringLiteral("--salvage"), source, config, QStringLiteral("-o"), output},
                                {QStringLiteral("QUORIN_DATABASE_KEY=not the passphrase")});
    QCOMPARE(run.exitCode, 255);
    QCOMPARE(run.standardError.count('\n'), 1);
    QVERIFY2(run.standardError.contains("the passphrase is wrong"), run.standardError);
    QVERIFY(!QFile::exists(output));
    // Only source and config remain, so the refused run left no output or scratch file.
    QCOMPARE(QDir(directory_->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void tst_SalvageDamagedDatabase::headerThatLiesIsOneLine_data()
{
    QTest::addColumn<bool>("sqlcipher3");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("reason");

    // The page size is a big-endian field at header offset 16. For 512, pageSize >> 8 is 2, which
    // gives the bytes 0x02 0x00.
    for (const int pageSize : {512, 1024, 2048}) {
        QTest::newRow(qPrintable(QStringLiteral("%1-byte pages").arg(pageSize)))
            << false << 16 << QByteArray(1, char(pageSize >> 8)).append('\0')
            << QStringLiteral("page 1 names %1-byte pages where its cipher's pages are 4096 bytes").arg(pageSize).toUtf8();
    }
    // Header offset 20 is the reserve per page, set here to 0.
    QTest::newRow("no reserved bytes") << false << 20 << QByteArray(1, '\0')
                                       << QByteArray("page 1 reserves 0 bytes a page where its cipher needs 80");
    // 2048 is big-endian 0x08 0x00, in a file whose pages are 1024 bytes.
    QTest::newRow("SQLCipher 3 file, 2048-byte pages") << true << 16 << QByteArray("\x08\x00", 2)
                                                       << QByteArray("page 1 names 2048-byte pages where its cipher's pages are 1024 bytes");
}

void tst_SalvageDamagedDatabase::headerThatLiesIsOneLine()
{
    // Behind a valid HMAC, a page size or reserve that is not the cipher's would have SQLCipher read
    // past the pages SQLite hands it when the salvage copies the tables.
    QFETCH(bool, sqlcipher3);
    QFETCH(int, offset);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, reason);
    const QString source = path(QStringLiteral("source.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(source, config, sqlcipher3 ? 0 : 18, 50,
                           sqlcipher3 ? QStringList{QStringLiteral("--sqlcipher3")} : QStringList{}));
    // The named header field is replaced with the lying value before the salvage runs.
    QVERIFY(rewriteFirstPage(source, offset, field, sqlcipher3));
    const QByteArray before = fileContent(source);

    const QString output = path(QStringLiteral("salvaged.db"));
    const ToolRun run = runConverter({QStringLiteral("--salvage"), source, config, QStringLiteral("-o"), output});
    QCOMPARE(run.exitCode, 255);
    // Nothing goes to stdout: the run stops at the header, before any report is written.
    QCOMPARE(run.standardOutput, QByteArray());
    QCOMPARE(run.standardError.count('\n'), 1);
    QVERIFY2(run.standardError.contains(source.toUtf8() + " cannot be salvaged: " + reason), run.standardError);
    QCOMPARE(fileContent(source), before);
    // Only the two generated files remain, so no output was made and the source kept its bytes.
    QCOMPARE(QDir(directory_->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"config.db", "source.db"}));
}

void tst_SalvageDamagedDatabase::checkCountsDamagedPages()
{
    const QString source = path(QStringLiteral("source.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(source, config, 18, 2000));
    // Three pages are overwritten whole, with 4096 bytes taken as the page size, so --check must
    // count 3.
    QVERIFY(overwritePages(source, {5, 9, 40}, 4096));
    const ToolRun run = runConverter({QStringLiteral("--check"), source, config});
    QCOMPARE(run.exitCode, 255);
    QVERIFY2(run.standardOutput.contains("damaged pages: 3 of "), run.standardOutput);
    // The check report points to --salvage as the way on.
    QVERIFY(run.standardOutput.contains("--salvage"));
}

void tst_SalvageDamagedDatabase::sourceIsNeverTheOutput()
{
    const QString source = path(QStringLiteral("source.db"));
    const QString config = path(QStringLiteral("config.db"));
    QVERIFY(generateSample(source, config, 18, 50));
    const QByteArray before = fileContent(source);
    // Two runs: one with the output path equal to the source, one with no -o at all. Both must be
    // refused with one line and leave the source unchanged.
    for (const QStringList& output : {QStringList{QStringLiteral("-o"), source}, QStringList{}}) {
        const ToolRun run = runConverter(QStringList{QStringLiteral("--salvage"), source, config} + output);
        QCOMPARE(run.exitCode, 255);
        QCOMPARE(run.standardError.count('\n'), 1);
        QCOMPARE(fileContent(source), before);
    }
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_SalvageDamagedDatabase)
#include "tst_SalvageDamagedDatabase.moc"
