// The sample generator run as a program: the layout of each schema version, the old cipher
// format, the configuration that goes with the chambers, and repeatable record sets.

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "Domain/Types/RecordEnumerations.h"
#include "Domain/Types/Unit.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using quorin::base::connection::databaseconnection::databasePassphrase;
using quorin::base::connection::databaseconnection::SqliteConnection;
using quorin::base::connection::databaseconnection::SqlQuery;
using quorin::domain::types::ChamberProtocol;
using quorin::domain::types::Converter;
using quorin::domain::types::Unit;

namespace {

// Each call yields a new name (generated_1, generated_2, …). Qt keeps a registry of connections by
// name, so every connection opened in this process gets its own entry and none replaces another.
QString connectionName()
{
    static int counter = 0;
    return QStringLiteral("generated_%1").arg(++counter);
}

// A file of the SQLCipher 3 format becomes readable by the current defaults only after this.
bool migrateFromSqlcipher3(const QString& path)
{
    // The query and database objects live in the inner block so that both are destroyed before
    // removeDatabase runs. Qt warns, and keeps the connection, if handles to it still exist at
    // removal.
    const QString name = connectionName();
    bool migrated = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), name);
        database.setDatabaseName(path);
        QSqlQuery query(database);
        // The conditions short-circuit: a failed open or key stops the chain. SQLCipher's
        // cipher_migrate returns one row whose value is 0 on success, so a missing row or a
        // non-zero value both count as failure.
        migrated = database.open()
            && query.exec(QStringLiteral("PRAGMA key = '%1';").arg(databasePassphrase()))
            && query.exec(QStringLiteral("PRAGMA cipher_migrate;")) && query.next() && query.value(0).toInt() == 0;
        // Releases the prepared statement before closing, so close does not find an active query
        // on the connection.
        query.finish();
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return migrated;
}

} // namespace

// Runs the generator executable as a child process with various arguments, then opens what it
// wrote through SqliteConnection and checks the result. Files go into one temporary folder that
// lasts as long as the test object; the refusal rows each use a folder of their own.
class tst_SampleDatabaseGenerator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Each `_data` slot fills the table of rows that QtTest feeds, one at a time, to the slot of
    // the same name without the suffix.
    void writesTheLayoutOfItsVersion_data();
    void writesTheLayoutOfItsVersion();
    void configurationListsModbusTcpForChambersOnAConverter();
    void recordsetsAreRepeatable();
    void sampleMeansWhatTheLayerReads_data();
    void sampleMeansWhatTheLayerReads();
    void rejectsAnUnknownVersion();
    void refusals_data();
    void refusals();

private:
    // True only if the child process ends normally with exit code 0 and prints the expected
    // one-line summary.
    bool generate(const QStringList& arguments);
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Shared by every test function. A path such as config.db is therefore the same file for every
    // row that names it.
    QTemporaryDir dir_;
};

// Runs once before any test. The driver must be registered before any "QSQLCIPHER" connection is
// added, including the one that migrateFromSqlcipher3 adds.
void tst_SampleDatabaseGenerator::initTestCase()
{
    // Any later failure of a test to open a file can come from this step.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    QVERIFY(dir_.isValid());
}

bool tst_SampleDatabaseGenerator::generate(const QStringList& arguments)
{
    QProcess generator;
    // SAMPLE_DATABASE_GENERATOR is a string macro naming the executable. It is not defined in this
    // file and comes from the build.
    generator.start(QStringLiteral(SAMPLE_DATABASE_GENERATOR), arguments);
    // Waits at most 120 seconds. On a timeout the call returns false without reading any output.
    if (!generator.waitForFinished(120000))
        return false;
    // Standard output is read before the status check so that it is available either way. On
    // failure only standard error is shown.
    const QByteArray summary = generator.readAllStandardOutput();
    if (generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0) {
        qWarning() << generator.readAllStandardError();
        return false;
    }
    // The summary must start with "Schema version" and contain exactly one newline. For example,
    // "Schema version 12\n" passes, but a second line of output, or no trailing newline, fails.
    return summary.startsWith("Schema version") && summary.count('\n') == 1;
}

void tst_SampleDatabaseGenerator::writesTheLayoutOfItsVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("sqlcipher3");
    QTest::addColumn<QStringList>("presentTables");
    QTest::addColumn<QStringList>("absentTables");
    // "table.column"
    QTest::addColumn<QStringList>("presentColumns");
    QTest::addColumn<QStringList>("absentColumns");

    // Version 0 is the only row written in the old cipher format. Its absent lists name tables and
    // columns that later rows expect to be present.
    QTest::newRow("0, SQLCipher 3")
        << 0 << true << QStringList{"chamber", "record_set", "application_alarm", "room"}
        << QStringList{"database_version_info", "user_recording_config", "chamber_has_subscribed_signal",
                       "mail_recipient", "chamber_has_signal_delay", "user_has_security_question"}
        << QStringList{"chamber.converter_id", "record_set.signal_48", "record_set.camera_image_path"}
        << QStringList{"record_set.recordsetId", "record_set.chamber_mode", "recording.is_start_reconding_allowed",
                       "global_settings.max_number_of_allowed_failed_logins", "program.chamber_type_id",
                       "application_alarm.num_short_desc_args", "chamber.is_subscribed",
                       "application_user.number_failed_security_question_attempts"};
    // Every row names at least one table or column on each side of its version's boundary. A
    // generator that always wrote the newest layout would therefore fail on the absent lists.
    QTest::newRow("2") << 2 << false << QStringList{"database_version_info"}
                       << QStringList{"user_recording_config"}
                       << QStringList{"global_settings.max_number_of_allowed_failed_logins"}
                       << QStringList{"record_set.recordsetId", "global_settings.report_file_path"};
    QTest::newRow("12") << 12 << false << QStringList{"user_recording_config"}
                        << QStringList{"chamber_has_subscribed_signal"}
                        << QStringList{"record_set.recordsetId", "record_set.chamber_mode",
                                       "application_alarm.short_desc_arg_5", "global_settings.rodovoze_port",
                                       "recording.is_start_reconding_allowed", "program.chamber_type_id"}
                        << QStringList{"chamber.is_subscribed", "global_settings.quorin_port",
                                       "global_settings.rodovoze_is_active"};
    QTest::newRow("14") << 14 << false << QStringList{"chamber_has_subscribed_signal"}
                        << QStringList{"mail_recipient", "chamber_has_signal_delay"}
                        << QStringList{"chamber.is_subscribed", "global_settings.quorin_port"}
                        << QStringList{"global_settings.security_questions_active"};
    QTest::newRow("18") << 18 << false
                        << QStringList{"mail_recipient", "chamber_has_signal_delay", "user_has_security_question"}
                        << QStringList{}
                        << QStringList{"global_settings.security_questions_active"}
                        << QStringList{"application_user.number_failed_security_question_attempts"};
    // Version 19 has nothing listed as absent, so only its additions are checked.
    QTest::newRow("19") << 19 << false << QStringList{"user_has_security_question"} << QStringList{}
                        << QStringList{"application_user.number_failed_security_question_attempts"}
                        << QStringList{};
}

void tst_SampleDatabaseGenerator::writesTheLayoutOfItsVersion()
{
    QFETCH(int, version);
    QFETCH(bool, sqlcipher3);
    QFETCH(QStringList, presentTables);
    QFETCH(QStringList, absentTables);
    QFETCH(QStringList, presentColumns);
    QFETCH(QStringList, absentColumns);

    // 1. Generate, in the old cipher format where asked.
    const QString database = path(QStringLiteral("v%1.db").arg(version));
    // The database path stays last among the arguments. The configuration path is the same
    // config.db for every row, and each row asks for 25 record sets.
    QStringList arguments{QStringLiteral("--schema-version"), QString::number(version), QStringLiteral("--recordsets"),
                          QStringLiteral("25"), QStringLiteral("--config"), path(QStringLiteral("config.db")), database};
    if (sqlcipher3)
        arguments.prepend(QStringLiteral("--sqlcipher3"));
    QVERIFY(generate(arguments));

    // 2. An old-format file is unreadable as it is and readable after migration.
    if (sqlcipher3) {
        // With the current defaults the key is accepted and the open succeeds. However, no table
        // of an old-format file is visible until it has been migrated.
        SqliteConnection unmigrated(connectionName(), nullptr);
        QVERIFY(unmigrated.openDatabase(database, {}, {}, databasePassphrase()));
        QVERIFY(!unmigrated.containsTable(QStringLiteral("chamber")));
        // The connection is closed before migration so that the file is not open twice while its
        // format changes.
        unmigrated.closeDatabase();
        QVERIFY(migrateFromSqlcipher3(database));
    }
    SqliteConnection connection(connectionName(), nullptr);
    QVERIFY(connection.openDatabase(database, {}, {}, databasePassphrase()));

    // 3. Version, tables and columns of that version.
    QCOMPARE(connection.getDatabaseVersionInfo(), version);
    for (const QString& table : presentTables)
        QVERIFY2(connection.containsTable(table), qPrintable(table));
    for (const QString& table : absentTables)
        QVERIFY2(!connection.containsTable(table), qPrintable(table));
    for (const QString& column : presentColumns)
        QVERIFY2(connection.getColumnNames(column.section('.', 0, 0)).contains(column.section('.', 1)), qPrintable(column));
    for (const QString& column : absentColumns)
        QVERIFY2(!connection.getColumnNames(column.section('.', 0, 0)).contains(column.section('.', 1)),
                 qPrintable(column));
    // The count of record_set rows must equal the 25 given by --recordsets.
    QCOMPARE(connection.fetchSingleValue(SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(QStringLiteral("record_set"))),
             QVariant(25));
    connection.closeDatabase();
}

void tst_SampleDatabaseGenerator::configurationListsModbusTcpForChambersOnAConverter()
{
    const QString database = path(QStringLiteral("chambers.db"));
    const QString configuration = path(QStringLiteral("chambers-config.db"));
    // Version 10 with zero record sets. Only the chamber and configuration tables matter to this
    // test.
    QVERIFY(generate({QStringLiteral("--schema-version"), QStringLiteral("10"), QStringLiteral("--recordsets"),
                      QStringLiteral("0"), QStringLiteral("--config"), configuration, database}));

    SqliteConnection config(connectionName(), nullptr);
    QVERIFY(config.openDatabase(configuration, {}, {}, databasePassphrase()));
    // Collects every chamber type that the configuration links to protocol id 3. These are the
    // types this test calls Modbus TCP.
    const QVariantList modbusTcpTypes = config.fetchSingleColumn(
        SqlQuery().selectColumns({QStringLiteral("chamber_type_id")}).fromTable(QStringLiteral("chamber_type_has_protocol"))
            .whereColumn(QStringLiteral("protocol_id")).equals(3));
    // An empty list would make the loop below skip every chamber, and all three flags would then
    // fail.
    QVERIFY(!modbusTcpTypes.isEmpty());

    // Among the chambers of those types there must be one on a converter, one with -1 and one with NULL.
    SqliteConnection product(connectionName(), nullptr);
    QVERIFY(product.openDatabase(database, {}, {}, databasePassphrase()));
    const QList<QList<QVariant>> chambers = product.fetch(
        SqlQuery().selectColumns({QStringLiteral("chamber_type_id"), QStringLiteral("converter_id")})
            .fromTable(QStringLiteral("chamber")));
    bool onConverter = false;
    bool withoutConverter = false;
    bool withNullConverter = false;
    for (const QList<QVariant>& chamber : chambers) {
        // Chambers of other types are ignored, whatever their converter_id.
        if (!modbusTcpTypes.contains(chamber.at(0)))
            continue;
        // The isNull check is needed because a NULL QVariant converts to 0. Without it, a chamber
        // with no converter would also count as being on converter 0.
        onConverter |= !chamber.at(1).isNull() && chamber.at(1).toInt() >= 0;
        // -1 and NULL are separate cases. The generator must write at least one of each among
        // these chambers, besides at least one non-negative id.
        withoutConverter |= !chamber.at(1).isNull() && chamber.at(1).toInt() == -1;
        withNullConverter |= chamber.at(1).isNull();
    }
    QVERIFY(onConverter);
    QVERIFY(withoutConverter);
    QVERIFY(withNullConverter);
}

void tst_SampleDatabaseGenerator::recordsetsAreRepeatable()
{
    QList<QList<QList<QVariant>>> runs;
    // Both runs use identical arguments and the same configuration path, but write to different
    // database files.
    for (const QString& name : {QStringLiteral("first.db"), QStringLiteral("second.db")}) {
        QVERIFY(generate({QStringLiteral("--schema-version"), QStringLiteral("6"), QStringLiteral("--recordsets"),
                          QStringLiteral("40"), QStringLiteral("--recordings"), QStringLiteral("4"),
                          QStringLiteral("--config"), path(QStringLiteral("repeat-config.db")), path(name)}));
        SqliteConnection connection(connectionName(), nullptr);
        QVERIFY(connection.openDatabase(path(name), {}, {}, databasePassphrase()));
        // Columns are read from each file in their table order, so the row lists compare field by
        // field.
        const QStringList columns = connection.getColumnNames(QStringLiteral("record_set"));
        runs.append(connection.fetch(SqlQuery().selectColumns(columns).fromTable(QStringLiteral("record_set"))));
        connection.closeDatabase();
    }
    // Checking the size first rules out two empty results comparing equal, and confirms that
    // --recordsets 40 was honoured.
    QCOMPARE(runs.at(0).size(), 40);
    // QList comparison is ordered, so equal runs must produce the same rows in the same order with
    // the same values.
    QCOMPARE(runs.at(0), runs.at(1));
}

void tst_SampleDatabaseGenerator::sampleMeansWhatTheLayerReads_data()
{
    QTest::addColumn<int>("version");
    // Version 10 still has chambers on a converter; 19 is the newest version the generator
    // accepts.
    QTest::newRow("10, chambers still on a converter") << 10;
    QTest::newRow("19") << 19;
}

// The demo's sample speaks the layer's language: protocol names of its numbering, serial chambers
// on a port without an address, units it knows, relative ranges as distances and absolute ranges
// inside their signal's limits.
void tst_SampleDatabaseGenerator::sampleMeansWhatTheLayerReads()
{
    QFETCH(int, version);
    const QString database = path(QStringLiteral("coherent-%1.db").arg(version));
    const QString configuration = path(QStringLiteral("coherent-config-%1.db").arg(version));
    QVERIFY(generate({QStringLiteral("--schema-version"), QString::number(version), QStringLiteral("--recordsets"),
                      QStringLiteral("0"), QStringLiteral("--config"), configuration, database}));
    SqliteConnection config(connectionName(), nullptr);
    QVERIFY(config.openDatabase(configuration, {}, {}, databasePassphrase()));
    SqliteConnection product(connectionName(), nullptr);
    QVERIFY(product.openDatabase(database, {}, {}, databasePassphrase()));

    // 1. Protocol names as the layer numbers them.
    const QMap<int, QString> layerNames{{int(ChamberProtocol::MODBUS_RTU), QStringLiteral("Modbus RTU")},
                                        {int(ChamberProtocol::OPC_UA), QStringLiteral("OPC UA")},
                                        {int(ChamberProtocol::MODBUS_TCP), QStringLiteral("Modbus TCP")},
                                        {int(ChamberProtocol::SERIAL_ASCII), QStringLiteral("Serial ASCII")}};
    const QList<QList<QVariant>> protocols =
        config.fetch(SqlQuery().selectColumns({QStringLiteral("id"), QStringLiteral("name")}).fromTable(QStringLiteral("protocol")));
    QVERIFY(!protocols.isEmpty());
    for (const QList<QVariant>& protocol : protocols)
        QCOMPARE(protocol.at(1).toString(), layerNames.value(protocol.at(0).toInt(), QStringLiteral("unknown")));

    // 2. A serial chamber has a port and no address, unless a serial-to-Ethernet converter gives it one.
    const QList<QList<QVariant>> chambers = product.fetch(
        SqlQuery()
            .selectColumns({QStringLiteral("id"), QStringLiteral("protocol_id"), QStringLiteral("converter_id"),
                            QStringLiteral("ip_v4_address"), QStringLiteral("ip_v6_address"), QStringLiteral("com_port")})
            .fromTable(QStringLiteral("chamber")));
    // The product database must hold exactly eight chambers for both versions.
    QCOMPARE(chambers.size(), 8);
    for (const QList<QVariant>& chamber : chambers) {
        const auto protocol = ChamberProtocol(chamber.at(1).toInt());
        // Modbus RTU, Serial ASCII and Modbus ASCII are the serial-line protocols.
        const bool serialLine = protocol == ChamberProtocol::MODBUS_RTU || protocol == ChamberProtocol::SERIAL_ASCII
            || protocol == ChamberProtocol::MODBUS_ASCII;
        const bool behindNetworkConverter =
            !chamber.at(2).isNull() && chamber.at(2).toInt() == int(Converter::SERIAL_TO_ETHERNET);
        // Either an IPv4 or an IPv6 address counts as having an address.
        const bool hasAddress = !chamber.at(3).isNull() || !chamber.at(4).isNull();
        const QByteArray which = QByteArray::number(chamber.at(0).toInt());
        // The chamber id is the failure message. For example, a Modbus RTU chamber with
        // converter_id NULL must have neither IP address. The same chamber behind a
        // serial-to-Ethernet converter must have one.
        QVERIFY2(hasAddress == (!serialLine || behindNetworkConverter), which.constData());
        // Together with the line above, every chamber has either a COM port or an address, never
        // both and never neither.
        QVERIFY2(chamber.at(5).isNull() == hasAddress, which.constData());
    }

    // 3. Every unit a signal names is one of the layer's.
    QMap<int, QPair<double, double>> limits;
    for (const QList<QVariant>& signal : config.fetch(
             SqlQuery()
                 .selectColumns({QStringLiteral("id"), QStringLiteral("unit"), QStringLiteral("limit_min"),
                                 QStringLiteral("limit_max")})
                 .fromTable(QStringLiteral("signal")))) {
        const QString unit = signal.at(1).toString();
        // An empty unit is allowed. Any other text must map to a unit id other than
        // Unit::INVALID_UNIT.
        QVERIFY2(unit.isEmpty() || Unit::toUnitId(unit) != Unit::INVALID_UNIT, qPrintable(unit));
        // A NULL limit converts to 0. A signal without limits is therefore stored as (0, 0).
        limits.insert(signal.at(0).toInt(), {signal.at(2).toDouble(), signal.at(3).toDouble()});
    }

    // 4. Ranges: no type 0 carrying bounds; relative bounds are distances; absolute ones lie within the limits.
    const QList<QList<QVariant>> ranges = product.fetch(
        SqlQuery()
            .selectColumns({QStringLiteral("signal_id"), QStringLiteral("range_type"), QStringLiteral("range_min"),
                            QStringLiteral("range_max")})
            .fromTable(QStringLiteral("tolerance_range")));
    QVERIFY(!ranges.isEmpty());
    for (const QList<QVariant>& range : ranges) {
        const int type = range.at(1).toInt();
        const double lower = range.at(2).toDouble();
        const double upper = range.at(3).toDouble();
        // Type 0, and any other value, fails here, whatever bounds it carries.
        QVERIFY(type == 1 || type == 2);
        if (type == 2) {
            // Type 2 bounds are distances from the set point, so both must be non-negative. Their
            // order is not checked.
            QVERIFY(lower >= 0 && upper >= 0);
        } else {
            // A signal id missing from the configuration gives the default pair (0, 0). Its
            // absolute range must then be exactly 0 to 0 to pass.
            const QPair<double, double> limit = limits.value(range.at(0).toInt());
            // For example, with limits -40 to 180, an absolute range of 20 to 25 passes, while 25
            // to 20 or 20 to 200 fails.
            QVERIFY(lower >= limit.first && upper <= limit.second && lower <= upper);
        }
    }
    // The configuration's default ranges are relative to the set point.
    for (const QList<QVariant>& range : config.fetch(
             SqlQuery()
                 .selectColumns({QStringLiteral("range_min"), QStringLiteral("range_max")})
                 .fromTable(QStringLiteral("tolerance_range"))))
        QVERIFY(range.at(0).toDouble() >= 0 && range.at(1).toDouble() >= 0);
}

void tst_SampleDatabaseGenerator::rejectsAnUnknownVersion()
{
    // 20 is one past the newest version the tests use. Refusal shows as a false return from
    // generate.
    QVERIFY(!generate({QStringLiteral("--schema-version"), QStringLiteral("20"), QStringLiteral("--config"),
                       path(QStringLiteral("c.db")), path(QStringLiteral("v20.db"))}));
    // A refused run must not leave a partly written database behind.
    QVERIFY(!QFile::exists(path(QStringLiteral("v20.db"))));
}

void tst_SampleDatabaseGenerator::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // @name is a file in the test's folder; "@sub/../" reaches the folder through a subfolder.
    const auto row = [](const char* name, const QStringList& arguments, const char* expected) {
        QTest::newRow(name) << arguments << QString::fromUtf8(expected);
    };
    row("nothing given", {}, "--schema-version, --config and one database path are required");
    // A missing --config gets the same message as the first row, so only its ending is matched.
    row("no configuration", {"--schema-version", "2", "@r.db"}, "are required");
    row("two databases", {"--schema-version", "2", "--config", "@c.db", "@r.db", "@s.db"}, "are required");
    row("unknown version", {"--schema-version", "20", "--config", "@c.db", "@r.db"}, "--schema-version needs");
    row("record sets not a number", {"--schema-version", "2", "--recordsets", "many", "--config", "@c.db", "@r.db"},
        "--recordsets needs");
    row("no recording", {"--schema-version", "2", "--recordings", "0", "--config", "@c.db", "@r.db"},
        "--recordings needs");
    row("unknown option", {"--schema-version", "2", "--colour", "--config", "@c.db", "@r.db"}, "Unknown option");
    // The two paths are equal as strings here.
    row("configuration over the database", {"--schema-version", "2", "--config", "@r.db", "@r.db"},
        "--config and the database must be two files");
    // The paths differ as strings but resolve to the same file. This works because refusals
    // creates "sub" before the run.
    row("the same file by another path", {"--schema-version", "2", "--config", "@sub/../r.db", "@r.db"},
        "--config and the database must be two files");
    // No "none" folder is created, so the generator cannot create a file under it.
    row("database in no folder", {"--schema-version", "2", "--config", "@c.db", "@none/r.db"}, "Could not create");
    row("configuration in no folder", {"--schema-version", "2", "--config", "@none/c.db", "@r.db"}, "Could not create");
}

// Every refusal says why on standard error and nothing on standard output; the product database is
// never taken over by the configuration.
void tst_SampleDatabaseGenerator::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // A new folder for each row, so files left by one row cannot affect another.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("sub")));
    // Each "@" argument becomes an absolute path in this row's folder; all other arguments pass
    // through unchanged.
    for (QString& argument : arguments)
        if (argument.startsWith(QLatin1Char('@')))
            argument = folder.filePath(argument.mid(1));
    QProcess generator;
    generator.start(QStringLiteral(SAMPLE_DATABASE_GENERATOR), arguments);
    // Unlike generate, a timeout here fails the row directly.
    QVERIFY(generator.waitForFinished(120000));
    const QByteArray output = generator.readAllStandardOutput();
    const QByteArray errors = generator.readAllStandardError();
    // Exit code exactly 1. Any other non-zero code, or success, fails.
    QCOMPARE(generator.exitCode(), 1);
    QVERIFY2(errors.contains(expected.toUtf8()), errors);
    QVERIFY2(output.isEmpty(), output);
    // No row may leave a c.db at the folder root. This includes the rows where the configuration
    // path is r.db, which points to the same file as the database.
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("c.db"))));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_SampleDatabaseGenerator)
#include "tst_SampleDatabaseGenerator.moc"
