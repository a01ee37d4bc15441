// The sample generator run as a program: the layout of each schema version, the old cipher
// format, the configuration that goes with the chambers, and repeatable record sets.

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using quorin::base::connection::databaseconnection::databasePassphrase;
using quorin::base::connection::databaseconnection::SqliteConnection;
using quorin::base::connection::databaseconnection::SqlQuery;

namespace {

QString connectionName()
{
    static int counter = 0;
    return QStringLiteral("generated_%1").arg(++counter);
}

// A file of the SQLCipher 3 format becomes readable by the current defaults only after this.
bool migrateFromSqlcipher3(const QString& path)
{
    const QString name = connectionName();
    bool migrated = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), name);
        database.setDatabaseName(path);
        QSqlQuery query(database);
        migrated = database.open()
            && query.exec(QStringLiteral("PRAGMA key = '%1';").arg(databasePassphrase()))
            && query.exec(QStringLiteral("PRAGMA cipher_migrate;")) && query.next() && query.value(0).toInt() == 0;
        query.finish();
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return migrated;
}

} // namespace

class tst_SampleDatabaseGenerator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void writesTheLayoutOfItsVersion_data();
    void writesTheLayoutOfItsVersion();
    void configurationListsModbusTcpForChambersOnAConverter();
    void recordsetsAreRepeatable();
    void rejectsAnUnknownVersion();

private:
    bool generate(const QStringList& arguments);
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

void tst_SampleDatabaseGenerator::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    QVERIFY(dir_.isValid());
}

bool tst_SampleDatabaseGenerator::generate(const QStringList& arguments)
{
    QProcess generator;
    generator.start(QStringLiteral(SAMPLE_DATABASE_GENERATOR), arguments);
    if (!generator.waitForFinished(120000))
        return false;
    const QByteArray summary = generator.readAllStandardOutput();
    if (generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0) {
        qWarning() << generator.readAllStandardError();
        return false;
    }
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

    QTest::newRow("0, SQLCipher 3")
        << 0 << true << QStringList{"chamber", "record_set", "application_alarm", "room"}
        << QStringList{"database_version_info", "user_recording_config", "chamber_has_subscribed_signal",
                       "mail_recipient", "chamber_has_signal_delay", "user_has_security_question"}
        << QStringList{"chamber.converter_id", "record_set.signal_48", "record_set.camera_image_path"}
        << QStringList{"record_set.recordsetId", "record_set.chamber_mode", "recording.is_start_reconding_allowed",
                       "global_settings.max_number_of_allowed_failed_logins", "program.chamber_type_id",
                       "application_alarm.num_short_desc_args", "chamber.is_subscribed",
                       "application_user.number_failed_security_question_attempts"};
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
    QStringList arguments{QStringLiteral("--schema-version"), QString::number(version), QStringLiteral("--recordsets"),
                          QStringLiteral("25"), QStringLiteral("--config"), path(QStringLiteral("config.db")), database};
    if (sqlcipher3)
        arguments.prepend(QStringLiteral("--sqlcipher3"));
    QVERIFY(generate(arguments));

    // 2. An old-format file is unreadable as it is and readable after migration.
    if (sqlcipher3) {
        SqliteConnection unmigrated(connectionName(), nullptr);
        QVERIFY(unmigrated.openDatabase(database, {}, {}, databasePassphrase()));
        QVERIFY(!unmigrated.containsTable(QStringLiteral("chamber")));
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
    QCOMPARE(connection.fetchSingleValue(SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(QStringLiteral("record_set"))),
             QVariant(25));
    connection.closeDatabase();
}

void tst_SampleDatabaseGenerator::configurationListsModbusTcpForChambersOnAConverter()
{
    const QString database = path(QStringLiteral("chambers.db"));
    const QString configuration = path(QStringLiteral("chambers-config.db"));
    QVERIFY(generate({QStringLiteral("--schema-version"), QStringLiteral("10"), QStringLiteral("--recordsets"),
                      QStringLiteral("0"), QStringLiteral("--config"), configuration, database}));

    SqliteConnection config(connectionName(), nullptr);
    QVERIFY(config.openDatabase(configuration, {}, {}, databasePassphrase()));
    const QVariantList modbusTcpTypes = config.fetchSingleColumn(
        SqlQuery().selectColumns({QStringLiteral("chamber_type_id")}).fromTable(QStringLiteral("chamber_type_has_protocol"))
            .whereColumn(QStringLiteral("protocol_id")).equals(3));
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
        if (!modbusTcpTypes.contains(chamber.at(0)))
            continue;
        onConverter |= !chamber.at(1).isNull() && chamber.at(1).toInt() >= 0;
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
    for (const QString& name : {QStringLiteral("first.db"), QStringLiteral("second.db")}) {
        QVERIFY(generate({QStringLiteral("--schema-version"), QStringLiteral("6"), QStringLiteral("--recordsets"),
                          QStringLiteral("40"), QStringLiteral("--recordings"), QStringLiteral("4"),
                          QStringLiteral("--config"), path(QStringLiteral("repeat-config.db")), path(name)}));
        SqliteConnection connection(connectionName(), nullptr);
        QVERIFY(connection.openDatabase(path(name), {}, {}, databasePassphrase()));
        const QStringList columns = connection.getColumnNames(QStringLiteral("record_set"));
        runs.append(connection.fetch(SqlQuery().selectColumns(columns).fromTable(QStringLiteral("record_set"))));
        connection.closeDatabase();
    }
    QCOMPARE(runs.at(0).size(), 40);
    QCOMPARE(runs.at(0), runs.at(1));
}

void tst_SampleDatabaseGenerator::rejectsAnUnknownVersion()
{
    QVERIFY(!generate({QStringLiteral("--schema-version"), QStringLiteral("20"), QStringLiteral("--config"),
                       path(QStringLiteral("c.db")), path(QStringLiteral("v20.db"))}));
    QVERIFY(!QFile::exists(path(QStringLiteral("v20.db"))));
}

QTEST_GUILESS_MAIN(tst_SampleDatabaseGenerator)
#include "tst_SampleDatabaseGenerator.moc"
