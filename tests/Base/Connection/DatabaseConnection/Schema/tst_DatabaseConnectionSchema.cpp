// The schema that DatabaseConnection::initialize() leaves in the main database: a new file gets
// every table (the same tables the converter writes) and the current version, all at once; an
// existing table is never altered; outdated, unreadable and unusable files stay as they were.

#include "DatabaseTestSupport.h"
#include "EndToEnd/ConverterTestSupport.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaCatalogue.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Schema/TableTexts.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <QtTest>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

// Every table a new main file must end up with, in the byte order of their names; tableNamesOf
// sorts the same way, so a list comparison checks both that the set is exact and that nothing
// extra appears. The same list drives the column-by-column comparison with the converted file.
const QStringList layerTables = {
    QStringLiteral("alarm_has_signal"), QStringLiteral("application_alarm"), QStringLiteral("application_user"),
    QStringLiteral("camera"), QStringLiteral("chamber"), QStringLiteral("chamber_has_custom_signal_name"),
    QStringLiteral("chamber_has_signal_delay"), QStringLiteral("chamber_has_subscribed_signal"),
    QStringLiteral("database_version_info"), QStringLiteral("global_settings"), QStringLiteral("log_entry"),
    QStringLiteral("mail_recipient"), QStringLiteral("meta_recording_has_recording"), QStringLiteral("program"),
    QStringLiteral("program_section"), QStringLiteral("program_setpoint"), QStringLiteral("program_step"),
    QStringLiteral("program_step_repetition"), QStringLiteral("record_set"), QStringLiteral("record_set_comment"),
    QStringLiteral("recording"), QStringLiteral("recording_has_signal_column"), QStringLiteral("room"),
    QStringLiteral("room_chamber_position"), QStringLiteral("tolerance_range"),
    QStringLiteral("user_has_chamber_signal_visibility_preference"), QStringLiteral("user_has_security_question"),
    QStringLiteral("user_preferences"), QStringLiteral("user_recording_config")};

using Schema = QList<QVariantList>;

// A snapshot of every schema object (tables, indexes, views) with its stored CREATE text, ordered
// by name, so two snapshots are equal only when nothing was added, dropped or rewritten in
// between.
Schema schemaOf(TestDatabase& database)
{
    return database.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
}

// Only real tables: views are left out by the type filter, and SQLite's own tables such as
// sqlite_sequence, which AUTOINCREMENT creates, by the name filter.
QStringList tableNamesOf(TestDatabase& database)
{
    QStringList names;
    for (const QVariantList& row : database.rows(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name")))
        names.append(row.at(0).toString());
    return names;
}

// Name, type, NOT NULL, default and key position of every column, in column order.
QList<QVariantList> tableInfo(const QSqlDatabase& database, const QString& table)
{
    QList<QVariantList> columns;
    for (QVariantList row : rowsRaw(database, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
        // The position already shows in the row's place in the list, so dropping it leaves nothing
        // that could differ for the same column order.
        row.removeFirst(); // the running number
        columns.append(row);
    }
    return columns;
}

// A version table saying `version`, written with the converter's text.
void writeVersion(TestDatabase& database, int version)
{
    QVERIFY(database.exec(TableTexts::databaseVersionInfo()));
    // The INSERT has no column list, so it relies on the converter's table having exactly a
    // version column and one text column. 19 is the version a new file gets, so 19 reads as
    // current and 18 as outdated in the tests below.
    QVERIFY(database.exec(QStringLiteral("INSERT INTO database_version_info VALUES (%1, 'fixture')").arg(version)));
}

} // namespace

// Each test gets fresh files and a fresh facade from init(), so no schema written by one test
// reaches the next.
class tst_DatabaseConnectionSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aNewFileGetsTheWholeSchema();
    void aNewFileStoresAndReadsAChamber();
    void tablesAreTheOnesTheConverterWrites_data();
    void tablesAreTheOnesTheConverterWrites();
    void anOlderFileGetsItsIndexesOnce();
    void readOnlyInitializationAddsNothing();
    void existingTablesStayUntouched_data();
    void existingTablesStayUntouched();
    void anOutdatedFileGetsNothing_data();
    void anOutdatedFileGetsNothing();
    void anUnreadableFileIsNotOutdated_data();
    void anUnreadableFileIsNotOutdated();
    void aFailingCreateLeavesTheFileUnchanged_data();
    void aFailingCreateLeavesTheFileUnchanged();

private:
    // Wires the facade to the given main file and to the fixture's configuration file, then
    // initializes; if wiring fails, the && means initialize() is never called.
    bool initializeLayer(TestDatabase& database);

    // Held by pointer so init() can rebuild them for every test and cleanup() can choose the order
    // they are destroyed in.
    std::unique_ptr<TestDatabase> main_;
    std::unique_ptr<TestDatabase> configuration_;
    std::unique_ptr<DatabaseConnection> facade_;
};

void tst_DatabaseConnectionSchema::initTestCase()
{
    // The encrypted driver must be registered before any connection opens a file.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // QSignalSpy can only record the error signal's argument if its type is known to the meta-type
    // system.
    qRegisterMetaType<DatabaseConnectionError>();
}

void tst_DatabaseConnectionSchema::init()
{
    main_ = std::make_unique<TestDatabase>();
    configuration_ = std::make_unique<TestDatabase>();
    QVERIFY(openFacadeFiles(*main_, *configuration_));
    // Built without dependencies; each test wires it through initializeLayer or setDependencies.
    facade_ = std::make_unique<DatabaseConnection>(false, nullptr);
}

void tst_DatabaseConnectionSchema::cleanup()
{
    // The facade goes first, so it never holds connections to files that are already closed.
    facade_.reset();
    main_.reset();
    configuration_.reset();
}

bool tst_DatabaseConnectionSchema::initializeLayer(TestDatabase& database)
{
    return facade_->setDependencies(&database.connection(), &configuration_->connection()) && facade_->initialize();
}

void tst_DatabaseConnectionSchema::aNewFileGetsTheWholeSchema()
{
    QVERIFY(initializeLayer(*main_));
    // A brand-new, empty file is treated as new, not as an outdated one.
    QVERIFY(!facade_->isDatabaseVersionWrong());

    QCOMPARE(tableNamesOf(*main_), layerTables);
    // Exactly one row, version 19.
    QCOMPARE(main_->rows(QStringLiteral("SELECT version FROM database_version_info")),
             QList<QVariantList>{QVariantList{19}});
    // Every column a repository uses is there.
    EventLog log;
    // The EventLog opened just before collects what this check logs, so a missing column would
    // show up as a critical event even if the call returned true.
    QVERIFY(SchemaCatalogue::hasRequiredColumns(main_->connection()));
    QCOMPARE(log.countLevel(QStringLiteral("critical")), 0);
    // The journal of the application's database lives on disk.
    QCOMPARE(main_->value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));

    // A second run finds everything in place and changes nothing.
    const Schema created = schemaOf(*main_);
    // The same facade, initialized a second time on the file it has just created.
    QVERIFY(facade_->initialize());
    QCOMPARE(schemaOf(*main_), created);
    // One row after two runs, so the version row is not written again.
    QCOMPARE(main_->value(QStringLiteral("SELECT COUNT(*) FROM database_version_info")).toInt(), 1);
}

void tst_DatabaseConnectionSchema::aNewFileStoresAndReadsAChamber()
{
    QVERIFY(initializeLayer(*main_));
    SqliteConnection& connection = main_->connection();
    using DC = DatabaseConnection;
    QStringList columns;
    // The properties numbered 1 to 18 give the column names in that order; values below holds one
    // entry per column in the same order.
    for (int property = 1; property <= 18; ++property)
        columns.append(DC::lookupChamberColumnName(static_cast<ChamberProperty>(property)));
    // The entry at index 7 is a null string, which is stored as NULL; read back, both sides turn
    // into an empty string under toString().
    const QVariantList values = {QStringLiteral("Chamber A"), 3, 1, QStringLiteral("00123"), 0, 1,
                                 QStringLiteral("192.168.10.20"), QVariant(QVariant::String), QStringLiteral("00163EFE0007"),
                                 1, 7, QStringLiteral("COM3"), 9600, 8, 1, 0, 3, -1};
    const auto add = [&](const QVariantList& row) {
        return connection.execute(SqlQuery().insertTable(DC::lookupChamberTableName()).columns(columns).values(row, true));
    };

    // 1. Stored and read back through the layer, the serial number keeping its leading zeros.
    const auto added = add(values);
    QVERIFY(added.success);
    QVariantList expected = values;
    // The select below lists the id first, so the expected row starts with the new id and is one
    // longer than values.
    expected.prepend(static_cast<qlonglong>(added.lastInsertId));
    const QVariantList read = connection.fetchSingleRow(SqlQuery()
                                                            .selectColumns(QStringList{DC::lookupChamberColumnName(ChamberProperty::ID)} + columns)
                                                            .fromTable(DC::lookupChamberTableName())
                                                            .whereColumn(DC::lookupChamberColumnName(ChamberProperty::ID))
                                                            .equals(expected.first()));
    QCOMPARE(read.size(), expected.size());
    for (int i = 0; i < read.size(); ++i)
        QVERIFY2(read.at(i).toString() == expected.at(i).toString(), qPrintable(columns.value(i - 1)));
    // Index 4 is the serial number (values[3] moved by the id). It is compared as text, so a
    // column that turned it into the number 123 would fail here.
    QCOMPARE(read.at(4).toString(), QStringLiteral("00123"));

    // 2. A deleted chamber's id is not handed out again.
    QVariantList second = values;
    // The second chamber differs from the first in name, serial number, address and the entry at
    // index 10.
    second[0] = QStringLiteral("Chamber B");
    second[3] = QStringLiteral("00124");
    second[6] = QStringLiteral("192.168.10.21");
    second[10] = 8;
    const auto secondAdded = add(second);
    QVERIFY(secondAdded.success);
    QVERIFY(connection.execute(SqlQuery().deleteFromTable(DC::lookupChamberTableName())
                                   .whereColumn(QStringLiteral("id")).equals(static_cast<qlonglong>(secondAdded.lastInsertId)))
                .success);
    const auto thirdAdded = add(second);
    QVERIFY(thirdAdded.success);
    // The deleted chamber had the largest id, so a plain rowid table would hand it out again; with
    // AUTOINCREMENT, ids 1, 2 (deleted) lead to 3, not to 2.
    QCOMPARE(thirdAdded.lastInsertId, secondAdded.lastInsertId + 1);
}

void tst_DatabaseConnectionSchema::tablesAreTheOnesTheConverterWrites_data()
{
    QTest::addColumn<int>("version");
    // Old schema versions the sample generator writes; each is converted to the current schema
    // before comparing.
    for (const int version : {0, 12, 18})
        QTest::addRow("%d", version) << version;
}

void tst_DatabaseConnectionSchema::tablesAreTheOnesTheConverterWrites()
{
    QFETCH(int, version);

    // 1. A sample of the old version, converted by the built converter.
    const QString converted = main_->dirPath() + QStringLiteral("/converted.db");
    const QString sample = main_->dirPath() + QStringLiteral("/sample.db");
    const QString config = main_->dirPath() + QStringLiteral("/config.db");
    QVERIFY(generateSample(sample, config, version, 10));
    // Same argument shape as SampleFiles::convert: old file, configuration file, then -o and the
    // output path.
    const ToolRun run = runConverter({sample, config, QStringLiteral("-o"), converted});
    QCOMPARE(run.exitCode, 0);

    // 2. A new file, created by the layer.
    QVERIFY(initializeLayer(*main_));

    // 3. Every table of the layer has the columns the converter gives it, name for name.
    SqliteConnection reader(uniqueConnectionName(), nullptr);
    // The converted file is keyed with databasePassphrase(), the same key the generator's samples
    // use.
    QVERIFY(reader.openDatabase(converted, {}, {}, databasePassphrase()));
    for (const QString& table : layerTables) {
        QVERIFY2(reader.containsTable(table), qPrintable(table));
        // Name, type, NOT NULL, default and key position must match column for column, in the same
        // order.
        QVERIFY2(tableInfo(reader.getDatabase(), table) == tableInfo(main_->connection().getDatabase(), table),
                 qPrintable(table));
    }

    // 4. The converter writes the indexes a new file has, so the layer opens the converted file
    //    as it is and writes nothing.
    const QString indexQuery =
        QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
    // sql IS NOT NULL skips SQLite's automatic indexes for UNIQUE and PRIMARY KEY constraints,
    // whose names are generated and whose text is empty.
    QCOMPARE(rowsRaw(reader.getDatabase(), indexQuery), rowsRaw(main_->connection().getDatabase(), indexQuery));
    const QString schemaQuery = QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    const Schema converterSchema = rowsRaw(reader.getDatabase(), schemaQuery);
    // The same facade, now wired to the converted file, to check that initializing it adds
    // nothing.
    QVERIFY(facade_->setDependencies(&reader, &configuration_->connection()));
    EventLog log;
    QVERIFY(facade_->initialize());
    QCOMPARE(rowsRaw(reader.getDatabase(), schemaQuery), converterSchema);
    // On failure the message shows every logged event.
    QVERIFY2(!log.has(QStringLiteral("info"), QStringLiteral("Created index")), qPrintable(log.events().join('\n')));
}

void tst_DatabaseConnectionSchema::anOlderFileGetsItsIndexesOnce()
{
    // 1. A version-19 file of an older release: the record sets of two recordings, no index on them.
    QVERIFY(initializeLayer(*main_));
    const QString recordsetIndex = QStringLiteral("record_set_recording_time");
    // Dropping the index turns the fresh file into one of the older release while keeping version
    // 19.
    QVERIFY(main_->exec(QStringLiteral("DROP INDEX %1").arg(recordsetIndex)));
    QVERIFY(main_->exec(QStringLiteral("INSERT INTO chamber (id, chamber_name) VALUES (1, 'A')")));
    QVERIFY(main_->exec(QStringLiteral("INSERT INTO recording (id, chamber_id) VALUES (1, 1), (2, 1)")));
    // The recursive CTE counts i from 1 to 3000; recording_id 1 + i % 2 alternates 2, 1, 2, and so
    // on, giving 1500 rows to each recording. The record time is i seconds after the epoch, so i =
    // 1 gives 1970-01-01T00:00:01.000Z.
    QVERIFY(main_->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO record_set"
        " (recording_id, record_time, signal_1) SELECT 1 + i % 2, strftime('%Y-%m-%dT%H:%M:%S.000Z', i, 'unixepoch'), i FROM n")));
    const Schema older = schemaOf(*main_);

    // 2. The layer builds the index, reports it once with its duration, and changes nothing else.
    facade_ = std::make_unique<DatabaseConnection>(false, nullptr);
    EventLog log;
    QVERIFY(initializeLayer(*main_));
    const QStringList created = log.lines(QStringLiteral("info")).filter(QStringLiteral("Created index"));
    QCOMPARE(created.size(), 1);
    // The line must name the index and a whole number of milliseconds, for example
    // 'record_set_recording_time' in 12 ms.
    QVERIFY2(QRegularExpression(QStringLiteral("'%1' in \\d+ ms").arg(recordsetIndex)).match(created.first()).hasMatch(),
             qPrintable(created.first()));
    Schema expected = older;
    // Only the new index's row is added to the old snapshot; re-sorting by name (column 1) puts it
    // where schemaOf's ORDER BY name puts it.
    expected.append(main_->rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name = '%1'").arg(recordsetIndex)));
    std::sort(expected.begin(), expected.end(),
              [](const QVariantList& a, const QVariantList& b) { return a.at(1).toString() < b.at(1).toString(); });
    QCOMPARE(schemaOf(*main_), expected);
    // INDEXED BY makes SQLite refuse the query if it cannot use the index, so a count of 1500
    // shows both that the index is usable and that it covers recording 2's rows.
    QCOMPARE(main_->value(QStringLiteral("SELECT COUNT(*) FROM record_set INDEXED BY %1 WHERE recording_id = 2").arg(recordsetIndex)).toInt(), 1500);

    // 3. The next opening finds it in place and writes nothing.
    log.clear();
    // Yet another new facade, as a later start of the application would have.
    facade_ = std::make_unique<DatabaseConnection>(false, nullptr);
    QVERIFY(initializeLayer(*main_));
    QVERIFY(!log.has(QStringLiteral("info"), QStringLiteral("Created index")));
    QCOMPARE(schemaOf(*main_), expected);
}

void tst_DatabaseConnectionSchema::readOnlyInitializationAddsNothing()
{
    // 1. A file of the current version without the record-set index and the settings row.
    QVERIFY(initializeLayer(*main_));
    QVERIFY(main_->exec(QStringLiteral("DROP INDEX record_set_recording_time")));
    // With no settings row, a writable initialization would have something to add; the read-only
    // run must still leave it out.
    QVERIFY(main_->exec(QStringLiteral("DELETE FROM global_settings")));
    // The raw bytes, so even a write that leaves the schema alone would be noticed.
    const QByteArray before = fileContent(main_->filePath());

    // 2. Opened read-only, the layer initializes, names the index it would add, and adds nothing.
    SqliteConnection reader(uniqueConnectionName(), nullptr);
    // Opened with the key of the test files; every later read of the file goes through this
    // connection.
    QVERIFY(reader.openDatabaseReadOnly(main_->filePath(), testKey));
    facade_ = std::make_unique<DatabaseConnection>(false, nullptr);
    QSignalSpy errors(facade_.get(), &DatabaseConnection::error);
    QVERIFY(facade_->setDependencies(&reader, &configuration_->connection()));
    QVERIFY(facade_->initializeReadOnly());
    // Only the index is reported as missing; the emptied settings table is neither reported here
    // nor signalled as an error.
    QCOMPARE(facade_->missingIndexes(), QStringList{QStringLiteral("record_set_recording_time")});
    QVERIFY(errors.isEmpty());
    QCOMPARE(fileContent(main_->filePath()), before);

    // 3. A missing table is no file the layer can read; it says which.
    QVERIFY(main_->exec(QStringLiteral("DROP TABLE camera")));
    facade_ = std::make_unique<DatabaseConnection>(false, nullptr);
    QSignalSpy refused(facade_.get(), &DatabaseConnection::error);
    EventLog log;
    QVERIFY(facade_->setDependencies(&reader, &configuration_->connection()));
    QVERIFY(!facade_->initializeReadOnly());
    // Exactly one error, and it is TABLE_MISSING.
    QCOMPARE(errorCodes(refused), errorCodes({DatabaseConnectionError::TABLE_MISSING}));
    QVERIFY(log.has(QStringLiteral("critical"), QStringLiteral("lacks table 'camera'")));
    // The read-only initialization did not recreate the table.
    QVERIFY(main_->rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'camera'")).isEmpty());
}

void tst_DatabaseConnectionSchema::existingTablesStayUntouched_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("existingTable");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("missingColumn");
    // The room table with the converter's own text and one full row: usable, so the layer must
    // build the missing tables around it.
    QTest::newRow("complete, with a row") << QStringLiteral("room") << TableTexts::room()
                                          << QStringLiteral("5, 'Lab 5', NULL, 2.0") << QString();
    // A chamber table with only two columns: the layer must refuse it and name the first column it
    // lacks.
    QTest::newRow("lacking columns")
        << QStringLiteral("chamber")
        << QStringLiteral("CREATE TABLE \"chamber\"(\"id\" INTEGER PRIMARY KEY, \"chamber_name\" TEXT)")
        << QStringLiteral("5, 'Chamber 5'") << QStringLiteral("'chamber' lacks column 'serial_no'");
}

void tst_DatabaseConnectionSchema::existingTablesStayUntouched()
{
    QFETCH(QString, table);
    QFETCH(QString, existingTable);
    QFETCH(QString, row);
    QFETCH(QString, missingColumn);
    // A case with no expected log message is a usable table.
    const bool usable = missingColumn.isEmpty();
    // A version-19 table makes the file current, so it is not refused as outdated.
    writeVersion(*main_, 19);
    QVERIFY(main_->exec(existingTable));
    // The row has no column list, so it must hold exactly as many values as the table has columns.
    QVERIFY(main_->exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, row)));
    const Schema before = schemaOf(*main_);

    EventLog log;
    QCOMPARE(initializeLayer(*main_), usable);
    QCOMPARE(main_->rows(QStringLiteral("SELECT * FROM %1").arg(table)).size(), 1);
    // SQLite stores the CREATE text without a trailing semicolon, so the expected text drops one
    // if the table's text ends with it.
    QCOMPARE(main_->value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table)),
             QVariant(existingTable.chopped(existingTable.endsWith(QLatin1Char(';')) ? 1 : 0)));
    if (usable) {
        // The missing tables are made around it.
        QCOMPARE(tableNamesOf(*main_), layerTables);
    } else {
        // A table its repository could not use fails at once, before anything is created.
        QVERIFY(log.has(QStringLiteral("critical"), missingColumn));
        QCOMPARE(schemaOf(*main_), before);
    }
}

// An older version number, and tables with no version table at all; both count as outdated.
void tst_DatabaseConnectionSchema::anOutdatedFileGetsNothing_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("version 18") << 18;
    QTest::newRow("tables without a version") << -1;
}

void tst_DatabaseConnectionSchema::anOutdatedFileGetsNothing()
{
    QFETCH(int, version);
    if (version >= 0)
        writeVersion(*main_, version);
    // With a table in it the file is no longer empty, so it is not treated as a new file.
    QVERIFY(main_->exec(TableTexts::room()));
    const Schema before = schemaOf(*main_);

    QSignalSpy errors(facade_.get(), &DatabaseConnection::error);
    QVERIFY(!initializeLayer(*main_));
    QVERIFY(facade_->isDatabaseVersionWrong());
    QCOMPARE(schemaOf(*main_), before);
    // Being outdated is reported through isDatabaseVersionWrong(), not through the error signal.
    QCOMPARE(errors.count(), 0);
}

void tst_DatabaseConnectionSchema::anUnreadableFileIsNotOutdated_data()
{
    QTest::addColumn<bool>("isDatabase");
    QTest::newRow("wrong key") << true;
    QTest::newRow("not a database") << false;
}

void tst_DatabaseConnectionSchema::anUnreadableFileIsNotOutdated()
{
    QFETCH(bool, isDatabase);
    const QString path = main_->dirPath() + QStringLiteral("/unreadable.db");
    // A real encrypted database, keyed with testKey, that the reader below opens with another key.
    if (isDatabase) {
        SqliteConnection writer(uniqueConnectionName(), nullptr);
        QVERIFY(writer.openDatabase(path, {}, {}, testKey));
        QVERIFY(execRaw(writer.getDatabase(), TableTexts::room()));
        writer.closeDatabase();
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // About 7400 bytes of plain text: 37 bytes, repeated 200 times.
        QVERIFY(file.write(QByteArray("These are lab notes, not a database.\n").repeated(200)) > 0);
    }
    const QByteArray content = fileContent(path);

    SqliteConnection reader(uniqueConnectionName(), nullptr);
    // Opening succeeds with the wrong key; the failure only shows when the layer first reads the
    // file.
    QVERIFY(reader.openDatabase(path, {}, {}, QStringLiteral("not-the-key")));
    QVERIFY(facade_->setDependencies(&reader, &configuration_->connection()));
    QSignalSpy errors(facade_.get(), &DatabaseConnection::error);
    QVERIFY(!facade_->initialize());
    QVERIFY(!facade_->isDatabaseVersionWrong());
    // Other errors may come along; DATABASE_NOT_OPENED must be among them.
    QVERIFY(errorCodes(errors).contains(static_cast<int>(DatabaseConnectionError::DATABASE_NOT_OPENED)));
    reader.closeDatabase();
    // Neither case wrote a single byte to the file.
    QCOMPARE(fileContent(path), content);
}

void tst_DatabaseConnectionSchema::aFailingCreateLeavesTheFileUnchanged_data()
{
    QTest::addColumn<int>("version");
    // -1 leaves out the version table, so the file is treated as new; 19 makes it a current one.
    QTest::newRow("new file") << -1;
    QTest::newRow("current file") << 19;
}

void tst_DatabaseConnectionSchema::aFailingCreateLeavesTheFileUnchanged()
{
    QFETCH(int, version);
    if (version >= 0)
        writeVersion(*main_, version);
    // A view holds the name of a table that comes late in the creation.
    QVERIFY(main_->exec(QStringLiteral("CREATE VIEW \"user_preferences\" AS SELECT 1 AS \"user_id\"")));
    const Schema before = schemaOf(*main_);
    const QByteArray content = fileContent(main_->filePath());

    EventLog log;
    // Creating the table under the view's name fails after earlier tables have been created in the
    // same run.
    QVERIFY(!initializeLayer(*main_));
    QVERIFY(!facade_->isDatabaseVersionWrong());
    QVERIFY(log.has(QStringLiteral("critical"), QStringLiteral("Could not create table")));
    // Schema and bytes are as before, so the tables created before the failure were not kept
    // either.
    QCOMPARE(schemaOf(*main_), before);
    QCOMPARE(fileContent(main_->filePath()), content);
}

// Runs the tests with a QCoreApplication, as none of them needs a GUI.
QTEST_GUILESS_MAIN(tst_DatabaseConnectionSchema)
#include "tst_DatabaseConnectionSchema.moc"
