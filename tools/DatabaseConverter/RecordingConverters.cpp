/*
 * Converts old recordings and record sets to the new schema on top of CarryOverConverter's column
 * copying. Before any recording row, a pass over the old record_set table counts record sets per
 * full 64-bit recording id. That count replaces each recording's number_of_recordsets. Record sets
 * up to version 2 get a recordsetId per recording, either bound row by row or computed inside SQL
 * through a named function that shares the same counters. Later record sets only have chamber_mode
 * fixed to 0.
 */
#include "RecordingConverters.h"

#include "SqlIdentifier.h"

#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <limits>

using quorin::base::connection::databaseconnection::SqlQuery;

namespace {

// The one SQL function name that selectExpressions calls and rowFunction offers; the two must
// agree.
const QString recordsetNumberFunction = QStringLiteral("quorin_next_recordset_id");

// A recording id as the whole 64-bit number it is stored as: cut to 32 bits, 2^32 would be
// recording 0. What is no number counts as 0, as before.
qint64 recordingKey(const QVariant& value)
{
    return quorin::base::connection::databaseconnection::sqlhelper::readIntegerSqlValue(
               value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
        .value_or(0);
}

const QStringList& recordSetColumns()
{
    // Built once: the eight fixed columns, then signal_1 to signal_48, 56 names in all, in target
    // order.
    static const QStringList columns = [] {
        QStringList names = {"id", "recordsetId", "record_time", "is_retrieved_from_chamber", "recording_id",
                             "alarm_type", "chamber_mode", "camera_image_path"};
        for (int signal = 1; signal <= 48; ++signal)
            names.append(QStringLiteral("signal_%1").arg(signal));
        return names;
    }();
    return columns;
}

} // namespace

RecordingV4::RecordingV4(const QString& table, const QStringList& columns)
    : CarryOverConverter(table, columns,
                         {"id", "recording_name", "number_of_recordsets", "user_id", "free_text", "chamber_id",
                          "start_time", "end_time", "seconds_interval", "is_archived", "additional_info",
                          "automatically_create_report", "is_active", "is_start_reconding_allowed"}),
      recordingId_(watchSourceColumn(QStringLiteral("id"))),
      startAllowed_(watchSourceColumn(QStringLiteral("is_start_reconding_allowed"))),
      numberOfRecordsetsTarget_(targetPosition(QStringLiteral("number_of_recordsets"))),
      startAllowedTarget_(targetPosition(QStringLiteral("is_start_reconding_allowed")))
{
}

bool RecordingV4::fetchDataFromOtherTables(quorin::domain::api::ISqlConnection& source,
                                           quorin::domain::api::ISqlConnection&)
{
    // Counted while the record sets stream past: a GROUP BY over a table without an index on
    // recording_id sorts every record set in memory first, which grows with the database.
    recordsetCountByRecording_.clear();
    // One increment per record set that has an id, and a recording_id that is no number is counted
    // under 0. The result is whether the fetch succeeded.
    return source.fetch(SqlQuery()
                     .selectColumn(QStringLiteral("recording_id"))
                     .fromTable(QStringLiteral("record_set"))
                     .whereColumn(QStringLiteral("id"))
                     .isNotNull(),
                 [this](const QList<QVariant>& row, int) { ++recordsetCountByRecording_[recordingKey(row.value(0))]; });
}

qint32 RecordingV4::recordsetCount(const QVariant& recordingId) const
{
    // Zero when the old recording table has no id column or the recording has no record set.
    return hasSourceColumn(recordingId_) ? recordsetCountByRecording_.value(recordingKey(recordingId), 0) : 0;
}

void RecordingV4::setValues(const QList<QVariant>& row)
{
    carryOver(row);
    // The count that was carried over is replaced by the recomputed one.
    bindValues_[numberOfRecordsetsTarget_] = recordsetCount(sourceValue(recordingId_, row));
    // Old tables without the flag allowed every recording to be started.
    if (!hasSourceColumn(startAllowed_))
        bindValues_[startAllowedTarget_] = 1;
}

const QVector<int>& RecordingV4::storedValueColumns()
{
    CarryOverConverter::storedValueColumns();
    // The count is not taken from a stored column; setOwnValues fills it for each result row
    // instead.
    storedColumns_[numberOfRecordsetsTarget_] = -1;
    if (!hasSourceColumn(startAllowed_))
        bindValues_[startAllowedTarget_] = 1;
    return storedColumns_;
}

void RecordingV4::setOwnValues(const quorin::base::connection::databaseconnection::ResultRow& row)
{
    bindValues_[numberOfRecordsetsTarget_] = recordsetCount(sourceValue(recordingId_, row));
}

RecordsetConverterFromVersion2::RecordsetConverterFromVersion2(const QString& table, const QStringList& columns)
    : CarryOverConverter(table, columns, recordSetColumns()),
      recordingId_(watchSourceColumn(QStringLiteral("recording_id"))),
      recordsetIdTarget_(targetPosition(QStringLiteral("recordsetId")))
{
    // Old record sets carry no chamber mode, so the column gets the fixed value 0.
    fixValue(QStringLiteral("chamber_mode"), 0);
}

void RecordsetConverterFromVersion2::setValues(const QList<QVariant>& row)
{
    carryOver(row);
    numberRecordset(sourceValue(recordingId_, row));
}

const QVector<int>& RecordsetConverterFromVersion2::storedValueColumns()
{
    CarryOverConverter::storedValueColumns();
    // recordsetId is not taken from a stored column; setOwnValues numbers it from the row's
    // recording_id.
    storedColumns_[recordsetIdTarget_] = -1;
    return storedColumns_;
}

void RecordsetConverterFromVersion2::setOwnValues(const quorin::base::connection::databaseconnection::ResultRow& row)
{
    numberRecordset(sourceValue(recordingId_, row));
}

QStringList RecordsetConverterFromVersion2::selectExpressions()
{
    QStringList expressions = selectPlan();
    // With a recording_id column, the recordsetId place becomes a call of quorin_next_recordset_id
    // on that column as sqlIdentifier writes it. Without the column it becomes the constant -1,
    // the same as numberRecordset gives. An empty plan stays empty.
    if (!expressions.isEmpty() && hasSourceColumn(recordingId_))
        expressions[recordsetIdTarget_] = recordsetNumberFunction + QLatin1Char('(') + sqlIdentifier(QStringLiteral("recording_id")) + QLatin1Char(')');
    else if (!expressions.isEmpty())
        expressions[recordsetIdTarget_] = QStringLiteral("-1");
    return expressions;
}

// The numbering SQL calls is the one the rows read one by one go through.
InsertDefaultData::RowFunction RecordsetConverterFromVersion2::rowFunction()
{
    return {recordsetNumberFunction, [this](const QVariant& recordingId) {
                numberRecordset(recordingId);
                return bindValues_.at(recordsetIdTarget_);
            }};
}

void RecordsetConverterFromVersion2::keepState()
{
    // A snapshot of the counters. restoreKeptState puts them back, so rows numbered again after a
    // restore get the same ids they had before.
    keptNextRecordsetIds_ = nextRecordsetIdByRecording_;
}

void RecordsetConverterFromVersion2::restoreKeptState()
{
    nextRecordsetIdByRecording_ = keptNextRecordsetIds_;
}

void RecordsetConverterFromVersion2::numberRecordset(const QVariant& recordingId)
{
    // Without a recording_id column no numbering is possible, so every row gets -1.
    if (!hasSourceColumn(recordingId_)) {
        bindValues_[recordsetIdTarget_] = -1;
        return;
    }
    // operator[] starts an unseen recording at 0. Rows of recordings 7, 7, 9, 7 get 0, 1, 0, 2.
    // Ids that are no number share the counter under key 0.
    qint32& next = nextRecordsetIdByRecording_[recordingKey(recordingId)];
    bindValues_[recordsetIdTarget_] = next;
    ++next;
}

RecordsetConverterFromVersion3::RecordsetConverterFromVersion3(const QString& table, const QStringList& columns)
    : CarryOverConverter(table, columns, recordSetColumns())
{
    fixValue(QStringLiteral("chamber_mode"), 0);
}

QStringList RecordsetConverterFromVersion3::selectExpressions()
{
    // The plan is used unchanged, because apart from the fixed chamber_mode these record sets
    // carry straight over.
    return selectPlan();
}
