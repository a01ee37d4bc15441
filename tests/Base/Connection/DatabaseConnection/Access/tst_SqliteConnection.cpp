// The encrypted connection itself: opening and keying, closing, re-keying, foreign keys, table
// inspection, emptying and the schema version.

#include "DatabaseTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QFile>
#include <QtTest>

#include <memory>

using namespace quorin::tests;
using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::domain::api::ISqlConnection;
namespace databaseconnection = quorin::base::connection::databaseconnection;

// Tests for the encrypted SqliteConnection. Each test function, and each data row, gets a fresh
// TestDatabase and a fresh EventLog. The log watches the connection, so its log lines and emitted
// signals land in one ordered event list, and tests can check both content and order.
class tst_SqliteConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openEncryptsTheFileAndSetsTheConnectionPragmas();
    void readOnlyOpenChangesNothing();
    void reopenNeedsTheSameKey_data();
    void reopenNeedsTheSameKey();
    void unopenablePathReportsBeforeLogging();
    void failingKeyPragmaReportsWithoutSignal();
    void canBeOpenedAgainAfterFailureAndAfterClose();
    void closeKeepsNoKey();
    void rekeyChangesTheKey_data();
    void rekeyChangesTheKey();
    void failingRekeyIsLogged();
    void sameNameSharesOneRegistryEntry();
    void registryEntriesFollowTheObject();
    void castsToTheInterface();
    void filePathIsTheConnectionName();

    void foreignKeySwitching();
    void containsTable_data();
    void containsTable();
    void columnNames();

    void emptyDatabaseKeepsOnlyTheVersionRows();
    void emptyDatabaseIsAllOrNothing();

    void databaseVersionInfo_data();
    void databaseVersionInfo();
    void noVersionTableMeansVersionZero();

    void constants();
    void passphrase_data();
    void passphrase();

private:
    // Writes one room row named 'Lab A' under the given key, then closes the connection.
    // Afterwards the file exists on disk only in its keyed form, ready for readWithKey or a
    // reopen. A failing QVERIFY in here returns only from this helper, not from the calling test.
    void createFilledDatabase(const QString& key);

    // Created before db_ in init and destroyed after it in cleanup, so the log always outlives the
    // connection it watches.
    std::unique_ptr<EventLog> log_;
    std::unique_ptr<TestDatabase> db_;
};

void tst_SqliteConnection::initTestCase()
{
    // Must run before any connection is made, since registryEntriesFollowTheObject expects the
    // QSQLCIPHER driver on the opened entry.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // QSignalSpy can only record arguments of registered metatypes, and the error signal carries a
    // DatabaseConnectionError.
    qRegisterMetaType<DatabaseConnectionError>();
    // Turns on every quorin.* category, so the info lines that tests look for, such as "Activated
    // foreign key support.", reach the log.
    QLoggingCategory::setFilterRules(QStringLiteral("quorin.*=true"));
}

void tst_SqliteConnection::init()
{
    log_ = std::make_unique<EventLog>();
    db_ = std::make_unique<TestDatabase>();
    // Watching starts before any test step, so every log line and signal of the connection is
    // recorded in order.
    log_->watch(db_->connection());
}

void tst_SqliteConnection::cleanup()
{
    // The connection goes first, while the log that watches it still exists.
    db_.reset();
    log_.reset();
}

void tst_SqliteConnection::createFilledDatabase(const QString& key)
{
    QVERIFY(db_->open(key));
    QVERIFY(db_->exec("CREATE TABLE room (id INTEGER PRIMARY KEY, name TEXT)"));
    QVERIFY(db_->exec("INSERT INTO room (id, name) VALUES (1, 'Lab A')"));
    db_->connection().closeDatabase();
}

void tst_SqliteConnection::openEncryptsTheFileAndSetsTheConnectionPragmas()
{
    QSignalSpy errors(&db_->connection(), &SqliteConnection::error);

    QVERIFY(db_->open());
    QVERIFY(db_->exec("CREATE TABLE room (id INTEGER PRIMARY KEY, name TEXT)"));
    QVERIFY(db_->exec("INSERT INTO room (name) VALUES ('Lab A')"));

    QCOMPARE(db_->value("PRAGMA foreign_keys").toInt(), 1);
    QCOMPARE(db_->value("PRAGMA journal_mode").toString(), QString("memory"));
    // In SQLite, temp_store 2 means temporary tables and indices are kept in memory.
    QCOMPARE(db_->value("PRAGMA temp_store").toInt(), 2);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(log_->countLevel("critical"), 0);

    // The file is closed before its raw bytes are read, so what is read is what was written to
    // disk.
    db_->connection().closeDatabase();
    QFile file(db_->filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.size() > 0);
    // A plain SQLite file starts with this header string, so its absence shows that even the first
    // page is enciphered.
    QVERIFY2(!content.startsWith("SQLite format 3"), "the file is not encrypted");
    QVERIFY2(!content.contains("Lab A"), "row text readable in the file");
}

void tst_SqliteConnection::reopenNeedsTheSameKey_data()
{
    // Each row pairs a key with a near miss that must not open the file.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("otherKey");

    QTest::newRow("hex passphrase") << "9d351df89173296dab818c022b55a654"
                                    << "9d31e6a0c4b85f27e1a0d93c6b7f4e53";
    QTest::newRow("key with a quote") << "it's" << "its";
    QTest::newRow("quote is not doubled twice") << "a'b" << "a''b";
    QTest::newRow("doubled quote is its own key") << "a''b" << "a'b";
    // If the key could end the SQL literal early, the file would be keyed with "y" and the second
    // read would succeed.
    QTest::newRow("key that tries to end the literal")
        << "x'; PRAGMA key = 'y" << "y";
    QTest::newRow("key that tries to comment out the rest") << "k';--" << "k";
}

void tst_SqliteConnection::reopenNeedsTheSameKey()
{
    QFETCH(QString, key);
    QFETCH(QString, otherKey);

    createFilledDatabase(key);
    QCOMPARE(log_->countLevel("critical"), 0);

    bool readable = false;
    // readWithKey opens the file on its own connection with the given key and sets readable only
    // if the query runs.
    const QList<QVariantList> rows = readWithKey(db_->filePath(), key, "SELECT name FROM room", &readable);
    QVERIFY(readable);
    QCOMPARE(rows, (QList<QVariantList>{{"Lab A"}}));

    // The returned rows are discarded; only the readable flag matters for the wrong key.
    readWithKey(db_->filePath(), otherKey, "SELECT name FROM room", &readable);
    QVERIFY2(!readable, "a different key read the file");
}

void tst_SqliteConnection::unopenablePathReportsBeforeLogging()
{
    QSignalSpy errors(&db_->connection(), &SqliteConnection::error);
    // The directory does not exist, so the driver cannot create the file and the open fails before
    // any key is applied.
    const QString path = db_->dirPath() + "/missing/dir/test.db";

    QVERIFY(!db_->connection().openDatabase(path, {}, {}, testKey));

    // The second and third arguments are not used, as canBeOpenedAgainAfterFailureAndAfterClose
    // shows.
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::DATABASE_NOT_OPENED}));
    const int logged = log_->indexOf("critical", QStringLiteral("Could not open database '%1'").arg(path));
    QVERIFY2(logged >= 0, qPrintable(log_->events().join('\n')));
    const int signalled = log_->indexOf("signal", "signal 2");
    // The error signal must be emitted before the critical log line, not after it.
    QVERIFY(signalled >= 0 && signalled < logged);
    // When the open itself fails, the key step is never reached, so no decrypt message appears.
    QVERIFY(!log_->has("critical", "Could not decrypt"));
    QVERIFY(!QFile::exists(path));
}

void tst_SqliteConnection::failingKeyPragmaReportsWithoutSignal()
{
    QSignalSpy errors(&db_->connection(), &SqliteConnection::error);
    // A NUL ends the statement text inside the key literal, so the key pragma cannot be run.
    const QString key = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");

    // The file can be opened, but keying fails afterwards.
    QVERIFY(!db_->connection().openDatabase(db_->filePath(), {}, {}, key));

    // This failure is reported only through the critical log line; no error signal is emitted.
    QCOMPARE(errors.count(), 0);
    QVERIFY2(log_->has("critical", QStringLiteral("Could not decrypt database '%1'").arg(db_->filePath())),
             qPrintable(log_->events().join('\n')));
}

void tst_SqliteConnection::canBeOpenedAgainAfterFailureAndAfterClose()
{
    SqliteConnection& connection = db_->connection();
    // A failed open must leave the connection usable for the opens that follow.
    QVERIFY(!connection.openDatabase(db_->dirPath() + "/missing/x.db", {}, {}, testKey));

    QVERIFY(db_->open());
    QVERIFY(db_->exec("CREATE TABLE t (v INTEGER)"));
    QVERIFY(db_->exec("INSERT INTO t VALUES (5)"));
    connection.closeDatabase();

    // Data written before closing must be readable after reopening with the same key.
    QVERIFY(db_->open());
    QCOMPARE(db_->value("SELECT v FROM t").toInt(), 5);
    // The second and third arguments play no part.
    connection.closeDatabase();
    QVERIFY(connection.openDatabase(db_->filePath(), "user", "password", testKey));
    QCOMPARE(db_->value("SELECT v FROM t").toInt(), 5);
}

void tst_SqliteConnection::closeKeepsNoKey()
{
    createFilledDatabase(testKey);
    // Closing is logged at info level together with the database file path.
    QVERIFY2(log_->has("info", "Closing Connection to"), qPrintable(log_->events().join('\n')));
    QVERIFY(log_->has("info", db_->connection().getDatabaseFilePath()));

    // The registry reopens a closed connection on demand, but without the key.
    QSignalSpy errors(&db_->connection(), &SqliteConnection::error);
    const QList<QList<QVariant>> rows =
        db_->connection().fetch(SqlQuery().selectColumn("name").fromTable("room"));
    // An empty row list is how fetch reports the failed read; the error signals confirm it.
    QVERIFY(rows.isEmpty());
    QVERIFY(errors.count() > 0);
}

void tst_SqliteConnection::rekeyChangesTheKey_data()
{
    // The new keys include a quote, and one that would add a second rekey statement if it could
    // end the literal.
    QTest::addColumn<QString>("newKey");

    QTest::newRow("plain") << "new-key-77";
    QTest::newRow("with a quote") << "new'key";
    QTest::newRow("that tries to end the literal") << "z'; PRAGMA rekey = 'w";
}

void tst_SqliteConnection::rekeyChangesTheKey()
{
    QFETCH(QString, newKey);
    createFilledDatabase(testKey);
    // createFilledDatabase leaves the connection closed, so it is reopened with the old key before
    // re-keying.
    QVERIFY(db_->open());

    // Called as a slot, as the application does.
    QVERIFY(QMetaObject::invokeMethod(&db_->connection(), "rekeyDatabase", Q_ARG(QString, newKey)));
    QCOMPARE(log_->countLevel("critical"), 0);
    db_->connection().closeDatabase();

    bool readable = false;
    // After the rekey the old key must fail, and only the new one may read the row.
    readWithKey(db_->filePath(), testKey, "SELECT name FROM room", &readable);
    QVERIFY2(!readable, "the old key still reads the file");
    const QList<QVariantList> rows = readWithKey(db_->filePath(), newKey, "SELECT name FROM room", &readable);
    QVERIFY(readable);
    QCOMPARE(rows, (QList<QVariantList>{{"Lab A"}}));
}

void tst_SqliteConnection::failingRekeyIsLogged()
{
    createFilledDatabase(testKey);
    QVERIFY(db_->open());
    QSignalSpy errors(&db_->connection(), &SqliteConnection::error);

    db_->connection().rekeyDatabase(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));

    // Like a failing key on open, a failing rekey only writes a critical log line and emits no
    // signal.
    QCOMPARE(errors.count(), 0);
    QVERIFY2(log_->has("critical", QStringLiteral("Could not decrypt database '%1'").arg(db_->filePath())),
             qPrintable(log_->events().join('\n')));
    db_->connection().closeDatabase();
    bool readable = false;
    readWithKey(db_->filePath(), testKey, "SELECT name FROM room", &readable);
    // The failed rekey left the file readable with the old key.
    QVERIFY(readable);
}

void tst_SqliteConnection::sameNameSharesOneRegistryEntry()
{
    const QString name = uniqueConnectionName();
    // The connection is found in the QSqlDatabase registry by its name, so both objects use one
    // entry. The most recent open decides which file they both work on.
    TestDatabase first(name);
    QVERIFY(first.open());
    QVERIFY(first.exec("CREATE TABLE only_in_first (v INTEGER)"));

    TestDatabase second(name);
    QVERIFY(second.open());
    QVERIFY(second.exec("CREATE TABLE only_in_second (v INTEGER)"));

    // The first object now works on the second file.
    QVERIFY(first.connection().containsTable("only_in_second"));
    QVERIFY(!first.connection().containsTable("only_in_first"));
}

void tst_SqliteConnection::registryEntriesFollowTheObject()
{
    const QString name = uniqueConnectionName();
    {
        // Construction registers only the name with "dummy" appended; the entry under the name
        // itself appears on open.
        SqliteConnection connection(name, nullptr);
        QVERIFY(QSqlDatabase::contains(name + "dummy"));
        QVERIFY(!QSqlDatabase::contains(name));
        QVERIFY(connection.openDatabase(db_->dirPath() + "/own.db", {}, {}, testKey));
        QVERIFY(QSqlDatabase::contains(name));
        // Passing false to QSqlDatabase::database fetches the entry without trying to open it.
        QCOMPARE(QSqlDatabase::database(name, false).driverName(), QString("QSQLCIPHER"));
    }
    // Destroying the object removes the named entry but leaves the dummy entry in the registry.
    QVERIFY(!QSqlDatabase::contains(name));
    QVERIFY(QSqlDatabase::contains(name + "dummy"));
}

void tst_SqliteConnection::castsToTheInterface()
{
    QObject* object = &db_->connection();
    // qobject_cast to an interface works only when the class declares that interface to Qt. The
    // comparison with static_cast also checks that both give the same adjusted pointer.
    QCOMPARE(qobject_cast<ISqlConnection*>(object), static_cast<ISqlConnection*>(&db_->connection()));
}

void tst_SqliteConnection::filePathIsTheConnectionName()
{
    TestDatabase out("quorin4_out");
    QVERIFY(out.open());
    // getDatabaseFilePath returns the name the connection was created with, not a path on disk.
    QCOMPARE(out.connection().getDatabaseFilePath(), QString("quorin4_out"));
}

void tst_SqliteConnection::foreignKeySwitching()
{
    SqliteConnection& connection = db_->connection();
    QVERIFY(db_->open());
    QVERIFY(db_->exec("CREATE TABLE parent (id INTEGER PRIMARY KEY)"));
    QVERIFY(db_->exec("CREATE TABLE child (parent_id INTEGER REFERENCES parent (id))"));
    // Clearing the log means only messages from the switching below are checked.
    log_->clear();

    QVERIFY(connection.deactivateForeignKeys());
    QCOMPARE(db_->value("PRAGMA foreign_keys").toInt(), 0);
    QVERIFY(log_->has("info", "Deactivated foreign key support."));
    // With foreign keys off, a child row pointing at a missing parent is accepted.
    QVERIFY(db_->exec("INSERT INTO child VALUES (99)"));

    QVERIFY(connection.activateForeignKeys());
    QCOMPARE(db_->value("PRAGMA foreign_keys").toInt(), 1);
    QVERIFY(log_->has("info", "Activated foreign key support."));
    // The insert is expected to fail, so it runs directly on the connection's QSqlDatabase instead
    // of through db_->exec.
    QSqlQuery violating(connection.getDatabase());
    QVERIFY(!violating.exec("INSERT INTO child VALUES (98)"));

    // changeForeignKeyActivation does the same as the two named calls, chosen by its flag.
    QVERIFY(connection.changeForeignKeyActivation(false));
    QCOMPARE(db_->value("PRAGMA foreign_keys").toInt(), 0);
    QVERIFY(connection.changeForeignKeyActivation(true));
    QCOMPARE(db_->value("PRAGMA foreign_keys").toInt(), 1);
    // None of the switches may log a warning or a critical line.
    QCOMPARE(log_->countLevel("warning") + log_->countLevel("critical"), 0);
}

void tst_SqliteConnection::containsTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("contained");

    // containsTable matches table names exactly, with case. It is false for views, for
    // sqlite_master, for unknown names and for the empty name.
    QTest::newRow("table") << "chamber" << true;
    // SQLite treats names without regard to case, but containsTable does not, so "Chamber" is not
    // found.
    QTest::newRow("other case") << "Chamber" << false;
    QTest::newRow("view") << "active_chamber" << false;
    QTest::newRow("system table") << "sqlite_master" << false;
    QTest::newRow("unknown") << "room" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_SqliteConnection::containsTable()
{
    QFETCH(QString, name);
    QFETCH(bool, contained);
    QVERIFY(db_->open());
    QVERIFY(db_->exec("CREATE TABLE chamber (id INTEGER PRIMARY KEY, is_active BOOLEAN)"));
    QVERIFY(db_->exec("CREATE VIEW active_chamber AS SELECT id FROM chamber WHERE is_active"));

    QCOMPARE(db_->connection().containsTable(name), contained);
}

void tst_SqliteConnection::columnNames()
{
    QVERIFY(db_->open());
    // The column flags are combined with |, and the last argument is left empty.
    const SqlQuery create = SqlQuery().createTable(
        "mail_recipient",
        {{"id", SqlQuery::INTEGER, SqlQuery::PRIMARY_KEY | SqlQuery::NOT_NULL | SqlQuery::AUTO_INCREMENT},
         {"mail_address", SqlQuery::TEXT, SqlQuery::NOT_NULL | SqlQuery::UNIQUE},
         {"added_at", SqlQuery::DATETIME, SqlQuery::NONE}},
        {});
    QVERIFY(db_->exec(create.getPreparedQueryString()));

    // Names come back in declaration order, and an unknown table gives an empty list rather than
    // an error.
    QCOMPARE(db_->connection().getColumnNames("mail_recipient"), (QStringList{"id", "mail_address", "added_at"}));
    QCOMPARE(db_->connection().getColumnNames("no_such_table"), QStringList());
}

void tst_SqliteConnection::readOnlyOpenChangesNothing()
{
    // A missing file is not created.
    SqliteConnection reader(uniqueConnectionName(), nullptr);
    const QString missing = db_->dirPath() + QStringLiteral("/missing.db");
    // A read-only open of a missing file fails without creating it.
    QVERIFY(!reader.openDatabaseReadOnly(missing, testKey));
    QVERIFY(!QFile::exists(missing));

    QVERIFY(db_->open());
    QVERIFY(db_->exec("CREATE TABLE t (v)"));
    QVERIFY(db_->exec("INSERT INTO t VALUES (1)"));
    // The writing connection is closed before the reader opens the same file.
    db_->connection().closeDatabase();
    QVERIFY(reader.openDatabaseReadOnly(db_->filePath(), testKey));
    // Counting all rows of t must give the single row inserted above.
    QCOMPARE(reader.fetchSingleValue(SqlQuery().selectCount(SqlQuery::ALL, "").fromTable("t")).toInt(), 1);
    QSignalSpy errors(&reader, &SqliteConnection::error);
    // Writing through a read-only connection fails with EXECUTION_FAILED, and SQLite's message
    // mentions "readonly".
    QVERIFY(!reader.execute(SqlQuery().deleteFromTable("t")).success);
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
    QVERIFY(reader.lastError().databaseText().contains("readonly"));
}

void tst_SqliteConnection::emptyDatabaseKeepsOnlyTheVersionRows()
{
    // emptyDatabase deletes the rows of every table except database_version_info. It switches
    // foreign keys back on when done and logs the file name at info level.
    QVERIFY(db_->open());
    // The child rows point at the parent rows and the parent table comes first: the rows can only
    // go with foreign keys switched off.
    QVERIFY(db_->exec("CREATE TABLE parent (id INTEGER PRIMARY KEY AUTOINCREMENT)"));
    QVERIFY(db_->exec("CREATE TABLE child (parent_id INTEGER NOT NULL REFERENCES parent (id))"));
    QVERIFY(db_->exec("CREATE TABLE database_version_info (version INTEGER, reason TEXT)"));
    // Names that only work quoted: a keyword and one with a quote in it.
    QVERIFY(db_->exec("CREATE TABLE \"select\" (v)"));
    QVERIFY(db_->exec("CREATE TABLE \"it\"\"s\" (v)"));
    QVERIFY(db_->exec("INSERT INTO \"select\" VALUES (1)"));
    QVERIFY(db_->exec("INSERT INTO \"it\"\"s\" VALUES (1)"));
    QVERIFY(db_->exec("INSERT INTO parent (id) VALUES (1), (2)"));
    QVERIFY(db_->exec("INSERT INTO child VALUES (1), (2), (2)"));
    QVERIFY(db_->exec("INSERT INTO database_version_info VALUES (18, 'a'), (19, 'b')"));
    QSignalSpy errors(&db_->connection(), &SqliteConnection::error);
    log_->clear();

    db_->connection().emptyDatabase();

    QCOMPARE(db_->value("SELECT count(*) FROM parent").toInt(), 0);
    QCOMPARE(db_->value("SELECT count(*) FROM child").toInt(), 0);
    QCOMPARE(db_->value("SELECT count(*) FROM \"select\"").toInt(), 0);
    QCOMPARE(db_->value("SELECT count(*) FROM \"it\"\"s\"").toInt(), 0);
    // Both version rows, 18 and 19, survive the emptying.
    QCOMPARE(db_->value("SELECT count(*) FROM database_version_info").toInt(), 2);
    // Foreign keys are back on after being switched off to delete the parent rows.
    QCOMPARE(db_->value("PRAGMA foreign_keys").toInt(), 1);
    QCOMPARE(errors.count(), 0);
    const QString name = db_->connection().getDatabaseFilePath();
    QVERIFY2(log_->has("info", QStringLiteral("Emptied all tables of database '%1'").arg(name)),
             qPrintable(log_->events().join('\n')));
    QVERIFY(!log_->has("warning", "Failed to empty"));
}

void tst_SqliteConnection::emptyDatabaseIsAllOrNothing()
{
    QVERIFY(db_->open());
    QVERIFY(db_->exec("CREATE TABLE first_table (v INTEGER)"));
    QVERIFY(db_->exec("CREATE TABLE second_table (v INTEGER)"));
    QVERIFY(db_->exec("CREATE TABLE guarded (v INTEGER)"));
    // The trigger aborts any delete on guarded, so one delete inside emptyDatabase is sure to
    // fail.
    QVERIFY(db_->exec("CREATE TRIGGER keep_guarded BEFORE DELETE ON guarded BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    QVERIFY(db_->exec("INSERT INTO first_table VALUES (1), (2)"));
    QVERIFY(db_->exec("INSERT INTO second_table VALUES (3)"));
    QVERIFY(db_->exec("INSERT INTO guarded VALUES (4)"));
    log_->clear();

    db_->connection().emptyDatabase();

    // Because the whole emptying is undone together, the earlier tables also keep their rows: 2, 1
    // and 1.
    QCOMPARE(db_->value("SELECT count(*) FROM first_table").toInt(), 2);
    QCOMPARE(db_->value("SELECT count(*) FROM second_table").toInt(), 1);
    QCOMPARE(db_->value("SELECT count(*) FROM guarded").toInt(), 1);
    QCOMPARE(db_->value("PRAGMA foreign_keys").toInt(), 1);
    const QString name = db_->connection().getDatabaseFilePath();
    QVERIFY2(log_->has("warning", QStringLiteral("Failed to empty tables of database '%1'").arg(name)),
             qPrintable(log_->events().join('\n')));
    QVERIFY(!log_->has("info", "Emptied all tables"));
    // Foreign keys are switched back on even when emptying fails.
    QVERIFY(log_->has("info", "Activated foreign key support."));
    // No transaction is left open.
    QVERIFY(db_->exec("BEGIN"));
    QVERIFY(db_->exec("ROLLBACK"));
}

void tst_SqliteConnection::databaseVersionInfo_data()
{
    // getDatabaseVersionInfo returns the greatest version value and never less than 0. With -4 and
    // -1 stored, the answer is 0.
    QTest::addColumn<QStringList>("versionValues");
    QTest::addColumn<int>("expected");

    QTest::newRow("greatest wins") << QStringList{"3", "17", "12"} << 17;
    QTest::newRow("single row") << QStringList{"19"} << 19;
    QTest::newRow("empty table") << QStringList{} << 0;
    QTest::newRow("negative never wins over 0") << QStringList{"-4", "-1"} << 0;
    // 'abc' stays text in the INTEGER column and counts as 0, so 2 wins.
    QTest::newRow("text that does not convert counts as 0") << QStringList{"'abc'", "2"} << 2;
    // '11' is stored as the integer 11 through the column's INTEGER affinity, and beats 4.
    QTest::newRow("numeric text converts") << QStringList{"'11'", "4"} << 11;
    QTest::newRow("NULL counts as 0") << QStringList{"NULL", "5"} << 5;
}

void tst_SqliteConnection::databaseVersionInfo()
{
    QFETCH(QStringList, versionValues);
    QFETCH(int, expected);
    QVERIFY(db_->open());
    QVERIFY(db_->exec("CREATE TABLE chamber (id INTEGER)"));
    QVERIFY(db_->exec("CREATE TABLE database_version_info (version INTEGER, reason TEXT)"));
    for (const QString& value : versionValues)
        QVERIFY(db_->exec(QStringLiteral("INSERT INTO database_version_info VALUES (%1, 'upgrade')").arg(value)));
    QSignalSpy errors(&db_->connection(), &SqliteConnection::error);

    QCOMPARE(db_->connection().getDatabaseVersionInfo(), expected);
    QCOMPARE(errors.count(), 0);
}

void tst_SqliteConnection::noVersionTableMeansVersionZero()
{
    QVERIFY(db_->open());
    // With no version table the result is 0, and no error is expected.
    QCOMPARE(db_->connection().getDatabaseVersionInfo(), 0);
    QVERIFY(db_->exec("CREATE TABLE chamber (id INTEGER)"));
    // A view under the table's name is not taken as the version table, so the result stays 0, not
    // 7.
    QVERIFY(db_->exec("CREATE VIEW database_version_info AS SELECT 7 AS version"));
    QCOMPARE(db_->connection().getDatabaseVersionInfo(), 0);
}

void tst_SqliteConnection::constants()
{
    QCOMPARE(databaseconnection::databaseVersionInfoString, QString("database_version_info"));
    // Pins the version table name and the current schema version number.
    QCOMPARE(databaseconnection::databaseSchemaVersionNumber, 19);
}

void tst_SqliteConnection::passphrase_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("environment");
    // The passphrase comes from the environment variable when it is set and not empty, and
    // otherwise from the built-in value.
    QTest::addColumn<QString>("expected");

    QTest::newRow("built-in passphrase") << false << QByteArray() << "9d351df89173296dab818c022b55a654";
    QTest::newRow("empty variable keeps the built-in one") << true << QByteArray()
                                                           << "9d351df89173296dab818c022b55a654";
    QTest::newRow("from the environment") << true << QByteArray("site-key-0042") << "site-key-0042";
}

void tst_SqliteConnection::passphrase()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, environment);
    QFETCH(QString, expected);
    // The variable's prior state is saved so it can be put back exactly, whether it was set or
    // unset before.
    const QByteArray saved = qgetenv("QUORIN_DATABASE_KEY");
    const bool wasSet = qEnvironmentVariableIsSet("QUORIN_DATABASE_KEY");
    if (set)
        qputenv("QUORIN_DATABASE_KEY", environment);
    else
        qunsetenv("QUORIN_DATABASE_KEY");

    const QString passphrase = databaseconnection::databasePassphrase();

    // The variable is restored before the QCOMPARE, because a failing compare returns from the
    // function and would skip the restore.
    if (wasSet)
        qputenv("QUORIN_DATABASE_KEY", saved);
    else
        qunsetenv("QUORIN_DATABASE_KEY");
    QCOMPARE(passphrase, expected);

    // What is written with the passphrase can be read back with it.
    createFilledDatabase(passphrase);
    bool readable = false;
    readWithKey(db_->filePath(), expected, "SELECT name FROM room", &readable);
    QVERIFY(readable);
}

// QTEST_GUILESS_MAIN starts a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(tst_SqliteConnection)
#include "tst_SqliteConnection.moc"
