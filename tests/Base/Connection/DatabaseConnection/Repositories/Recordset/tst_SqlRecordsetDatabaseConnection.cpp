// The record-set repository on copies of the sample databases: values stay with their signals
// under every mapping, every read thins the same way, held rows never outlive a change, the
// pool converts exactly as the calling thread would, and bulk inserts are all or nothing.

#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetThinning.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "RecordingTestSupport.h"

#include <QtTest>

using namespace quorin::tests;
using quorin::base::connection::databaseconnection::RecordsetConversion;
using quorin::base::connection::databaseconnection::thinnedRowIndices;
using quorin::domain::types::ChamberId;
using quorin::domain::types::RecordsetComment;
using quorin::domain::types::TimeSpan;
using quorin::domain::types::ToleranceRange;
using quorin::domain::types::Unit;
using quorin::domain::types::UnitValue;
using quorin::domain::types::UserId;

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// The four single-result read routes that `readAll` switches over; declared as a metatype further
// down so QTest data rows can carry it.
enum class ReadPath { ById, LatestN, BySpan, ByPosition };

// A recording of signals 3 (1.0) and 7 (2.0) in ten record sets, enough for a thinned read of a
// recording not held to pick its rows in the database; `firstId` is its earliest record set.
RecordingId addTenRecordsets(RecordingLayer& layer, qint64& firstId)
{
    const RecordingId id = layer.addRecording({3, 7});
    QList<Recordset> written;
    for (int row = 0; row < 10; ++row)
        written.append(layer.recordset(id, testTime(row), {{3, 1.0f}, {7, 2.0f}}));
    // A failed recording or bulk write is reported as `RecordingId(0)`. Callers check `getId() >
    // 0` before using `firstId`, which stays untouched in that case.
    if (id.getId() <= 0 || !layer.recordsets.addRecordsToQuery(written))
        return RecordingId(0);
    // The lowest row id of the new recording is its first record set, because all ten are written
    // in one bulk call. Tests patch that row, and every entry of `everyReadPath` is built to
    // include it.
    firstId = layer.base.value(QStringLiteral("SELECT min(id) FROM record_set WHERE recording_id = %1").arg(id.getId()))
                  .toLongLong();
    return id;
}

using Read = std::function<QList<Recordset>(SqlRecordsetDatabaseConnection&)>;

// Every way a recording's record sets are read, each on a repository that holds nothing yet; the
// record set `single` is among what each of them reads.
QList<QPair<const char*, Read>> everyReadPath(const RecordingId& id, const RecordsetId& single)
{
    // Each lambda gets a fresh repository and reads all ten rows, or a subset that still contains
    // the first one. The two thinned entries ask for two rows out of ten, which gives indices 0
    // and 9, so the first record set survives thinning.
    return {
        {"by id", [=](SqlRecordsetDatabaseConnection& r) { return QList<Recordset>{r.getRecordset(single)}; }},
        {"latest n", [=](SqlRecordsetDatabaseConnection& r) { return r.getLatestNRecordsets(id, 10, QDateTime()); }},
        {"n before", [=](SqlRecordsetDatabaseConnection& r) {
             // The largest possible id as the upper bound means every record set of the recording
             // lies before it, so the ten newest are all ten.
             return r.getNRecordsets(id, 10, RecordsetId(std::numeric_limits<qint64>::max()));
         }},
        {"by span", [=](SqlRecordsetDatabaseConnection& r) { return r.getRecordsets(id, TimeSpan(), -1); }},
        {"by position", [=](SqlRecordsetDatabaseConnection& r) { return r.getRecordsets(id, 0, 0, -1); }},
        {"thinned, not held", [=](SqlRecordsetDatabaseConnection& r) { return r.getRecordsets(id, TimeSpan(), 2); }},
        {"latest n, held",
         [=](SqlRecordsetDatabaseConnection& r) {
             // A full position read with count 0 makes the repository hold the whole recording.
             // The read that follows is then served from the held rows rather than built afresh
             // from the database.
             r.getRecordsets(id, 0, 0, -1);
             return r.getLatestNRecordsets(id, 10, QDateTime());
         }},
        {"thinned, held",
         [=](SqlRecordsetDatabaseConnection& r) {
             r.getRecordsets(id, 0, 0, -1);
             return r.getRecordsets(id, TimeSpan(), 2);
         }},
    };
}

// Reads the recording through one route on the layer's shared repository, so unlike
// `everyReadPath` it may see rows held by earlier reads. The by-id route wraps its single result
// so all four routes compare as lists.
QList<Recordset> readAll(RecordingLayer& layer, const RecordingId& id, ReadPath path, const RecordsetId& single)
{
    switch (path) {
    case ReadPath::ById:
        return {layer.recordsets.getRecordset(single)};
    case ReadPath::LatestN:
        return layer.recordsets.getLatestNRecordsets(id, 10, QDateTime());
    case ReadPath::BySpan:
        return layer.recordsets.getRecordsets(id, TimeSpan(), -1);
    case ReadPath::ByPosition:
        return layer.recordsets.getRecordsets(id, 0, 0, -1);
    }
    // Reached only if `path` holds a value outside the four enumerators; an empty list then fails
    // the size checks of the caller.
    return {};
}

} // namespace

// Needed so `QTest::addColumn` and `QFETCH` can carry these enum types as data-row columns.
Q_DECLARE_METATYPE(ReadPath)
Q_DECLARE_METATYPE(quorin::domain::types::RecordsetProperty)
Q_DECLARE_METATYPE(quorin::domain::types::RecordingProperty)

class tst_SqlRecordsetDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void valuesStayWithTheirSignals_data();
    void valuesStayWithTheirSignals();
    void unknownSignalShiftsNothing();
    void oddCellsReadAlikeOnBothRowForms_data();
    void oddCellsReadAlikeOnBothRowForms();
    void columnNumbersThatNameNoColumn_data();
    void columnNumbersThatNameNoColumn();
    void unmappedValueIsRefused();
    void valuesStoredAsGivenOrRefused_data();
    void valuesStoredAsGivenOrRefused();
    void refusedMappings();

    void thinningIndices_data();
    void thinningIndices();
    void thinningOnEveryPath_data();
    void thinningOnEveryPath();
    void spanIsThinnedWithinItself();
    void pagingByPosition();
    void thinnedReadOfARecordingNotHeld_data();
    void thinnedReadOfARecordingNotHeld();

    void recordingLargerThanTheCache();
    void heldRowsFollowEveryChange();
    void appendedRowEqualsReadRow();

    void poolEqualsCallingThread();
    void poolKeepsItsThreadsBetweenReads();

    void bulkInsertStatementsAndFailure();
    void valueThatCannotBeStoredIsRefused_data();
    void valueThatCannotBeStoredIsRefused();
    void digitalValuesSurviveARoundTrip();
    void movedRecordsetReachesItsNewRecording();
    void propertyValuesAreStoredAsInsertsWriteThem_data();
    void propertyValuesAreStoredAsInsertsWriteThem();
    void rangesFollowTheRecordingsChamber();
    void recordingPropertiesAreStoredAsWritten_data();
    void recordingPropertiesAreStoredAsWritten();
    void negativeLatestCountSameColdAndWarm_data();
    void negativeLatestCountSameColdAndWarm();
    void positionsNearTheLimitOfLongLong();
    void commentsAndImagePaths();
    void withoutDependencies();

private:
    // Generated once in `initTestCase` and reused by every test; each `init` opens a new layer on
    // it.
    SampleFiles samples_;
    // Rebuilt in `init` and destroyed in `cleanup`, so no held rows, mappings or spies carry over
    // from one test function or data row to the next.
    std::unique_ptr<RecordingLayer> layer_;
};

void tst_SqlRecordsetDatabaseConnection::initTestCase()
{
    // Runs once before any sample database is generated or opened, so every connection made
    // afterwards can use the registered driver.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    QVERIFY(samples_.generate());
}

void tst_SqlRecordsetDatabaseConnection::init()
{
    // A new layer per test function and data row; the tests freely add recordings, triggers and
    // schema changes, and none of that may leak into the next case.
    layer_ = std::make_unique<RecordingLayer>();
    QVERIFY(layer_->open(samples_));
    // Every test below assumes an initialized repository; `withoutDependencies` shows that
    // `initialize` fails when the connection or a required table is missing.
    QVERIFY(layer_->recordsets.initialize());
}

void tst_SqlRecordsetDatabaseConnection::cleanup()
{
    // Releases the layer and its repositories before the next `init` builds new ones.
    layer_.reset();
}

void tst_SqlRecordsetDatabaseConnection::valuesStayWithTheirSignals_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<ReadPath>("path");
    QTest::addColumn<bool>("missingValue");
    // Two mapping orders, neither matching id order: with `{7, 3, 12}` signal 7 owns `signal_1`, 3
    // owns `signal_2` and 12 owns `signal_3`.
    const QList<QPair<const char*, QList<int>>> orders = {{"7-3-12", {7, 3, 12}}, {"12-3-7", {12, 3, 7}}};
    const QList<QPair<const char*, ReadPath>> paths = {{"by id", ReadPath::ById},
                                                       {"latest n", ReadPath::LatestN},
                                                       {"by span", ReadPath::BySpan},
                                                       {"by position", ReadPath::ByPosition}};
    // 2 orders × 4 read paths × with or without signal 7 gives 16 data rows.
    for (const auto& order : orders)
        for (const auto& path : paths)
            for (const bool missing : {false, true})
                QTest::addRow("%s %s%s", order.first, path.first, missing ? " missing 7" : "")
                    << order.second << path.second << missing;
}

void tst_SqlRecordsetDatabaseConnection::valuesStayWithTheirSignals()
{
    QFETCH(QList<int>, order);
    QFETCH(ReadPath, path);
    QFETCH(bool, missingValue);
    // The order passed here becomes the recording's signal-to-column mapping, which the column
    // checks below rely on.
    const RecordingId id = layer_->addRecording(order);
    QVERIFY(id.getId() > 0);
    // Pairs handed over in neither id order nor mapping order.
    QList<QPair<int, float>> values = {{12, 120.5f}, {3, 30.25f}};
    // With `missingValue` set, signal 7 is mapped but given no value, so its column must end up
    // NULL rather than receive a neighbour's value.
    if (!missingValue)
        values.append({7, 70.75f});
    Recordset written = layer_->recordset(id, testTime(0), values);
    QVERIFY(layer_->recordsets.addRecordset(written));

    // Stored in the column the mapping gives each signal.
    for (int k = 0; k < order.size(); ++k) {
        // Position k in the mapping names column `signal_(k+1)`. For order `{12, 3, 7}`,
        // `signal_1` must hold 120.5 and `signal_3` must hold 70.75, or be NULL when 7 is missing.
        const QVariant stored = layer_->base.value(
            QStringLiteral("SELECT signal_%1 FROM record_set WHERE id = %2").arg(k + 1).arg(written.getId().getId()));
        if (order.at(k) == 7 && missingValue)
            QVERIFY(stored.isNull());
        else
            QCOMPARE(stored.toFloat(), order.at(k) == 3 ? 30.25f : order.at(k) == 7 ? 70.75f : 120.5f);
    }

    // The record set is the only one in the recording, so every read path must return exactly it.
    const QList<Recordset> read = readAll(*layer_, id, path, written.getId());
    QCOMPARE(read.size(), 1);
    // A read yields one entry per mapped signal, three here even when 7 was never written. The
    // missing one carries an invalid value, not zero.
    QCOMPARE(read.first().getValues().size(), 3);
    QCOMPARE(valueOf(read.first(), 3).toFloat(), 30.25f);
    QCOMPARE(valueOf(read.first(), 12).toFloat(), 120.5f);
    if (missingValue)
        QVERIFY(!valueOf(read.first(), 7).isValid());
    else
        QCOMPARE(valueOf(read.first(), 7).toFloat(), 70.75f);
    // The record time must survive the round trip unchanged on every path, not only the values.
    QCOMPARE(read.first().getRecordTime(), testTime(0));
}

void tst_SqlRecordsetDatabaseConnection::unknownSignalShiftsNothing()
{
    // Signal 5 sits between 3 and 7 in the mapping; the configuration then forgets it.
    const RecordingId id = layer_->addRecording({3, 5, 7});
    Recordset written = layer_->recordset(id, testTime(0), {{3, 1.5f}, {5, 2.5f}, {7, 3.5f}});
    QVERIFY(layer_->recordsets.addRecordset(written));
    // Removes signal 5 from the configuration only; its mapping row and its stored column value
    // stay in the recording database.
    QVERIFY(layer_->base.execConfiguration(QStringLiteral("DELETE FROM signal WHERE id = 5")));
    // A new repository holds nothing about this recording yet, so its reads must rebuild the
    // signal map without the forgotten signal.
    SqlRecordsetDatabaseConnection fresh;
    QVERIFY(fresh.setDependencies(&layer_->base.main(), &layer_->base.configuration, &layer_->chamber));
    // Three routes: by span, by id and latest N. Each must drop signal 5 and still read 7 from its
    // own third column instead of shifting it into 5's place.
    for (const QList<Recordset>& read :
         {fresh.getRecordsets(id, TimeSpan(), -1), QList<Recordset>{fresh.getRecordset(written.getId())},
          fresh.getLatestNRecordsets(id, 5, QDateTime())}) {
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().getValues().size(), 2);
        QCOMPARE(valueOf(read.first(), 3).toFloat(), 1.5f);
        QCOMPARE(valueOf(read.first(), 7).toFloat(), 3.5f);
    }
}

// The layer's own connection hands typed rows, whose numbers skip the variant; any other
// connection hands rows of variants. Cells nobody writes on purpose must read the same either way,
// on every read path: a number only where SQLite stores one (the value columns are FLOAT, so text
// that reads as a number is stored as one), and anything else a missing value, never 0.
void tst_SqlRecordsetDatabaseConnection::oddCellsReadAlikeOnBothRowForms_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QVariant>("expected");
    // Each cell is spliced verbatim into an UPDATE, so quoted entries are SQL text literals and
    // unquoted ones are numbers, NULL or blob literals.
    QTest::newRow("real") << QStringLiteral("21.5") << QVariant(21.5f);
    QTest::newRow("integer") << QStringLiteral("-7") << QVariant(-7.0f);
    // Above 2^53 the integer cannot be held exactly even as a double. The expected value is
    // whatever the float conversion gives, compared exactly below.
    QTest::newRow("integer beyond a float's exact range") << QStringLiteral("9007199254740993")
                                                          << QVariant(float(9007199254740993LL));
    QTest::newRow("2^63-1") << QStringLiteral("9223372036854775807")
                            << QVariant(float(std::numeric_limits<qint64>::max()));
    QTest::newRow("null") << QStringLiteral("NULL") << QVariant();
    // Text that looks like a number is converted by the FLOAT column's affinity when stored, so it
    // must read back as that number.
    QTest::newRow("number as text") << QStringLiteral("'12.25'") << QVariant(12.25f);
    QTest::newRow("exponent as text") << QStringLiteral("'1e3'") << QVariant(1000.0f);
    QTest::newRow("number with blanks as text") << QStringLiteral("' 12 '") << QVariant(12.0f);
    // Not converted by the column affinity, so it stays text and must read as a missing value, not
    // as a parsed number.
    QTest::newRow("hexadecimal text") << QStringLiteral("'0x10'") << QVariant();
    QTest::newRow("text") << QStringLiteral("'abc'") << QVariant();
    QTest::newRow("date text") << QStringLiteral("'2024-05-01T22:00:00.000Z'") << QVariant();
    // A text cell whose bytes are not valid UTF-8; it must read as missing in both row forms.
    QTest::newRow("text not UTF-8") << QStringLiteral("CAST(x'31ff32' AS TEXT)") << QVariant();
    QTest::newRow("empty text") << QStringLiteral("''") << QVariant();
    // Blobs are never converted by column affinity, even when their bytes are digits, so every
    // blob row expects a missing value.
    QTest::newRow("blob") << QStringLiteral("x'0102'") << QVariant();
    QTest::newRow("blob of digits") << QStringLiteral("CAST('12' AS BLOB)") << QVariant();
    QTest::newRow("empty blob") << QStringLiteral("x''") << QVariant();
}

void tst_SqlRecordsetDatabaseConnection::oddCellsReadAlikeOnBothRowForms()
{
    QFETCH(QString, cell);
    QFETCH(QVariant, expected);
    // The odd cell is in the first record set, which every read here takes.
    qint64 oddId = 0;
    const RecordingId id = addTenRecordsets(*layer_, oddId);
    QVERIFY(id.getId() > 0);
    QVERIFY(layer_->base.exec(QStringLiteral("UPDATE record_set SET signal_1 = %1 WHERE id = %2").arg(cell).arg(oddId)));
    // Confirms the assumption behind each expected value: a value is expected exactly when SQLite
    // stored the cell as integer or real.
    const QString storageClass =
        layer_->base.value(QStringLiteral("SELECT typeof(signal_1) FROM record_set WHERE id = %1").arg(oddId)).toString();
    QCOMPARE(storageClass == QLatin1String("integer") || storageClass == QLatin1String("real"), expected.isValid());

    // This wrapper hands rows as variants, while the layer's own connection hands typed rows.
    // Reading through both must give identical record sets.
    CountingConnection variants(layer_->base.main());
    const QList<QPair<const char*, quorin::domain::api::ISqlConnection*>> forms = {{"variants", &variants},
                                                                                  {"typed", &layer_->base.main()}};
    QList<Recordset> first;
    for (const auto& form : forms) {
        // Eight read paths times two row forms make sixteen reads of the same odd cell, each on a
        // repository that holds nothing yet.
        for (const auto& path : everyReadPath(id, RecordsetId(oddId))) {
            const QString where = QStringLiteral("%1, %2").arg(QLatin1String(form.first), QLatin1String(path.first));
            SqlRecordsetDatabaseConnection repository;
            QVERIFY(repository.setDependencies(form.second, &layer_->base.configuration, &layer_->chamber));
            const QList<Recordset> read = path.second(repository);
            // Thinned and paged reads return several record sets, so the odd one is looked up by
            // id instead of by position.
            const auto odd = std::find_if(read.cbegin(), read.cend(),
                                          [&](const Recordset& r) { return r.getId().getId() == oddId; });
            QVERIFY2(odd != read.cend(), qPrintable(where));
            const QVariant value = valueOf(*odd, 3);
            QVERIFY2(value.isValid() == expected.isValid(), qPrintable(where + QStringLiteral(": ") + value.toString()));
            if (expected.isValid())
                QVERIFY2(value.toFloat() == expected.toFloat(), qPrintable(where + QStringLiteral(": ") + value.toString()));
            // Signal 7's column is untouched, so a wrong cell conversion must not spill into the
            // neighbouring value.
            QCOMPARE(valueOf(*odd, 7).toFloat(), 2.0f);
            // The first result becomes the reference, and every later path and row form must
            // return an equal record set, not just an equal signal 3 value.
            if (first.isEmpty())
                first = {*odd};
            QCOMPARE(*odd, first.first());
        }
    }
}

void tst_SqlRecordsetDatabaseConnection::columnNumbersThatNameNoColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("readable");
    // Quoted text `'2'` converts to column 2, which is signal 7's own column under the `{3, 7}`
    // mapping, so reads must still succeed with the original values.
    QTest::newRow("number as text") << QStringLiteral("'2'") << true;
    QTest::newRow("text") << QStringLiteral("'abc'") << false;
    // The refused-mappings test treats 49 signals as too many for the value columns, so 49 names
    // no column.
    QTest::newRow("past the last column") << QStringLiteral("49") << false;
    QTest::newRow("zero") << QStringLiteral("0") << false;
    QTest::newRow("negative") << QStringLiteral("-1") << false;
    QTest::newRow("2^63-1") << QStringLiteral("9223372036854775807") << false;
    // 1.5 must not be truncated to column 1, which would silently read signal 3's value for signal
    // 7.
    QTest::newRow("fraction") << QStringLiteral("1.5") << false;
    QTest::newRow("null") << QStringLiteral("NULL") << false;
    QTest::newRow("blob") << QStringLiteral("x'02'") << false;
}

// A mapping row that names no value column makes the recording's values unreadable: every read
// refuses it with UNEXPECTED_RESULT, rather than reading another column (1.5 is not 2) or failing
// in the database without a word from the repository.
void tst_SqlRecordsetDatabaseConnection::columnNumbersThatNameNoColumn()
{
    QFETCH(QString, column);
    QFETCH(bool, readable);
    qint64 first = 0;
    const RecordingId id = addTenRecordsets(*layer_, first);
    QVERIFY(id.getId() > 0);
    QVERIFY(layer_->base.exec(QStringLiteral("UPDATE recording_has_signal_column SET recordset_signal_column = %1 "
                                             "WHERE recording_id = %2 AND signal_id = 7")
                                  .arg(column)
                                  .arg(id.getId())));
    for (const auto& path : everyReadPath(id, RecordsetId(first))) {
        SqlRecordsetDatabaseConnection repository;
        QVERIFY(repository.setDependencies(&layer_->base.main(), &layer_->base.configuration, &layer_->chamber));
        QSignalSpy errors(&repository, &SqlRecordsetDatabaseConnection::error);
        const QList<Recordset> read = path.second(repository);
        if (!readable) {
            // A refused read yields an empty list. On the by-id path it is a single record set
            // whose id is -1.
            QVERIFY2(read.isEmpty() || (read.size() == 1 && read.first().getId().getId() == -1), path.first);
            // The spy must see `UNEXPECTED_RESULT` on every path. Other error codes may appear
            // alongside it, which is why the check is `contains`.
            QVERIFY2(errorCodes(errors).contains(int(DatabaseConnectionError::UNEXPECTED_RESULT)), path.first);
            continue;
        }
        QVERIFY2(errors.isEmpty(), path.first);
        QVERIFY2(!read.isEmpty(), path.first);
        // Signal 7 now reads column 2, which holds its own value.
        QCOMPARE(valueOf(read.first(), 3).toFloat(), 1.0f);
        QCOMPARE(valueOf(read.first(), 7).toFloat(), 2.0f);
    }
}

void tst_SqlRecordsetDatabaseConnection::unmappedValueIsRefused()
{
    const RecordingId id = layer_->addRecording({3, 7});
    // Two bad value lists: one names signal 12, which the recording does not map, the other gives
    // signal 3 twice. Both single and bulk writes must refuse both.
    for (const QList<QPair<int, float>>& values :
         {QList<QPair<int, float>>{{3, 1.0f}, {12, 2.0f}}, QList<QPair<int, float>>{{3, 1.0f}, {3, 2.0f}}}) {
        Recordset recordset = layer_->recordset(id, testTime(0), values);
        QVERIFY(!layer_->recordsets.addRecordset(recordset));
        QList<Recordset> bulk = {recordset};
        QVERIFY(!layer_->recordsets.addRecordsToQuery(bulk));
    }
    // Neither refused write may leave a row behind, including a partial one from the bulk path.
    QCOMPARE(layer_->recordsets.getRecordsetLenght(id), 0LL);
}

void tst_SqlRecordsetDatabaseConnection::valuesStoredAsGivenOrRefused_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("bulk");
    // What the column holds; invalid where the write is refused.
    QTest::addColumn<QVariant>("stored");
    for (const bool bulk : {false, true}) {
        const char* how = bulk ? "bulk" : "single";
        // Signal 6 is digital with no unit; a read gives its values as flags, which must write back.
        QTest::addRow("digital on, %s", how) << 6 << QVariant(true) << int(Unit::BOOLEAN) << bulk << QVariant(1.0);
        QTest::addRow("digital off, %s", how) << 6 << QVariant(false) << int(Unit::BOOLEAN) << bulk << QVariant(0.0);
        // Signal 5 takes millibar in the NaN rows. A Celsius value is refused outright, not
        // converted or stored as NULL.
        QTest::addRow("pressure in degrees, %s", how)
            << 5 << QVariant(20.0f) << int(Unit::DEGREE_CELSIUS) << bulk << QVariant();
        QTest::addRow("NaN, %s", how) << 5 << QVariant(std::numeric_limits<float>::quiet_NaN()) << int(Unit::MILLIBAR)
                                      << bulk << QVariant();
    }
}

// A value is stored as given, in its signal's unit, or the write is refused: never NULL instead.
void tst_SqlRecordsetDatabaseConnection::valuesStoredAsGivenOrRefused()
{
    QFETCH(int, signal);
    QFETCH(QVariant, value);
    QFETCH(int, unit);
    QFETCH(bool, bulk);
    QFETCH(QVariant, stored);
    const RecordingId id = layer_->addRecording({5, 6});
    // Digital values are built with the unit-less bool constructor, numeric ones with an explicit
    // unit taken from the data row.
    const SignalValuePair pair = value.type() == QVariant::Bool
        ? SignalValuePair(SignalId(signal), value.toBool())
        : SignalValuePair(SignalId(signal), value.toFloat(), static_cast<Unit::UnitId>(unit));
    Recordset recordset(RecordsetId(), id, testTime(0), {pair}, false, {},
                        quorin::domain::types::RecordsetAlarm::NO_ALARM, QString(),
                        quorin::domain::types::ChamberOperationMode::UNKNOWN_MODE);
    QList<Recordset> list = {recordset};
    // The same check runs through both the bulk and the single-row write, since each must store or
    // refuse alike.
    const bool written = bulk ? layer_->recordsets.addRecordsToQuery(list) : layer_->recordsets.addRecordset(recordset);
    if (!stored.isValid()) {
        QVERIFY(!written);
        // A refused write must add no row at all; an added row holding NULL would also break this
        // count.
        QCOMPARE(layer_->recordsets.getRecordsetLenght(id), 0LL);
        return;
    }
    QVERIFY(written);
    const QVariant column = layer_->base.value(
        QStringLiteral("SELECT signal_%1 FROM record_set WHERE recording_id = %2").arg(signal == 5 ? 1 : 2).arg(id.getId()));
    QVERIFY(!column.isNull());
    QCOMPARE(column.toDouble(), stored.toDouble());
    const QList<Recordset> read = layer_->recordsets.getRecordsets(id, 0, 0, -1);
    QCOMPARE(read.size(), 1);
    // The read value is compared as a QVariant, so a digital signal must come back as a bool, not
    // as the stored 1.0 or 0.0.
    QCOMPARE(valueOf(read.first(), signal), value);
}

void tst_SqlRecordsetDatabaseConnection::refusedMappings()
{
    const RecordingId id = layer_->addRecording({3, 7});
    QVERIFY(id.getId() > 0);
    // A second mapping, a signal twice, more signals than value columns.
    QVERIFY(!layer_->recordsets.matchSignalRecordsetColumn(id, {SignalId(12)}));
    // A recording inserted directly has no mapping yet, so the remaining refusals are due to their
    // signal lists alone.
    QVERIFY(layer_->base.exec(QStringLiteral("INSERT INTO recording (recording_name) VALUES ('other')")));
    const RecordingId other(layer_->base.value(QStringLiteral("SELECT max(id) FROM recording")).toInt());
    QVERIFY(!layer_->recordsets.matchSignalRecordsetColumn(other, {SignalId(3), SignalId(3)}));
    QList<SignalId> tooMany;
    // Signals 1 through 49, one more than the value columns the tests treat as available.
    for (int signal = 1; signal <= 49; ++signal)
        tooMany.append(SignalId(signal));
    QVERIFY(!layer_->recordsets.matchSignalRecordsetColumn(other, tooMany));
    // After both refusals the unmapped recording must have no mapping rows, so a refused mapping
    // writes nothing partial.
    QCOMPARE(layer_->base.value(
                 QStringLiteral("SELECT count(*) FROM recording_has_signal_column WHERE recording_id = %1").arg(other.getId()))
                 .toInt(),
             0);
    // The first recording's mapping keeps exactly its two signals in order, untouched by the
    // refused attempts.
    QCOMPARE(layer_->recordsets.getRecordingSignals(id).keys(), (QList<int>{3, 7}));
}

void tst_SqlRecordsetDatabaseConnection::thinningIndices_data()
{
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<qint64>("maxCount");
    QTest::addColumn<QVector<qint64>>("expected");
    // The expected indices fit k·(n−1)/(maxCount−1) rounded down: for 101 rows to 5, k = 1 gives
    // 100/4 = 25 and k = 4 gives 100, so both ends are always kept.
    QTest::newRow("101 to 5") << qint64(101) << qint64(5) << QVector<qint64>{0, 25, 50, 75, 100};
    QTest::newRow("to 1 takes the first") << qint64(10) << qint64(1) << QVector<qint64>{0};
    QTest::newRow("fewer rows than max") << qint64(3) << qint64(5) << QVector<qint64>{0, 1, 2};
    QTest::newRow("exactly max") << qint64(3) << qint64(3) << QVector<qint64>{0, 1, 2};
    // A maxCount of -1 or 0 returns every index. So does a maxCount at or above the row count.
    QTest::newRow("no limit") << qint64(4) << qint64(-1) << QVector<qint64>{0, 1, 2, 3};
    QTest::newRow("zero is no limit") << qint64(2) << qint64(0) << QVector<qint64>{0, 1};
    QTest::newRow("no rows") << qint64(0) << qint64(5) << QVector<qint64>{};
    // With two rows kept, only the ends remain: index 0 and index n−1 = 799999.
    QTest::newRow("two of many") << qint64(800000) << qint64(2) << QVector<qint64>{0, 799999};
    // k * (n - 1) beyond 32 bits.
    QTest::newRow("large") << qint64(3000000000) << qint64(3) << QVector<qint64>{0, 1499999999, 2999999999};
}

void tst_SqlRecordsetDatabaseConnection::thinningIndices()
{
    QFETCH(qint64, rows);
    QFETCH(qint64, maxCount);
    QFETCH(QVector<qint64>, expected);
    // Compares the whole index vector, so both the count and the rounding of each index are
    // checked.
    QCOMPARE(thinnedRowIndices(rows, maxCount), expected);
}

void tst_SqlRecordsetDatabaseConnection::thinningOnEveryPath_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("span, no bounds") << 0;
    QTest::newRow("position from 0") << 1;
    QTest::newRow("position, first count") << 2;
    QTest::newRow("with image path") << 3;
    QTest::newRow("held rows again") << 4;
}

void tst_SqlRecordsetDatabaseConnection::thinningOnEveryPath()
{
    QFETCH(int, path);
    const RecordingId id = layer_->addRecording({3});
    QList<Recordset> rows;
    // 101 rows where row i holds value i, so the thinned values equal the expected indices 0, 25,
    // 50, 75 and 100.
    for (int i = 0; i < 101; ++i) {
        rows.append(layer_->recordset(id, testTime(i), {{3, float(i)}}));
        // Every row gets an image path, so the image-path read sees the same 101 rows as the other
        // paths.
        rows.last().setCameraImagePath(QStringLiteral("C:/images/%1.jpg").arg(i));
    }
    QVERIFY(layer_->recordsets.addRecordsToQuery(rows));
    QList<Recordset> thinned;
    // Cases 0 to 4 match the order of the data rows. Each path must thin its 101 rows to the same
    // five.
    switch (path) {
    case 0:
        thinned = layer_->recordsets.getRecordsets(id, TimeSpan(), 5);
        break;
    case 1:
        thinned = layer_->recordsets.getRecordsets(id, 0, 0, 5);
        break;
    case 2:
        // A count of exactly 101 covers the whole recording, so it must thin like count 0, which
        // means all rows.
        thinned = layer_->recordsets.getRecordsets(id, 0, 101, 5);
        break;
    case 3:
        thinned = layer_->recordsets.getRecordsetsWithImagePath(id, TimeSpan(), 5);
        break;
    case 4:
        // Makes the repository hold the recording first, so case 4 thins held rows rather than a
        // database read.
        layer_->recordsets.getRecordsets(id, TimeSpan(), -1);
        thinned = layer_->recordsets.getRecordsets(id, TimeSpan(), 5);
        break;
    }
    QList<float> values;
    for (const Recordset& recordset : thinned)
        values.append(valueOf(recordset, 3).toFloat());
    QCOMPARE(values, (QList<float>{0, 25, 50, 75, 100}));
}

void tst_SqlRecordsetDatabaseConnection::spanIsThinnedWithinItself()
{
    const RecordingId id = layer_->addRecording({3});
    QList<Recordset> rows;
    // Written out of time order: reads still run from the earliest to the latest.
    for (int i = 100; i >= 0; --i)
        rows.append(layer_->recordset(id, testTime(i), {{3, float(i)}}));
    QVERIFY(layer_->recordsets.addRecordsToQuery(rows));
    // testTime orders by its argument, so this span covers values 10 through 50 with both ends
    // included: 41 rows.
    const TimeSpan span(testTime(10), testTime(50));
    const QList<Recordset> inSpan = layer_->recordsets.getRecordsets(id, span, -1);
    QCOMPARE(inSpan.size(), 41);
    QCOMPARE(valueOf(inSpan.first(), 3).toFloat(), 10.0f);
    QCOMPARE(valueOf(inSpan.last(), 3).toFloat(), 50.0f);
    // Thinning applies to the 41 rows inside the span, not to the whole recording: indices 0, 10,
    // 20, 30 and 40 within it are values 10 to 50.
    const QList<Recordset> thinned = layer_->recordsets.getRecordsets(id, span, 5);
    QList<float> values;
    for (const Recordset& recordset : thinned)
        values.append(valueOf(recordset, 3).toFloat());
    QCOMPARE(values, (QList<float>{10, 20, 30, 40, 50}));
    // Open on one side.
    QCOMPARE(layer_->recordsets.getRecordsets(id, TimeSpan(testTime(95), QDateTime()), -1).size(), 6);
    // No start up to testTime(4) gives values 0 to 4, five rows, so the upper bound is included
    // too.
    QCOMPARE(layer_->recordsets.getRecordsets(id, TimeSpan(QDateTime(), testTime(4)), -1).size(), 5);
    // Latest first, and before a moment.
    const QList<Recordset> latest = layer_->recordsets.getLatestNRecordsets(id, 3, testTime(50));
    QCOMPARE(latest.size(), 3);
    QCOMPARE(valueOf(latest.first(), 3).toFloat(), 49.0f);
    QCOMPARE(valueOf(latest.last(), 3).toFloat(), 47.0f);
}

void tst_SqlRecordsetDatabaseConnection::pagingByPosition()
{
    const RecordingId id = layer_->addRecording({3});
    QList<Recordset> rows;
    for (int i = 0; i < 30; ++i)
        rows.append(layer_->recordset(id, testTime(i), {{3, float(i)}}));
    QVERIFY(layer_->recordsets.addRecordsToQuery(rows));
    // Start 10 with count 5 skips ten rows in time order and takes values 10 to 14.
    const QList<Recordset> page = layer_->recordsets.getRecordsets(id, 10, 5, -1);
    QCOMPARE(page.size(), 5);
    QCOMPARE(valueOf(page.first(), 3).toFloat(), 10.0f);
    // A page that runs past the end is cut short: from 28 only values 28 and 29 remain.
    QCOMPARE(layer_->recordsets.getRecordsets(id, 28, 5, -1).size(), 2);
    // A start at the row count returns nothing instead of failing.
    QVERIFY(layer_->recordsets.getRecordsets(id, 30, 5, -1).isEmpty());
    QCOMPARE(layer_->recordsets.getRecordsets(id, 0, 4, -1).size(), 4);
    // The two record sets before value 10's id, nearest first, so the first one holds 9.
    const QList<Recordset> before = layer_->recordsets.getNRecordsets(id, 2, page.first().getId());
    QCOMPARE(before.size(), 2);
    QCOMPARE(valueOf(before.first(), 3).toFloat(), 9.0f);
}

void tst_SqlRecordsetDatabaseConnection::thinnedReadOfARecordingNotHeld_data()
{
    // A span is given in rows from the start of the recording's times; -1 leaves a side open.
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("byPosition");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("spanFrom");
    QTest::addColumn<int>("spanTo");
    QTest::addColumn<int>("maxCount");
    QTest::newRow("empty recording") << 0 << true << 0 << -1 << -1 << 5;
    QTest::newRow("one row") << 1 << true << 0 << -1 << -1 << 1;
    QTest::newRow("7 rows to 2") << 7 << true << 0 << -1 << -1 << 2;
    QTest::newRow("101 rows to 1") << 101 << true << 0 << -1 << -1 << 1;
    QTest::newRow("101 rows to 5") << 101 << true << 0 << -1 << -1 << 5;
    // 60 of 101 is more than half, so the fresh repository is expected to hold the recording
    // afterwards; 5 of 101 is not.
    QTest::newRow("101 rows to 60, most of them") << 101 << true << 0 << -1 << -1 << 60;
    QTest::newRow("first 80 of 101 to 7") << 101 << true << 80 << -1 << -1 << 7;
    QTest::newRow("400 rows to 300, most of them") << 400 << true << 0 << -1 << -1 << 300;
    // 1050 × 2 = 2100 is not more than 2100, so this read is exactly at the limit and must leave
    // nothing held.
    QTest::newRow("2100 rows to 1050, two statements") << 2100 << true << 0 << -1 << -1 << 1050;
    QTest::newRow("400 rows to 300 by span") << 400 << false << 0 << -1 << -1 << 300;
    QTest::newRow("span, open end") << 400 << false << 0 << 100 << -1 << 37;
    QTest::newRow("span, open start") << 400 << false << 0 << -1 << 300 << 37;
    QTest::newRow("span within") << 400 << false << 0 << 100 << 300 << 150;
    QTest::newRow("span of fewer rows than asked") << 400 << false << 0 << 100 << 110 << 1000;
    // The span starts at testTime(250), after every row's time, so both repositories must return
    // an empty list.
    QTest::newRow("span beyond the rows") << 101 << false << 0 << 500 << 600 << 5;
}

void tst_SqlRecordsetDatabaseConnection::thinnedReadOfARecordingNotHeld()
{
    QFETCH(int, rows);
    QFETCH(bool, byPosition);
    QFETCH(int, count);
    QFETCH(int, spanFrom);
    QFETCH(int, spanTo);
    QFETCH(int, maxCount);

    // 1. Written out of time order, two record sets at each time, some without a time, some
    //    stored in a shorter form of the time (ordered otherwise as text than as times), one
    //    with a comment; another recording around it.
    const RecordingId id = layer_->addRecording({3, 7});
    const RecordingId other = layer_->addRecording({3});
    QList<Recordset> written;
    for (int i = 0; i < rows; ++i) {
        // 7919 shares no factor with any row count used here, so each position from 0 to rows−1
        // comes up once, in scrambled order. For 7 rows: 0, 2, 4, 6, 1, 3, 5.
        const int position = (i * 7919) % std::max(1, rows);
        // Position/2 gives two record sets per time. Positions with remainder 5 modulo 13 get no
        // time at all, e.g. position 5 of 7.
        written.append(layer_->recordset(id, position % 13 == 5 ? QDateTime() : testTime(position / 2),
                                         {{3, float(position)}, {7, float(-position)}}));
        // Every tenth step adds a row to a second recording, so reads must filter by recording id,
        // not rely on row ids being contiguous.
        if (i % 10 == 0)
            written.append(layer_->recordset(other, testTime(i), {{3, float(i)}}));
    }
    QVERIFY(layer_->recordsets.addRecordsToQuery(written));
    // Rewrites every third row's time without fractional seconds, so text order and time order
    // differ. Null times are left as they are.
    QVERIFY(layer_->base.exec(QStringLiteral(
        "UPDATE record_set SET record_time = strftime('%Y-%m-%dT%H:%M:%SZ', record_time) WHERE id % 3 = 0 AND record_time IS NOT NULL")));
    if (rows > 10) {
        // Attaches a comment to the last written record set, so the comparison also covers comment
        // loading on the thinned path.
        const qint64 commented = layer_->base.value(QStringLiteral("SELECT max(id) FROM record_set WHERE recording_id = %1").arg(id.getId())).toLongLong();
        QVERIFY(layer_->recordsets.addRecordsetComment(RecordsetComment(testTime(1), UserId(1), RecordsetId(commented), QStringLiteral("checked"))));
    }
    // Span ends are row counts halved into times, matching position/2 above; -1 leaves that side
    // open.
    const TimeSpan span(spanFrom < 0 ? QDateTime() : testTime(spanFrom / 2), spanTo < 0 ? QDateTime() : testTime(spanTo / 2));
    const auto read = [&](SqlRecordsetDatabaseConnection& repository) {
        return byPosition ? repository.getRecordsets(id, 0, count, maxCount) : repository.getRecordsets(id, span, maxCount);
    };

    // 2. The thinned full read: the whole recording held, then thinned.
    SqlRecordsetDatabaseConnection holding;
    QVERIFY(holding.setDependencies(&layer_->base.main(), &layer_->base.configuration, &layer_->chamber));
    // A full read (count 0, no thinning) makes `holding` keep every row, and must return all of
    // them, including those without a time.
    QCOMPARE(holding.getRecordsets(id, 0, 0, -1).size(), rows);
    // The reference: the same thinned read done on held rows.
    const QList<Recordset> expected = read(holding);

    // 3. The same read of the recording not held: the same record sets in the same order.
    SqlRecordsetDatabaseConnection fresh;
    QVERIFY(fresh.setDependencies(&layer_->base.main(), &layer_->base.configuration, &layer_->chamber));
    // `fresh` has never read this recording, so its thinned read has to choose the rows in the
    // database and still match the reference row for row.
    const QList<Recordset> thinned = read(fresh);
    QCOMPARE(thinned.size(), expected.size());
    for (int i = 0; i < thinned.size(); ++i)
        QVERIFY2(thinned.at(i) == expected.at(i), qPrintable(QStringLiteral("record set %1 of %2").arg(i).arg(thinned.size())));
    // Only a read that takes most of the recording holds it afterwards.
    QCOMPARE(fresh.cachedRowCount() > 0, expected.size() * 2 > rows);
}

void tst_SqlRecordsetDatabaseConnection::recordingLargerThanTheCache()
{
    const RecordingId id = layer_->addRecording({3});
    QList<Recordset> rows;
    for (int i = 0; i < 120; ++i)
        rows.append(layer_->recordset(id, testTime(i), {{3, float(i)}}));
    QVERIFY(layer_->recordsets.addRecordsToQuery(rows));
    // A cache of 50 rows does not hold it; its pages come from bounded reads, the same pages a
    // repository that holds the recording gives.
    CountingConnection counting(layer_->base.main());
    // Constructs the repository with a row limit of 50; the recording has 120 rows, so it can
    // never be held.
    SqlRecordsetDatabaseConnection small(nullptr, 50);
    QVERIFY(small.setDependencies(&counting, &layer_->base.configuration, &layer_->chamber));
    QCOMPARE(small.getRecordsets(id, 0, 0, -1), layer_->recordsets.getRecordsets(id, 0, 0, -1));
    // The full read still returns all 120 rows, but none stay held, because the recording exceeds
    // the limit.
    QCOMPARE(small.cachedRowCount(), 0);
    // Pages at the start, the middle, the tail and beyond the end (130 of 120). Each is one
    // database read; the last returns empty.
    for (const auto& page : {qMakePair(0, 10), qMakePair(55, 30), qMakePair(110, 30), qMakePair(130, 5)}) {
        counting.reset();
        QCOMPARE(small.getRecordsets(id, page.first, page.second, -1),
                 layer_->recordsets.getRecordsets(id, page.first, page.second, -1));
        // Exactly one read per page, so an unheld recording is neither loaded whole nor paged row
        // by row.
        QCOMPARE(counting.reads(), 1);
    }
    // Thinning to 7 of 120 must pick the same rows as the repository that may hold the recording.
    QCOMPARE(small.getRecordsets(id, TimeSpan(), 7), layer_->recordsets.getRecordsets(id, TimeSpan(), 7));
}

void tst_SqlRecordsetDatabaseConnection::heldRowsFollowEveryChange()
{
    const RecordingId id = layer_->addRecording({3, 7});
    QList<Recordset> rows;
    for (int i = 0; i < 10; ++i)
        rows.append(layer_->recordset(id, testTime(i), {{3, float(i)}, {7, float(-i)}}));
    QVERIFY(layer_->recordsets.addRecordsToQuery(rows));
    // Each step: change, then compare the held answer with a repository that reads afresh.
    const auto sameAsFresh = [this, &id]() {
        // A new repository per check, so its answers come straight from the database, never from
        // rows held earlier.
        SqlRecordsetDatabaseConnection fresh;
        fresh.setDependencies(&layer_->base.main(), &layer_->base.configuration, &layer_->chamber);
        // Compares a full span read and two latest-N reads, one bounded by a time and one open,
        // because each can be served from held rows.
        return layer_->recordsets.getRecordsets(id, TimeSpan(), -1) == fresh.getRecordsets(id, TimeSpan(), -1)
            && layer_->recordsets.getLatestNRecordsets(id, 3, testTime(5)) == fresh.getLatestNRecordsets(id, 3, testTime(5))
            && layer_->recordsets.getLatestNRecordsets(id, 4, QDateTime()) == fresh.getLatestNRecordsets(id, 4, QDateTime());
    };
    QCOMPARE(layer_->recordsets.getRecordsets(id, TimeSpan(), -1).size(), 10);
    // Confirms the full read made the shared repository hold the recording, so every later check
    // exercises the held rows.
    QVERIFY(layer_->recordsets.cachedRowCount() >= 10);

    // Newest row, holding only signal 7: it must land at the end of the held rows, with signal 3
    // missing.
    Recordset added = layer_->recordset(id, testTime(20), {{7, 5.0f}});
    QVERIFY(layer_->recordsets.addRecordset(added));
    QVERIFY(sameAsFresh());
    // A time before all others: the held rows must reorder by time, not just append.
    Recordset early = layer_->recordset(id, testTime(-5), {{3, 5.0f}});
    QVERIFY(layer_->recordsets.addRecordset(early));
    QVERIFY(sameAsFresh());
    // The fourth record set in time order, after the early row was inserted.
    const RecordsetId third = layer_->recordsets.getRecordsets(id, TimeSpan(), -1).at(3).getId();
    QVERIFY(layer_->recordsets.addRecordsetComment(RecordsetComment(testTime(30), UserId(1), third, "checked")));
    QVERIFY(sameAsFresh());
    QCOMPARE(layer_->recordsets.getRecordset(third).getComment().getText(), QStringLiteral("checked"));
    QVERIFY(layer_->recordsets.deleteRecordsetComment(third));
    QVERIFY(sameAsFresh());
    // A new comment is attached just before the delete, so deleting the record set must also drop
    // its comment from what is held and stored.
    QVERIFY(layer_->recordsets.addRecordsetComment(RecordsetComment(testTime(30), UserId(1), third, "again")));
    QVERIFY(layer_->recordsets.deleteRecordset(third));
    QVERIFY(sameAsFresh());
    // Ten written, two added, one deleted: 11.
    QCOMPARE(layer_->recordsets.getRecordsets(id, TimeSpan(), -1).size(), 11);
    QList<Recordset> more = {layer_->recordset(id, testTime(40), {{3, 1.0f}})};
    QVERIFY(layer_->recordsets.addRecordsToQuery(more));
    QVERIFY(sameAsFresh());
    // Removes every record set of the recording; both the span and the position reads must then
    // come back empty.
    QVERIFY(layer_->recordsets.deleteAllRecordsets(id));
    QVERIFY(layer_->recordsets.getRecordsets(id, TimeSpan(), -1).isEmpty());
    QVERIFY(layer_->recordsets.getRecordsets(id, 0, 0, -1).isEmpty());
    // Every remaining comment still has its record set, so deleting record sets left no comments
    // behind.
    QCOMPARE(layer_->base.value(QStringLiteral("SELECT count(*) FROM record_set_comment")).toInt(),
             layer_->base.value(QStringLiteral("SELECT count(*) FROM record_set_comment c JOIN record_set r ON r.id = c.recordset_id")).toInt());
}

void tst_SqlRecordsetDatabaseConnection::appendedRowEqualsReadRow()
{
    // A live recording: rows appended to the held entry equal what a read delivers.
    const RecordingId id = layer_->addRecording({3, 12});
    // This first read makes the repository hold the recording; every later `addRecordset` appends
    // to that held entry.
    Recordset first = layer_->recordset(id, testTime(0), {{3, 1.0f}, {12, 2.0f}});
    QVERIFY(layer_->recordsets.addRecordset(first));
    QCOMPARE(layer_->recordsets.getRecordsets(id, TimeSpan(), -1).size(), 1);
    for (int i = 1; i <= 5; ++i) {
        // Values like 1/3 aren't exact in decimal, and signal 3 is left out, so an appended row
        // can only match a stored one if nothing is rounded or filled in.
        Recordset next = layer_->recordset(id, testTime(i), {{12, float(i) / 3.0f}});
        // Odd rows get an image path, even rows an empty one, so both forms of that column are
        // covered.
        next.setCameraImagePath(i % 2 ? QStringLiteral("C:/x/%1.jpg").arg(i) : QString());
        QVERIFY(layer_->recordsets.addRecordset(next));
    }
    SqlRecordsetDatabaseConnection fresh;
    fresh.setDependencies(&layer_->base.main(), &layer_->base.configuration, &layer_->chamber);
    const QList<Recordset> held = layer_->recordsets.getRecordsets(id, TimeSpan(), -1);
    QCOMPARE(held.size(), 6);
    // Held rows must equal rows built from the database, including the missing signal 3 and the
    // image paths.
    QCOMPARE(held, fresh.getRecordsets(id, TimeSpan(), -1));
}

void tst_SqlRecordsetDatabaseConnection::poolEqualsCallingThread()
{
    // Enough rows for the pool, with ranges that change in the middle of the recording.
    const RecordingId id = layer_->addRecording({1, 3});
    // 6000 rows are written, enough for a full read to be converted by the pool instead of only on
    // the calling thread.
    const int rowCount = 6000;
    // An absolute range from well before the first row.
    QVERIFY(layer_->chamber.setToleranceRange(testTime(-100), ChamberId(1), SignalId(1),
                                              ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, UnitValue(Unit::DEGREE_CELSIUS, 10.0f),
                                                             UnitValue(Unit::DEGREE_CELSIUS, 30.0f))));
    // From the middle row onward (time 3000) a relative range applies, so rows on either side need
    // different ranges.
    QVERIFY(layer_->chamber.setToleranceRange(testTime(rowCount / 2), ChamberId(1), SignalId(1),
                                              ToleranceRange(ToleranceRange::RELATIVE_RANGE, UnitValue(Unit::DEGREE_CELSIUS, -2.0f),
                                                             UnitValue(Unit::DEGREE_CELSIUS, 2.0f))));
    QList<Recordset> rows;
    for (int i = 0; i < rowCount; ++i)
        rows.append(layer_->recordset(id, testTime(i), {{1, float(i) / 7.0f}, {3, float(i % 100)}}));
    QVERIFY(layer_->recordsets.addRecordsToQuery(rows));

    // `callers` gathers every thread that asks the chamber for ranges; it is cleared so only the
    // read below counts.
    layer_->chamber.callers.clear();
    const QList<Recordset> pooled = layer_->recordsets.getRecordsets(id, 0, 0, -1);
    QCOMPARE(pooled.size(), rowCount);
    // Only the calling thread may query the chamber, even while pool threads convert rows.
    QCOMPARE(layer_->chamber.callers, QSet<QThread*>{QThread::currentThread()});

    // The same rows in pages small enough for the calling thread, and the chamber's own ranges.
    QList<Recordset> paged;
    // Six pages of 1000 rows each, read for comparison with the single pooled read.
    for (int start = 0; start < rowCount; start += 1000)
        paged += layer_->recordsets.getRecordsets(id, start, 1000, -1);
    QCOMPARE(paged.size(), rowCount);
    const QMap<int, ChamberSignal> signalMap = layer_->recordsets.getRecordingSignals(id);
    for (int i = 0; i < rowCount; ++i) {
        QCOMPARE(pooled.at(i), paged.at(i));
        QCOMPARE(valueOf(pooled.at(i), 1).toFloat(), float(i) / 7.0f);
        // The range the chamber itself gives at each row's time, the reference for the pooled
        // result.
        const auto expected = layer_->chamber.getToleranceRanges(pooled.at(i).getRecordTime(), id, signalMap);
        QCOMPARE(pooled.at(i).getToleranceRange(SignalId(1)), expected.value(SignalId(1)));
        QCOMPARE(pooled.at(i).getToleranceRange(SignalId(1)), paged.at(i).getToleranceRange(SignalId(1)));
    }
    // The first row falls before the switch and the last after it, so both kinds of range are
    // actually compared.
    QVERIFY(pooled.first().getToleranceRange(SignalId(1)).isAbsolute());
    QVERIFY(pooled.last().getToleranceRange(SignalId(1)).isRelative());
    QCOMPARE(layer_->chamber.callers, QSet<QThread*>{QThread::currentThread()});
}

void tst_SqlRecordsetDatabaseConnection::poolKeepsItsThreadsBetweenReads()
{
    // Reads large enough for a pool of two: a pool that ended its threads after each read would
    // show a new thread with every read.
    const RecordingId id = layer_->addRecording({1});
    // Twice the threshold at which conversion is shared out, so each full read uses the pool.
    const int rowCount = 2 * RecordsetConversion::parallelThreshold;
    QList<Recordset> rows;
    for (int i = 0; i < rowCount; ++i)
        rows.append(layer_->recordset(id, testTime(i), {{1, float(i)}}));
    QVERIFY(layer_->recordsets.addRecordsToQuery(rows));
    // The pool may use at most two worker threads.
    layer_->recordsets.setConversionThreadCount(2);

    QSet<int> workers;
    for (int read = 0; read < 4; ++read) {
        QCOMPARE(layer_->recordsets.getRecordsets(id, 0, 0, -1).size(), rowCount);
        // Worker thread numbers used by the last read; the calling thread's own number must not
        // appear among them.
        const QSet<int> threads = layer_->recordsets.lastConversionThreads();
        QVERIFY(!threads.isEmpty());
        QVERIFY(!threads.contains(RecordsetConversion::threadNumber()));
        workers += threads;
    }
    // Four reads on two threads: if the pool made new threads each time, more than two distinct
    // numbers would appear.
    QVERIFY2(workers.size() <= 2, qPrintable(QStringLiteral("%1 threads for four reads").arg(workers.size())));
}

void tst_SqlRecordsetDatabaseConnection::bulkInsertStatementsAndFailure()
{
    // Ten signals make sixteen write columns: 62 rows per statement.
    QList<int> signalIds = {1, 2, 3, 4, 5, 6, 7, 12};
    // Two extra process-value signals bring the recording to ten, the count the statement-size
    // check below relies on.
    QVERIFY(layer_->base.execConfiguration(QStringLiteral(
        "INSERT INTO signal (id, name, unit, signal_type) VALUES (20, 'A', 'mbar', 'process_value'), "
        "(21, 'B', 'mbar', 'process_value')")));
    signalIds << 20 << 21;
    const RecordingId id = layer_->addRecording(signalIds);
    QVERIFY(id.getId() > 0);
    const auto make = [&](int chamberModeOfLast) {
        QList<Recordset> rows;
        for (int i = 0; i < 130; ++i) {
            QList<QPair<int, float>> values;
            for (const int signal : signalIds)
                values.append({signal, float(i + signal)});
            rows.append(layer_->recordset(id, testTime(i), values));
        }
        // Rebuilds the last record set with the chamber mode from the argument; every other row is
        // left unchanged.
        rows.last() = Recordset(RecordsetId(), id, testTime(129), rows.last().getValues(), false, {},
                                quorin::domain::types::RecordsetAlarm::NO_ALARM, QString(),
                                static_cast<quorin::domain::types::ChamberOperationMode::Mode>(chamberModeOfLast));
        return rows;
    };
    QList<Recordset> good = make(0);
    {
        // The statements as the connection receives them.
        struct Capture : CountingConnection
        {
            using CountingConnection::CountingConnection;
            // Records the row count of each statement as its bound values divided by 16, then
            // passes the transaction on unchanged.
            bool executeTransaction(const QList<QSharedPointer<quorin::domain::api::ISqlQuery>>& queries) override
            {
                for (const auto& query : queries)
                    sizes.append(query->getBindValues().size() / 16);
                return CountingConnection::executeTransaction(queries);
            }
            QList<int> sizes;
        } capture(layer_->base.main());
        SqlRecordsetDatabaseConnection viaCapture;
        QVERIFY(viaCapture.setDependencies(&capture, &layer_->base.configuration, &layer_->chamber));
        QVERIFY(viaCapture.addRecordsToQuery(good));
        // 62 × 16 = 992 bound values per full statement; 130 rows split into 62 + 62 + 6.
        QCOMPARE(capture.sizes, (QList<int>{62, 62, 6}));
    }
    QCOMPARE(layer_->recordsets.getRecordsetLenght(id), 130LL);
    const QList<Recordset> read = layer_->recordsets.getRecordsets(id, 0, 0, -1);
    QCOMPARE(read.size(), 130);
    // Row i holds i + signal for each signal, so row 77 of signal 12 must read 89.
    QCOMPARE(valueOf(read.at(77), 12).toFloat(), 89.0f);

    // A failure in the last statement stores nothing of the list.
    QVERIFY(layer_->base.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON record_set WHEN NEW.chamber_mode = 77 "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Only the last record set has mode 77, so only the third, 6-row statement trips the trigger.
    QList<Recordset> failing = make(77);
    QVERIFY(!layer_->recordsets.addRecordsToQuery(failing));
    // Still the first 130: the two statements that succeeded within the failing call are not kept.
    QCOMPARE(layer_->recordsets.getRecordsetLenght(id), 130LL);
    QList<Recordset> none;
    // An empty list is not an error when the repository is wired; compare `withoutDependencies`,
    // where it is.
    QVERIFY(layer_->recordsets.addRecordsToQuery(none));
}

void tst_SqlRecordsetDatabaseConnection::valueThatCannotBeStoredIsRefused_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("bulk");
    // Three ways to fail the mbar signal: a foreign unit, a value too large for a float, and text
    // that does not parse as a number.
    const QList<QPair<const char*, QPair<QVariant, int>>> values = {
        {"celsius for mbar", {QVariant(5.0f), int(Unit::DEGREE_CELSIUS)}},
        {"beyond float", {QVariant(1e300), int(Unit::MILLIBAR)}},
        {"text that is no number", {QVariant(QStringLiteral("high")), int(Unit::MILLIBAR)}},
    };
    for (const auto& value : values)
        for (const bool bulk : {false, true})
            QTest::addRow("%s%s", value.first, bulk ? " bulk" : "") << value.second.first << value.second.second << bulk;
}

void tst_SqlRecordsetDatabaseConnection::valueThatCannotBeStoredIsRefused()
{
    QFETCH(QVariant, value);
    QFETCH(int, unit);
    QFETCH(bool, bulk);
    // Signal 7 is measured in mbar.
    const RecordingId id = layer_->addRecording({3, 7});
    Recordset good = layer_->recordset(id, testTime(0), {{3, 1.0f}, {7, 2.0f}});
    // `good` holds only valid values; `bad` carries the unstorable value for signal 7.
    Recordset bad(RecordsetId(), id, testTime(1),
                  {SignalValuePair(SignalId(3), 1.0f, Unit::INVALID_UNIT),
                   SignalValuePair(SignalId(7), UnitValue(static_cast<Unit::UnitId>(unit), value))},
                  false, {}, quorin::domain::types::RecordsetAlarm::NO_ALARM, QString(),
                  quorin::domain::types::ChamberOperationMode::UNKNOWN_MODE);
    // Exactly one error is expected per refused write, in both the bulk and the single path.
    QSignalSpy errors(&layer_->recordsets, &SqlRecordsetDatabaseConnection::error);
    if (bulk) {
        // The whole batch, not only the record set that cannot be stored.
        QList<Recordset> batch = {good, bad};
        QVERIFY(!layer_->recordsets.addRecordsToQuery(batch));
    } else {
        QVERIFY(!layer_->recordsets.addRecordset(bad));
    }
    QCOMPARE(errors.count(), 1);
    // In the bulk case the valid record set `good` must not be stored either.
    QCOMPARE(layer_->recordsets.getRecordsetLenght(id), 0LL);
}

void tst_SqlRecordsetDatabaseConnection::digitalValuesSurviveARoundTrip()
{
    // Signal 6 is a switch without a unit; its reads give bool pairs.
    QVERIFY(layer_->signal(6).isDigitalSignal());
    // Signal 6 lands in `signal_2` under the `{1, 6}` mapping.
    const RecordingId id = layer_->addRecording({1, 6});
    QList<Recordset> written;
    for (int i = 0; i < 4; ++i)
        written.append(Recordset(RecordsetId(), id, testTime(i),
                                 {SignalValuePair(SignalId(1), float(i), Unit::DEGREE_CELSIUS),
                                  SignalValuePair(SignalId(6), i % 2 == 1)},
                                 false, {}, quorin::domain::types::RecordsetAlarm::NO_ALARM, QString(),
                                 quorin::domain::types::ChamberOperationMode::UNKNOWN_MODE));
    // The first row goes through the single write and the rest in bulk, so both writes must store
    // digital values the same way.
    QVERIFY(layer_->recordsets.addRecordset(written[0]));
    QList<Recordset> rest = written.mid(1);
    QVERIFY(layer_->recordsets.addRecordsToQuery(rest));
    QStringList stored;
    // `quote()` shows the stored value as SQL text, exposing its storage type: a flag stored as
    // the real 0.0 or 1.0, not integer or text.
    for (const QVariantList& row : layer_->base.rows(
             QStringLiteral("SELECT quote(signal_2) FROM record_set WHERE recording_id = %1 ORDER BY id").arg(id.getId())))
        stored.append(row.first().toString());
    // Rows come in id order, which is write order, so they alternate off and on starting with off.
    QCOMPARE(stored, (QStringList{"0.0", "1.0", "0.0", "1.0"}));

    // Read, written back into a second recording, read again: every value is kept.
    const RecordingId copy = layer_->addRecording({1, 6});
    // The values read here are written back unchanged, so the read's bool pairs must be accepted
    // by both writes.
    QList<Recordset> read = layer_->recordsets.getRecordsets(id, TimeSpan(), -1);
    QCOMPARE(read.size(), 4);
    QList<Recordset> copies;
    for (const Recordset& recordset : read)
        copies.append(Recordset(RecordsetId(), copy, recordset.getRecordTime(), recordset.getValues(), false, {},
                                quorin::domain::types::RecordsetAlarm::NO_ALARM, QString(),
                                quorin::domain::types::ChamberOperationMode::UNKNOWN_MODE));
    // The copy's first record set takes the single write path, the other three the bulk path, as
    // for the original.
    Recordset single = copies.takeFirst();
    QVERIFY(layer_->recordsets.addRecordset(single));
    QVERIFY(layer_->recordsets.addRecordsToQuery(copies));
    const QList<Recordset> again = layer_->recordsets.getRecordsets(copy, TimeSpan(), -1);
    QCOMPARE(again.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Each flag must read back as a bool matching the original, after two writes and two
        // reads.
        QCOMPARE(valueOf(again.at(i), 6), QVariant(i % 2 == 1));
        QCOMPARE(valueOf(again.at(i), 1).toFloat(), float(i));
    }
}

void tst_SqlRecordsetDatabaseConnection::movedRecordsetReachesItsNewRecording()
{
    const RecordingId from = layer_->addRecording({3});
    const RecordingId to = layer_->addRecording({3});
    Recordset moved = layer_->recordset(from, testTime(0), {{3, 1.0f}});
    QVERIFY(layer_->recordsets.addRecordset(moved));
    Recordset staying = layer_->recordset(to, testTime(1), {{3, 2.0f}});
    QVERIFY(layer_->recordsets.addRecordset(staying));
    // Both recordings held.
    QCOMPARE(layer_->recordsets.getRecordsets(from, TimeSpan(), -1).size(), 1);
    QCOMPARE(layer_->recordsets.getRecordsets(to, TimeSpan(), -1).size(), 1);
    // Moves the record set while both recordings are held; the held entries of both must follow
    // the move.
    QVERIFY(layer_->recordsets.setProperty(moved.getId(), quorin::domain::types::RecordsetProperty::RECORDING_ID,
                                           to.getId()));
    // The old recording's held rows must drop the moved record set.
    QVERIFY(layer_->recordsets.getRecordsets(from, TimeSpan(), -1).isEmpty());
    QCOMPARE(layer_->recordsets.getRecordsets(to, TimeSpan(), -1).size(), 2);
    // Latest-N must include the moved record set too, not only span reads.
    QCOMPARE(layer_->recordsets.getLatestNRecordsets(to, 5, QDateTime()).size(), 2);
    // A record set that does not exist changes nothing and says so.
    QVERIFY(!layer_->recordsets.setProperty(RecordsetId(999999), quorin::domain::types::RecordsetProperty::CHAMBER_MODE, 1));
}

void tst_SqlRecordsetDatabaseConnection::propertyValuesAreStoredAsInsertsWriteThem_data()
{
    using quorin::domain::types::RecordsetProperty;
    QTest::addColumn<RecordsetProperty>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("stored");
    // Of these rows only the record time and the `true` flag may be stored; each refused row must
    // leave the whole table unchanged.
    QTest::newRow("local time") << RecordsetProperty::RECORD_TIME << QVariant(testTime(30)) << true;
    QTest::newRow("time that is none") << RecordsetProperty::RECORD_TIME << QVariant(QStringLiteral("soon")) << false;
    // 2^32 does not fit in an int, so the chamber mode is refused rather than truncated.
    QTest::newRow("mode beyond int") << RecordsetProperty::CHAMBER_MODE << QVariant(4294967296LL) << false;
    QTest::newRow("alarm as text") << RecordsetProperty::ALARM_TYPE << QVariant(QStringLiteral("high")) << false;
    QTest::newRow("flag as text") << RecordsetProperty::IS_RETRIEVED_FROM_CHAMBER << QVariant(QStringLiteral("garbage")) << false;
    QTest::newRow("flag") << RecordsetProperty::IS_RETRIEVED_FROM_CHAMBER << QVariant(true) << true;
    QTest::newRow("recording beyond int") << RecordsetProperty::RECORDING_ID << QVariant(4294967297LL) << false;
}

void tst_SqlRecordsetDatabaseConnection::propertyValuesAreStoredAsInsertsWriteThem()
{
    using quorin::domain::types::RecordsetProperty;
    QFETCH(RecordsetProperty, property);
    QFETCH(QVariant, value);
    QFETCH(bool, stored);
    const RecordingId id = layer_->addRecording({3});
    Recordset written = layer_->recordset(id, testTime(0), {{3, 1.0f}});
    QVERIFY(layer_->recordsets.addRecordset(written));
    // A snapshot of every column of every row, so a refused property change can be proven to have
    // written nothing.
    const QList<QVariantList> before = layer_->base.rows(QStringLiteral("SELECT * FROM record_set"));
    QCOMPARE(layer_->recordsets.setProperty(written.getId(), property, value), stored);
    if (!stored) {
        // Not even a partial change or a NULL in place of the refused value.
        QCOMPARE(layer_->base.rows(QStringLiteral("SELECT * FROM record_set")), before);
        return;
    }
    const Recordset read = layer_->recordsets.getRecordset(written.getId());
    // The only stored rows are the time and the flag; the else branch handles the flag.
    if (property == RecordsetProperty::RECORD_TIME) {
        QCOMPARE(read.getRecordTime(), value.toDateTime());
        // The same text an insert at that time stores.
        Recordset inserted = layer_->recordset(id, value.toDateTime(), {{3, 2.0f}});
        QVERIFY(layer_->recordsets.addRecordset(inserted));
        // The stored text, not the parsed time, is compared, so `setProperty` and an insert must
        // format the time the same way.
        const QString storedTime = QStringLiteral("SELECT record_time FROM record_set WHERE id = %1");
        QCOMPARE(layer_->base.value(storedTime.arg(written.getId().getId())).toString(),
                 layer_->base.value(storedTime.arg(inserted.getId().getId())).toString());
    } else {
        QCOMPARE(read.isRetrievedFromChamber(), value.toBool());
    }
}

void tst_SqlRecordsetDatabaseConnection::rangesFollowTheRecordingsChamber()
{
    // Removes the sample ranges, so only the two set below decide what each record set carries.
    QVERIFY(layer_->base.exec(QStringLiteral("DELETE FROM tolerance_range")));
    const auto range = [](float lower, float upper) {
        return ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, UnitValue(Unit::DEGREE_CELSIUS, lower),
                              UnitValue(Unit::DEGREE_CELSIUS, upper));
    };
    // Chamber 1 and chamber 2 get different ranges for the same signal and time, so the range read
    // shows which chamber the recording belongs to.
    QVERIFY(layer_->chamber.setToleranceRange(testTime(-100), ChamberId(1), SignalId(1), range(10, 20)));
    QVERIFY(layer_->chamber.setToleranceRange(testTime(-100), ChamberId(2), SignalId(1), range(30, 40)));
    const RecordingId id = layer_->addRecording({1});
    Recordset written = layer_->recordset(id, testTime(0), {{1, 15.0f}});
    QVERIFY(layer_->recordsets.addRecordset(written));
    // The first read gives chamber 1's range, which shows that a new recording starts on chamber
    // 1.
    QCOMPARE(layer_->recordsets.getRecordsets(id, TimeSpan(), -1).first().getToleranceRange(SignalId(1)), range(10, 20));
    // Changed through the recordings repository, not the record-set one; the record-set
    // repository's held rows must still pick up the new chamber.
    QVERIFY(layer_->recordings.setRecordingProperty(id, quorin::domain::types::RecordingProperty::CHAMBER_ID, 2));
    QCOMPARE(layer_->recordsets.getRecordsets(id, TimeSpan(), -1).first().getToleranceRange(SignalId(1)), range(30, 40));
    QCOMPARE(layer_->recordsets.getRecordset(written.getId()).getToleranceRange(SignalId(1)), range(30, 40));
    // With nothing held, a latest-N read rebuilt from the database must also use chamber 2.
    layer_->recordsets.forgetRecording(id);
    QCOMPARE(layer_->recordsets.getLatestNRecordsets(id, 1, QDateTime()).first().getToleranceRange(SignalId(1)),
             range(30, 40));
}

void tst_SqlRecordsetDatabaseConnection::recordingPropertiesAreStoredAsWritten_data()
{
    using quorin::domain::types::RecordingProperty;
    QTest::addColumn<RecordingProperty>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("stored");
    // Only this row is expected to store; the others are refused and must leave the table as it
    // was.
    QTest::newRow("local start time") << RecordingProperty::START_TIME << QVariant(testTime(60)) << true << true;
    QTest::newRow("time that is none") << RecordingProperty::END_TIME << QVariant(QStringLiteral("soon")) << true << false;
    QTest::newRow("chamber beyond int") << RecordingProperty::CHAMBER_ID << QVariant(4294967298LL) << true << false;
    QTest::newRow("interval as text") << RecordingProperty::SECONDS_INTERVAL << QVariant(QStringLiteral("often")) << true << false;
    QTest::newRow("flag as text") << RecordingProperty::IS_ACTIVE << QVariant(QStringLiteral("garbage")) << true << false;
    // The recording id does not exist, so even a valid value has to be refused.
    QTest::newRow("no such recording") << RecordingProperty::IS_ARCHIVED << QVariant(1) << false << false;
}

void tst_SqlRecordsetDatabaseConnection::recordingPropertiesAreStoredAsWritten()
{
    using quorin::domain::types::RecordingProperty;
    QFETCH(RecordingProperty, property);
    QFETCH(QVariant, value);
    QFETCH(bool, existing);
    QFETCH(bool, stored);
    // An unused id for the row that tests a missing recording.
    const RecordingId id = existing ? layer_->addRecording({3}) : RecordingId(999999);
    const QList<QVariantList> before = layer_->base.rows(QStringLiteral("SELECT * FROM recording"));
    // The recordings repository reports success only when it actually stored the value.
    QCOMPARE(layer_->recordings.setRecordingProperty(id, property, value), stored);
    if (!stored) {
        QCOMPARE(layer_->base.rows(QStringLiteral("SELECT * FROM recording")), before);
        return;
    }
    // The same text the whole-recording write stores: a time in UTC.
    const QString text =
        layer_->base.value(QStringLiteral("SELECT start_time FROM recording WHERE id = %1").arg(id.getId())).toString();
    // Reads the recording back as a whole, so the stored text must parse into the time that was
    // set.
    const QSharedPointer<quorin::domain::types::RecordingData> recording = layer_->recordings.getRecordingData(id);
    QVERIFY(!recording.isNull());
    QCOMPARE(recording->getStartTime(), value.toDateTime());
    // Writes the same start time again through the whole-recording call; the text stored must stay
    // identical.
    QVERIFY(layer_->recordings.setRecordingProperty(*recording, RecordingProperty::START_TIME));
    QCOMPARE(layer_->base.value(QStringLiteral("SELECT start_time FROM recording WHERE id = %1").arg(id.getId())).toString(),
             text);
}

void tst_SqlRecordsetDatabaseConnection::negativeLatestCountSameColdAndWarm_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    // Any negative count means no limit, so all five rows come back; zero means none.
    QTest::newRow("-1 is no limit") << -1 << 5;
    QTest::newRow("-7 is no limit") << -7 << 5;
    QTest::newRow("0 is none") << 0 << 0;
    QTest::newRow("2") << 2 << 2;
}

void tst_SqlRecordsetDatabaseConnection::negativeLatestCountSameColdAndWarm()
{
    QFETCH(int, n);
    QFETCH(int, expected);
    const RecordingId id = layer_->addRecording({3});
    QList<Recordset> rows;
    for (int i = 0; i < 5; ++i)
        rows.append(layer_->recordset(id, testTime(i), {{3, float(i)}}));
    QVERIFY(layer_->recordsets.addRecordsToQuery(rows));
    // One pass with no bound and one with a bound after every row; both bounds must give the same
    // counts.
    for (const QDateTime& before : {QDateTime(), testTime(10)}) {
        // Cold read: the recording isn't held yet at this point.
        const QList<Recordset> cold = layer_->recordsets.getLatestNRecordsets(id, n, before);
        QCOMPARE(cold.size(), expected);
        // Makes the repository hold all five rows, so the next call is served from the held rows.
        QCOMPARE(layer_->recordsets.getRecordsets(id, TimeSpan(), -1).size(), 5);
        // The warm answer must equal the cold one, including how a negative count is read.
        QCOMPARE(layer_->recordsets.getLatestNRecordsets(id, n, before), cold);
        // Drops the held rows, so the second pass starts cold again.
        layer_->recordsets.forgetRecording(id);
    }
}

void tst_SqlRecordsetDatabaseConnection::positionsNearTheLimitOfLongLong()
{
    const RecordingId id = layer_->addRecording({3});
    QList<Recordset> rows;
    for (int i = 0; i < 20; ++i)
        rows.append(layer_->recordset(id, testTime(i), {{3, float(i)}}));
    QVERIFY(layer_->recordsets.addRecordsToQuery(rows));
    // Start plus count overflows long long here, and positions must still work.
    const long long most = std::numeric_limits<long long>::max();
    // Held and paged in the database alike.
    SqlRecordsetDatabaseConnection small(nullptr, 10);
    // With a limit of 10 rows, this repository can never hold the 20-row recording, so its reads
    // go to the database.
    QVERIFY(small.setDependencies(&layer_->base.main(), &layer_->base.configuration, &layer_->chamber));
    small.getRecordsets(id, 0, 0, -1);
    for (SqlRecordsetDatabaseConnection* repository : {&layer_->recordsets, &small}) {
        // 15 + max overflows, yet the page must still run to the end: values 15 to 19.
        const QList<Recordset> tail = repository->getRecordsets(id, 15, most, -1);
        QCOMPARE(tail.size(), 5);
        QCOMPARE(valueOf(tail.first(), 3).toFloat(), 15.0f);
        // 1 + (max − 1) = max, just at the limit: rows 1 to 19.
        QCOMPARE(repository->getRecordsets(id, 1, most - 1, -1).size(), 19);
        // A start far past the last row returns nothing with any count, large or small.
        QVERIFY(repository->getRecordsets(id, most, most, -1).isEmpty());
        QVERIFY(repository->getRecordsets(id, most, 1, -1).isEmpty());
    }
}

void tst_SqlRecordsetDatabaseConnection::commentsAndImagePaths()
{
    const RecordingId id = layer_->addRecording({3});
    Recordset withImage = layer_->recordset(id, testTime(0), {{3, 1.0f}});
    withImage.setCameraImagePath(QStringLiteral("C:/images/1.jpg"));
    Recordset withoutImage = layer_->recordset(id, testTime(1), {{3, 2.0f}});
    QVERIFY(layer_->recordsets.addRecordset(withImage));
    QVERIFY(layer_->recordsets.addRecordset(withoutImage));
    // An empty image path must be stored as NULL, not as an empty string.
    QVERIFY(layer_->base.value(QStringLiteral("SELECT camera_image_path FROM record_set WHERE id = %1")
                                   .arg(withoutImage.getId().getId()))
                .isNull());
    // Only the record set with a path qualifies, even though the span covers both.
    const QList<Recordset> images = layer_->recordsets.getRecordsetsWithImagePath(id, TimeSpan(), -1);
    QCOMPARE(idsOf(images), QList<qint64>{withImage.getId().getId()});

    // A comment needs its record set: -1 would otherwise be bound as NULL and take a new row id.
    const int before = layer_->base.value(QStringLiteral("SELECT count(*) FROM record_set_comment")).toInt();
    // Refused before anything is written: the count must stay the same.
    QVERIFY(!layer_->recordsets.addRecordsetComment(RecordsetComment(testTime(5), UserId(1), RecordsetId(-1), "x")));
    QCOMPARE(layer_->base.value(QStringLiteral("SELECT count(*) FROM record_set_comment")).toInt(), before);
    const RecordsetComment comment(testTime(5), UserId(2), withImage.getId(), QStringLiteral("fine"));
    QVERIFY(layer_->recordsets.addRecordsetComment(comment));
    // The comment reads back equal through both the comment lookup and the record set itself.
    QCOMPARE(layer_->recordsets.getRecordsetComment(withImage.getId()), comment);
    QCOMPARE(layer_->recordsets.getRecordset(withImage.getId()).getComment(), comment);
    // A record set without a comment gives an invalid comment, not an empty valid one.
    QVERIFY(!layer_->recordsets.getRecordsetComment(withoutImage.getId()).isValid());
}

void tst_SqlRecordsetDatabaseConnection::withoutDependencies()
{
    SqlRecordsetDatabaseConnection unwired;
    QSignalSpy errors(&unwired, &SqlRecordsetDatabaseConnection::error);
    // Without a connection, `initialize`, a read and even an empty bulk write must each fail and
    // emit one `CONNECTION_NOT_SET`, three in all.
    QVERIFY(!unwired.initialize());
    QVERIFY(unwired.getRecordsets(RecordingId(1), 0, 0, -1).isEmpty());
    QList<Recordset> none;
    // Unlike the wired case, an empty list is refused here because no connection is set.
    QVERIFY(!unwired.addRecordsToQuery(none));
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::CONNECTION_NOT_SET, DatabaseConnectionError::CONNECTION_NOT_SET,
                                             DatabaseConnectionError::CONNECTION_NOT_SET}));
    // Every table it works on is required.
    QVERIFY(layer_->base.exec(QStringLiteral("DROP TABLE recording_has_signal_column")));
    QSignalSpy missing(&layer_->recordsets, &SqlRecordsetDatabaseConnection::error);
    // A missing mapping table makes `initialize` fail with exactly one `TABLE_MISSING`.
    QVERIFY(!layer_->recordsets.initialize());
    QCOMPARE(errorCodes(missing), errorCodes({DatabaseConnectionError::TABLE_MISSING}));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_SqlRecordsetDatabaseConnection)
#include "tst_SqlRecordsetDatabaseConnection.moc"
