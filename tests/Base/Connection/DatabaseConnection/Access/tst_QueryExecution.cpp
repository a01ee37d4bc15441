// Running statements on a real encrypted file: execute, transactions, the fetch family, result
// parsing and the error signals that go with each failure.

#include "DatabaseTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/QSqlQueryWrapper.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherConnectionState.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QDir>
#include <QtTest>

#include <limits>
#include <memory>

using namespace quorin::tests;
using quorin::base::connection::databaseconnection::QSqlQueryWrapper;
using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::domain::api::ISqlQuery;
namespace sqlhelper = quorin::base::connection::databaseconnection::sqlhelper;

namespace {

// A statement given as plain text, for SQL that the builder does not compose.
class TextQuery : public ISqlQuery
{
public:
    // Stores the text and binds exactly as given, so the connection prepares this string
    // unchanged. Texts used with it start with a blank, like the builder's own output, for example
    // " SELECT name FROM item".
    explicit TextQuery(const QString& text, const QVariantList& binds = {}) : text_(text), binds_(binds) {}
    const QString& getPreparedQueryString() const override { return text_; }
    const QList<QVariant>& getBindValues() const override { return binds_; }

private:
    QString text_;
    QVariantList binds_;
};

// Fails when its first row is computed, after it was prepared without complaint.
const TextQuery overflowingSelect(QStringLiteral("SELECT abs(?)"),
                                  {QVariant(std::numeric_limits<qint64>::min())});

// Builds an insert into item, for example insertItem("a", 1) gives " INSERT INTO item (name,
// amount) VALUES(?,?)" with the binds "a" and 1. The name column is UNIQUE, so a second insert
// with the same name fails at execution.
SqlQuery insertItem(const QString& name, int amount)
{
    return SqlQuery().insertTableColumnValuePairs("item", {{"name", name}, {"amount", amount}});
}

// Copies the text and binds into a new TextQuery owned by the pointer, so the result does not
// depend on the argument outliving the call. This is how temporaries such as insertItem(...) end
// up in the shared-pointer list that executeTransaction takes.
QSharedPointer<ISqlQuery> shared(const ISqlQuery& query)
{
    return QSharedPointer<ISqlQuery>(new TextQuery(query.getPreparedQueryString(), query.getBindValues()));
}

} // namespace

// Every slot runs on a fresh encrypted database made in init, with the tables item and empty_table
// and an event log that records log lines and error signals in order.
class tst_QueryExecution : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void executeInsertReportsTheRowId();
    void executeRoundTripsValues_data();
    void executeRoundTripsValues();
    void executeFailures_data();
    void executeFailures();
    void updateMatchingNoRowSucceeds();

    void executeTransaction_data();
    void executeTransaction();
    void executeTransactionNestsInCallersTransaction();
    void failedCommitRollsBack();
    void executeReusesItsStatementSafely();

    void fetchRows();
    void fetchFailures_data();
    void fetchFailures();
    void fetchWithCallbackStreamsEveryRow();
    void fetchWithCallbackOverEmptyTable();
    void streamBrokenOffIsAFailure_data();
    void streamBrokenOffIsAFailure();

    void parseQueryResultOfInactiveStatement();
    void parseQueryResultOfExecutedStatement();
    void bindValuesToQuery();
    void bindValuesToQueryWithUnpreparableText();

    void fetchSingleValue_data();
    void fetchSingleValue();
    void fetchSingleRow_data();
    void fetchSingleRow();
    void fetchSingleColumn_data();
    void fetchSingleColumn();

    void nullColumnsFallBackToDefaults();
    void attachExportAndDetach_data();
    void attachExportAndDetach();

private:
    // Valid only between init and cleanup, because cleanup resets db_.
    SqliteConnection& connection() { return db_->connection(); }
    // Reads the names through db_->rows, not through the connection's fetch methods, sorted by
    // name so the comparisons do not depend on insert order.
    QStringList itemNames() const;

    // Both members are rebuilt for every test, so event counts and table contents never carry over
    // from one test to the next.
    std::unique_ptr<EventLog> log_;
    std::unique_ptr<TestDatabase> db_;
};

void tst_QueryExecution::initTestCase()
{
    // Runs once before all tests; the driver is registered before any TestDatabase opens a file.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // QSignalSpy can only record the error signal's argument if its type is a registered metatype.
    qRegisterMetaType<DatabaseConnectionError>();
    // Turns on every quorin category, so the critical and warning lines the tests count reach the
    // log.
    QLoggingCategory::setFilterRules(QStringLiteral("quorin.*=true"));
}

void tst_QueryExecution::init()
{
    log_ = std::make_unique<EventLog>();
    db_ = std::make_unique<TestDatabase>();
    // The table setup uses db_->exec. The tests later compare exact event counts, so anything
    // logged here must not be counted.
    QVERIFY(db_->open());
    QVERIFY(db_->exec("CREATE TABLE item (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE NOT NULL,"
                      " amount INTEGER, note TEXT)"));
    QVERIFY(db_->exec("CREATE TABLE empty_table (v INTEGER)"));
    // The log starts watching only after the tables exist, and clear then drops anything recorded
    // so far. A test that expects exactly two events therefore sees only its own.
    log_->watch(connection());
    log_->clear();
}

void tst_QueryExecution::cleanup()
{
    // The connection is destroyed first, while the log that watches it still exists.
    db_.reset();
    log_.reset();
}

QStringList tst_QueryExecution::itemNames() const
{
    QStringList names;
    for (const QVariantList& row : db_->rows("SELECT name FROM item ORDER BY name"))
        names.append(row.first().toString());
    return names;
}

// item.id is INTEGER PRIMARY KEY AUTOINCREMENT. The first two inserts get 1 and 2, and an insert
// that names id 40 reports 40, not 3.
void tst_QueryExecution::executeInsertReportsTheRowId()
{
    QSignalSpy errors(&connection(), &SqliteConnection::error);

    const auto first = connection().execute(insertItem("a", 1));
    const auto second = connection().execute(insertItem("b", 2));
    const auto chosen = connection().execute(
        SqlQuery().insertTableColumnValuePairs("item", {{"id", 40}, {"name", "c"}, {"amount", 3}}));

    QVERIFY(first.success && second.success && chosen.success);
    QCOMPARE(first.lastInsertId, quint64(1));
    QCOMPARE(second.lastInsertId, quint64(2));
    QCOMPARE(chosen.lastInsertId, quint64(40));
    QCOMPARE(db_->rows("SELECT id, name, amount FROM item ORDER BY id"),
             (QList<QVariantList>{{1, "a", 1}, {2, "b", 2}, {40, "c", 3}}));
    QCOMPARE(errors.count(), 0);
}

// Column v of table anything has no declared type, so each value keeps its own storage class and
// is read back unchanged.
void tst_QueryExecution::executeRoundTripsValues_data()
{
    QTest::addColumn<QVariant>("value");

    QTest::newRow("int") << QVariant(-17);
    QTest::newRow("64-bit") << QVariant(qlonglong(1) << 40);
    QTest::newRow("double") << QVariant(21.625);
    QTest::newRow("text") << QVariant(QString::fromUtf8("Kühlraum 3 — ±0,5 °C"));
    QTest::newRow("text with quotes") << QVariant(QString("O'Brien; DROP TABLE item; --"));
    // The blob holds zero bytes inside it, so a text conversion could cut it short.
    QTest::newRow("blob with zero bytes") << QVariant(QByteArray("\x00\x01\xff\x00z", 5));
}

void tst_QueryExecution::executeRoundTripsValues()
{
    QFETCH(QVariant, value);
    QVERIFY(db_->exec("CREATE TABLE anything (v)"));

    QVERIFY(connection().execute(SqlQuery().insertTable("anything").column("v").value(value)).success);

    const QVariant read = connection().fetchSingleValue(SqlQuery().selectColumn("v").fromTable("anything"));
    // A blob is compared byte for byte. Other values are compared by their text form, because the
    // type read back can differ from the bound one while the value stays the same.
    if (value.userType() == QMetaType::QByteArray)
        QCOMPARE(read.toByteArray(), value.toByteArray());
    else
        QCOMPARE(read.toString(), value.toString());
    // The count query runs without error and returns 0. The quoted "DROP TABLE item" went in as a
    // bound value and was never run as SQL.
    QCOMPARE(db_->value("SELECT count(*) FROM item").toInt(), 0);
}

void tst_QueryExecution::executeFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QList<int>>("errors");

    // Each text starts with a blank, in the builder's style. The first two fail when prepared: one
    // has a misspelled keyword and the other names an unknown table. The NULL name passes
    // preparation but breaks NOT NULL when the row is written.
    QTest::newRow("syntax error fails at preparation")
        << " SELEC name FROM item" << QVariantList{} << errorCodes({DatabaseConnectionError::PREPARATION_FAILED});
    QTest::newRow("unknown table fails at preparation")
        << " DELETE FROM no_such_table" << QVariantList{} << errorCodes({DatabaseConnectionError::PREPARATION_FAILED});
    QTest::newRow("constraint fails at execution")
        << " INSERT INTO item (name) VALUES(?)" << QVariantList{QVariant()}
        << errorCodes({DatabaseConnectionError::EXECUTION_FAILED});
}

void tst_QueryExecution::executeFailures()
{
    QFETCH(QString, text);
    QFETCH(QVariantList, binds);
    QFETCH(QList<int>, errors);
    QSignalSpy spy(&connection(), &SqliteConnection::error);

    const auto result = connection().execute(TextQuery(text, binds));

    // On failure lastInsertId stays 0, whichever stage failed.
    QVERIFY(!result.success);
    QCOMPARE(result.lastInsertId, quint64(0));
    QCOMPARE(errorCodes(spy), errors);
    // The signal follows the log line.
    QCOMPARE(log_->events().size(), 2);
    QVERIFY2(log_->events().at(0).startsWith("critical: quorin.SqliteConnection"),
             qPrintable(log_->events().join('\n')));
    QVERIFY(log_->events().at(1).startsWith("signal"));
}

void tst_QueryExecution::updateMatchingNoRowSucceeds()
{
    QSignalSpy errors(&connection(), &SqliteConnection::error);

    const auto result = connection().execute(
        SqlQuery().updateTable("item").setColumnValuePair({"amount", 5}).whereColumn("id").equals(999));

    // An UPDATE that matches no row (there is no id 999) still counts as success and emits
    // nothing.
    QVERIFY(result.success);
    QCOMPARE(errors.count(), 0);
}

// Each step is a small command. "null" is a null pointer, "syntax" is an insert that cannot be
// prepared, "rename a" sets name a to z, and any other word inserts that name. In the first row a
// and b are inserted, a becomes z and c is added, so the sorted names are b, c, z. In the second
// row the third step inserts a again and breaks UNIQUE, so everything is undone and one critical
// line appears, but no signal. A null step undoes the earlier insert without logging or
// signalling.
void tst_QueryExecution::executeTransaction_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<int>("criticalLines");
    QTest::addColumn<QStringList>("namesAfter");

    QTest::newRow("all succeed") << QStringList{"a", "b", "rename a", "c"} << true << QList<int>{} << 0
                                 << QStringList{"b", "c", "z"};
    QTest::newRow("third fails at execution: nothing kept")
        << QStringList{"a", "b", "a", "c"} << false << QList<int>{} << 1 << QStringList{};
    QTest::newRow("third fails at preparation: nothing kept")
        << QStringList{"a", "b", "syntax"} << false << errorCodes({DatabaseConnectionError::PREPARATION_FAILED}) << 1
        << QStringList{};
    QTest::newRow("null statement: nothing kept")
        << QStringList{"a", "null", "b"} << false << QList<int>{} << 0 << QStringList{};
    QTest::newRow("empty list") << QStringList{} << true << QList<int>{} << 0 << QStringList{};
}

void tst_QueryExecution::executeTransaction()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, succeeds);
    QFETCH(QList<int>, errors);
    QFETCH(int, criticalLines);
    QFETCH(QStringList, namesAfter);

    QList<QSharedPointer<ISqlQuery>> queries;
    for (const QString& step : steps) {
        if (step == "null")
            queries.append(QSharedPointer<ISqlQuery>());
        else if (step == "syntax")
            queries.append(shared(TextQuery(" INSERT INTO item name VALUES(?)", {"x"})));
        else if (step == "rename a")
            queries.append(shared(
                SqlQuery().updateTable("item").setColumnValuePair({"name", "z"}).whereColumn("name").equals("a")));
        else
            queries.append(shared(insertItem(step, 1)));
    }
    QSignalSpy spy(&connection(), &SqliteConnection::error);

    // executeTransaction returns only a bool; the rows left behind show whether earlier steps were
    // rolled back.
    QCOMPARE(connection().executeTransaction(queries), succeeds);

    QCOMPARE(itemNames(), namesAfter);
    QCOMPARE(errorCodes(spy), errors);
    QCOMPARE(log_->countLevel("critical"), criticalLines);
    // No transaction is left open on any path.
    QVERIFY(db_->exec("BEGIN"));
    QVERIFY(db_->exec("ROLLBACK"));
}

void tst_QueryExecution::executeTransactionNestsInCallersTransaction()
{
    // The caller's own transaction is opened on db_ and already holds the row 'outer'.
    QVERIFY(db_->exec("BEGIN"));
    QVERIFY(db_->exec("INSERT INTO item (name) VALUES ('outer')"));

    // A failing inner part is undone alone; the caller's transaction and its rows stay.
    QVERIFY(!connection().executeTransaction({shared(insertItem("a", 1)), shared(insertItem("outer", 2))}));
    QVERIFY(quorin::base::connection::sqlcipherdriver::isInsideTransaction(connection().getDatabase()));
    QCOMPARE(itemNames(), QStringList{"outer"});

    // A succeeding inner part is kept, but only the caller commits or rolls back.
    QVERIFY(connection().executeTransaction({shared(insertItem("b", 1))}));
    QVERIFY(quorin::base::connection::sqlcipherdriver::isInsideTransaction(connection().getDatabase()));
    QCOMPARE(itemNames(), (QStringList{"b", "outer"}));
    // The final ROLLBACK removes both 'b' and 'outer'. This shows that the succeeding inner call
    // did not commit on its own.
    QVERIFY(db_->exec("ROLLBACK"));
    QCOMPARE(itemNames(), QStringList{});
}

void tst_QueryExecution::failedCommitRollsBack()
{
    // A second connection reading the same file holds a shared lock, so the commit cannot take
    // the exclusive lock it needs before the (shortened) busy timeout runs out.
    SqliteConnection reader(uniqueConnectionName(), nullptr);
    // The second connection opens the same file with the same key. The empty arguments are passed
    // as they stand.
    QVERIFY(reader.openDatabase(db_->filePath(), {}, {}, testKey));
    QVERIFY(db_->exec("INSERT INTO item (name) VALUES ('x'), ('y')"));
    QSqlQuery reading(reader.getDatabase());
    QVERIFY(reading.exec("SELECT name FROM item"));
    // Stepping to the first row keeps the reader's statement open, and with it the shared lock.
    QVERIFY(reading.next());
    // This lowers the busy timeout on the connection under test to 50 ms, so the failing commit
    // returns quickly.
    QVERIFY(db_->exec("PRAGMA busy_timeout = 50"));
    QSignalSpy spy(&connection(), &SqliteConnection::error);

    // The insert itself succeeds, and the failure comes at commit. The test expects
    // EXECUTION_FAILED, a critical line that mentions commit, and no transaction left open.
    QVERIFY(!connection().executeTransaction({shared(insertItem("a", 1))}));

    QCOMPARE(errorCodes(spy), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
    QVERIFY(log_->has("critical", "commit"));
    QVERIFY(!quorin::base::connection::sqlcipherdriver::isInsideTransaction(connection().getDatabase()));
    // The reader's lock is released before itemNames reads. Only x and y remain, so the insert of
    // a was rolled back.
    reading.finish();
    QCOMPARE(itemNames(), (QStringList{"x", "y"}));
}

void tst_QueryExecution::executeReusesItsStatementSafely()
{
    // The same SqlQuery object is run twice: first it succeeds, then it fails on the UNIQUE name.
    const SqlQuery first = insertItem("a", 1);
    QVERIFY(connection().execute(first).success);
    // The same text again, now refused by the UNIQUE constraint, then with other values.
    QVERIFY(!connection().execute(first).success);
    const quint64 idOfB = connection().execute(insertItem("b", 2)).lastInsertId;
    // After the failed run, a different insert must still report its own row id, the one the table
    // really holds for b.
    QCOMPARE(idOfB, db_->value("SELECT id FROM item WHERE name = 'b'").toULongLong());
    // A reopened connection has none of the old statements; the kept one must not be used.
    connection().closeDatabase();
    QVERIFY(db_->open());
    QVERIFY(connection().execute(insertItem("c", 3)).success);
    QCOMPARE(itemNames(), (QStringList{"a", "b", "c"}));
    // A read run through execute() must not keep its read lock until the next call.
    QVERIFY(connection().execute(TextQuery("SELECT name FROM item")).success);
    SqliteConnection writer(uniqueConnectionName(), nullptr);
    QVERIFY(writer.openDatabase(db_->filePath(), {}, {}, testKey));
    QVERIFY(execRaw(writer.getDatabase(), "PRAGMA busy_timeout = 50"));
    QVERIFY(execRaw(writer.getDatabase(), "INSERT INTO item (name) VALUES ('d')"));
}

void tst_QueryExecution::fetchRows()
{
    QVERIFY(db_->exec("INSERT INTO item (name, amount) VALUES ('a', 3), ('b', 1), ('c', 2)"));
    QSignalSpy errors(&connection(), &SqliteConnection::error);

    // Sorting by amount in descending order gives a(3), c(2), b(1).
    QCOMPARE(connection().fetch(SqlQuery().selectColumns({"name", "amount"}).fromTable("item")
                                    .orderBy("amount", SqlQuery::DESC)),
             (QList<QList<QVariant>>{{"a", 3}, {"c", 2}, {"b", 1}}));
    // Amounts 3 and 2 lie between 2 and 3. Leaving out name a leaves only c.
    QCOMPARE(connection().fetch(SqlQuery().selectColumn("name").fromTable("item").whereColumn("amount")
                                    .between(2, 3).andColumn("name").isNotEqual("a")),
             (QList<QList<QVariant>>{{"c"}}));
    // No row matches, so the result is an empty list and no error.
    QCOMPARE(connection().fetch(SqlQuery().selectColumn("name").fromTable("item").whereColumn("amount")
                                    .isGreater(10)),
             QList<QList<QVariant>>{});
    // A count over all rows comes back as one row with one column holding 3.
    QCOMPARE(connection().fetch(SqlQuery().selectCount(SqlQuery::ALL, "").fromTable("item")),
             (QList<QList<QVariant>>{{3}}));
    QCOMPARE(errors.count(), 0);
}

void tst_QueryExecution::fetchFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QList<int>>("errors");

    QTest::newRow("preparation") << " SELECT name FROM no_such_table" << QVariantList{}
                                 << errorCodes({DatabaseConnectionError::PREPARATION_FAILED});
    // The execution case uses overflowingSelect. Its prepared text is valid, but abs() of the
    // smallest 64-bit integer has no 64-bit result, so SQLite fails while computing the row.
    QTest::newRow("execution") << overflowingSelect.getPreparedQueryString() << overflowingSelect.getBindValues()
                               << errorCodes({DatabaseConnectionError::EXECUTION_FAILED});
}

void tst_QueryExecution::fetchFailures()
{
    QFETCH(QString, text);
    QFETCH(QVariantList, binds);
    QFETCH(QList<int>, errors);
    const TextQuery query(text, binds);

    QSignalSpy spy(&connection(), &SqliteConnection::error);
    // The list form returns an empty list, and the run logs exactly one critical line before the
    // signal.
    QVERIFY(connection().fetch(query).isEmpty());
    QCOMPARE(errorCodes(spy), errors);
    QCOMPARE(log_->countLevel("critical"), 1);
    QVERIFY(log_->events().last().startsWith("signal"));

    spy.clear();
    int calls = 0;
    // The callback form must never call the callback when the failure comes before any row, and it
    // emits the same error code.
    connection().fetch(query, [&calls](const QList<QVariant>&, int) { ++calls; });
    QCOMPARE(calls, 0);
    QCOMPARE(errorCodes(spy), errors);
}

void tst_QueryExecution::fetchWithCallbackStreamsEveryRow()
{
    const int rowCount = 2500;
    // The 2500 inserts run inside one transaction on db_ and are committed together.
    QVERIFY(db_->exec("BEGIN"));
    for (int i = 1; i <= rowCount; ++i)
        QVERIFY(db_->exec(QStringLiteral("INSERT INTO item (name, amount) VALUES ('n%1', %1)").arg(i)));
    QVERIFY(db_->exec("COMMIT"));
    QSignalSpy errors(&connection(), &SqliteConnection::error);

    int calls = 0;
    bool inOrder = true;
    QSet<int> sizes;
    // The callback gets each row in order with its columns as selected (amount first), plus an int
    // that the test collects into sizes.
    connection().fetch(SqlQuery().selectColumns({"amount", "name"}).fromTable("item").orderBy("id", SqlQuery::ASC),
                       [&](const QList<QVariant>& row, int size) {
                           ++calls;
                           sizes.insert(size);
                           // Row number calls must hold amount calls and name "n" followed by
                           // calls. For example, the 7th call must see {7, "n7"}.
                           inOrder = inOrder && row.size() == 2 && row.at(0).toInt() == calls
                                     && row.at(1).toString() == QStringLiteral("n%1").arg(calls);
                       });

    QCOMPARE(calls, rowCount);
    QVERIFY(inOrder);
    // Every call passed -1 as its second argument, never a real row count.
    QCOMPARE(sizes, QSet<int>{-1});
    QCOMPARE(errors.count(), 0);
}

void tst_QueryExecution::fetchWithCallbackOverEmptyTable()
{
    QSignalSpy errors(&connection(), &SqliteConnection::error);
    int calls = 0;

    // An empty result is not an error: no calls and no signal.
    connection().fetch(SqlQuery().selectColumn("v").fromTable("empty_table"),
                       [&calls](const QList<QVariant>&, int) { ++calls; });

    QCOMPARE(calls, 0);
    QCOMPARE(errors.count(), 0);
}

void tst_QueryExecution::streamBrokenOffIsAFailure_data()
{
    QTest::addColumn<bool>("damagePage");

    QTest::newRow("error computing a row") << false;
    QTest::newRow("damaged page") << true;
}

void tst_QueryExecution::streamBrokenOffIsAFailure()
{
    QFETCH(bool, damagePage);
    constexpr int rowCount = 3000;
    // This inserts 3000 rows. Each row has a 200-character hex note from hex(randomblob(100)), so
    // the table fills many pages of the file.
    QVERIFY(db_->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                     " INSERT INTO item (name, amount, note) SELECT 'n' || i, i, hex(randomblob(100)) FROM n")
                          .arg(rowCount)));
    // Either SQLite fails to compute row 1000, or a page three quarters into the file fails its check.
    TextQuery query("SELECT name, CASE WHEN amount = 1000 THEN abs(?) ELSE amount END FROM item ORDER BY id",
                    {QVariant(std::numeric_limits<qint64>::min())});
    if (damagePage) {
        // In the damaged-page case the plain query is used, so only the damage can stop it.
        query = TextQuery("SELECT name, amount FROM item ORDER BY id");
        // 200 bytes are overwritten while the connection is closed, and the file is reopened
        // afterwards. For example, a file of 1,000,000 bytes is written at offset 750,000.
        connection().closeDatabase();
        QFile file(db_->filePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() * 3 / 4));
        QVERIFY(file.write(QByteArray(200, '\xAA')) == 200);
        file.close();
        QVERIFY(db_->open());
    }
    QSignalSpy spy(&connection(), &SqliteConnection::error);

    int delivered = 0;
    // This fetch overload returns false when the stream stops partway. Rows before the break were
    // already delivered to the callback.
    QVERIFY(!connection().fetch(query, [&delivered](const QList<QVariant>&, int) { ++delivered; }));
    // At least one row but not all 3000 arrived. The count is printed if the check fails.
    QVERIFY2(delivered > 0 && delivered < rowCount, qPrintable(QString::number(delivered)));
    QCOMPARE(errorCodes(spy), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
    QCOMPARE(log_->countLevel("critical"), 1);

    // The readers that return whole results give nothing rather than the rows before the break.
    spy.clear();
    // The list form drops the rows it had already collected and returns an empty list, with one
    // EXECUTION_FAILED signal.
    QCOMPARE(connection().fetch(query), QList<QList<QVariant>>{});
    QCOMPARE(errorCodes(spy), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
}

void tst_QueryExecution::parseQueryResultOfInactiveStatement()
{
    QSignalSpy errors(&connection(), &SqliteConnection::error);
    // The wrapper is built on the connection's database but never executed, so its result is not
    // active.
    QSqlQueryWrapper notRun(connection().getDatabase());

    // Each overload emits RESULT_NOT_ACTIVE once, which makes two signals, and writes no critical
    // or warning line.
    QVERIFY(connection().parseQueryResult(notRun).isEmpty());
    int calls = 0;
    connection().parseQueryResult(notRun, [&calls](const QList<QVariant>&, int) { ++calls; });

    QCOMPARE(calls, 0);
    QCOMPARE(errorCodes(errors),
             errorCodes({DatabaseConnectionError::RESULT_NOT_ACTIVE, DatabaseConnectionError::RESULT_NOT_ACTIVE}));
    QCOMPARE(log_->countLevel("critical") + log_->countLevel("warning"), 0);
}

void tst_QueryExecution::parseQueryResultOfExecutedStatement()
{
    QVERIFY(db_->exec("INSERT INTO item (name, amount, note) VALUES ('a', 1, 'x'), ('b', 2, NULL)"));
    QSqlQueryWrapper statement(connection().getDatabase());
    QVERIFY(statement.exec("SELECT name, amount FROM item ORDER BY id"));

    // For a statement the caller executed, the list form returns every remaining row in order.
    QCOMPARE(connection().parseQueryResult(statement), (QList<QList<QVariant>>{{"a", 1}, {"b", 2}}));

    QSqlQueryWrapper again(connection().getDatabase());
    QVERIFY(again.exec("SELECT id, note FROM item ORDER BY id"));
    QList<QList<QVariant>> streamed;
    connection().parseQueryResult(again, [&streamed](const QList<QVariant>& row, int) { streamed.append(row); });
    QCOMPARE(streamed.size(), 2);
    QCOMPARE(streamed.at(0), (QList<QVariant>{1, "x"}));
    QCOMPARE(streamed.at(1).at(0).toInt(), 2);
    // The NULL note of row b arrives as a value that isSqlValueValid rejects, while the text 'x'
    // of row a compares equal to "x".
    QVERIFY(!sqlhelper::isSqlValueValid(streamed.at(1).at(1)));
}

void tst_QueryExecution::bindValuesToQuery()
{
    QSignalSpy errors(&connection(), &SqliteConnection::error);
    QSqlQueryWrapper statement(connection().getDatabase());

    // bindValuesToQuery prepares the text and binds the values in order. The statement still has
    // to be executed by the caller.
    QVERIFY(connection().bindValuesToQuery(statement, " SELECT ?, ?", {"first", 2}));
    QVERIFY(statement.exec());
    QVERIFY(statement.next());
    QCOMPARE(statement.value(0).toString(), QString("first"));
    QCOMPARE(statement.value(1).toInt(), 2);

    // The number of values is not checked against the placeholders.
    QSqlQueryWrapper more(connection().getDatabase());
    // Three values for one placeholder are accepted. The first bound value is still 1.
    QVERIFY(connection().bindValuesToQuery(more, " SELECT ?", {1, 2, 3}));
    QCOMPARE(more.boundValue(0).toInt(), 1);
    QCOMPARE(errors.count(), 0);
}

void tst_QueryExecution::bindValuesToQueryWithUnpreparableText()
{
    QSignalSpy errors(&connection(), &SqliteConnection::error);
    QSqlQueryWrapper statement(connection().getDatabase());

    // The text cannot be prepared. The method returns false, logs one critical line followed by
    // the PREPARATION_FAILED signal, and binds nothing.
    QVERIFY(!connection().bindValuesToQuery(statement, " SELECT FROM WHERE", {1}));

    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::PREPARATION_FAILED}));
    QCOMPARE(log_->countLevel("critical"), 1);
    QVERIFY(log_->events().last().startsWith("signal"));
    QVERIFY(statement.boundValues().isEmpty());
}

void tst_QueryExecution::fetchSingleValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("warning");

    // Against rows a(10), b(20) and c(30): count gives 3 and amount 20 gives b. No match gives an
    // invalid QVariant with no warning. Amount > 10 matches b and c, which is 2 rows of 1 column.
    // The two-column select matches 1 row.
    QTest::newRow("count") << " SELECT count(*) FROM item" << QVariant(3) << "";
    QTest::newRow("one value") << " SELECT name FROM item WHERE amount = 20" << QVariant("b") << "";
    QTest::newRow("no rows: silent") << " SELECT name FROM item WHERE amount > 100" << QVariant() << "";
    QTest::newRow("two rows") << " SELECT name FROM item WHERE amount > 10" << QVariant() << "2 row(s) and 1 column(s)";
    QTest::newRow("two columns") << " SELECT name, amount FROM item WHERE amount = 20" << QVariant()
                                 << "1 row(s) and 2 column(s)";
}

void tst_QueryExecution::fetchSingleValue()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    QFETCH(QString, warning);
    QVERIFY(db_->exec("INSERT INTO item (name, amount) VALUES ('a', 10), ('b', 20), ('c', 30)"));
    QSignalSpy errors(&connection(), &SqliteConnection::error);

    const QVariant value = connection().fetchSingleValue(TextQuery(text));

    // Validity is compared first, because a result that is too large must come back invalid, just
    // like an empty one.
    QCOMPARE(value.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(value.toString(), expected.toString());
    if (warning.isEmpty()) {
        QCOMPARE(errors.count(), 0);
        QCOMPARE(log_->countLevel("warning"), 0);
    } else {
        // A result that is too large gives a warning line with the row and column counts, followed
        // by an UNEXPECTED_RESULT signal.
        QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::UNEXPECTED_RESULT}));
        QVERIFY2(log_->has("warning", "The result should consist of 1 or 0 values but instead it consists of"),
                 qPrintable(log_->events().join('\n')));
        QVERIFY(log_->has("warning", warning));
        QVERIFY(log_->events().last().startsWith("signal"));
    }
}

void tst_QueryExecution::fetchSingleRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("expected");
    QTest::addColumn<QString>("warning");

    // One row returns its values in select order. No row returns an empty list quietly. Three rows
    // also return an empty list, with a warning that names the count.
    QTest::newRow("one row") << " SELECT name, amount FROM item WHERE amount = 20" << QVariantList{"b", 20} << "";
    QTest::newRow("no rows: silent") << " SELECT name FROM item WHERE amount > 100" << QVariantList{} << "";
    QTest::newRow("three rows") << " SELECT name, amount FROM item" << QVariantList{}
                                << "The result should consist of 1 or 0 rows but instead it consists of 3 rows";
}

void tst_QueryExecution::fetchSingleRow()
{
    QFETCH(QString, text);
    QFETCH(QVariantList, expected);
    QFETCH(QString, warning);
    QVERIFY(db_->exec("INSERT INTO item (name, amount) VALUES ('a', 10), ('b', 20), ('c', 30)"));
    QSignalSpy errors(&connection(), &SqliteConnection::error);

    QCOMPARE(connection().fetchSingleRow(TextQuery(text)), expected);

    if (warning.isEmpty()) {
        QCOMPARE(errors.count(), 0);
        QCOMPARE(log_->countLevel("warning"), 0);
    } else {
        QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::UNEXPECTED_RESULT}));
        QVERIFY2(log_->has("warning", warning), qPrintable(log_->events().join('\n')));
        QVERIFY(log_->events().last().startsWith("signal"));
    }
}

void tst_QueryExecution::fetchSingleColumn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("expected");
    QTest::addColumn<QString>("warning");

    // With one column, every row's value comes back, here c, b, a in descending order of amount.
    // Two columns give an empty list and a warning.
    QTest::newRow("one column") << " SELECT name FROM item ORDER BY amount DESC" << QVariantList{"c", "b", "a"} << "";
    QTest::newRow("no rows: silent") << " SELECT name FROM item WHERE amount > 100" << QVariantList{} << "";
    QTest::newRow("two columns") << " SELECT name, amount FROM item" << QVariantList{} << "consists of 2 columns";
}

void tst_QueryExecution::fetchSingleColumn()
{
    QFETCH(QString, text);
    QFETCH(QVariantList, expected);
    QFETCH(QString, warning);
    QVERIFY(db_->exec("INSERT INTO item (name, amount) VALUES ('a', 10), ('b', 20), ('c', 30)"));
    QSignalSpy errors(&connection(), &SqliteConnection::error);

    QCOMPARE(connection().fetchSingleColumn(TextQuery(text)), expected);

    if (warning.isEmpty()) {
        QCOMPARE(errors.count(), 0);
        QCOMPARE(log_->countLevel("warning"), 0);
    } else {
        QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::UNEXPECTED_RESULT}));
        QVERIFY2(log_->has("warning", "The result should consist of exactly 1 or 0 columns but instead it"),
                 qPrintable(log_->events().join('\n')));
        QVERIFY(log_->has("warning", warning));
        QVERIFY(log_->events().last().startsWith("signal"));
    }
}

void tst_QueryExecution::nullColumnsFallBackToDefaults()
{
    // amount and note are both NULL in the only row.
    QVERIFY(db_->exec("INSERT INTO item (name, amount, note) VALUES ('a', NULL, NULL)"));

    const QVariantList row =
        connection().fetchSingleRow(SqlQuery().selectColumns({"amount", "note"}).fromTable("item"));

    QCOMPARE(row.size(), 2);
    // readIntSqlValue and readStringSqlValue return the given default for a NULL, here 5 and
    // "none".
    QCOMPARE(sqlhelper::readIntSqlValue(row.at(0), 5), 5);
    QCOMPARE(sqlhelper::readStringSqlValue(row.at(1), "none"), QString("none"));
    // What the readers rely on: NULL arrives as an empty text.
    QCOMPARE(row.at(0).userType(), int(QMetaType::QString));
    QVERIFY(row.at(0).toString().isEmpty());
}

void tst_QueryExecution::attachExportAndDetach_data()
{
    QTest::addColumn<QString>("fileName");

    // The second and third names contain a quote. The third would end the literal and add
    // statements if the quote were not kept inside the path.
    QTest::newRow("plain name") << "export.db";
    QTest::newRow("name with a quote") << "o'brien.db";
    QTest::newRow("name that tries to end the statement") << "x.db' as other; DROP TABLE item; --";
}

void tst_QueryExecution::attachExportAndDetach()
{
    QFETCH(QString, fileName);
    QVERIFY(db_->exec("INSERT INTO item (name, amount) VALUES ('a', 1), ('b', 2)"));
    const QString path = QDir(db_->dirPath()).filePath(fileName);
    QSignalSpy errors(&connection(), &SqliteConnection::error);

    // The attach, the export of the main database into the attached one, and the detach each run
    // through execute.
    QVERIFY(connection().execute(SqlQuery().attachDatabase(path, "exported")).success);
    QVERIFY(connection().execute(SqlQuery().sqlcipherExport("exported")).success);
    QVERIFY(connection().execute(SqlQuery().detachDatabase("exported")).success);

    QCOMPARE(errors.count(), 0);
    // item still exists, so the DROP TABLE text inside the third name did not run.
    QVERIFY(connection().containsTable("item"));
    // The directory holds two files: the test database and the export under the exact name given.
    QCOMPARE(QDir(db_->dirPath()).entryList(QDir::Files).size(), 2);
    bool readable = false;
    // The export opens with testKey and holds a and b in id order.
    const QList<QVariantList> names = readWithKey(path, testKey, "SELECT name FROM item ORDER BY id", &readable);
    QVERIFY(readable);
    QCOMPARE(names, (QList<QVariantList>{{"a"}, {"b"}}));
}

QTEST_GUILESS_MAIN(tst_QueryExecution)
#include "tst_QueryExecution.moc"
