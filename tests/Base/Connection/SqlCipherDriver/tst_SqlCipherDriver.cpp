// The "QSQLCIPHER" driver as Qt SQL users meet it, on real encrypted files.

#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherResult.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherRowInsert.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherStatementCache.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSignalSpy>
#include <QSqlIndex>
#include <QSqlQueryModel>
#include <QSqlResult>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <climits>
#include <memory>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver;
using quorin::base::connection::sqlcipherdriver::SqlCipherRowInsert;
using quorin::base::connection::sqlcipherdriver::SqlCipherStatementCache;

namespace {

// Name under which registerSqlCipherDriver makes the driver available; every connection in these
// tests is added with it.
const QString DRIVER = QStringLiteral("QSQLCIPHER");
// Connection name of db_, which init opens afresh for each test and cleanup removes again through
// connections_.
const QString MAIN_CONNECTION = QStringLiteral("main");

// Field names in record order. QSqlIndex is a QSqlRecord too, so primary-key results go through
// here as well.
QStringList fieldNames(const QSqlRecord& record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i);
    }
    return names;
}

// QVariant type ids as plain ints, so results compare directly with lists of QVariant::Type
// values; QVariant::Invalid marks a column that has no type.
QList<int> fieldTypes(const QSqlRecord& record)
{
    QList<int> types;
    for (int i = 0; i < record.count(); ++i) {
        types << int(record.field(i).type());
    }
    return types;
}

// The driver's result handle cast back to the SQLite statement, so tests can tell whether two
// queries share one compiled statement.
sqlite3_stmt* statementOf(const QSqlQuery& query)
{
    return qvariant_cast<sqlite3_stmt*>(query.result()->handle());
}

// Whether another process finds SQLite's shared-lock bytes of the file locked for writing. POSIX
// locks belong to the process, so a child asks.
bool lockedForOtherProcesses(const QString& path)
{
    // Encoded once in the parent, so the child only makes system calls.
    const QByteArray name = QFile::encodeName(path);
    // F_GETLK reports only locks held by other processes, so the parent cannot ask about its own
    // locks; the forked child asks for it.
    const pid_t child = ::fork();
    if (child == 0) {
        const int descriptor = ::open(name.constData(), O_RDONLY);
        // The lock to test is a read lock over the shared-lock bytes. A read lock conflicts only
        // with a write lock, so F_GETLK changes l_type away from F_UNLCK only while some other
        // process holds a write lock there.
        struct flock lock = {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000 + 2;
        lock.l_len = 510;
        // A file the child cannot open counts as not locked.
        const bool locked = descriptor >= 0 && ::fcntl(descriptor, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::_exit(locked ? 0 : 1);
    }
    int status = 0;
    // A failed fork (-1), a failed wait or an abnormal end all count as not locked; only exit code
    // 0 from the child means locked.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Each test gets a new temporary directory and db_, a connection to main.db keyed with 'secret'.
// Every connection made through openKeyed is named in connections_, so cleanup can drop db_ first
// and then remove them all before the directory and its files go.
class tst_SqlCipherDriver : public QObject
{
    Q_OBJECT

private slots:
    // Registers the driver twice; the test passes only if the driver is still available after the
    // second call.
    void initTestCase();
    void init();
    void cleanup();

    void bindingRoundTrip_data();
    void bindingRoundTrip();
    void dateTimesAreStoredAsQtWritesThem_data();
    void dateTimesAreStoredAsQtWritesThem();
    void precisionPolicy_data();
    void precisionPolicy();
    void transactions_data();
    void transactions();
    void lastInsertIdAndRowsAffected();
    void rowInsertCarriesStoredValues();
    void rowInsertReportsWhatItCannotDo();
    void tablesListOnlyTheAskedKinds();
    void recordFollowsColumnOrder();
    void errorsCarrySqliteText_data();
    void errorsCarrySqliteText();
    void unreadableFileFailsOnFirstRead_data();
    void unreadableFileFailsOnFirstRead();
    void cipherMigrateReadsVersion3File();
    void headerThatLiesIsRefusedBeforeAnyRead_data();
    void headerThatLiesIsRefusedBeforeAnyRead();
    void keyingLeavesLocksOfOtherConnections();
    void trailingSeparatorsAreIgnored_data();
    void trailingSeparatorsAreIgnored();
    void secondStatementIsRefused_data();
    void secondStatementIsRefused();
    void movesOnlyForward();
    void scrollableResultMovesBack();
    void modelsShowAllRows();
    void escapeIdentifier_data();
    void escapeIdentifier();
    void attachedTableByQualifiedName();
    void recordTypes_data();
    void recordTypes();
    void computedColumnTypes();
    void resultFieldsNameTheirTable();
    void primaryIndexAndDefaults();
    void notificationsTellChangedRows();
    void regexpOnlyWhenAsked();
    void fullTextSearch_data();
    void fullTextSearch();
    void reportsSqliteKind();
    void unbindableValueIsAnError();
    void insertIdOnlyAfterAnInsert();
    void recordFollowsRenamedColumn();
    void keyStatementsAreNotKept();
    void nestedQueriesWithSameTextIterateIndependently();
    void preparedQueryRunsManyTimes();
    void finishedQueryReleasesReadLock();
    void closeWithLiveQueries();
    void queriesOutliveRemovedConnection();
    void handlesExposeSqliteObjects();
    void statementCacheEvictsLeastRecentlyUsed();

private:
    QSqlDatabase openKeyed(const QString& connectionName, const QString& path, const QString& key);
    QString path(const QString& fileName) const;
    void createNumbers(int count);

    // Owns the temporary directory; resetting it deletes main.db and every other file a test
    // wrote.
    std::unique_ptr<QTemporaryDir> dir_;
    // The open keyed connection to main.db that most tests run their statements on.
    QSqlDatabase db_;
    // Names of the connections cleanup must remove, db_'s own included.
    QStringList connections_;
};

void tst_SqlCipherDriver::initTestCase()
{
    registerSqlCipherDriver();
    registerSqlCipherDriver();
    QVERIFY(QSqlDatabase::isDriverAvailable(DRIVER));
}

void tst_SqlCipherDriver::init()
{
    // A new directory per test, so no file left by one test is seen by the next.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // A failed open is reported here with SQLite's text, before any test body runs.
    db_ = openKeyed(MAIN_CONNECTION, path(QStringLiteral("main.db")), QStringLiteral("secret"));
    QVERIFY2(db_.isOpen(), qPrintable(db_.lastError().text()));
}

void tst_SqlCipherDriver::cleanup()
{
    // db_ must let go of its connection before removeDatabase, or Qt warns that the connection is
    // still in use.
    db_ = QSqlDatabase();
    // Every name added through openKeyed or by hand, so no connection outlives the test and the
    // next test can reuse a name such as "writer".
    for (const QString& name : qAsConst(connections_)) {
        QSqlDatabase::removeDatabase(name);
    }
    connections_.clear();
    // Runs last, after every connection to its files is closed.
    dir_.reset();
}

QSqlDatabase tst_SqlCipherDriver::openKeyed(const QString& connectionName, const QString& path, const QString& key)
{
    // The name is recorded at once, so cleanup removes the connection even when the open below
    // fails.
    QSqlDatabase db = QSqlDatabase::addDatabase(DRIVER, connectionName);
    connections_ << connectionName;
    db.setDatabaseName(path);
    // The key is set straight after the open, before any page is read. Its result is not checked:
    // callers test the connection later, for example the reads that must fail on a wrong key. The
    // key is put into the statement text unescaped, so keys passed here contain no single quote.
    if (db.open()) {
        QSqlQuery(db).exec(QStringLiteral("PRAGMA key = '%1';").arg(key));
    }
    return db;
}

QString tst_SqlCipherDriver::path(const QString& fileName) const
{
    // Only valid between init and cleanup, while dir_ exists.
    return dir_->filePath(fileName);
}

void tst_SqlCipherDriver::createNumbers(int count)
{
    // Leaves a table numbers holding v = 0 to count - 1 in insert order; createNumbers(3) gives 0,
    // 1, 2.
    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE numbers (v INTEGER)")));
    // One prepared statement, run again for each value bound below.
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO numbers (v) VALUES (?)")));
    for (int v = 0; v < count; ++v) {
        query.addBindValue(v);
        QVERIFY(query.exec());
    }
}

void tst_SqlCipherDriver::bindingRoundTrip_data()
{
    // The value bound, what a read of it must give back, and the storage class SQLite reports
    // through typeof.
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("storageClass");

    // A NULL read comes back as a null QString variant, whatever type the bound null had.
    const QVariant nullText(QVariant::String);
    // The explicit length keeps the zero bytes; without it the array would end at the first zero.
    const QByteArray bytes("\0\x01\0\xff", 4);
    QTest::newRow("invalid") << QVariant() << nullText << "null";
    QTest::newRow("null int") << QVariant(QVariant::Int) << nullText << "null";
    // A bool is stored as the integer 1 and read back as qlonglong, not as bool.
    QTest::newRow("bool") << QVariant(true) << QVariant(qlonglong(1)) << "integer";
    QTest::newRow("int") << QVariant(-7) << QVariant(qlonglong(-7)) << "integer";
    QTest::newRow("qlonglong") << QVariant(qlonglong(LLONG_MAX)) << QVariant(qlonglong(LLONG_MAX)) << "integer";
    // 1 << 40 = 1099511627776 fits in a signed 64-bit integer, so it reads back unchanged as
    // qlonglong.
    QTest::newRow("uint64") << QVariant(quint64(1) << 40) << QVariant(qlonglong(1) << 40) << "integer";
    // SQLite has no unsigned integers: the bits survive, toULongLong() gives the value back.
    QTest::newRow("uint64 max") << QVariant(quint64(ULLONG_MAX)) << QVariant(qlonglong(-1)) << "integer";
    // 3.25 is exactly representable as a double, so the equality comparison below is exact.
    QTest::newRow("double") << QVariant(3.25) << QVariant(3.25) << "real";
    QTest::newRow("unicode") << QVariant(QString::fromUtf8("Grüße, 日本, 🙂"))
                             << QVariant(QString::fromUtf8("Grüße, 日本, 🙂")) << "text";
    // An empty string stays text of length zero, not NULL.
    QTest::newRow("empty string") << QVariant(QString::fromLatin1("")) << QVariant(QString::fromLatin1("")) << "text";
    QTest::newRow("blob with zero bytes") << QVariant(bytes) << QVariant(bytes) << "blob";
    // An empty blob is stored as a blob, not turned into NULL.
    QTest::newRow("empty blob") << QVariant(QByteArray("")) << QVariant(QByteArray("")) << "blob";
    // A UTC date and time becomes ISO text with milliseconds and a trailing Z.
    QTest::newRow("datetime with ms") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 678), Qt::UTC))
                                      << QVariant(QStringLiteral("2024-02-29T13:14:15.678Z")) << "text";
    // Dates and times alone are stored as their ISO text as well.
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << QVariant(QStringLiteral("2024-02-29")) << "text";
    QTest::newRow("time") << QVariant(QTime(13, 14, 15, 678)) << QVariant(QStringLiteral("13:14:15.678")) << "text";
}

void tst_SqlCipherDriver::bindingRoundTrip()
{
    QFETCH(QVariant, bound);
    QFETCH(QVariant, expected);
    QFETCH(QString, storageClass);

    QSqlQuery query(db_);
    // A column without a declared type has no affinity that would convert values, so typeof shows
    // exactly the storage class the driver bound.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (v)")));
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO t (v) VALUES (?)")));
    query.addBindValue(bound);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    // Used below to read back exactly the row just written.
    const QVariant rowId = query.lastInsertId();

    QVERIFY(query.prepare(QStringLiteral("SELECT v, typeof(v) FROM t WHERE rowid = ?")));
    query.bindValue(0, rowId);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QVERIFY(query.next());
    const QVariant value = query.value(0);
    QCOMPARE(query.value(1).toString(), storageClass);
    // Compared by type first, so an int where a qlonglong is expected fails even when the numbers
    // are equal.
    QCOMPARE(value.userType(), expected.userType());
    // Nullness is checked on the variant and through QSqlQuery::isNull, two separate ways of
    // asking.
    QCOMPARE(value.isNull(), expected.isNull());
    QCOMPARE(query.isNull(0), expected.isNull());
    QCOMPARE(value, expected);
}

// UTC times are written without Qt's general formatter (a bulk insert writes one per row); every
// time must still read exactly as Qt writes it.
void tst_SqlCipherDriver::dateTimesAreStoredAsQtWritesThem_data()
{
    QTest::addColumn<QDateTime>("time");
    // Builds a UTC date and time from its parts, milliseconds included.
    const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
    };
    QTest::newRow("utc") << utc(2026, 3, 1, 10, 15, 0, 250);
    QTest::newRow("utc midnight") << utc(2026, 1, 1, 0, 0, 0, 0);
    // 23:59:59.999 on a leap year's last day: every field at its largest value.
    QTest::newRow("utc last ms of a leap year") << utc(2024, 12, 31, 23, 59, 59, 999);
    QTest::newRow("utc leap day") << utc(2000, 2, 29, 12, 0, 0, 1);
    // Years with other than four digits and a year before the common era, whose text Qt itself
    // writes differently from the usual form.
    QTest::newRow("utc year 1000") << utc(1000, 1, 1, 0, 0, 0, 0);
    QTest::newRow("utc year 9999") << utc(9999, 12, 31, 23, 59, 59, 999);
    QTest::newRow("utc year 999") << utc(999, 6, 15, 1, 2, 3, 4);
    QTest::newRow("utc before the common era") << utc(-44, 3, 15, 12, 0, 0, 0);
    QTest::newRow("utc year 10000") << utc(10000, 1, 1, 0, 0, 0, 0);
    // Local, fixed-offset and named-zone times, which are not UTC and so are not written the UTC
    // way.
    QTest::newRow("local") << QDateTime(QDate(2026, 7, 1), QTime(8, 30, 0, 5), Qt::LocalTime);
    // 5400 seconds puts this time 1 hour 30 minutes ahead of UTC.
    QTest::newRow("offset") << QDateTime(QDate(2026, 7, 1), QTime(8, 30), Qt::OffsetFromUTC, 5400);
    QTest::newRow("zone") << QDateTime(QDate(2026, 7, 1), QTime(8, 30), QTimeZone("Europe/Berlin"));
}

// The expected text is whatever Qt's own ISODateWithMs formatter gives for the same value, so each
// row checks the driver against Qt rather than against a fixed string.
void tst_SqlCipherDriver::dateTimesAreStoredAsQtWritesThem()
{
    QFETCH(QDateTime, time);

    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (v)")));
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO t (v) VALUES (?)")));
    query.addBindValue(time);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QVERIFY(query.exec(QStringLiteral("SELECT v FROM t")));
    QVERIFY(query.next());
    // Read back as text: a column without a declared type keeps the string as written.
    QCOMPARE(query.value(0).toString(), time.toString(Qt::ISODateWithMs));
}

void tst_SqlCipherDriver::precisionPolicy_data()
{
    // A QSql::NumericalPrecisionPolicy value, a SQL literal to select, and the variant that must
    // come back.
    QTest::addColumn<int>("policy");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QVariant>("expected");

    // 9007199254740993 is 2^53 + 1, the smallest integer a double cannot hold; it must stay
    // qlonglong even under the double policy, where a double would give ...992.
    QTest::newRow("double: integer stays 64-bit")
        << int(QSql::LowPrecisionDouble) << "9007199254740993" << QVariant(qlonglong(9007199254740993LL));
    QTest::newRow("double: real") << int(QSql::LowPrecisionDouble) << "2.5" << QVariant(2.5);
    QTest::newRow("int64: integer") << int(QSql::LowPrecisionInt64) << "9007199254740993"
                                    << QVariant(qlonglong(9007199254740993LL));
    // -2.75 becomes -2: the fraction is cut toward zero, not floored to -3.
    QTest::newRow("int64: real loses fraction") << int(QSql::LowPrecisionInt64) << "-2.75" << QVariant(qlonglong(-2));
    QTest::newRow("int32: integer") << int(QSql::LowPrecisionInt32) << "42" << QVariant(42);
    QTest::newRow("int32: real loses fraction") << int(QSql::LowPrecisionInt32) << "2.75" << QVariant(2);
    // High precision gives numbers back as text, exactly as SQLite writes them.
    QTest::newRow("high: integer as text")
        << int(QSql::HighPrecision) << "9007199254740993" << QVariant(QStringLiteral("9007199254740993"));
    QTest::newRow("high: real as text") << int(QSql::HighPrecision) << "0.1" << QVariant(QStringLiteral("0.1"));
    // A quoted literal is stored as text, so the numeric policy does not touch it.
    QTest::newRow("text is no number") << int(QSql::LowPrecisionInt32) << "'12'" << QVariant(QStringLiteral("12"));
}

void tst_SqlCipherDriver::precisionPolicy()
{
    QFETCH(int, policy);
    QFETCH(QString, literal);
    QFETCH(QVariant, expected);

    QSqlQuery query(db_);
    // Set before exec: a new policy has no effect on a query that is already active.
    query.setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy(policy));
    QVERIFY(query.exec(QStringLiteral("SELECT ") + literal));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).userType(), expected.userType());
    QCOMPARE(query.value(0), expected);
}

void tst_SqlCipherDriver::transactions_data()
{
    // Whether the transaction is committed, and how many rows a fresh open must find.
    QTest::addColumn<bool>("commit");
    QTest::addColumn<int>("rowsAfterReopen");

    QTest::newRow("commit persists") << true << 1;
    QTest::newRow("rollback discards") << false << 0;
}

void tst_SqlCipherDriver::transactions()
{
    QFETCH(bool, commit);
    QFETCH(int, rowsAfterReopen);

    QVERIFY(QSqlQuery(db_).exec(QStringLiteral("CREATE TABLE t (v)")));
    QVERIFY(db_.transaction());
    QVERIFY(QSqlQuery(db_).exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    // Either way the transaction ends here, before the close below.
    QVERIFY(commit ? db_.commit() : db_.rollback());
    // Closing and reopening makes the count come from the file, not from the connection's own
    // view.
    db_.close();

    QVERIFY(db_.open());
    QSqlQuery query(db_);
    // The reopened connection has no key until it is given one again.
    QVERIFY(query.exec(QStringLiteral("PRAGMA key = 'secret';")));
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM t")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), rowsAfterReopen);
}

void tst_SqlCipherDriver::rowInsertCarriesStoredValues()
{
    QSqlQuery source(db_);
    // a has no declared type, b has REAL affinity and c TEXT affinity; in b, 'not a number' cannot
    // be converted and stays text.
    QVERIFY(source.exec(QStringLiteral("CREATE TABLE t (a, b REAL, c TEXT)")));
    // Every storage class, and values a variant would not give back as stored: text that is not
    // UTF-8, a blob with a zero byte, integers at the ends of 64 bits.
    QVERIFY(source.exec(QStringLiteral("INSERT INTO t VALUES (9223372036854775807, 1e308, CAST(X'C0FF41' AS TEXT)), "
                                       "(-9223372036854775808, NULL, 'Ä 😀'), (X'0000FF', 'not a number', NULL), "
                                       "(NULL, -0.5, '')")));
    // A second file with its own key, so the values cross from one cipher to another.
    QSqlDatabase target = openKeyed(QStringLiteral("target"), path(QStringLiteral("target.db")), QStringLiteral("other"));
    // fixed is filled from the variants, the other three columns from the source read.
    QVERIFY(QSqlQuery(target).exec(QStringLiteral("CREATE TABLE u (x, y, fixed, z)")));

    // Prepared once on the target and reused for every source row.
    SqlCipherRowInsert insert(target, QStringLiteral("INSERT INTO u (x, y, fixed, z) VALUES (?, ?, ?, ?)"));
    QVERIFY2(insert.isValid(), qPrintable(insert.lastError().text()));
    // Read in reverse column order, so the index list below must put each value back in place.
    QVERIFY(source.exec(QStringLiteral("SELECT c, b, a FROM t ORDER BY rowid")));
    int rows = 0;
    while (source.next()) {
        // The third parameter is bound from the variant, the others straight from the read.
        QVERIFY2(insert.exec(source.result(), {2, 1, -1, 0}, {QVariant(), QVariant(), rows, QVariant()}),
                 qPrintable(insert.lastError().text()));
        ++rows;
    }
    // Four source rows, each inserted once.
    QCOMPARE(rows, 4);

    // For every row, the storage class and hex bytes of each of three columns. Equal text on both
    // sides means the same classes and the same bytes, which a QVariant comparison could not show
    // for text that is not UTF-8.
    const QString stored = QStringLiteral("SELECT group_concat(typeof(%1) || ':' || hex(%1) || ' ' || typeof(%2) || ':' || "
                                          "hex(%2) || ' ' || typeof(%3) || ':' || hex(%3), '; ') FROM %4");
    QSqlQuery before(db_);
    QVERIFY(before.exec(stored.arg(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("t")))
            && before.next());
    QSqlQuery after(target);
    QVERIFY(after.exec(stored.arg(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("u")))
            && after.next());
    QCOMPARE(after.value(0).toString(), before.value(0).toString());
    QSqlQuery fixed(target);
    QVERIFY(fixed.exec(QStringLiteral("SELECT group_concat(typeof(fixed) || quote(fixed)) FROM u")) && fixed.next());
    // fixed received the loop counter 0 to 3, each stored as an integer.
    QCOMPARE(fixed.value(0).toString(), QStringLiteral("integer0,integer1,integer2,integer3"));
}

void tst_SqlCipherDriver::rowInsertReportsWhatItCannotDo()
{
    QSqlQuery source(db_);
    // Three rows, 1, 1 and 2; the second 1 breaks the target's primary key.
    QVERIFY(source.exec(QStringLiteral("SELECT 1 UNION ALL SELECT 1 UNION ALL SELECT 2")));
    QSqlDatabase target = openKeyed(QStringLiteral("target"), path(QStringLiteral("target.db")), QStringLiteral("other"));
    // x PRIMARY KEY makes the duplicate insert fail with a constraint error.
    QVERIFY(QSqlQuery(target).exec(QStringLiteral("CREATE TABLE u (x PRIMARY KEY)")));

    // A statement that SQLite cannot compile leaves the insert invalid from construction, with
    // SQLite's text in the error.
    SqlCipherRowInsert missing(target, QStringLiteral("INSERT INTO absent VALUES (?)"));
    QVERIFY(!missing.isValid());
    QVERIFY(missing.lastError().databaseText().contains(QLatin1String("no such table")));

    // A refused row says why and leaves the insert ready for the next one.
    SqlCipherRowInsert insert(target, QStringLiteral("INSERT INTO u VALUES (?)"));
    QVERIFY(insert.isValid());
    QVector<bool> inserted;
    while (source.next())
        inserted.append(insert.exec(source.result(), {0}, {QVariant()}));
    // Only the duplicate fails; the row after it goes in, so the failed exec left the statement
    // usable.
    QCOMPARE(inserted, (QVector<bool>{true, false, true}));
    QSqlQuery count(target);
    QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM u")) && count.next());
    QCOMPARE(count.value(0).toInt(), 2);

    // A read standing on no row, or a column beyond the read, binds nothing.
    QVERIFY(!insert.exec(source.result(), {0}, {QVariant()}));
    // A one-column read standing on its only row.
    QVERIFY(source.exec(QStringLiteral("SELECT 3")) && source.next());
    // Column 1 is beyond this one-column read.
    QVERIFY(!insert.exec(source.result(), {1}, {QVariant()}));
    QVERIFY(!insert.exec(nullptr, {0}, {QVariant()}));
    QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM u")) && count.next());
    // None of the three refused calls added a row.
    QCOMPARE(count.value(0).toInt(), 2);
}

void tst_SqlCipherDriver::lastInsertIdAndRowsAffected()
{
    QSqlQuery query(db_);
    // id INTEGER PRIMARY KEY is SQLite's rowid, so the first insert gets id 1.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO t (v) VALUES (10)")));
    QCOMPARE(query.lastInsertId(), QVariant(qlonglong(1)));
    QCOMPARE(query.numRowsAffected(), 1);
    QVERIFY(query.exec(QStringLiteral("INSERT INTO t (id, v) VALUES (7, 20)")));
    // An explicit id is what lastInsertId reports.
    QCOMPARE(query.lastInsertId(), QVariant(qlonglong(7)));
    QVERIFY(query.exec(QStringLiteral("UPDATE t SET v = v + 1")));
    // The update touches both rows, ids 1 and 7.
    QCOMPARE(query.numRowsAffected(), 2);

    // Statements that change no rows must not report the counts of an earlier one.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE u (x)")));
    QCOMPARE(query.numRowsAffected(), 0);
    QVERIFY(!query.lastInsertId().isValid());
    // A DELETE that matches nothing.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM t WHERE id = 99")));
    QCOMPARE(query.numRowsAffected(), 0);
    QVERIFY(!query.lastInsertId().isValid());
}

void tst_SqlCipherDriver::tablesListOnlyTheAskedKinds()
{
    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE plain (x)")));
    // AUTOINCREMENT makes SQLite add its own table sqlite_sequence.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE counted (id INTEGER PRIMARY KEY AUTOINCREMENT, x)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO counted (x) VALUES (1)")));
    QVERIFY(query.exec(QStringLiteral("CREATE VIEW seen AS SELECT x FROM plain")));

    // User tables only: neither the view nor sqlite_sequence. Sorted because no order is promised.
    QStringList tables = db_.tables(QSql::Tables);
    tables.sort();
    QCOMPARE(tables, QStringList({QStringLiteral("counted"), QStringLiteral("plain")}));
    QCOMPARE(db_.tables(QSql::Views), QStringList(QStringLiteral("seen")));
    const QStringList systemTables = db_.tables(QSql::SystemTables);
    // sqlite_sequence is among the system tables, and a user table is not.
    QVERIFY(systemTables.contains(QStringLiteral("sqlite_sequence")));
    QVERIFY(!systemTables.contains(QStringLiteral("plain")));
}

void tst_SqlCipherDriver::recordFollowsColumnOrder()
{
    // A name with a space and a double quote, which only a quoted identifier can carry.
    const QString table = QStringLiteral("odd \"name");
    const QString quoted = db_.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    // The inner quote is doubled and the whole name wrapped in double quotes.
    QCOMPARE(quoted, QStringLiteral("\"odd \"\"name\""));
    QSqlQuery query(db_);
    QVERIFY(
        query.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL, \"a b\" TEXT, amount REAL, data BLOB, loose)")
                       .arg(quoted)));
    const QStringList names{QStringLiteral("id"),
                            QStringLiteral("a b"),
                            QStringLiteral("amount"),
                            QStringLiteral("data"),
                            QStringLiteral("loose")};
    // loose has no declared type; the table record reports it as a string.
    const QList<int> types{QVariant::Int, QVariant::String, QVariant::Double, QVariant::ByteArray, QVariant::String};

    // The record is asked for by the bare, unescaped name.
    const QSqlRecord tableRecord = db_.record(table);
    QCOMPARE(fieldNames(tableRecord), names);
    QCOMPARE(fieldTypes(tableRecord), types);
    // NOT NULL makes a field required; a column without it is optional.
    QCOMPARE(tableRecord.field(0).requiredStatus(), QSqlField::Required);
    QCOMPARE(tableRecord.field(1).requiredStatus(), QSqlField::Optional);

    QVERIFY(query.exec(QStringLiteral("SELECT * FROM ") + quoted));
    QCOMPARE(fieldNames(query.record()), names);
    // A column declared without a type takes its type from a value, and the table has none.
    QList<int> resultTypes = types;
    resultTypes.last() = QVariant::Invalid;
    QCOMPARE(fieldTypes(query.record()), resultTypes);

    // An unknown table gives an empty record, not an error.
    QVERIFY(db_.record(QStringLiteral("missing")).isEmpty());
}

void tst_SqlCipherDriver::errorsCarrySqliteText_data()
{
    // Which operation fails, the statement for the exec rows, and the error type and native code
    // expected.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("nativeCode");

    // Native codes are SQLite's primary result codes: 14 is SQLITE_CANTOPEN, 1 SQLITE_ERROR and 19
    // SQLITE_CONSTRAINT.
    QTest::newRow("open in a missing folder") << "open" << "" << int(QSqlError::ConnectionError) << "14";
    QTest::newRow("syntax error") << "exec" << "SELEC 1" << int(QSqlError::StatementError) << "1";
    QTest::newRow("constraint") << "exec" << "INSERT INTO t (id) VALUES (1)" << int(QSqlError::StatementError) << "19";
    // "SELECT ?" with no bound value: the driver refuses it itself, so there is no native code and
    // no database text.
    QTest::newRow("parameter count") << "exec" << "SELECT ?" << int(QSqlError::StatementError) << "";
    // COMMIT outside a transaction fails in SQLite and is reported as a transaction error.
    QTest::newRow("commit without transaction") << "commit" << "" << int(QSqlError::TransactionError) << "1";
}

void tst_SqlCipherDriver::errorsCarrySqliteText()
{
    QFETCH(QString, operation);
    QFETCH(QString, statement);
    QFETCH(int, type);
    QFETCH(QString, nativeCode);

    QSqlQuery setup(db_);
    QVERIFY(setup.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)")));
    // Row 1 exists, so the constraint row's insert of id 1 must fail.
    QVERIFY(setup.exec(QStringLiteral("INSERT INTO t (id) VALUES (1)")));

    QSqlError error;
    if (operation == QLatin1String("open")) {
        // A file inside a folder that does not exist cannot be created, so the open itself fails.
        QSqlDatabase db = QSqlDatabase::addDatabase(DRIVER, QStringLiteral("broken"));
        connections_ << QStringLiteral("broken");
        db.setDatabaseName(path(QStringLiteral("missing/file.db")));
        QVERIFY(!db.open());
        error = db.lastError();
    } else if (operation == QLatin1String("exec")) {
        QSqlQuery query(db_);
        QVERIFY(!query.exec(statement));
        error = query.lastError();
    } else {
        // No transaction was begun on db_.
        QVERIFY(!db_.commit());
        error = db_.lastError();
    }
    QCOMPARE(int(error.type()), type);
    // The driver's own text is always set; SQLite's text comes only with a native code.
    QVERIFY(!error.driverText().isEmpty());
    QCOMPARE(error.nativeErrorCode(), nativeCode);
    QCOMPARE(error.databaseText().isEmpty(), nativeCode.isEmpty());
}

void tst_SqlCipherDriver::unreadableFileFailsOnFirstRead_data()
{
    // Whether the file is random bytes rather than a database written with 'secret', and the key
    // the reader uses.
    QTest::addColumn<bool>("randomBytes");
    QTest::addColumn<QString>("readKey");

    QTest::newRow("wrong key") << false << "wrong";
    QTest::newRow("random bytes") << true << "secret";
}

void tst_SqlCipherDriver::unreadableFileFailsOnFirstRead()
{
    QFETCH(bool, randomBytes);
    QFETCH(QString, readKey);

    const QString file = path(QStringLiteral("other.db"));
    if (randomBytes) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A fixed seed gives the same 8192 bytes on every run.
        QRandomGenerator generator(42);
        QByteArray bytes(8192, '\0');
        for (char& byte : bytes) {
            byte = char(generator.bounded(256));
        }
        QCOMPARE(out.write(bytes), qint64(bytes.size()));
    } else {
        // A real encrypted file that the wrong key cannot decrypt.
        QSqlDatabase writer = openKeyed(QStringLiteral("writer"), file, QStringLiteral("secret"));
        QVERIFY(QSqlQuery(writer).exec(QStringLiteral("CREATE TABLE t (v)")));
        writer.close();
    }

    // Opening and keying read no page, so they succeed even on a file that cannot be read.
    QSqlDatabase reader = openKeyed(QStringLiteral("reader"), file, readKey);
    QVERIFY(reader.isOpen());
    QSqlQuery query(reader);
    // The first statement that reads a page is where the failure shows.
    QVERIFY(!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")));
    QCOMPARE(query.lastError().type(), QSqlError::StatementError);
    QVERIFY(!query.lastError().databaseText().isEmpty());
    // 26 is SQLITE_NOTADB.
    QCOMPARE(query.lastError().nativeErrorCode(), QStringLiteral("26"));
}

void tst_SqlCipherDriver::headerThatLiesIsRefusedBeforeAnyRead_data()
{
    // Whether the file is written in SQLCipher 3 compatibility mode, the offset in page 1 to
    // overwrite, the bytes to put there, and SQLite's expected refusal text, empty when the file
    // must open.
    QTest::addColumn<bool>("sqlcipher3");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("refusal");

    // The page size field is two bytes, big-endian; 8192 >> 8 = 32 gives 0x20 0x00, and 512 gives
    // 0x02 0x00.
    for (const int pageSize : {512, 1024, 2048, 8192}) {
        QTest::newRow(qPrintable(QStringLiteral("%1-byte pages").arg(pageSize)))
            << false << 16 << QByteArray(1, char(pageSize >> 8)).append('\0')
            << QStringLiteral("page 1 names %1-byte pages where its cipher's pages are 4096 bytes").arg(pageSize);
    }
    // One byte at offset 20, the reserved bytes per page; 48 is fewer than the cipher needs.
    QTest::newRow("48 reserved bytes") << false << 20 << QByteArray(1, char(48))
                                       << "page 1 reserves 48 bytes a page where its cipher needs 80";
    QTest::newRow("SQLCipher 3, 512-byte pages") << true << 16 << QByteArray("\x02\x00", 2)
                                                  << "page 1 names 512-byte pages where its cipher's pages are 1024 bytes";
    QTest::newRow("SQLCipher 3, 4096-byte pages") << true << 16 << QByteArray("\x10\x00", 2)
                                                   << "page 1 names 4096-byte pages where its cipher's pages are 1024 bytes";
    // Untouched headers open as before; so does a larger reserve, which only leaves bytes unused.
    QTest::newRow("current format as written") << false << 16 << QByteArray("\x10\x00", 2) << QString();
    QTest::newRow("SQLCipher 3 as written") << true << 16 << QByteArray("\x04\x00", 2) << QString();
    // 96 reserved bytes is more than the 80 needed, so the file is accepted.
    QTest::newRow("96 reserved bytes") << false << 20 << QByteArray(1, char(96)) << QString();
}

void tst_SqlCipherDriver::headerThatLiesIsRefusedBeforeAnyRead()
{
    QFETCH(bool, sqlcipher3);
    QFETCH(int, offset);
    QFETCH(QByteArray, field);
    QFETCH(QString, refusal);
    const QString file = path(QStringLiteral("lying.db"));
    // Run only for SQLCipher 3 rows, both when writing and when reading back.
    const QString compatibility = QStringLiteral("PRAGMA cipher_compatibility = 3");

    // 1. A file with one row, whose page 1 is written again through SQLCipher: its HMAC stays valid.
    {
        QSqlDatabase writer = openKeyed(QStringLiteral("writer"), file, QStringLiteral("secret"));
        QSqlQuery query(writer);
        // Only the SQLCipher 3 rows switch the writer to the old format.
        QVERIFY(!sqlcipher3 || query.exec(compatibility));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (v TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO t (v) VALUES ('kept')")));
        // sqlite_dbpage gives page 1 as a blob; the field is replaced in place and the page
        // written back.
        QVERIFY(query.exec(QStringLiteral("SELECT data FROM sqlite_dbpage WHERE pgno = 1")) && query.next());
        const QByteArray page = query.value(0).toByteArray().replace(offset, field.size(), field);
        QVERIFY(query.prepare(QStringLiteral("UPDATE sqlite_dbpage SET data = ? WHERE pgno = 1")));
        query.addBindValue(page);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        // The statement is released before the close.
        query.finish();
        writer.close();
    }
    // 2. Read again: a header that is not the cipher's fails at the key, and so does all after it.
    QSqlDatabase reader = QSqlDatabase::addDatabase(DRIVER, QStringLiteral("reader"));
    connections_ << QStringLiteral("reader");
    reader.setDatabaseName(file);
    QVERIFY(reader.open());
    QSqlQuery query(reader);
    // The result of keying decides the rest: accepted headers go on to read the row, refused ones
    // must fail here.
    const bool keyed = query.exec(QStringLiteral("PRAGMA key = 'secret'"));
    if (refusal.isEmpty()) {
        QVERIFY2(keyed, qPrintable(query.lastError().text()));
        QVERIFY(!sqlcipher3 || query.exec(compatibility));
        QVERIFY2(query.exec(QStringLiteral("SELECT v FROM t")), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("kept"));
        // Accepted files end the test here.
        return;
    }
    QVERIFY(!keyed);
    // The refusal stays on the connection: every later statement fails with the same
    // ConnectionError, text and code 26.
    for (const QString& statement : {compatibility, QStringLiteral("SELECT v FROM t")}) {
        QVERIFY(!query.exec(statement));
        QCOMPARE(query.lastError().type(), QSqlError::ConnectionError);
        QCOMPARE(query.lastError().databaseText(), refusal);
        QCOMPARE(query.lastError().nativeErrorCode(), QStringLiteral("26"));
    }
    // 3. A file that opens normally on the same driver afterwards is read again.
    reader.close();
    reader.setDatabaseName(path(QStringLiteral("main.db")));
    QVERIFY(reader.open());
    QVERIFY(QSqlQuery(reader).exec(QStringLiteral("PRAGMA key = 'secret'")));
    QVERIFY2(QSqlQuery(reader).exec(QStringLiteral("SELECT count(*) FROM sqlite_master")), qPrintable(reader.lastError().text()));
}

// Holds an exclusive transaction on main.db, then opens and keys a second connection to the same
// file, and checks from another process that the write lock is still visible.
void tst_SqlCipherDriver::keyingLeavesLocksOfOtherConnections()
{
    // Page 1 is read at the key; a descriptor of the file opened and closed for that would drop
    // the locks every other connection of this process holds on it.
    createNumbers(1);
    QSqlQuery holder(db_);
    // BEGIN EXCLUSIVE takes the write lock at once.
    QVERIFY(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    // First shows that the lock is visible to another process before the second connection opens.
    QVERIFY(lockedForOtherProcesses(path(QStringLiteral("main.db"))));
    QSqlDatabase second = openKeyed(QStringLiteral("second"), path(QStringLiteral("main.db")), QStringLiteral("secret"));
    QVERIFY(second.isOpen());
    QVERIFY(lockedForOtherProcesses(path(QStringLiteral("main.db"))));
    // Ends the transaction so cleanup can close and remove the file.
    QVERIFY(holder.exec(QStringLiteral("ROLLBACK")));
}

void tst_SqlCipherDriver::cipherMigrateReadsVersion3File()
{
    const QString file = path(QStringLiteral("version3.db"));
    const QString select = QStringLiteral("SELECT v FROM t");

    // 1. Write a file in the SQLCipher 3 format.
    {
        QSqlDatabase writer = openKeyed(QStringLiteral("writer"), file, QStringLiteral("secret"));
        QSqlQuery query(writer);
        // Set before anything is written, so the whole file is in SQLCipher 3 format.
        QVERIFY(query.exec(QStringLiteral("PRAGMA cipher_compatibility = 3;")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (v TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO t (v) VALUES ('kept')")));
        writer.close();
    }
    // 2. A connection with today's defaults cannot read it.
    {
        QSqlDatabase reader = openKeyed(QStringLiteral("plain reader"), file, QStringLiteral("secret"));
        QSqlQuery query(reader);
        // Only the read fails; the error text comes from SQLite.
        QVERIFY(!query.exec(select));
        QVERIFY(!query.lastError().databaseText().isEmpty());
        reader.close();
    }
    // 3. Migrated right after the key, it reads the rows.
    {
        QSqlDatabase reader = openKeyed(QStringLiteral("migrating reader"), file, QStringLiteral("secret"));
        QSqlQuery query(reader);
        // cipher_migrate must come straight after the key, before any read; the test expects one
        // row reading 0.
        QVERIFY(query.exec(QStringLiteral("PRAGMA cipher_migrate;")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("0"));
        QVERIFY2(query.exec(select), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("kept"));
        reader.close();
    }
    // 4. The file itself was upgraded.
    QSqlDatabase reader = openKeyed(QStringLiteral("later reader"), file, QStringLiteral("secret"));
    QSqlQuery query(reader);
    QVERIFY2(query.exec(select), qPrintable(query.lastError().text()));
    QVERIFY(query.next());
}

void tst_SqlCipherDriver::trailingSeparatorsAreIgnored_data()
{
    QTest::addColumn<QString>("statement");

    QTest::newRow("semicolon") << "SELECT 1;";
    QTest::newRow("semicolon and blank") << "PRAGMA key = 'secret'; ";
    QTest::newRow("blank lines") << "SELECT 1;\n \n";
    QTest::newRow("comment") << "SELECT 1; -- done";
    // A separator before the statement is skipped as well.
    QTest::newRow("leading semicolon") << "; SELECT 1";
}

void tst_SqlCipherDriver::trailingSeparatorsAreIgnored()
{
    QFETCH(QString, statement);

    QSqlQuery query(db_);
    QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    QVERIFY(query.next());
}

void tst_SqlCipherDriver::secondStatementIsRefused_data()
{
    QTest::addColumn<QString>("statement");

    // Each text holds a second statement after the first, whether valid, faulty or empty.
    QTest::newRow("two creates") << "CREATE TABLE a (x); CREATE TABLE b (y)";
    QTest::newRow("after a comment") << "CREATE TABLE a (x); /* then */ CREATE TABLE b (y);";
    QTest::newRow("faulty second") << "CREATE TABLE a (x); garbage here";
    // An empty statement after the first is a statement all the same.
    QTest::newRow("empty second") << "CREATE TABLE a (x);;";
    QTest::newRow("empty second after blanks") << "CREATE TABLE a (x);\n ;";
}

void tst_SqlCipherDriver::secondStatementIsRefused()
{
    QFETCH(QString, statement);

    QSqlQuery query(db_);
    QVERIFY(!query.exec(statement));
    QVERIFY(query.lastError().text().contains(QStringLiteral("multiple statements")));
    // Nothing of the text ran, not even its first statement.
    QVERIFY(db_.tables().isEmpty());
}

void tst_SqlCipherDriver::unbindableValueIsAnError()
{
    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (v)")));
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO t (v) VALUES (?)")));
    // A list is one value that cannot be bound to a single parameter.
    query.addBindValue(QVariantList{1, 2});
    QVERIFY(!query.exec());
    // The error names the type that could not be bound.
    QVERIFY(query.lastError().text().contains(QStringLiteral("QVariantList")));
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM t")));
    QVERIFY(query.next());
    // The failed exec wrote nothing.
    QCOMPARE(query.value(0).toInt(), 0);
}

void tst_SqlCipherDriver::insertIdOnlyAfterAnInsert()
{
    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO t (id, v) VALUES (5, 1)")));
    QCOMPARE(query.lastInsertId(), QVariant(qlonglong(5)));

    // An update changes a row but inserts none: the earlier insert's id is not this statement's.
    QVERIFY(query.exec(QStringLiteral("UPDATE t SET v = 2")));
    QCOMPARE(query.numRowsAffected(), 1);
    QVERIFY(!query.lastInsertId().isValid());
    // SQLite's own idea of the last insert is left as it was.
    QVERIFY(query.exec(QStringLiteral("SELECT last_insert_rowid()")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toLongLong(), 5);

    // REPLACE deletes the old row 5 and inserts a new one, so this counts as an insert with id 5.
    QVERIFY(query.exec(QStringLiteral("INSERT OR REPLACE INTO t (id, v) VALUES (5, 3)")));
    QCOMPARE(query.lastInsertId(), QVariant(qlonglong(5)));
}

void tst_SqlCipherDriver::recordFollowsRenamedColumn()
{
    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (before INTEGER)")));
    const QString select = QStringLiteral("SELECT * FROM t");
    {
        QSqlQuery first(db_);
        QVERIFY(first.exec(select));
        QCOMPARE(fieldNames(first.record()), QStringList{QStringLiteral("before")});
    }
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE t RENAME COLUMN before TO after")));
    // The same text comes back from the statement cache, recompiled by SQLite.
    QSqlQuery second(db_);
    QVERIFY(second.exec(select));
    QCOMPARE(fieldNames(second.record()), QStringList{QStringLiteral("after")});
}

void tst_SqlCipherDriver::keyStatementsAreNotKept()
{
    {
        QSqlQuery query(db_);
        // A key statement carrying the new key 'other' as text.
        QVERIFY(query.exec(QStringLiteral("PRAGMA rekey = 'other'")));
        QVERIFY(query.exec(QStringLiteral("SELECT 1")));
    }
    // Every statement the connection still holds, idle ones of the cache included.
    QStringList held;
    sqlite3* const connection = qvariant_cast<sqlite3*>(db_.driver()->handle());
    for (sqlite3_stmt* statement = sqlite3_next_stmt(connection, nullptr); statement != nullptr;
         statement = sqlite3_next_stmt(connection, statement)) {
        held << QString::fromUtf8(sqlite3_sql(statement));
    }
    // The plain statement is held, so the cache does keep statements and the check below means
    // something.
    QVERIFY(held.contains(QStringLiteral("SELECT 1")));
    // No held statement contains the key text.
    QVERIFY2(!held.join(QLatin1Char('|')).contains(QStringLiteral("other")), qPrintable(held.join(QLatin1Char('|'))));
}

void tst_SqlCipherDriver::movesOnlyForward()
{
    createNumbers(5);
    const QString select = QStringLiteral("SELECT v FROM numbers ORDER BY v");
    QSqlQuery query(db_);
    // Set before exec, so the result only steps forward.
    query.setForwardOnly(true);

    QVERIFY(query.exec(select));
    // A forward-only result does not know its row count.
    QCOMPARE(query.size(), -1);
    QVERIFY(query.first());
    QCOMPARE(query.value(0).toInt(), 0);
    // Seeking ahead from row 0 to row 2 steps forward, which is allowed.
    QVERIFY(query.seek(2));
    QCOMPARE(query.value(0).toInt(), 2);
    // The test fails if this warning is not printed; the move back is refused by QSqlQuery itself.
    QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::seek: cannot seek backwards in a forward only query");
    QVERIFY(!query.previous());
    // A refused move back leaves the stream where it stood.
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 3);

    // Executing again starts over from the first row.
    QVERIFY(query.exec(select));
    QVERIFY(query.next());
    // last() steps on from row 0 to row 4, the final one.
    QVERIFY(query.last());
    QCOMPARE(query.at(), 4);
    QCOMPARE(query.value(0).toInt(), 4);
    QVERIFY(!query.isNull(0));
    // After the last row there is nothing more.
    QVERIFY(!query.next());
}

void tst_SqlCipherDriver::scrollableResultMovesBack()
{
    createNumbers(5);
    QSqlQuery query(db_);
    // Queries are scrollable unless set forward-only.
    QVERIFY(!query.isForwardOnly());
    // Column 1 is NULL only for v = 1, so isNull can be checked after a move back.
    QVERIFY(query.exec(QStringLiteral("SELECT v, CASE WHEN v = 1 THEN NULL ELSE v END FROM numbers ORDER BY v")));

    QVERIFY(query.seek(2));
    QCOMPARE(query.value(0).toInt(), 2);
    QVERIFY(query.previous());
    QCOMPARE(query.value(0).toInt(), 1);
    QVERIFY(query.isNull(1));
    QVERIFY(query.first());
    QCOMPARE(query.value(0).toInt(), 0);
    QVERIFY(!query.isNull(1));

    // Read to the end, then back to the last row and to the first.
    while (query.next()) {
    }
    // Reading past the end leaves the query after the last row, not on it.
    QCOMPARE(query.at(), int(QSql::AfterLastRow));
    QVERIFY(query.last());
    QCOMPARE(query.at(), 4);
    QCOMPARE(query.value(0).toInt(), 4);
    // A relative seek: from row 4, -2 reaches row 2.
    QVERIFY(query.seek(-2, true));
    QCOMPARE(query.value(0).toInt(), 2);

    // A seek to -1 fails, without setting an error, and the absolute seek to row 0 still works.
    QVERIFY(!query.seek(QSql::BeforeFirstRow));
    QVERIFY(query.seek(0));
    QCOMPARE(query.value(0).toInt(), 0);
    QVERIFY(!query.lastError().isValid());

    // A result without rows has no last row either, and that is no error.
    QVERIFY(query.exec(QStringLiteral("SELECT v FROM numbers WHERE v < 0")));
    QVERIFY(!query.last());
    QVERIFY(!query.first());
    QVERIFY(!query.lastError().isValid());
}

void tst_SqlCipherDriver::modelsShowAllRows()
{
    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO t (name) VALUES ('a'), ('b'), ('c')")));

    QSqlQueryModel queryModel;
    queryModel.setQuery(QStringLiteral("SELECT name FROM t ORDER BY id"), db_);
    QVERIFY2(!queryModel.lastError().isValid(), qPrintable(queryModel.lastError().text()));
    // All three rows are counted.
    QCOMPARE(queryModel.rowCount(), 3);
    // Row 2 is read before row 0, so the model must move back.
    QCOMPARE(queryModel.data(queryModel.index(2, 0)).toString(), QStringLiteral("c"));
    QCOMPARE(queryModel.data(queryModel.index(0, 0)).toString(), QStringLiteral("a"));

    QSqlTableModel tableModel(nullptr, db_);
    tableModel.setTable(QStringLiteral("t"));
    // Held until submitAll, so the edit and the removal are written together.
    tableModel.setEditStrategy(QSqlTableModel::OnManualSubmit);
    QVERIFY2(tableModel.select(), qPrintable(tableModel.lastError().text()));
    QCOMPARE(tableModel.rowCount(), 3);
    QVERIFY(tableModel.setData(tableModel.index(1, 1), QStringLiteral("B")));
    // Removes 'c'; together with the edit of 'b' the names read 'a,B'.
    QVERIFY(tableModel.removeRow(2));
    QVERIFY2(tableModel.submitAll(), qPrintable(tableModel.lastError().text()));
    QVERIFY(query.exec(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM t ORDER BY id)")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("a,B"));
}

void tst_SqlCipherDriver::escapeIdentifier_data()
{
    // The identifier as given, whether it is a table or a field name, and its escaped form.
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("escaped");

    const int table = QSqlDriver::TableName;
    const int field = QSqlDriver::FieldName;
    QTest::newRow("plain") << "t" << table << "\"t\"";
    // Already quoted or bracketed names are returned unchanged.
    QTest::newRow("already quoted") << "\"t\"" << table << "\"t\"";
    QTest::newRow("bracketed") << "[a.b]" << table << "[a.b]";
    QTest::newRow("inner quote doubled") << "odd \"name" << table << "\"odd \"\"name\"";
    // For a table, a dot splits schema from table and each part is quoted alone.
    QTest::newRow("schema and table") << "adb.atest" << table << "\"adb\".\"atest\"";
    QTest::newRow("quoted schema and table") << "\"adb\".\"atest\"" << table << "\"adb\".\"atest\"";
    // For a field the dot is part of the name and is quoted with it.
    QTest::newRow("field keeps its dot") << "person.name" << field << "\"person.name\"";
}

void tst_SqlCipherDriver::escapeIdentifier()
{
    QFETCH(QString, identifier);
    QFETCH(int, type);
    QFETCH(QString, escaped);

    const QSqlDriver* const driver = db_.driver();
    QCOMPARE(driver->escapeIdentifier(identifier, QSqlDriver::IdentifierType(type)), escaped);
    // A bracketed name is passed through but not counted as escaped, hence the separate check.
    QVERIFY(driver->isIdentifierEscaped(escaped, QSqlDriver::IdentifierType(type)) || escaped.startsWith('['));
}

void tst_SqlCipherDriver::attachedTableByQualifiedName()
{
    QSqlQuery query(db_);
    // The attached file gets its own key, 'other'.
    QVERIFY(query.exec(QStringLiteral("ATTACH DATABASE '%1' AS adb KEY 'other'").arg(path(QStringLiteral("a.db")))));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE adb.atest (id INTEGER PRIMARY KEY, text TEXT)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO adb.atest (text) VALUES ('attached')")));
    // A table of the same name in the main file must not be taken instead.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE atest (other INTEGER)")));

    // The qualified name reaches the attached table: id and text, not the main file's column
    // other.
    const QSqlRecord record = db_.record(QStringLiteral("adb.atest"));
    QCOMPARE(fieldNames(record), QStringList({QStringLiteral("id"), QStringLiteral("text")}));
    QCOMPARE(db_.primaryIndex(QStringLiteral("adb.atest")).fieldName(0), QStringLiteral("id"));

    QSqlTableModel model(nullptr, db_);
    // The model reads and updates the attached table through the qualified name.
    model.setTable(QStringLiteral("adb.atest"));
    model.setEditStrategy(QSqlTableModel::OnManualSubmit);
    QVERIFY2(model.select(), qPrintable(model.lastError().text()));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("changed")));
    QVERIFY2(model.submitAll(), qPrintable(model.lastError().text()));
    QVERIFY(query.exec(QStringLiteral("SELECT text FROM adb.atest")));
    QVERIFY(query.next());
    // The change landed in the attached table.
    QCOMPARE(query.value(0).toString(), QStringLiteral("changed"));
}

void tst_SqlCipherDriver::recordTypes_data()
{
    // A declared column type and the QVariant type it must be reported as.
    QTest::addColumn<QString>("declared");
    QTest::addColumn<int>("type");

    QTest::newRow("int") << "int" << int(QVariant::Int);
    QTest::newRow("INTEGER") << "INTEGER" << int(QVariant::Int);
    // bigint keeps 64 bits, where int and INTEGER are reported as 32-bit Int.
    QTest::newRow("bigint keeps 64 bits") << "bigint" << int(QVariant::LongLong);
    QTest::newRow("bool") << "bool" << int(QVariant::Bool);
    QTest::newRow("boolean") << "BOOLEAN" << int(QVariant::Bool);
    // Numeric and decimal types with precision are reported as Double.
    QTest::newRow("numeric with precision") << "numeric(10,2)" << int(QVariant::Double);
    QTest::newRow("decimal") << "decimal(8)" << int(QVariant::Double);
    QTest::newRow("double") << "double precision" << int(QVariant::Double);
    QTest::newRow("varchar") << "varchar(20)" << int(QVariant::String);
    QTest::newRow("blob") << "blob" << int(QVariant::ByteArray);
    // No declared type at all is reported as a string in the table record.
    QTest::newRow("none") << "" << int(QVariant::String);
}

void tst_SqlCipherDriver::recordTypes()
{
    QFETCH(QString, declared);
    QFETCH(int, type);

    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (c %1)").arg(declared)));
    // The table record takes its types from the declaration.
    QCOMPARE(int(db_.record(QStringLiteral("t")).field(0).type()), type);
    QVERIFY(query.exec(QStringLiteral("SELECT c FROM t")));
    // The result record of a column without a type takes its type from a value, and the table has
    // none, so that case is not compared.
    if (!declared.isEmpty()) {
        QCOMPARE(int(query.record().field(0).type()), type);
    }
}

void tst_SqlCipherDriver::computedColumnTypes()
{
    QSqlQuery query(db_);
    // Without a declared type a column has the type of its first value; NULL has none.
    QVERIFY(query.exec(QStringLiteral("SELECT 1, 2.5, 'x', x'00', NULL")));
    const QList<int> types{QVariant::Int, QVariant::Double, QVariant::String, QVariant::ByteArray, QVariant::Invalid};
    QCOMPARE(fieldTypes(query.record()), types);
    QVERIFY(query.next());
    QCOMPARE(query.value(0), QVariant(qlonglong(1)));
    // Stepping to the first row does not change the record's types.
    QCOMPARE(fieldTypes(query.record()), types);

    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (v)")));
    // count(*) gives a row even on an empty table, so 0 + 0.5 is a real value.
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) + 0.5 FROM t WHERE v IS NOT NULL")));
    QCOMPARE(fieldTypes(query.record()), QList<int>{QVariant::Double});
    QVERIFY(query.exec(QStringLiteral("SELECT v + 1 FROM t")));
    // v + 1 over an empty table gives no row and no value, so no type.
    QCOMPARE(fieldTypes(query.record()), QList<int>{QVariant::Invalid});
}

void tst_SqlCipherDriver::resultFieldsNameTheirTable()
{
    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (id INTEGER, name TEXT)")));
    QVERIFY(query.exec(QStringLiteral("SELECT t.id, name AS n, 1 FROM t")));
    const QSqlRecord record = query.record();
    QCOMPARE(record.field(0).tableName(), QStringLiteral("t"));
    QCOMPARE(record.field(1).tableName(), QStringLiteral("t"));
    // The alias names the field, but its table is still t.
    QCOMPARE(record.fieldName(1), QStringLiteral("n"));
    // A literal belongs to no table.
    QVERIFY(record.field(2).tableName().isEmpty());
}

void tst_SqlCipherDriver::primaryIndexAndDefaults()
{
    QSqlQuery query(db_);
    // 'it''s' is SQL quoting for it's; the default comes back unquoted.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE rowids (id INTEGER PRIMARY KEY, note TEXT DEFAULT 'it''s', n INT "
                                      "DEFAULT 7, free TEXT)")));
    // The key's order, not the columns' order, and no automatic numbering for a composite key.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE pairs (b INTEGER, a TEXT, c, PRIMARY KEY (a, b))")));

    const QSqlRecord rowids = db_.record(QStringLiteral("rowids"));
    // An INTEGER PRIMARY KEY is SQLite's rowid and is filled in automatically.
    QVERIFY(rowids.field(QStringLiteral("id")).isAutoValue());
    QVERIFY(!rowids.field(QStringLiteral("n")).isAutoValue());
    QCOMPARE(rowids.field(QStringLiteral("note")).defaultValue(), QVariant(QStringLiteral("it's")));
    QCOMPARE(rowids.field(QStringLiteral("n")).defaultValue().toInt(), 7);
    // A column without a default reports a null one.
    QVERIFY(rowids.field(QStringLiteral("free")).defaultValue().isNull());
    const QSqlIndex rowidKey = db_.primaryIndex(QStringLiteral("rowids"));
    QCOMPARE(fieldNames(rowidKey), QStringList(QStringLiteral("id")));

    const QSqlIndex pairKey = db_.primaryIndex(QStringLiteral("pairs"));
    QCOMPARE(fieldNames(pairKey), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    QVERIFY(!pairKey.field(0).isAutoValue() && !pairKey.field(1).isAutoValue());
    // An unknown table gives an empty index.
    QVERIFY(db_.primaryIndex(QStringLiteral("missing")).isEmpty());

    // The table model finds the row by its key alone: a NULL elsewhere in the row does not hide it.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO pairs VALUES (1, 'x', NULL)")));
    QSqlTableModel model(nullptr, db_);
    model.setTable(QStringLiteral("pairs"));
    QCOMPARE(fieldNames(model.primaryKey()), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    QVERIFY(model.select());
    // With the model's default edit strategy the row is deleted at once, through its key a and b.
    QVERIFY(model.removeRow(0));
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM pairs")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

void tst_SqlCipherDriver::notificationsTellChangedRows()
{
    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE watched (v)")));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE other (v)")));
    QSqlDriver* const driver = db_.driver();
    QVERIFY(driver->hasFeature(QSqlDriver::EventNotifications));
    QVERIFY(driver->subscribeToNotification(QStringLiteral("watched")));
    // Subscribing twice to the same table fails.
    QVERIFY(!driver->subscribeToNotification(QStringLiteral("watched")));
    QCOMPARE(driver->subscribedToNotifications(), QStringList(QStringLiteral("watched")));

    // Lets QSignalSpy store the enum argument of the signal.
    qRegisterMetaType<QSqlDriver::NotificationSource>("QSqlDriver::NotificationSource");
    QSignalSpy spy(driver,
                   QOverload<const QString&, QSqlDriver::NotificationSource, const QVariant&>::of(
                       &QSqlDriver::notification));
    // An insert into a table not subscribed to gives no signal.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO other (v) VALUES (1)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO watched (v) VALUES (1)")));
    const qlonglong rowId = query.lastInsertId().toLongLong();
    // Runs the event loop until the signal arrives or five seconds pass.
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("watched"));
    // The signal's third argument is the rowid of the changed row.
    QCOMPARE(spy.at(0).at(2).toLongLong(), rowId);

    QVERIFY(driver->unsubscribeFromNotification(QStringLiteral("watched")));
    // Unsubscribing twice fails, like subscribing twice.
    QVERIFY(!driver->unsubscribeFromNotification(QStringLiteral("watched")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO watched (v) VALUES (2)")));
    // After unsubscribing no signal comes within 200 ms.
    QVERIFY(!spy.wait(200));
    QCOMPARE(spy.count(), 1);
}

void tst_SqlCipherDriver::regexpOnlyWhenAsked()
{
    QSqlQuery plain(db_);
    // Without the option REGEXP has no function behind it, so the statement fails.
    QVERIFY(!plain.exec(QStringLiteral("SELECT 'abc' REGEXP 'b+'")));

    QSqlDatabase db = QSqlDatabase::addDatabase(DRIVER, QStringLiteral("regexp"));
    connections_ << QStringLiteral("regexp");
    db.setDatabaseName(path(QStringLiteral("main.db")));
    // Options in the same form as Qt's own SQLite driver.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100;QSQLITE_ENABLE_REGEXP=10"));
    QVERIFY(db.open());
    QSqlQuery query(db);
    // A new connection to main.db needs the key again.
    QVERIFY(query.exec(QStringLiteral("PRAGMA key = 'secret'")));
    QVERIFY2(query.exec(QStringLiteral("SELECT 'abc' REGEXP 'b+', 'abc' REGEXP '^b', NULL REGEXP 'b'")),
             qPrintable(query.lastError().text()));
    QVERIFY(query.next());
    // 'b+' matches anywhere in 'abc', '^b' does not match at the start, and NULL gives NULL.
    QCOMPARE(query.value(0).toInt(), 1);
    QCOMPARE(query.value(1).toInt(), 0);
    QVERIFY(query.isNull(2));
    // A faulty pattern is an error, not a row that silently fails to match.
    QVERIFY(query.exec(QStringLiteral("SELECT 'abc' REGEXP '(b'")) ? !query.next() : true);
    QVERIFY(query.lastError().text().contains(QStringLiteral("invalid regular expression"))
            || query.lastError().databaseText().contains(QStringLiteral("invalid regular expression")));
}

void tst_SqlCipherDriver::fullTextSearch_data()
{
    // Each full-text module must be available on the encrypted file.
    QTest::addColumn<QString>("module");

    QTest::newRow("fts3") << "fts3";
    QTest::newRow("fts4") << "fts4";
    QTest::newRow("fts5") << "fts5";
}

void tst_SqlCipherDriver::fullTextSearch()
{
    QFETCH(QString, module);

    QSqlQuery query(db_);
    QVERIFY2(query.exec(QStringLiteral("CREATE VIRTUAL TABLE docs USING %1(body)").arg(module)),
             qPrintable(query.lastError().text()));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO docs (body) VALUES ('encrypted full text'), ('nothing here')")));
    QVERIFY(query.exec(QStringLiteral("SELECT body FROM docs WHERE docs MATCH 'full'")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("encrypted full text"));
    // Only the row that contains 'full' matches.
    QVERIFY(!query.next());
}

void tst_SqlCipherDriver::reportsSqliteKind()
{
    // Qt code that checks the database kind treats this driver as SQLite.
    QCOMPARE(db_.driver()->dbmsType(), QSqlDriver::SQLite);
}

void tst_SqlCipherDriver::nestedQueriesWithSameTextIterateIndependently()
{
    createNumbers(3);
    const QString select = QStringLiteral("SELECT v FROM numbers ORDER BY v");

    QSqlQuery outer(db_);
    QVERIFY(outer.prepare(select));
    QVERIFY(outer.exec());
    QStringList pairs;
    sqlite3_stmt* innerStatement = nullptr;
    // Each outer row runs the same text again while the outer statement is still stepping.
    while (outer.next()) {
        QSqlQuery inner(db_);
        QVERIFY(inner.exec(select));
        // The running outer statement is not handed out again; the inner query gets its own.
        QVERIFY(statementOf(inner) != statementOf(outer));
        innerStatement = statementOf(inner);
        while (inner.next()) {
            pairs << QStringLiteral("%1%2").arg(outer.value(0).toInt()).arg(inner.value(0).toInt());
        }
    }
    // Three by three: every outer value paired with every inner one.
    QCOMPARE(pairs, QStringList({"00", "01", "02", "10", "11", "12", "20", "21", "22"}));

    // The statement the inner query handed back is used again rather than compiled anew.
    QSqlQuery again(db_);
    QVERIFY(again.exec(select));
    QCOMPARE(statementOf(again), innerStatement);
    QVERIFY(again.next());
    QCOMPARE(again.value(0).toInt(), 0);
}

void tst_SqlCipherDriver::preparedQueryRunsManyTimes()
{
    QSqlQuery insert(db_);
    QVERIFY(insert.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)")));
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO t (name) VALUES (?)")));
    // One transaction around the thousand inserts.
    QVERIFY(db_.transaction());
    for (int i = 1; i <= 1000; ++i) {
        insert.addBindValue(QStringLiteral("name %1").arg(i));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        // Row i gets rowid i, 1 to 1000.
        QCOMPARE(insert.lastInsertId(), QVariant(qlonglong(i)));
    }
    QVERIFY(db_.commit());

    // Executed again before its rows are used up, a query starts over from its first row.
    QSqlQuery select(db_);
    QVERIFY(select.prepare(QStringLiteral("SELECT id FROM t WHERE id >= ? ORDER BY id")));
    for (int start : {10, 500, 3}) {
        select.bindValue(0, start);
        QVERIFY(select.exec());
        QVERIFY(select.next());
        QCOMPARE(select.value(0).toInt(), start);
        // The second row follows, so the statement is stepping on the new start value.
        QVERIFY(select.next());
    }

    // Rebinding after exec() leaves the running statement with the values it was executed with.
    QVERIFY(select.prepare(QStringLiteral("SELECT id FROM t WHERE name >= ? ORDER BY id")));
    // Compared as text, only "name 998" and "name 999" are at least "name 998": "name 1000" begins
    // with '1' and "name 99" is a prefix of it.
    select.bindValue(0, QStringLiteral("name %1").arg(998));
    QVERIFY(select.exec());
    select.bindValue(0, QStringLiteral("name %1").arg(1));
    QList<int> ids;
    while (select.next()) {
        ids << select.value(0).toInt();
    }
    QCOMPARE(ids, QList<int>({998, 999}));
}

void tst_SqlCipherDriver::finishedQueryReleasesReadLock()
{
    createNumbers(2);
    QSqlQuery reader(db_);
    QVERIFY(reader.exec(QStringLiteral("SELECT v FROM numbers")));
    while (reader.next()) {
    }
    // The query stays active after its rows are read to the end.
    QVERIFY(reader.isActive());

    // A read lock still held would keep this commit waiting out the busy timeout, then fail.
    QSqlDatabase writer =
        openKeyed(QStringLiteral("writer"), path(QStringLiteral("main.db")), QStringLiteral("secret"));
    QSqlQuery write(writer);
    QVERIFY2(write.exec(QStringLiteral("INSERT INTO numbers (v) VALUES (2)")), qPrintable(write.lastError().text()));
}

void tst_SqlCipherDriver::closeWithLiveQueries()
{
    createNumbers(3);
    // Three queries in different states at the close: one stepping, one executed but never read,
    // one only prepared.
    QSqlQuery reading(db_);
    QVERIFY(reading.exec(QStringLiteral("SELECT v FROM numbers")));
    QVERIFY(reading.next());
    QSqlQuery done(db_);
    QVERIFY(done.exec(QStringLiteral("SELECT count(*) FROM numbers")));
    QSqlQuery prepared(db_);
    QVERIFY(prepared.prepare(QStringLiteral("INSERT INTO numbers (v) VALUES (?)")));

    // Closed while all three are live.
    db_.close();
    QVERIFY(!reading.isActive());
    QVERIFY(!reading.next());
    QVERIFY(!done.isActive());
    prepared.addBindValue(3);
    // The prepared statement cannot run on the closed connection.
    QVERIFY(!prepared.exec());

    // 2. Reopened, the same query objects serve again.
    QVERIFY(db_.open());
    // The reopened file needs its key again; any of the query objects can send it.
    QVERIFY(reading.exec(QStringLiteral("PRAGMA key = 'secret';")));
    // Prepared again: the statement from before the close cannot be used.
    QVERIFY(prepared.prepare(QStringLiteral("INSERT INTO numbers (v) VALUES (?)")));
    prepared.addBindValue(3);
    QVERIFY2(prepared.exec(), qPrintable(prepared.lastError().text()));
    QVERIFY(done.exec(QStringLiteral("SELECT count(*) FROM numbers")));
    QVERIFY(done.next());
    // Three rows from createNumbers plus the one just inserted.
    QCOMPARE(done.value(0).toInt(), 4);
}

void tst_SqlCipherDriver::queriesOutliveRemovedConnection()
{
    const QString name = QStringLiteral("short-lived");
    QSqlDatabase db = openKeyed(name, path(QStringLiteral("short.db")), QStringLiteral("secret"));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT 1 UNION ALL SELECT 2")));
    QVERIFY(query.next());

    // The handle is dropped before removal, so the connection is no longer in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    // Removed already; cleanup must not remove it again.
    connections_.removeOne(name);

    // The query outlives its connection: inactive, and further reads fail.
    QVERIFY(!query.isActive());
    QVERIFY(!query.next());
}

void tst_SqlCipherDriver::handlesExposeSqliteObjects()
{
    const QVariant connection = db_.driver()->handle();
    // The connection handle is exposed under the type name "sqlite3*".
    QCOMPARE(connection.typeName(), "sqlite3*");
    sqlite3* const handle = qvariant_cast<sqlite3*>(connection);
    QVERIFY(handle != nullptr);
    // The variant holds the pointer itself.
    QCOMPARE(*static_cast<sqlite3* const*>(connection.constData()), handle);
    // Compared as canonical paths, so links in the temporary path do not matter.
    QCOMPARE(QFileInfo(QString::fromUtf8(sqlite3_db_filename(handle, "main"))).canonicalFilePath(),
             QFileInfo(path(QStringLiteral("main.db"))).canonicalFilePath());

    QSqlQuery query(db_);
    QVERIFY(query.exec(QStringLiteral("SELECT 1")));
    const QVariant statement = query.result()->handle();
    // A query's handle is its SQLite statement, whose text is the query's text.
    QCOMPARE(statement.typeName(), "sqlite3_stmt*");
    QCOMPARE(QString::fromUtf8(sqlite3_sql(qvariant_cast<sqlite3_stmt*>(statement))), QStringLiteral("SELECT 1"));
}

void tst_SqlCipherDriver::statementCacheEvictsLeastRecentlyUsed()
{
    // Statements compiled straight on the connection, outside the driver, to feed the cache by
    // hand.
    sqlite3* const handle = qvariant_cast<sqlite3*>(db_.driver()->handle());
    const auto compile = [handle](const QString& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr);
        return statement;
    };
    const QString a = QStringLiteral("SELECT 1");
    const QString b = QStringLiteral("SELECT 2");
    const QString c = QStringLiteral("SELECT 3");
    sqlite3_stmt* const a1 = compile(a);
    // Two separate statements for the same text a.
    sqlite3_stmt* const a2 = compile(a);
    sqlite3_stmt* const statementC = compile(c);
    QVERIFY(a1 != nullptr && a2 != nullptr && statementC != nullptr);

    // Holds at most three statements.
    SqlCipherStatementCache cache(3);
    cache.put(a, a1);
    cache.put(b, compile(b));
    cache.put(a, a2);
    // Several statements can wait under one text; take returns the one put last first: a2, then
    // a1.
    QCOMPARE(cache.take(a), a2);
    QCOMPARE(cache.take(a), a1);
    // No statement is left for a, so take gives null.
    QVERIFY(cache.take(a) == nullptr);

    // b is now the oldest entry, so the first statement beyond capacity pushes it out.
    cache.put(a, a1);
    cache.put(c, statementC);
    cache.put(a, a2);
    // Four puts into a cache of three: b went, the other three stay.
    QCOMPARE(cache.size(), 3);
    QVERIFY(cache.take(b) == nullptr);
    QCOMPARE(cache.take(c), statementC);
    QCOMPARE(cache.take(a), a2);
    QCOMPARE(cache.take(a), a1);
    // The cache is empty again after these takes; the last three puts fill it back to capacity.
    cache.put(a, a1);
    cache.put(a, a2);
    cache.put(c, statementC);
}

QTEST_GUILESS_MAIN(tst_SqlCipherDriver)
#include "tst_SqlCipherDriver.moc"
