// Rows of old recording and record_set tables: record-set counts recomputed from the old
// database, record sets numbered per recording, and the later tables copied as they are.

#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "DatabaseEntryConverterFactory.h"
#include "FixtureDatabase.h"
#include "RecordingConverters.h"
#include "RowConverterTestSupport.h"

#include <QtTest>

using namespace rowconvertertest;

namespace {

// An old recording row with every current column. Only id and the stored count vary between calls,
// so each case shows whose record sets were counted.
QVariantMap recording(const QVariant& id, const QVariant& storedCount)
{
    return {{"id", id},
            {"recording_name", QStringLiteral("Climate test")},
            {"number_of_recordsets", storedCount},
            {"user_id", qlonglong(2)},
            {"free_text", QStringLiteral("note")},
            {"chamber_id", qlonglong(3)},
            {"start_time", QStringLiteral("2021-01-01 10:00:00")},
            {"end_time", QVariant(QVariant::String)},
            {"seconds_interval", qlonglong(60)},
            {"is_archived", qlonglong(0)},
            {"additional_info", QStringLiteral("info")},
            {"automatically_create_report", qlonglong(1)},
            {"is_active", qlonglong(1)},
            {"is_start_reconding_allowed", qlonglong(0)}};
}

QVariantMap recordSet(const QVariant& id, const QVariant& recordingId, const QVariant& recordsetId)
{
    QVariantMap values{{"id", id},
                       {"recordsetId", recordsetId},
                       {"record_time", QStringLiteral("2021-01-01 10:01:00")},
                       {"is_retrieved_from_chamber", qlonglong(1)},
                       {"recording_id", recordingId},
                       {"alarm_type", qlonglong(0)},
                       {"camera_image_path", QVariant(QVariant::String)}};
    // Each of the 48 signals gets its own value, e.g. signal_3 = 3.5, so a value moved to the
    // wrong column would show.
    for (int signal = 1; signal <= 48; ++signal)
        values.insert(QStringLiteral("signal_%1").arg(signal), signal + 0.5);
    return values;
}

// Columns of a record_set table from before chamber_mode and recordsetId.
QStringList version2RecordSetColumns()
{
    return except(recordSetColumns(), {"chamber_mode", "recordsetId"});
}

} // namespace

class tst_RecordingConverters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordings_data();
    void recordings();
    void recordingCountsComeFromTheSource();
    void recordSetsVersion2_data();
    void recordSetsVersion2();
    void recordSetNumberingStartsAgainForANewConverter();
    void recordSetsVersion3_data();
    void recordSetsVersion3();
    void laterTablesAreCopiedAsTheyAre_data();
    void laterTablesAreCopiedAsTheyAre();
};

void tst_RecordingConverters::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
}

void tst_RecordingConverters::recordings_data()
{
    QTest::addColumn<QList<QVariantList>>("recordSetRows");
    QTest::addColumn<QStringList>("sourceColumns");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QList<QVariantMap>>("expected");

    // (id, recording_id): recording 1 has three record sets, recording 2 one, recording 3 none.
    const QList<QVariantList> recordSets{{1, 1}, {2, 1}, {3, 2}, {4, 1}};
    const QStringList current = recordingColumns();
    // Adds a one-row case. The old values are laid out in the given column order, and the expected
    // row is the old values with the changes merged over them.
    const auto addOne = [&](const char* tag, const QList<QVariantList>& sets, const QStringList& columns,
                            const QVariantMap& old, const QVariantMap& changes) {
        QTest::newRow(tag) << sets << columns << QList<QVariantList>{rowOf(columns, old)}
                           << QList<QVariantMap>{merged(old, changes)};
    };

    // The stored 10 is ignored. The count is recomputed from record_set, where sets 1, 2 and 4
    // belong to recording 1.
    addOne("stored count 10, three record sets", recordSets, current, recording(qlonglong(1), qlonglong(10)),
           {{"number_of_recordsets", 3}});
    // Recording 3 owns no record set, so the count becomes 0 instead of keeping the stored 5.
    addOne("no record sets", recordSets, current, recording(qlonglong(3), qlonglong(5)), {{"number_of_recordsets", 0}});
    // A NULL stored count is replaced the same way. Recording 2 owns only set 3.
    addOne("stored count NULL", recordSets, current, recording(qlonglong(2), QVariant()), {{"number_of_recordsets", 1}});
    addOne("columns in reverse order", recordSets, reversed(current), recording(qlonglong(1), qlonglong(10)),
           {{"number_of_recordsets", 3}});
    // An id read as the text "1" still matches recording_id 1, giving a count of 3.
    addOne("id as text", recordSets, current, recording(QStringLiteral("1"), qlonglong(10)),
           {{"number_of_recordsets", 3}});
    // With an empty record_set table every count is 0.
    addOne("empty record_set table", {}, current, recording(qlonglong(1), qlonglong(10)), {{"number_of_recordsets", 0}});
    // Cut to 32 bits, recording 2^32 would be recording 0 and take its record sets.
    const QList<QVariantList> wideIds{{1, qlonglong(4294967296)}, {2, 0}, {3, 0}};
    // Recording 2^32 owns set 1 only, and recording 0 owns sets 2 and 3. The counts 1 and 2 show
    // the ids are compared at full width.
    addOne("recording 2^32", wideIds, current, recording(qlonglong(4294967296), qlonglong(0)), {{"number_of_recordsets", 1}});
    addOne("recording 0 beside recording 2^32", wideIds, current, recording(qlonglong(0), qlonglong(0)),
           {{"number_of_recordsets", 2}});

    const QStringList withoutStoredCount = except(current, "number_of_recordsets");
    // Even without a stored count column, the current column is filled from record_set.
    addOne("table without number_of_recordsets", recordSets, withoutStoredCount,
           recording(qlonglong(1), QVariant()), {{"number_of_recordsets", 3}});

    // Old tables without the flag allowed every recording to start.
    const QStringList withoutFlag = except(current, "is_start_reconding_allowed");
    // Only a missing flag becomes 1. The next two cases show that a NULL or 0 already in the row
    // is kept.
    addOne("table without is_start_reconding_allowed", recordSets, withoutFlag, recording(qlonglong(1), qlonglong(10)),
           {{"number_of_recordsets", 3}, {"is_start_reconding_allowed", 1}});
    addOne("is_start_reconding_allowed NULL stays NULL", recordSets, current,
           merged(recording(qlonglong(1), qlonglong(10)), {{"is_start_reconding_allowed", QVariant()}}),
           {{"number_of_recordsets", 3}});
    addOne("is_start_reconding_allowed 0 stays 0", recordSets, current, recording(qlonglong(2), qlonglong(1)),
           {{"number_of_recordsets", 1}});

    const QStringList withoutId = except(current, "id");
    // Without an id column, the row matches no record set: the count becomes 0 and id stays NULL.
    addOne("table without id", recordSets, withoutId, recording(QVariant(), qlonglong(10)),
           {{"number_of_recordsets", 0}});

    const QStringList withExtra = QStringList(current) << "legacy_column";
    // legacy_column has no current column, so its value is absent from the expected row.
    addOne("an extra old column is dropped", recordSets, withExtra,
           merged(recording(qlonglong(1), qlonglong(10)), {{"legacy_column", qlonglong(1)}}),
           {{"number_of_recordsets", 3}});

    // Three rows go through one converter out of id order. Each row must get its own recording's
    // count: 1, 0 and then 3.
    QTest::newRow("several recordings")
        << recordSets << current
        << QList<QVariantList>{rowOf(current, recording(qlonglong(2), qlonglong(0))),
                               rowOf(current, recording(qlonglong(3), qlonglong(0))),
                               rowOf(current, recording(qlonglong(1), qlonglong(0)))}
        << QList<QVariantMap>{merged(recording(qlonglong(2), qlonglong(0)), {{"number_of_recordsets", 1}}),
                              merged(recording(qlonglong(3), qlonglong(0)), {{"number_of_recordsets", 0}}),
                              merged(recording(qlonglong(1), qlonglong(0)), {{"number_of_recordsets", 3}})};
}

void tst_RecordingConverters::recordings()
{
    QFETCH(QList<QVariantList>, recordSetRows);
    QFETCH(QStringList, sourceColumns);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QList<QVariantMap>, expected);

    FixtureDatabase source;
    FixtureDatabase configuration;
    QVERIFY(source.open());
    QVERIFY(configuration.open());
    // The source needs only a minimal record_set table filled with the case's rows.
    QVERIFY(source.createTable(QStringLiteral("CREATE TABLE record_set (id INTEGER PRIMARY KEY, recording_id INTEGER)")));
    QVERIFY(source.insert(QStringLiteral("record_set"), {"id", "recording_id"}, recordSetRows));

    RecordingV4 subject(QStringLiteral("recording"), sourceColumns);
    // This is called before any row is set, because the counts are looked up from the source
    // database.
    subject.fetchDataFromOtherTables(source.connection(), configuration.connection());
    checkRows(subject, rows, expected, recordingColumns(), recordingStatement());
}

// The configuration database has record sets of its own; only the source's count.
void tst_RecordingConverters::recordingCountsComeFromTheSource()
{
    FixtureDatabase source;
    FixtureDatabase configuration;
    const QString createRecordSet =
        QStringLiteral("CREATE TABLE record_set (id INTEGER PRIMARY KEY, recording_id INTEGER)");
    QVERIFY(source.open());
    QVERIFY(configuration.open());
    QVERIFY(source.createTable(createRecordSet));
    QVERIFY(configuration.createTable(createRecordSet));
    QVERIFY(source.insert(QStringLiteral("record_set"), {"id", "recording_id"}, {{1, 1}, {2, 1}}));
    // The configuration gives recording 1 a single record set while the source gives it two; the
    // expected count is 2.
    QVERIFY(configuration.insert(QStringLiteral("record_set"), {"id", "recording_id"}, {{1, 1}}));

    const QVariantMap old = recording(qlonglong(1), qlonglong(10));
    RecordingV4 subject(QStringLiteral("recording"), recordingColumns());
    subject.fetchDataFromOtherTables(source.connection(), configuration.connection());
    checkRows(subject, {rowOf(recordingColumns(), old)}, {merged(old, {{"number_of_recordsets", 2}})},
              recordingColumns(), recordingStatement());
}

void tst_RecordingConverters::recordSetsVersion2_data()
{
    QTest::addColumn<QStringList>("sourceColumns");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QList<QVariantMap>>("expected");

    const QStringList columns = version2RecordSetColumns();
    // Builds a multi-row case from old record sets with ids from 100 up, no recordsetId and the
    // given recording ids. Each expected row gets the matching number and chamber_mode 0.
    const auto sequence = [&](const char* tag, const QStringList& sourceColumns, const QVariantList& recordings,
                              const QVariantList& numbers) {
        QList<QVariantList> rows;
        QList<QVariantMap> expected;
        for (int i = 0; i < recordings.size(); ++i) {
            const QVariantMap old = recordSet(qlonglong(100 + i), recordings.at(i), QVariant());
            rows.append(rowOf(sourceColumns, old));
            QVariantMap converted = merged(old, {{"recordsetId", numbers.at(i)}, {"chamber_mode", 0}});
            // When recording_id is not among the old columns, the expected row lacks it too, so it
            // must come out NULL.
            if (!sourceColumns.contains("recording_id"))
                converted.remove("recording_id");
            expected.append(converted);
        }
        QTest::newRow(tag) << sourceColumns << rows << expected;
    };

    // Recording 7 gets 0, 1 and 2 over its three rows. Recording 8 starts its own count at 0,
    // however the rows are interleaved.
    sequence("numbered per recording in row order", columns,
             {qlonglong(7), qlonglong(7), qlonglong(8), qlonglong(7)}, {0, 1, 0, 2});
    sequence("columns in reverse order", reversed(columns), {qlonglong(7), qlonglong(8), qlonglong(7)}, {0, 0, 1});
    // Ids given as int, as qlonglong and as the text "7" count as one recording, so the numbers
    // run 0, 1, 2.
    sequence("int and qlonglong ids are one recording", columns, {7, qlonglong(7), QStringLiteral("7")}, {0, 1, 2});
    // NULL recording ids share one counter with recording 0.
    sequence("NULL recording counts as recording 0", columns, {QVariant(), qlonglong(0), QVariant()}, {0, 1, 2});
    // 2^32 and 0 keep separate counters, so the second 2^32 row gets 1, not 2.
    sequence("recordings 2^32 and 0 are numbered apart", columns, {qlonglong(4294967296), qlonglong(0), qlonglong(4294967296)},
             {0, 0, 1});
    // Without recording_id, every row gets -1 instead of a number.
    sequence("table without recording_id", except(columns, "recording_id"), {qlonglong(7), qlonglong(7)}, {-1, -1});

    // Whatever numbers an old table may already hold, they are replaced.
    const QVariantMap numbered = recordSet(qlonglong(1), qlonglong(7), qlonglong(42));
    // The old chamber_mode 5 is overwritten with 0 too. recordsetId 42 becomes 0, the first number
    // for recording 7.
    QTest::newRow("an old recordsetId is replaced")
        << recordSetColumns() << QList<QVariantList>{rowOf(recordSetColumns(), merged(numbered, {{"chamber_mode", qlonglong(5)}}))}
        << QList<QVariantMap>{merged(numbered, {{"recordsetId", 0}, {"chamber_mode", 0}})};

    // Signals missing from the old table come out NULL, and the other columns convert as usual.
    const QStringList fewSignals = except(columns, {"signal_46", "signal_47", "signal_48"});
    const QVariantMap old = recordSet(qlonglong(1), qlonglong(7), QVariant());
    QTest::newRow("signals the old table lacks are NULL")
        << fewSignals << QList<QVariantList>{rowOf(fewSignals, old)}
        << QList<QVariantMap>{without(merged(old, {{"recordsetId", 0}, {"chamber_mode", 0}}),
                                      {"signal_46", "signal_47", "signal_48"})};
}

void tst_RecordingConverters::recordSetsVersion2()
{
    QFETCH(QStringList, sourceColumns);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QList<QVariantMap>, expected);

    RecordsetConverterFromVersion2 subject(QStringLiteral("record_set"), sourceColumns);
    checkRows(subject, rows, expected, recordSetColumns(), recordSetStatement());
}

// The first converter has already numbered one row of recording 7. A second converter over the
// same columns still gives that recording 0, so each instance keeps its own counters.
void tst_RecordingConverters::recordSetNumberingStartsAgainForANewConverter()
{
    const QStringList columns = version2RecordSetColumns();
    const QVariantMap old = recordSet(qlonglong(1), qlonglong(7), QVariant());
    const QVariantMap converted = merged(old, {{"recordsetId", 0}, {"chamber_mode", 0}});

    RecordsetConverterFromVersion2 first(QStringLiteral("record_set"), columns);
    first.setValues(rowOf(columns, old));
    RecordsetConverterFromVersion2 second(QStringLiteral("record_set"), columns);
    checkRows(second, {rowOf(columns, old)}, {converted}, recordSetColumns(), recordSetStatement());
}

void tst_RecordingConverters::recordSetsVersion3_data()
{
    QTest::addColumn<QStringList>("sourceColumns");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QVariantMap>("expected");

    // Version 4 has recordsetId but no chamber_mode. Converted rows keep recordsetId 42 and gain
    // only chamber_mode 0.
    const QStringList version4 = except(recordSetColumns(), "chamber_mode");
    const QVariantMap old = recordSet(qlonglong(1), qlonglong(7), qlonglong(42));
    const QVariantMap converted = merged(old, {{"chamber_mode", 0}});
    QTest::newRow("version 4 keeps its recordsetId") << version4 << rowOf(version4, old) << converted;
    QTest::newRow("columns in reverse order") << reversed(version4) << rowOf(reversed(version4), old) << converted;
    // A chamber_mode already in the row is replaced by 0 here as well.
    QTest::newRow("an old chamber_mode is replaced")
        << recordSetColumns() << rowOf(recordSetColumns(), merged(old, {{"chamber_mode", qlonglong(5)}}))
        << converted;
    // Unlike version 2, nothing is computed when recordsetId is missing, so it stays NULL.
    const QStringList withoutNumber = except(version4, "recordsetId");
    QTest::newRow("a table without recordsetId gets NULL there")
        << withoutNumber << rowOf(withoutNumber, old) << without(converted, {"recordsetId"});
}

void tst_RecordingConverters::recordSetsVersion3()
{
    QFETCH(QStringList, sourceColumns);
    QFETCH(QVariantList, row);
    QFETCH(QVariantMap, expected);

    RecordsetConverterFromVersion3 subject(QStringLiteral("record_set"), sourceColumns);
    checkRows(subject, {row}, {expected}, recordSetColumns(), recordSetStatement());
}

// Pairs of a version and a table for which the factory's converter must pass rows through
// unchanged.
void tst_RecordingConverters::laterTablesAreCopiedAsTheyAre_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("table");

    QTest::newRow("record_set of version 6") << 6 << "record_set";
    QTest::newRow("record_set of version 18") << 18 << "record_set";
    QTest::newRow("program of version 0") << 0 << "program";
    QTest::newRow("program of version 7") << 7 << "program";
    QTest::newRow("program of version 18") << 18 << "program";
}

void tst_RecordingConverters::laterTablesAreCopiedAsTheyAre()
{
    QFETCH(int, version);
    QFETCH(QString, table);

    // The names are not the current columns and include legacy, so any per-table mapping would
    // show. The statement must list the names as given and bind the row unchanged.
    const QStringList columns{"recording_id", "id", "signal_1", "legacy"};
    const QVariantList row{qlonglong(7), qlonglong(1), 2.5, QVariant(QVariant::String)};
    // The result is dereferenced right away, so each case expects the factory to return a
    // converter for its version and table.
    const std::unique_ptr<InsertDefaultData> subject = DatabaseEntryConverterFactory::dataConverter(version, table, columns);
    subject->setValues(row);
    QCOMPARE(subject->getPreparedQueryString(),
             QStringLiteral("INSERT INTO %1 (recording_id, id, signal_1, legacy) VALUES (?, ?, ?, ?)").arg(table));
    QCOMPARE(describe(columns, subject->getBindValues()), describe(columns, row));
}

QTEST_GUILESS_MAIN(tst_RecordingConverters)
#include "tst_RecordingConverters.moc"
