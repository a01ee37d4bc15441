// Every old schema version goes through the built converter; each converted row is checked
// against its source row: the columns a conversion fills for that version hold what they must,
// every other column holds the source's value with the source's type.

#include "ConverterTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace quorin::base::connection::databaseconnection;

namespace {

using Row = QHash<QString, QVariant>;

// A null of type String; the check in versionConverts compares types as well, so an expected NULL
// matches only a null cell of this same type.
const QVariant sqlNull = QVariant(QVariant::String);
// Always of type LongLong, so expected integers are compared by type with cells that are read back
// as qlonglong.
const QVariant integer(qlonglong value)
{
    return QVariant(value);
}

// Pairs each cell with its column name by position; a row shorter than the column list gets
// invalid QVariants for the missing positions.
QList<Row> namedRows(SqliteConnection& connection, const QString& table)
{
    const QStringList columns = connection.getColumnNames(table);
    QList<Row> rows;
    for (const QList<QVariant>& values : allRows(connection, table)) {
        Row row;
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns.at(i), values.value(i));
        rows.append(row);
    }
    return rows;
}

// What a conversion is expected to change in one row of a table; the rest must arrive unchanged.
struct Expectation
{
    QString table;
    // Called once per source row with the schema version and the source row; it overwrites the
    // cells in `expected` that the conversion changes.
    std::function<void(int version, const Row& source, Row& expected)> apply;
};

QString describe(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("NULL") : QStringLiteral("%1(%2)").arg(value.typeName(), value.toString());
}

} // namespace

class tst_ConversionPerVersion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // The versions in four functions: under the sanitizers one conversion takes up to half a
    // minute on a busy machine, and each function must stay well inside QtTest's watchdog.
    void versionsZeroToFourConvert_data();
    void versionsZeroToFourConvert();
    void versionsFiveToNineConvert_data();
    void versionsFiveToNineConvert();
    void versionsTenToFourteenConvert_data();
    void versionsTenToFourteenConvert();
    void versionsFifteenToEighteenConvert_data();
    void versionsFifteenToEighteenConvert();

private:
    // Version 0 gets two rows, one generated with --sqlcipher3 and one without, so addVersions(0,
    // 4) adds six rows in all.
    static void addVersions(int first, int last);
    // Converts the sample of the current row's version and checks every cell.
    void versionConverts();
    QList<Expectation> expectations(SqliteConnection& source, SqliteConnection& configuration) const;
};

void tst_ConversionPerVersion::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
}

void tst_ConversionPerVersion::addVersions(int first, int last)
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("generatorOptions");
    if (first == 0)
        QTest::newRow("0, old cipher format") << 0 << QStringList{QStringLiteral("--sqlcipher3")};
    for (int version = first; version <= last; ++version)
        QTest::addRow("%d", version) << version << QStringList();
}

void tst_ConversionPerVersion::versionsZeroToFourConvert_data()
{
    addVersions(0, 4);
}

void tst_ConversionPerVersion::versionsZeroToFourConvert()
{
    versionConverts();
}

void tst_ConversionPerVersion::versionsFiveToNineConvert_data()
{
    addVersions(5, 9);
}

void tst_ConversionPerVersion::versionsFiveToNineConvert()
{
    versionConverts();
}

void tst_ConversionPerVersion::versionsTenToFourteenConvert_data()
{
    addVersions(10, 14);
}

void tst_ConversionPerVersion::versionsTenToFourteenConvert()
{
    versionConverts();
}

void tst_ConversionPerVersion::versionsFifteenToEighteenConvert_data()
{
    addVersions(15, 18);
}

void tst_ConversionPerVersion::versionsFifteenToEighteenConvert()
{
    versionConverts();
}

QList<Expectation> tst_ConversionPerVersion::expectations(SqliteConnection& source,
                                                          SqliteConnection& configuration) const
{
    // The chamber types that the configuration links to protocol_id 3; they decide which chambers
    // the chamber expectation rewrites.
    QSet<qlonglong> modbusTcpTypes;
    for (const QList<QVariant>& row : configuration.fetch(SqlQuery()
                                                              .selectColumn(QStringLiteral("chamber_type_id"))
                                                              .fromTable(QStringLiteral("chamber_type_has_protocol"))
                                                              .whereColumn(QStringLiteral("protocol_id"))
                                                              .equals(3)))
        modbusTcpTypes.insert(row.first().toLongLong());
    // The number of record_set rows for each recording_id in the source, used as the expected
    // number_of_recordsets.
    QHash<qlonglong, qlonglong> recordsetCounts;
    for (const QList<QVariant>& row : source.fetch(SqlQuery()
                                                       .selectColumns({QStringLiteral("recording_id"), QStringLiteral("count(*)")})
                                                       .fromTable(QStringLiteral("record_set"))
                                                       .groupByColumn(QStringLiteral("recording_id"))))
        recordsetCounts.insert(row.at(0).toLongLong(), row.at(1).toLongLong());
    // The expectations are copied into the hash and copied again at each byTable.value() call, and
    // the lambda is not mutable. The counters therefore live behind a shared pointer, so they keep
    // counting from one record_set row to the next.
    auto nextRecordsetId = std::make_shared<QHash<qlonglong, qlonglong>>();

    return {
        {QStringLiteral("global_settings"),
         [](int version, const Row&, Row& expected) {
             struct Fixed { const char* column; QVariant value; int upTo; };
             // Each column is filled only when version <= upTo. For version 12, the rodovoze
             // columns (up to 11) keep their source values, while the quorin columns (13) and
             // security_questions_active (17) get the fixed values.
             const QList<Fixed> fixed = {
                 {"max_number_of_allowed_failed_logins", integer(3), 1},
                 {"report_file_path", QStringLiteral("C:/QUORIN4/Reports"), 8},
                 {"resume_recordings_on_startup", integer(0), 8},
                 {"rodovoze_ip_address", sqlNull, 11},
                 {"rodovoze_port", integer(42280), 11},
                 {"rodovoze_num_connection_attempts", integer(2), 11},
                 {"quorin_ip_address", sqlNull, 13},
                 {"quorin_port", sqlNull, 13},
                 {"quorin_num_connection_attempts", integer(2), 13},
                 {"quorin_is_active", integer(0), 13},
                 {"rodovoze_is_active", integer(0), 13},
                 {"security_questions_active", integer(0), 17},
             };
             for (const Fixed& column : fixed) {
                 if (version <= column.upTo)
                     expected.insert(QString::fromLatin1(column.column), column.value);
             }
         }},
        {QStringLiteral("application_user"),
         [](int, const Row&, Row& expected) {
             // This is filled for every version, whatever the source row held.
             expected.insert(QStringLiteral("number_failed_security_question_attempts"), integer(0));
         }},
        {QStringLiteral("application_alarm"),
         [](int version, const Row& source, Row& expected) {
             // Versions up to 9 get zero arguments and five NULL argument columns. From 10 to 16,
             // only rows with a non-null alarm_type of 2 become inactive, so a version 17 row is
             // left unchanged.
             if (version <= 9) {
                 expected.insert(QStringLiteral("num_short_desc_args"), integer(0));
                 for (int i = 1; i <= 5; ++i)
                     expected.insert(QStringLiteral("short_desc_arg_%1").arg(i), sqlNull);
             } else if (version <= 16 && !source.value(QStringLiteral("alarm_type")).isNull()
                        && source.value(QStringLiteral("alarm_type")).toInt() == 2) {
                 expected.insert(QStringLiteral("is_active"), integer(0));
             }
         }},
        {QStringLiteral("chamber"),
         [modbusTcpTypes](int version, const Row& source, Row& expected) {
             // Chambers from version 13 on are left unchanged.
             if (version > 12)
                 return;
             expected.insert(QStringLiteral("is_subscribed"), integer(0));
             const QVariant converter = source.value(QStringLiteral("converter_id"));
             // Only for versions up to 10 whose rows have a protocol_id column: a chamber with a
             // converter other than NULL or -1, and with a type from modbusTcpTypes, moves to
             // protocol 3 with converter -1.
             if (version <= 10 && source.contains(QStringLiteral("protocol_id")) && !converter.isNull()
                 && converter.toLongLong() != -1
                 && modbusTcpTypes.contains(source.value(QStringLiteral("chamber_type_id")).toLongLong())) {
                 expected.insert(QStringLiteral("protocol_id"), integer(3));
                 expected.insert(QStringLiteral("converter_id"), integer(-1));
             }
         }},
        {QStringLiteral("recording"),
         [recordsetCounts](int, const Row& source, Row& expected) {
             // A recording without record_set rows is not in the hash, so it expects 0.
             expected.insert(QStringLiteral("number_of_recordsets"),
                             integer(recordsetCounts.value(source.value(QStringLiteral("id")).toLongLong())));
             // This is filled with 1 only when the source version lacks the column; otherwise the
             // source value must arrive unchanged.
             if (!source.contains(QStringLiteral("is_start_reconding_allowed")))
                 expected.insert(QStringLiteral("is_start_reconding_allowed"), integer(1));
         }},
        {QStringLiteral("record_set"),
         [nextRecordsetId](int version, const Row& source, Row& expected) {
             if (version <= 2) {
                 // operator[] starts each recording at 0, and ids count up in rowid order: three
                 // record_set rows of one recording expect 0, 1 and 2.
                 qlonglong& next = (*nextRecordsetId)[source.value(QStringLiteral("recording_id")).toLongLong()];
                 expected.insert(QStringLiteral("recordsetId"), integer(next++));
             }
             if (version <= 5)
                 expected.insert(QStringLiteral("chamber_mode"), integer(0));
         }},
    };
}

void tst_ConversionPerVersion::versionConverts()
{
    QFETCH(int, version);
    QFETCH(QStringList, generatorOptions);
    QTemporaryDir directory;
    const QString database = directory.filePath(QStringLiteral("quorin.db"));
    const QString config = directory.filePath(QStringLiteral("config.db"));
    const QString output = directory.filePath(QStringLiteral("converted.db"));
    QVERIFY(generateSample(database, config, version, 300, generatorOptions));

    const ToolRun run = runConverter({database, config, QStringLiteral("-o"), output});
    QCOMPARE(run.exitCode, 0);
    // The converter must write nothing to standard output on success.
    QCOMPARE(run.standardOutput, QByteArray());

    // The backup is the source as the converter saw it (in the current cipher format only after
    // the migration the converter runs on a copy of its own).
    auto source = openCurrentFormatCopy(database + QStringLiteral(".backup"), directory.filePath(QStringLiteral("read.db")));
    auto configuration = openDatabase(config);
    auto converted = openDatabase(output);
    // The converted file must be at the current schema version whatever version it came from.
    QCOMPARE(converted->getDatabaseVersionInfo(), databaseSchemaVersionNumber);

    QHash<QString, Expectation> byTable;
    for (const Expectation& expectation : expectations(*source, *configuration))
        byTable.insert(expectation.table, expectation);

    const QStringList sourceTables = tableNames(*source);
    // Guards against an empty or misread source, which would otherwise make the loop below pass
    // trivially.
    QVERIFY(sourceTables.contains(QStringLiteral("record_set")));
    for (const QString& table : sourceTables) {
        const QList<Row> sourceRows = namedRows(*source, table);
        QList<Row> convertedRows = namedRows(*converted, table);
        if (table == databaseVersionInfoString)
            convertedRows.removeLast(); // the row for version 19
        QVERIFY2(convertedRows.size() == sourceRows.size(),
                 qPrintable(QStringLiteral("%1: %2 rows, expected %3").arg(table).arg(convertedRows.size()).arg(sourceRows.size())));
        const QStringList convertedColumns = converted->getColumnNames(table);
        // Rows are matched by position, and both sides are ordered by rowid, so the conversion
        // must keep the source's row order.
        for (int i = 0; i < sourceRows.size(); ++i) {
            Row expected;
            // The expected row starts from the source cell of each converted column, and a column
            // missing in the source expects NULL. Columns that exist only in the source are not
            // checked.
            for (const QString& column : convertedColumns)
                expected.insert(column, sourceRows.at(i).value(column, sqlNull));
            if (byTable.contains(table))
                byTable.value(table).apply(version, sourceRows.at(i), expected);
            for (const QString& column : convertedColumns) {
                const QVariant actual = convertedRows.at(i).value(column);
                const QVariant wanted = expected.value(column);
                // The == operator alone can match values of different types, or a null against an
                // empty value, so the type and the nullness are compared as well.
                QVERIFY2(actual.type() == wanted.type() && actual == wanted && actual.isNull() == wanted.isNull(),
                         qPrintable(QStringLiteral("%1 row %2 column %3: %4, expected %5")
                                        .arg(table).arg(i).arg(column, describe(actual), describe(wanted))));
            }
        }
    }
}

// This runs the test with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(tst_ConversionPerVersion)
#include "tst_ConversionPerVersion.moc"
