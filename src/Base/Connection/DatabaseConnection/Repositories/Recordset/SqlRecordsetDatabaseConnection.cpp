/*
 * Serves record sets from three tables: the record sets with their value columns, one comment per
 * record set joined in on reads, and the mapping of each recording's signals to value columns. A
 * read gets the recording's mapping, cached in signalCache_, fetches raw rows into RecordsetRows
 * in the order prepareColumnNames sets, and passes chosen row indices to a RecordsetConversion
 * running on pool_. Recordings that fit are held whole in rowCache_; larger ones are noted in
 * oversizedRecordings_ and paged in the database. Record-set inserts check every value against the
 * mapping first, and every write drops the held rows it affects, except that addRecordset appends
 * to them where it can.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/SqlRecordsetDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetThinning.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetValueChecks.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLRECORDSETDATABASECONNECTION, "quorin.SqlRecordsetDatabaseConnection")

using domain::api::ISqlQuery;
using domain::types::ChamberSignal;
using domain::types::DatabaseConnectionError;
using domain::types::RecordingHasSignalColumnProperty;
using domain::types::RecordingId;
using domain::types::Recordset;
using domain::types::RecordsetComment;
using domain::types::RecordsetCommentProperty;
using domain::types::RecordsetId;
using domain::types::RecordsetProperty;
using domain::types::SignalId;
using domain::types::SignalValuePair;
using domain::types::TimeSpan;
using domain::types::UserId;
using sqlhelper::isSqlValueValid;
using sqlhelper::readIntSqlValue;
using namespace recordsetvaluechecks;

namespace {

// Thin wrappers over the SchemaNames lookups, which give every table and column name the queries
// below use.
QString recordsetColumn(RecordsetProperty property)
{
    return SchemaNames::lookupRecordsetColumnName(property);
}

QString commentColumn(RecordsetCommentProperty property)
{
    return SchemaNames::lookupRecordsetCommentColumnName(property);
}

QString mappingColumn(RecordingHasSignalColumnProperty property)
{
    return SchemaNames::lookupRecordingHasSignalColumnColumnName(property);
}

// "signal_1" to "signal_48", named once: a bulk insert names a column for every value.
QString valueColumn(int number)
{
    // Built on the first call from the SIGNAL_N pattern, one name for each column from 1 to
    // nSignalsMax, so later calls only index the list.
    static const QStringList names = [] {
        QStringList all;
        for (int column = 1; column <= SchemaNames::nSignalsMax(); ++column)
            all.append(recordsetColumn(RecordsetProperty::SIGNAL_N).arg(column));
        return all;
    }();
    // valueColumn(3) returns names.at(2); a number outside the list, such as 0, is formatted from
    // the pattern on every call.
    return number >= 1 && number <= names.size() ? names.at(number - 1)
                                                 : recordsetColumn(RecordsetProperty::SIGNAL_N).arg(number);
}

// Namespace-scope names, looked up once during static initialization and shared by every query of
// this file.
const QString recordsetTable = SchemaNames::lookupRecordsetTableName();
const QString commentTable = SchemaNames::lookupRecordsetCommentTableName();
const QString mappingTable = SchemaNames::lookupRecordingHasSignalColumnTableName();

SqlQuery::TableColumnPair inRecordsetTable(RecordsetProperty property)
{
    return {recordsetTable, recordsetColumn(property)};
}

// "record_set.id": the comment table has ids of its own in the join.
QString qualifiedRecordsetId()
{
    return recordsetTable + QLatin1Char('.') + recordsetColumn(RecordsetProperty::ID);
}

// record_set LEFT JOIN record_set_comment ON record_set.id = record_set_comment.recordset_id
SqlQuery::TableColumnPairMatch commentJoin()
{
    return {inRecordsetTable(RecordsetProperty::ID), {commentTable, commentColumn(RecordsetCommentProperty::RECORDSET_ID)}};
}

// A null QVariant of the column's type, which the inserts bind as NULL; otherwise the value as
// given.
QVariant nullOr(bool isNull, QVariant::Type type, const QVariant& value)
{
    return isNull ? QVariant(type) : value;
}

// Milliseconds since the epoch of an open or closed side of a span.
qint64 spanBound(const QDateTime& time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : RecordsetRows::nullTime;
}

} // namespace

// rowCapacity is the number of rows rowCache_ may hold over all recordings together.
SqlRecordsetDatabaseConnection::SqlRecordsetDatabaseConnection(QObject* parent, int rowCapacity)
    : QObject(parent), rowCache_(rowCapacity)
{
    // One worker per core the machine has, never more than ten. Idle workers stay until the
    // repository goes: a chart, a page or an export makes many reads of a few thousand rows,
    // and starting the threads anew was a large share of each.
    pool_.setMaxThreadCount(std::min(maxPoolThreads, std::max(1, QThread::idealThreadCount())));
    pool_.setExpiryTimeout(-1);
}

void SqlRecordsetDatabaseConnection::setConversionThreadCount(int threads)
{
    // Clamped to 1 through maxPoolThreads, so a zero or negative count still leaves one worker.
    pool_.setMaxThreadCount(std::clamp(threads, 1, maxPoolThreads));
}

SqlRecordsetDatabaseConnection::~SqlRecordsetDatabaseConnection()
{
    // Blocks until every task queued on pool_ has ended, before the members of this object are
    // destroyed.
    pool_.waitForDone();
}

bool SqlRecordsetDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection,
                                                     domain::api::IConfigurationDatabaseConnection* configuration,
                                                     domain::api::IChamberDatabaseConnection* chamber)
{
    // Stored even when null; the result tells whether all three are set, and the public calls
    // check that first and return empty or false otherwise.
    sql_ = connection;
    configuration_ = configuration;
    chamber_ = chamber;
    // Rows of another database must not answer for this one.
    rowCache_.clear();
    signalCache_.clear();
    oversizedRecordings_.clear();
    return areDependenciesSet();
}

bool SqlRecordsetDatabaseConnection::areDependenciesSet() const
{
    return sql_ != nullptr && configuration_ != nullptr && chamber_ != nullptr;
}

bool SqlRecordsetDatabaseConnection::initialize()
{
    QString missing;
    // True only when the three tables are found; a failure that names no table is not logged here.
    if (requireTables(sql_, {recordsetTable, commentTable, mappingTable}, MissingTable::REPORTED, &missing))
        return true;
    if (!missing.isEmpty())
        qCWarning(SQLRECORDSETDATABASECONNECTION) << "Table missing:" << missing;
    return false;
}

QStringList SqlRecordsetDatabaseConnection::prepareColumnNames(const QStringList& valueColumns)
{
    // The order RecordsetRows reads: record-set columns, comment columns, value columns.
    QStringList columns = {
        qualifiedRecordsetId(),
        recordsetColumn(RecordsetProperty::RECORDING_ID),
        recordsetColumn(RecordsetProperty::RECORD_TIME),
        recordsetColumn(RecordsetProperty::IS_RETRIEVED_FROM_CHAMBER),
        recordsetColumn(RecordsetProperty::ALARM_TYPE),
        recordsetColumn(RecordsetProperty::CAMERA_IMAGE_PATH),
        recordsetColumn(RecordsetProperty::CHAMBER_MODE),
        commentColumn(RecordsetCommentProperty::CREATION_TIME),
        commentColumn(RecordsetCommentProperty::USER_ID),
        commentColumn(RecordsetCommentProperty::COMMENT_TEXT),
    };
    // The row that readLayoutRow builds follows this same order, so a column added here must be
    // added there and counted in fixedColumnCount.
    Q_ASSERT(columns.size() == RecordsetRows::fixedColumnCount);
    return columns + valueColumns;
}

RecordingSignalColumns SqlRecordsetDatabaseConnection::getRecordingSignalsAndColumnNames(const RecordingId& id)
{
    if (!checkDependencies())
        return {};
    // The mapping read from the database is cached whatever it holds; forgetRecording and
    // setDependencies remove it.
    if (signalCache_.contains(id.getId()))
        return signalCache_.get(id.getId());
    const RecordingSignalColumns mapping = readRecordingSignalColumns(id);
    signalCache_.add(id.getId(), mapping);
    return mapping;
}

RecordingSignalColumns SqlRecordsetDatabaseConnection::readRecordingSignalColumns(const RecordingId& id)
{
    RecordingSignalColumns mapping;
    const SqlQuery query = SqlQuery()
                               .selectColumns({mappingColumn(RecordingHasSignalColumnProperty::SIGNAL_ID),
                                               mappingColumn(RecordingHasSignalColumnProperty::RECORDSET_SIGNAL_COLUMN)})
                               .fromTable(mappingTable)
                               .whereColumn(mappingColumn(RecordingHasSignalColumnProperty::RECORDING_ID))
                               .equals(id.getId())
                               .orderBy(mappingColumn(RecordingHasSignalColumnProperty::SIGNAL_ID), SqlQuery::ASC);
    for (const QList<QVariant>& row : sql_->fetch(query)) {
        // A row that does not have exactly two fields counts as an unreadable column number.
        const std::optional<int> column = row.size() == 2 ? valueColumnNumber(row.at(1)) : std::nullopt;
        if (!column) {
            qCWarning(SQLRECORDSETDATABASECONNECTION).noquote()
                << QStringLiteral("Recording %1 maps signal %2 to %3, which is no value column from 1 to %4; its "
                                  "record sets are not read")
                       .arg(id.getId())
                       .arg(row.value(0).toString(), row.size() == 2 ? storedText(row.at(1)) : QStringLiteral("nothing"))
                       .arg(SchemaNames::nSignalsMax());
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            // One unreadable column marks the whole recording unreadable instead of reading values
            // from a guessed column; readRows and readPickedRows then return nothing for it.
            RecordingSignalColumns unreadable;
            unreadable.unreadable = true;
            return unreadable;
        }
        // A signal id that does not read as an integer is keyed -1; a repeated id keeps the column
        // of its last row.
        mapping.columnOfSignal.insert(readIntSqlValue(row.at(0), -1), *column);
    }
    // No mapping rows: the configuration is not asked, and the mapping stays empty.
    if (mapping.isEmpty())
        return mapping;
    QList<SignalId> ids;
    for (auto it = mapping.columnOfSignal.cbegin(); it != mapping.columnOfSignal.cend(); ++it)
        ids.append(SignalId(it.key()));
    // One request to the configuration for every mapped signal.
    mapping.signalMap = configuration_->getChamberSignals(ids);
    // Each known signal reads its own column; a signal the configuration no longer knows is left
    // out without moving any other signal's value.
    for (auto it = mapping.columnOfSignal.cbegin(); it != mapping.columnOfSignal.cend(); ++it) {
        const auto signal = mapping.signalMap.constFind(it.key());
        if (signal == mapping.signalMap.cend()) {
            qCWarning(SQLRECORDSETDATABASECONNECTION)
                << "Recording" << id.getId() << "maps signal" << it.key() << "that the configuration does not know";
            continue;
        }
        // readColumnNames and readSignals grow together, so entry i of one belongs to entry i of
        // the other; for signal 7 in column 1 and signal 9 in column 2, with 9 unknown, they hold
        // only signal_1 and signal 7.
        mapping.readColumnNames.append(valueColumn(it.value()));
        mapping.readSignals.append(signal.value());
    }
    return mapping;
}

SqlQuery SqlRecordsetDatabaseConnection::selectRecordsets(const RecordingSignalColumns& mapping) const
{
    // A left join, so a record set without a comment still comes back, with its comment columns
    // NULL.
    return SqlQuery()
        .selectColumns(prepareColumnNames(mapping.readColumnNames))
        .fromTable(recordsetTable)
        .leftJoinOnMatch(commentJoin());
}

QSharedPointer<RecordsetRows> SqlRecordsetDatabaseConnection::readRows(const SqlQuery& query,
                                                                       const RecordingSignalColumns& mapping,
                                                                       const RecordingId& id)
{
    // An unreadable mapping gives a null pointer, which every caller treats as no rows.
    if (mapping.unreadable)
        return {};
    // Sized by readSignals: each row must bring the fixed columns plus one value per read signal.
    auto rows = QSharedPointer<RecordsetRows>::create(id.getId(), mapping.readSignals.size());
    bool widthReported = false;
    // UNEXPECTED_RESULT is emitted at most once per read, whatever number of rows appendRow
    // refuses.
    const auto reportWidth = [&](bool appended) {
        if (!appended && !widthReported) {
            widthReported = true;
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        }
    };
    // A connection that hands typed rows spares every value of a recording its variant.
    auto* const typed = dynamic_cast<ResultRowReading*>(sql_);
    const bool complete =
        typed != nullptr
            ? typed->fetchRows(query, [&](const ResultRow& row) { reportWidth(rows->appendRow(row)); })
            : sql_->fetch(query, [&](const QList<QVariant>& row, int) { reportWidth(rows->appendRow(row)); });
    // Half a recording is no recording: a broken row stream yields nothing.
    if (!complete)
        return {};
    return rows;
}

QSharedPointer<RecordsetRows> SqlRecordsetDatabaseConnection::recordingRows(const RecordingId& id,
                                                                            const RecordingSignalColumns& mapping)
{
    QSharedPointer<RecordsetRows> rows = rowCache_.get(id.getId());
    // Held rows are returned as they are, already sorted; the mapping is not used then.
    if (!rows.isNull())
        return rows;
    rows = readRows(SqlQuery(selectRecordsets(mapping))
                        .whereTableColumn(inRecordsetTable(RecordsetProperty::RECORDING_ID))
                        .equals(id.getId()),
                    mapping, id);
    // A failed or unreadable read is passed on as null and not cached, so the next call reads
    // again.
    if (rows.isNull())
        return rows;
    // Sorted here rather than by the query: a recording's rows usually arrive in time order
    // already, and a sort in the database would cost every read.
    rows->sortByTime();
    // More rows than the whole cache holds: the recording is marked so that paged reads go to the
    // database, and these rows still serve this one call.
    if (rows->size() > rowCache_.capacity())
        oversizedRecordings_.insert(id.getId());
    else
        rowCache_.add(id.getId(), rows);
    return rows;
}

RecordsetConversion SqlRecordsetDatabaseConnection::conversionFor(const RecordingId& id,
                                                                  const RecordingSignalColumns& mapping)
{
    // Read here, on the repository's thread: the workers only pick ranges from this copy.
    return RecordsetConversion(mapping.readSignals, chamber_->getToleranceRangeHistory(id));
}

QList<Recordset> SqlRecordsetDatabaseConnection::convert(const RecordingId& id, const RecordingSignalColumns& mapping,
                                                         const RecordsetRows& rows, const QVector<int>& indices)
{
    // Nothing to convert: the tolerance history is not read and no task reaches the pool.
    if (indices.isEmpty())
        return {};
    return conversionFor(id, mapping).convertRows(rows, indices, &pool_, &lastConversionThreads_);
}

QList<Recordset> SqlRecordsetDatabaseConnection::readAndConvert(const SqlQuery& query, const RecordingId& id,
                                                                const RecordingSignalColumns& mapping)
{
    const QSharedPointer<RecordsetRows> rows = readRows(query, mapping, id);
    if (rows.isNull() || rows->isEmpty())
        return {};
    // Converted in the order the query returned, with no sort; the callers' ORDER BY decides it.
    return convert(id, mapping, *rows, stretch(0, rows->size()));
}

bool SqlRecordsetDatabaseConnection::readPickedRows(const RecordingId& id, const RecordingSignalColumns& mapping,
                                                    const std::function<QVector<int>(const RecordingTimeline&)>& pick,
                                                    QList<Recordset>& result)
{
    // Cleared first: every early return below leaves an empty result.
    result.clear();
    // True with nothing picked, so the caller does not fall back to reading an unreadable
    // recording whole.
    if (mapping.unreadable)
        return true;
    // The index on (recording, record time) answers this without touching the rows themselves.
    RecordingTimeline timeline;
    const bool listed = sql_->fetch(SqlQuery()
                                        .selectColumns({recordsetColumn(RecordsetProperty::ID),
                                                        recordsetColumn(RecordsetProperty::RECORD_TIME)})
                                        .fromTable(recordsetTable)
                                        .whereColumn(recordsetColumn(RecordsetProperty::RECORDING_ID))
                                        .equals(id.getId())
                                        .orderBy(recordsetColumn(RecordsetProperty::RECORD_TIME), SqlQuery::ASC)
                                        .thenOrderBy(recordsetColumn(RecordsetProperty::ID), SqlQuery::ASC),
                                    [&timeline](const QList<QVariant>& row, int) {
                                        // A listing row without exactly two fields is skipped
                                        // rather than reported.
                                        if (row.size() == 2)
                                            timeline.append(row.at(0).toLongLong(), row.at(1));
                                    });
    // A failed listing also returns true with an empty result, so the caller does not retry by
    // reading the whole recording.
    if (!listed)
        return true;
    // The database orders stored texts, the rows are ordered by the times they stand for.
    timeline.sortByTime();
    const QVector<int> positions = pick(timeline);
    // False only when the pick takes more than half the listed rows; the caller then reads the
    // recording whole, which also caches it. 600 picked of 1000 listed gives false, 500 of 1000
    // does not.
    if (positions.size() * 2 > timeline.size())
        return false;
    if (positions.isEmpty())
        return true;

    // Read by id, as many ids a statement as it can bind.
    auto rows = QSharedPointer<RecordsetRows>::create(id.getId(), mapping.readSignals.size());
    bool widthReported = false;
    // Chunks of maxBoundValues ids each: a count of positions 2.5 times maxBoundValues makes three
    // statements, the last holding half a chunk.
    for (int first = 0; first < positions.size(); first += maxBoundValues) {
        QList<QVariant> ids;
        for (int at = first; at < std::min<int>(positions.size(), first + maxBoundValues); ++at)
            ids.append(QVariant::fromValue<qint64>(timeline.getId(positions.at(at))));
        const bool read = sql_->fetch(SqlQuery(selectRecordsets(mapping)).whereTableColumn(inRecordsetTable(RecordsetProperty::ID)).inList(ids),
                                      [&](const QList<QVariant>& row, int) {
                                          // Rows refused for their width are reported once over
                                          // all chunks, not once per statement.
                                          if (!rows->appendRow(row) && !widthReported) {
                                              widthReported = true;
                                              emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
                                          }
                                      });
        // A failed chunk ends the read with the cleared, empty result.
        if (!read)
            return true;
    }
    // The IN reads return rows in the database's order; this index by record-set id restores the
    // order of the pick.
    QHash<qint64, int> rowOfId;
    rowOfId.reserve(rows->size());
    for (int row = 0; row < rows->size(); ++row)
        rowOfId.insert(rows->getId(row), row);
    QVector<int> indices;
    indices.reserve(positions.size());
    for (const int position : positions) {
        const auto row = rowOfId.constFind(timeline.getId(position));
        // An id listed in the timeline but not returned by the second read, such as a record set
        // deleted in between, is left out.
        if (row != rowOfId.cend())
            indices.append(row.value());
    }
    result = convert(id, mapping, *rows, indices);
    return true;
}

// 0 when the record set does not exist or its recording id does not read as an integer. The
// callers ask before a write, while the row is still there.
RecordingId SqlRecordsetDatabaseConnection::recordingOf(const RecordsetId& id)
{
    const QVariant recording = sql_->fetchSingleValue(SqlQuery()
                                                          .selectColumn(recordsetColumn(RecordsetProperty::RECORDING_ID))
                                                          .fromTable(recordsetTable)
                                                          .whereColumn(recordsetColumn(RecordsetProperty::ID))
                                                          .equals(QVariant::fromValue<qint64>(id.getId())));
    return RecordingId(readIntSqlValue(recording, 0));
}

void SqlRecordsetDatabaseConnection::dropRows(int recordingId)
{
    // The signal mapping stays cached; only the rows and the oversize mark go, so the next read
    // measures the recording again.
    rowCache_.remove(recordingId);
    oversizedRecordings_.remove(recordingId);
}

void SqlRecordsetDatabaseConnection::forgetRecording(const RecordingId& id)
{
    dropRows(id.getId());
    // Also drops the cached mapping, for when the mapping itself has changed.
    signalCache_.remove(id.getId());
}

bool SqlRecordsetDatabaseConnection::createColumnValueLists(const Recordset& recordset,
                                                            const RecordingSignalColumns& mapping,
                                                            QStringList& columns, QList<QVariant>& values) const
{
    // stored starts empty, so checkValues writes this record set's values from index 0.
    QVector<int> columnNumbers;
    QVector<double> stored;
    if (!checkValues(recordset, valueTargetsOf(mapping), columnNumbers, stored))
        return false;
    columns = writeColumnNames(columnNumbers);
    values.clear();
    // Sized to the fixed write columns plus one per value, the width writeValues fills from index
    // 0.
    for (int i = 0; i < fixedWriteColumnCount + columnNumbers.size(); ++i)
        values.append(QVariant());
    writeValues(recordset, stored.constData(), values, 0);
    return true;
}

bool SqlRecordsetDatabaseConnection::checkValues(const Recordset& recordset, const ValueTargets& targets,
                                                 QVector<int>& columnNumbers, QVector<double>& stored) const
{
    columnNumbers.clear();
    const QList<SignalValuePair> pairs = recordset.getValues();
    // Appended after what stored already holds: addRecordsToQuery collects every record set's
    // values in one vector, each starting where the previous one ended.
    const int first = stored.size();
    stored.resize(first + pairs.size());
    double* const values = stored.data() + first;
    for (int i = 0; i < pairs.size(); ++i) {
        const SignalValuePair& pair = pairs.at(i);
        const int signal = pair.getSignalId().getId();
        const auto target = targets.constFind(signal);
        // Column 0 stands for a signal the recording does not map.
        const int column = target == targets.cend() ? 0 : target->column;
        // A signal with no column, or a column already given a value, refuses the whole record
        // set; this is logged but emits no error.
        if (column == 0 || columnNumbers.contains(column)) {
            qCWarning(SQLRECORDSETDATABASECONNECTION)
                << "Record set of recording" << recordset.getRecordingId().getId() << "has a value for signal" << signal
                << (column == 0 ? "which is not mapped for the recording" : "twice");
            return false;
        }
        // Reached only with a target found, since a missing one gave column 0; a value storedValue
        // refuses emits EXECUTION_FAILED.
        if (!storedValue(pair, *target, values[i])) {
            qCWarning(SQLRECORDSETDATABASECONNECTION)
                << "Record set of recording" << recordset.getRecordingId().getId() << "has a value for signal" << signal
                << "that cannot be stored in the signal's unit:" << pair.getValue().getValue();
            emit error(DatabaseConnectionError::EXECUTION_FAILED);
            return false;
        }
        // columnNumbers keeps the order of the record set's values, which writeColumnNames and
        // writeValues both follow.
        columnNumbers.append(column);
    }
    return true;
}

QStringList SqlRecordsetDatabaseConnection::writeColumnNames(const QVector<int>& columnNumbers)
{
    // The id is left out: the database assigns it, and addRecordset reads it back as the last
    // insert id.
    QStringList columns = {recordsetColumn(RecordsetProperty::RECORDING_ID),
                           recordsetColumn(RecordsetProperty::RECORD_TIME),
                           recordsetColumn(RecordsetProperty::IS_RETRIEVED_FROM_CHAMBER),
                           recordsetColumn(RecordsetProperty::ALARM_TYPE),
                           recordsetColumn(RecordsetProperty::CAMERA_IMAGE_PATH),
                           recordsetColumn(RecordsetProperty::CHAMBER_MODE)};
    Q_ASSERT(columns.size() == fixedWriteColumnCount);
    // One value column per stored value, in the order checkValues found them: numbers 3 then 1
    // name signal_3 then signal_1.
    for (const int column : columnNumbers)
        columns.append(valueColumn(column));
    return columns;
}

void SqlRecordsetDatabaseConnection::writeValues(const Recordset& recordset, const double* stored,
                                                 QList<QVariant>& values, int first)
{
    // The caller sizes values to hold first plus the fixed write columns plus one entry per value;
    // this writes exactly that range.
    const quint64 recordingId = static_cast<quint64>(recordset.getRecordingId().getId());
    const QDateTime time = recordset.getRecordTime();
    const QString imagePath = recordset.getCameraImagePath();
    // Recording id 0 is bound as NULL.
    values[first] = nullOr(recordingId == 0, QVariant::ULongLong, QVariant::fromValue<qulonglong>(recordingId));
    // Stored in UTC; a null time is bound as NULL.
    values[first + 1] = nullOr(time.isNull(), QVariant::DateTime, time.toUTC());
    values[first + 2] = recordset.isRetrievedFromChamber();
    // Alarm 0 is bound as NULL, not as the number.
    values[first + 3] = nullOr(recordset.getAlarm() == 0, QVariant::Int, static_cast<int>(recordset.getAlarm()));
    // An empty path is no image: NULL, so that the reads of images never meet it.
    values[first + 4] = nullOr(imagePath.isEmpty(), QVariant::String, imagePath);
    values[first + 5] = static_cast<int>(recordset.getChamberMode());
    const int count = recordset.getValues().size();
    // stored[i] belongs to the i-th value of the record set, as checkValues wrote it; NaN becomes
    // a NULL double.
    for (int i = 0; i < count; ++i)
        values[first + fixedWriteColumnCount + i] =
            std::isnan(stored[i]) ? QVariant(QVariant::Double) : QVariant(stored[i]);
}

// Builds the row a read of the new record set would return, so the held rows can take it without a
// query: its id, the six written fixed values, three NULL comment columns since a new record set
// has no comment, then one entry for each read column.
QList<QVariant> SqlRecordsetDatabaseConnection::readLayoutRow(const Recordset& recordset,
                                                              const RecordingSignalColumns& mapping,
                                                              const QStringList& columns, const QList<QVariant>& values)
{
    // NULL arrives from the driver as a null text.
    const auto asRead = [](const QVariant& value) { return value.isNull() ? QVariant(QVariant::String) : value; };
    QList<QVariant> row = {QVariant::fromValue<qint64>(recordset.getId().getId())};
    // values.at(0) to values.at(5) are the fixed write columns, which stand at positions 1 to 6 of
    // the read layout as well.
    for (int i = 0; i < 6; ++i)
        row.append(asRead(values.at(i)));
    for (int i = 0; i < 3; ++i)
        row.append(QVariant(QVariant::String));
    for (const QString& column : mapping.readColumnNames) {
        // columns and values are parallel, as createColumnValueLists built them; a read column
        // this record set did not write is NULL.
        const int at = columns.indexOf(column);
        row.append(at < 0 ? QVariant(QVariant::String) : asRead(values.at(at)));
    }
    return row;
}

bool SqlRecordsetDatabaseConnection::addRecordset(Recordset& recordset)
{
    if (!checkDependencies())
        return false;
    // The mapping comes from the cache, so an insert into a recording already read does not query
    // the mapping table again.
    const RecordingSignalColumns mapping = getRecordingSignalsAndColumnNames(recordset.getRecordingId());
    QStringList columns;
    QList<QVariant> values;
    if (!createColumnValueLists(recordset, mapping, columns, values))
        return false;
    const auto result = sql_->execute(SqlQuery().insertTable(recordsetTable).columns(columns).values(values, true));
    // On failure the record set keeps its old id and the held rows are untouched.
    if (!result.success)
        return false;
    // The new id is written back into the caller's record set.
    recordset.setId(RecordsetId(static_cast<qint64>(result.lastInsertId)));
    // A live recording grows by one row at a time: the held rows take it instead of being read
    // again; where that cannot keep their order they are dropped.
    const int recordingId = recordset.getRecordingId().getId();
    if (rowCache_.contains(recordingId)) {
        // Only a held recording is extended; one not held is read whole at its next read.
        if (!rowCache_.appendRow(recordingId, readLayoutRow(recordset, mapping, columns, values)))
            dropRows(recordingId);
    }
    return true;
}

bool SqlRecordsetDatabaseConnection::addRecordsetComment(const RecordsetComment& comment)
{
    if (!checkDependencies())
        return false;
    // No record set, no comment: bound as NULL the id would attach it to the next new row id.
    if (comment.getRecordsetId().getId() < 1) {
        qCWarning(SQLRECORDSETDATABASECONNECTION) << "A comment needs the record set it belongs to";
        return false;
    }
    // Asked before the insert; the recording's held rows are dropped whether or not the insert
    // succeeds, since they carry the comment columns.
    const RecordingId recording = recordingOf(comment.getRecordsetId());
    const QDateTime time = comment.getCreationTime();
    const quint64 user = comment.getUserId().getId();
    const bool added =
        sql_->execute(
                SqlQuery()
                    .insertTable(commentTable)
                    .columns({commentColumn(RecordsetCommentProperty::RECORDSET_ID),
                              commentColumn(RecordsetCommentProperty::CREATION_TIME),
                              commentColumn(RecordsetCommentProperty::USER_ID),
                              commentColumn(RecordsetCommentProperty::COMMENT_TEXT)})
                    .values({QVariant::fromValue<qint64>(comment.getRecordsetId().getId()),
                             nullOr(time.isNull(), QVariant::DateTime, time.toUTC()),
                             nullOr(user == 0, QVariant::ULongLong, QVariant::fromValue<qulonglong>(user)),
                             comment.getText()},
                            true))
            .success;
    dropRows(recording.getId());
    return added;
}

bool SqlRecordsetDatabaseConnection::deleteRecordsetComment(const RecordsetId& id)
{
    if (!checkDependencies())
        return false;
    // Looked up while the record set still names its recording, so that recording's rows can be
    // dropped after the delete.
    const RecordingId recording = recordingOf(id);
    const bool deleted = sql_->execute(SqlQuery()
                                           .deleteFromTable(commentTable)
                                           .whereColumn(commentColumn(RecordsetCommentProperty::RECORDSET_ID))
                                           .equals(QVariant::fromValue<qint64>(id.getId())))
                             .success;
    dropRows(recording.getId());
    return deleted;
}

Recordset SqlRecordsetDatabaseConnection::getRecordset(const RecordsetId& id)
{
    if (!checkDependencies())
        return {};
    // The mapping of the record set's own recording, as explicit pairs like every other read.
    const RecordingId recording = recordingOf(id);
    const RecordingSignalColumns mapping = getRecordingSignalsAndColumnNames(recording);
    const QList<Recordset> found = readAndConvert(SqlQuery(selectRecordsets(mapping))
                                                      .whereTableColumn(inRecordsetTable(RecordsetProperty::ID))
                                                      .equals(QVariant::fromValue<qint64>(id.getId())),
                                                  recording, mapping);
    // A record set that does not exist reads as an empty list and so also emits UNEXPECTED_RESULT.
    if (found.size() != 1) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    return found.first();
}

QList<Recordset> SqlRecordsetDatabaseConnection::getLatestNRecordsets(const RecordingId& id, int n,
                                                                      const QDateTime& before)
{
    if (!checkDependencies())
        return {};
    const RecordingSignalColumns mapping = getRecordingSignalsAndColumnNames(id);
    // Held rows are in (time, id) order already: the newest are their end, read backwards.
    const QSharedPointer<RecordsetRows> held = rowCache_.get(id.getId());
    if (!held.isNull()) {
        const qint64 bound = before.isValid() ? before.toMSecsSinceEpoch() : RecordsetRows::nullTime;
        // Rows 0 to end - 1 lie before the bound: held times 10, 20, 30, 40 with before at 35 and
        // n of 2 give end 3 and rows 2 then 1, times 30 then 20.
        const int end = bound == RecordsetRows::nullTime ? held->size() : held->firstRowAtOrAfter(bound);
        QVector<int> newestFirst;
        // A row without a time is never before a moment, as in the database.
        // A negative count is no limit, as LIMIT takes it in the database.
        for (int row = end - 1; row >= 0 && (n < 0 || newestFirst.size() < n); --row)
            if (bound == RecordsetRows::nullTime || held->getTime(row) != RecordsetRows::nullTime)
                newestFirst.append(row);
        // The result is newest first, like the DESC order of the database read.
        return convert(id, mapping, *held, newestFirst);
    }
    SqlQuery query = SqlQuery(selectRecordsets(mapping))
                         .whereTableColumn(inRecordsetTable(RecordsetProperty::RECORDING_ID))
                         .equals(id.getId());
    // An invalid moment means no upper bound; the bound is compared in UTC, as writeValues stores
    // the times.
    if (before.isValid())
        query.andColumn(recordsetColumn(RecordsetProperty::RECORD_TIME)).isLess(before.toUTC());
    // Ties in time go to the higher id first, matching the held rows read backwards.
    query.orderBy(recordsetColumn(RecordsetProperty::RECORD_TIME), SqlQuery::DESC)
        .thenOrderBy(qualifiedRecordsetId(), SqlQuery::DESC)
        .limitTo(n);
    return readAndConvert(query, id, mapping);
}

QList<Recordset> SqlRecordsetDatabaseConnection::getNRecordsets(const RecordingId& id, int n,
                                                                const RecordsetId& before)
{
    if (!checkDependencies())
        return {};
    const RecordingSignalColumns mapping = getRecordingSignalsAndColumnNames(id);
    // Always read from the database, by id rather than by time: the n record sets with the highest
    // ids below before, highest first.
    return readAndConvert(SqlQuery(selectRecordsets(mapping))
                              .whereTableColumn(inRecordsetTable(RecordsetProperty::RECORDING_ID))
                              .equals(id.getId())
                              .andTableColumn(inRecordsetTable(RecordsetProperty::ID))
                              .isLess(QVariant::fromValue<qint64>(before.getId()))
                              .orderByTableColumn(inRecordsetTable(RecordsetProperty::ID), SqlQuery::DESC)
                              .limitTo(n),
                          id, mapping);
}

QList<Recordset> SqlRecordsetDatabaseConnection::readSpan(const RecordingId& id, const RecordingSignalColumns& mapping,
                                                          const RecordsetRows& rows, const TimeSpan& span,
                                                          long long maxCount)
{
    // Within the span first, then thinned within it; neither given means every row.
    return convert(id, mapping, rows, thinnedOf(rows.rowsWithin(spanBound(span.getStart()), spanBound(span.getEnd())), maxCount));
}

QList<Recordset> SqlRecordsetDatabaseConnection::getRecordsets(const RecordingId& id, const TimeSpan& span,
                                                               long long maxCount)
{
    if (!checkDependencies())
        return {};
    const RecordingSignalColumns mapping = getRecordingSignalsAndColumnNames(id);
    QList<Recordset> picked;
    // A thinned span read of a recording not held reads only the picked rows; when readPickedRows
    // declines, the whole recording is read and held instead.
    if (maxCount >= 1 && !rowCache_.contains(id.getId())
        && readPickedRows(id, mapping,
                          [&](const RecordingTimeline& timeline) {
                              return thinnedOf(timeline.rowsWithin(spanBound(span.getStart()), spanBound(span.getEnd())),
                                               maxCount);
                          },
                          picked))
        return picked;
    // Also reached when maxCount is below 1, when the recording is held, or when the pick took
    // more than half the rows.
    const QSharedPointer<RecordsetRows> rows = recordingRows(id, mapping);
    if (rows.isNull())
        return {};
    return readSpan(id, mapping, *rows, span, maxCount);
}

QList<Recordset> SqlRecordsetDatabaseConnection::readPage(const RecordingId& id, const RecordingSignalColumns& mapping,
                                                          long long start, long long count)
{
    // A recording too large to be held is paged in the database, in the order of the held rows.
    const QSharedPointer<RecordsetRows> rows =
        readRows(SqlQuery(selectRecordsets(mapping))
                     .whereTableColumn(inRecordsetTable(RecordsetProperty::RECORDING_ID))
                     .equals(id.getId())
                     .orderBy(recordsetColumn(RecordsetProperty::RECORD_TIME), SqlQuery::ASC)
                     .thenOrderBy(qualifiedRecordsetId(), SqlQuery::ASC)
                     .limitTo(static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max())))
                     .offsetBy(start),
                 mapping, id);
    if (rows.isNull())
        return {};
    // The page is converted whole and not cached, since it is only part of the recording.
    return convert(id, mapping, *rows, stretch(0, rows->size()));
}

QList<Recordset> SqlRecordsetDatabaseConnection::getRecordsets(const RecordingId& id, long long start,
                                                               long long count, long long maxCount)
{
    if (!checkDependencies())
        return {};
    // A negative start reads from the first row.
    start = std::max(0LL, start);
    const RecordingSignalColumns mapping = getRecordingSignalsAndColumnNames(id);
    // Thinned only from the first row, with a positive maxCount, and when count is open or at
    // least maxCount: start 0, count 500, maxCount 100 is thinned; count 50 is not, as it already
    // fits within maxCount.
    const bool thinned = start == 0 && maxCount >= 1 && (count < 1 || count >= maxCount);
    // A recording known to be too large, and not held, is paged in the database unless the read is
    // thinned or open-ended.
    if (count >= 1 && !thinned && oversizedRecordings_.contains(id.getId()) && !rowCache_.contains(id.getId()))
        return readPage(id, mapping, start, count);
    QList<Recordset> picked;
    if (thinned && !rowCache_.contains(id.getId())
        && readPickedRows(id, mapping,
                          [&](const RecordingTimeline& timeline) {
                              // The first count positions, or all of them when count is open,
                              // thinned to maxCount.
                              return thinnedOf(stretch(0, count < 1 ? timeline.size() : static_cast<int>(std::min<long long>(
                                                                                            timeline.size(), count))),
                                               maxCount);
                          },
                          picked))
        return picked;
    const QSharedPointer<RecordsetRows> rows = recordingRows(id, mapping);
    // A start at or past the last row gives an empty page.
    if (rows.isNull() || start >= rows->size())
        return {};
    // Compared before adding: start + count may lie beyond long long.
    const qint64 end = count < 1 || count >= rows->size() - start ? rows->size() : start + count;
    // Both casts fit: start is below the row count and end is at most the row count.
    const QVector<int> page = stretch(static_cast<int>(start), static_cast<int>(end));
    // Only a read from the first row is thinned; a later page is taken as it is.
    return convert(id, mapping, *rows, thinned ? thinnedOf(page, maxCount) : page);
}

QList<Recordset> SqlRecordsetDatabaseConnection::getRecordsetsWithImagePath(const RecordingId& id,
                                                                            const TimeSpan& span, long long maxCount)
{
    if (!checkDependencies())
        return {};
    const RecordingSignalColumns mapping = getRecordingSignalsAndColumnNames(id);
    const QString imagePath = recordsetColumn(RecordsetProperty::CAMERA_IMAGE_PATH);
    // Only rows with a non-empty path are read, and they are not cached since they are not the
    // whole recording.
    const QSharedPointer<RecordsetRows> rows = readRows(SqlQuery(selectRecordsets(mapping))
                                                            .whereTableColumn(inRecordsetTable(RecordsetProperty::RECORDING_ID))
                                                            .equals(id.getId())
                                                            .andColumn(imagePath)
                                                            .isNotNull()
                                                            .andColumn(imagePath)
                                                            .isNotEqual(QStringLiteral("")),
                                                        mapping, id);
    if (rows.isNull())
        return {};
    // The query has no ORDER BY, so the rows are put in time order before the span is cut.
    rows->sortByTime();
    return readSpan(id, mapping, *rows, span, maxCount);
}

RecordsetComment SqlRecordsetDatabaseConnection::getRecordsetComment(const RecordsetId& id)
{
    if (!checkDependencies())
        return {};
    const QVariantList row = sql_->fetchSingleRow(SqlQuery()
                                                      .selectColumns({commentColumn(RecordsetCommentProperty::CREATION_TIME),
                                                                      commentColumn(RecordsetCommentProperty::USER_ID),
                                                                      commentColumn(RecordsetCommentProperty::COMMENT_TEXT)})
                                                      .fromTable(commentTable)
                                                      .whereColumn(commentColumn(RecordsetCommentProperty::RECORDSET_ID))
                                                      .equals(QVariant::fromValue<qint64>(id.getId())));
    // An empty row means no comment, which is not an error; any other width than three is.
    if (row.isEmpty())
        return {};
    if (row.size() != 3) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    // The creation time is read as stored in UTC and given back in local time; an unreadable user
    // id becomes 0.
    return RecordsetComment(sqlhelper::readDateTimeSqlValue(row.at(0), {}).toLocalTime(),
                            UserId(sqlhelper::readUIntSqlValue(row.at(1), 0)), id,
                            sqlhelper::readStringSqlValue(row.at(2), QString()));
}

bool SqlRecordsetDatabaseConnection::deleteRecordset(const RecordsetId& id)
{
    if (!checkDependencies())
        return false;
    // Asked before the delete, since afterwards the record set no longer names its recording.
    const RecordingId recording = recordingOf(id);
    const QVariant boundId = QVariant::fromValue<qint64>(id.getId());
    // Its comment goes with it; the comment's foreign key would otherwise refuse the delete.
    const bool deleted = sql_->executeTransaction(
        {QSharedPointer<SqlQuery>::create(SqlQuery()
                                              .deleteFromTable(commentTable)
                                              .whereColumn(commentColumn(RecordsetCommentProperty::RECORDSET_ID))
                                              .equals(boundId)),
         QSharedPointer<SqlQuery>::create(
             SqlQuery().deleteFromTable(recordsetTable).whereColumn(recordsetColumn(RecordsetProperty::ID)).equals(boundId))});
    // Dropped whether or not the transaction succeeded.
    dropRows(recording.getId());
    return deleted;
}

bool SqlRecordsetDatabaseConnection::deleteAllRecordsets(const RecordingId& id)
{
    if (!checkDependencies())
        return false;
    // The recording's record-set ids, as a subquery, so its comments are deleted before the record
    // sets they belong to.
    const SqlQuery recordsetsOfRecording = SqlQuery()
                                               .selectColumn(recordsetColumn(RecordsetProperty::ID))
                                               .fromTable(recordsetTable)
                                               .whereColumn(recordsetColumn(RecordsetProperty::RECORDING_ID))
                                               .equals(id.getId());
    const bool deleted = sql_->executeTransaction(
        {QSharedPointer<SqlQuery>::create(SqlQuery()
                                              .deleteFromTable(commentTable)
                                              .whereColumn(commentColumn(RecordsetCommentProperty::RECORDSET_ID))
                                              .inSelectQuery(recordsetsOfRecording)),
         QSharedPointer<SqlQuery>::create(SqlQuery()
                                              .deleteFromTable(recordsetTable)
                                              .whereColumn(recordsetColumn(RecordsetProperty::RECORDING_ID))
                                              .equals(id.getId()))});
    dropRows(id.getId());
    return deleted;
}

bool SqlRecordsetDatabaseConnection::matchSignalRecordsetColumn(const RecordingId& id,
                                                                const QList<SignalId>& signalIds)
{
    if (!checkDependencies())
        return false;
    // Refused rather than stored wrong: a column past the last one, a signal in two columns, or
    // a second mapping over the first.
    if (signalIds.size() > SchemaNames::nSignalsMax()) {
        qCWarning(SQLRECORDSETDATABASECONNECTION) << "Recording" << id.getId() << "cannot hold" << signalIds.size()
                                                  << "signals";
        return false;
    }
    // A signal listed twice makes the set smaller than the list.
    if (QSet<SignalId>(signalIds.cbegin(), signalIds.cend()).size() != signalIds.size()) {
        qCWarning(SQLRECORDSETDATABASECONNECTION) << "Recording" << id.getId() << "lists a signal twice";
        return false;
    }
    const QVariant existing = sql_->fetchSingleValue(SqlQuery()
                                                         .selectCount(SqlQuery::ALL, QString())
                                                         .fromTable(mappingTable)
                                                         .whereColumn(mappingColumn(RecordingHasSignalColumnProperty::RECORDING_ID))
                                                         .equals(id.getId()));
    // A failed count is refused like an existing mapping.
    if (!existing.isValid() || existing.toLongLong() != 0) {
        qCWarning(SQLRECORDSETDATABASECONNECTION) << "Recording" << id.getId() << "has a signal mapping already";
        return false;
    }
    QList<QSharedPointer<ISqlQuery>> inserts;
    // The signal at list position k gets value column k + 1: the list [12, 5] maps 12 to signal_1
    // and 5 to signal_2.
    for (int k = 0; k < signalIds.size(); ++k)
        inserts.append(QSharedPointer<SqlQuery>::create(
            SqlQuery()
                .insertTable(mappingTable)
                .columns({mappingColumn(RecordingHasSignalColumnProperty::RECORDING_ID),
                          mappingColumn(RecordingHasSignalColumnProperty::SIGNAL_ID),
                          mappingColumn(RecordingHasSignalColumnProperty::RECORDSET_SIGNAL_COLUMN)})
                .values({id.getId(), signalIds.at(k).getId(), k + 1}, true)));
    const bool matched = sql_->executeTransaction(inserts);
    // Forgotten whether or not the inserts succeeded, so an empty mapping cached before them is
    // not used afterwards.
    forgetRecording(id);
    return matched;
}

QMap<int, ChamberSignal> SqlRecordsetDatabaseConnection::getRecordingSignals(const RecordingId& id)
{
    if (!checkDependencies())
        return {};
    QList<SignalId> ids;
    // Read directly from the mapping table, not through signalCache_.
    for (const QVariant& signal : sql_->fetchSingleColumn(
             SqlQuery()
                 .selectColumn(mappingColumn(RecordingHasSignalColumnProperty::SIGNAL_ID))
                 .fromTable(mappingTable)
                 .whereColumn(mappingColumn(RecordingHasSignalColumnProperty::RECORDING_ID))
                 .equals(id.getId())))
        ids.append(SignalId(readIntSqlValue(signal, -1)));
    // No mapped signals: the configuration is not asked.
    return ids.isEmpty() ? QMap<int, ChamberSignal>() : configuration_->getChamberSignals(ids);
}

QMap<RecordingId, QMap<int, ChamberSignal>> SqlRecordsetDatabaseConnection::getAllRecordingSignals()
{
    if (!checkDependencies())
        return {};
    // Two reads for all recordings: the mapping rows, then every signal they name.
    QMap<RecordingId, QList<int>> signalsOfRecording;
    QSet<int> allSignals;
    for (const QList<QVariant>& row : sql_->fetch(
             SqlQuery()
                 .selectColumns({mappingColumn(RecordingHasSignalColumnProperty::RECORDING_ID),
                                 mappingColumn(RecordingHasSignalColumnProperty::SIGNAL_ID)})
                 .fromTable(mappingTable))) {
        // One row of the wrong width abandons the whole answer.
        if (row.size() != 2) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            return {};
        }
        const int signal = readIntSqlValue(row.at(1), -1);
        // An unreadable recording id is keyed 0, an unreadable signal -1.
        signalsOfRecording[RecordingId(readIntSqlValue(row.at(0), 0))].append(signal);
        allSignals.insert(signal);
    }
    if (allSignals.isEmpty())
        return {};
    QList<SignalId> ids;
    for (const int signal : allSignals)
        ids.append(SignalId(signal));
    const QMap<int, ChamberSignal> known = configuration_->getChamberSignals(ids);
    QMap<RecordingId, QMap<int, ChamberSignal>> result;
    for (auto it = signalsOfRecording.cbegin(); it != signalsOfRecording.cend(); ++it) {
        // operator[] creates the entry, so a recording none of whose signals the configuration
        // knows still appears, with an empty map.
        QMap<int, ChamberSignal>& recordingSignals = result[it.key()];
        for (const int signal : it.value())
            if (known.contains(signal))
                recordingSignals.insert(signal, known.value(signal));
    }
    return result;
}

bool SqlRecordsetDatabaseConnection::addRecordsToQuery(QList<Recordset>& recordsets)
{
    if (!checkDependencies())
        return false;
    if (recordsets.isEmpty())
        return true;
    // Every record set is checked through its own recording's mapping before anything is
    // written; consecutive record sets with the same columns share statements, as many rows as
    // the limit of bound values lets one statement hold.
    // What the value columns store is worked out once, here, and bound from there.
    QHash<int, ValueTargets> targets;
    QList<BulkInsertRows> groups;
    QVector<int> columnNumbers;
    // checked->start[i] is where record set i's values begin in checked->stored; the statements
    // read both after this method has filled them.
    const auto checked = QSharedPointer<CheckedValues>::create();
    checked->start.reserve(recordsets.size() + 1);
    // Sized from the first record set: a bulk insert's rows usually carry the same signals.
    const qint64 expected = qint64(recordsets.size()) * recordsets.first().getValues().size();
    // The reserve is capped so its size in bytes stays within int: 1000 record sets of 20 values
    // reserve 20000 doubles.
    checked->stored.reserve(int(std::min<qint64>(expected, std::numeric_limits<int>::max() / qint64(sizeof(double)))));
    for (int index = 0; index < recordsets.size(); ++index) {
        const Recordset& recordset = recordsets.at(index);
        const int recordingId = recordset.getRecordingId().getId();
        if (!targets.contains(recordingId))
            targets.insert(recordingId, valueTargetsOf(getRecordingSignalsAndColumnNames(recordset.getRecordingId())));
        checked->start.append(checked->stored.size());
        // One refused record set refuses the whole batch, before any statement exists.
        if (!checkValues(recordset, targets[recordingId], columnNumbers, checked->stored))
            return false;
        // A group ends where the recording or the column list changes: record sets of recordings
        // A, A, B, A give three groups.
        if (groups.isEmpty() || groups.last().recordingId != recordingId || groups.last().columnNumbers != columnNumbers)
            groups.append({recordingId, columnNumbers, index, index});
        // end is exclusive: a group starts as [index, index) and grows by one for each record set.
        ++groups.last().end;
    }
    // One buffer for the values of whichever statement the connection is binding.
    const auto buffer = QSharedPointer<QList<QVariant>>::create();
    QList<QSharedPointer<ISqlQuery>> statements;
    for (const BulkInsertRows& group : groups) {
        const QStringList columns = writeColumnNames(group.columnNumbers);
        // Rows per statement so that their bound values stay within maxBoundValues: with 16
        // columns, maxBoundValues / 16 rows, but at least one however wide the row.
        const int rowsPerStatement = std::max(1, maxBoundValues / static_cast<int>(columns.size()));
        QString fullText;
        for (int first = group.first; first < group.end; first += rowsPerStatement) {
            const int rows = std::min(rowsPerStatement, group.end - first);
            // A text is built for the first full statement and for a shorter last one; later full
            // statements reuse fullText.
            if (rows < rowsPerStatement || fullText.isEmpty()) {
                SqlQuery text;
                text.insertTable(recordsetTable).columns(columns);
                // One null placeholder per column; the statement supplies the values itself when
                // asked.
                const QList<QVariant> placeholders = QVector<QVariant>(columns.size()).toList();
                for (int row = 0; row < rows; ++row)
                    text.values(placeholders, row == 0);
                // Full statements share one text, which the connection prepares once.
                if (rows == rowsPerStatement)
                    fullText = text.getPreparedQueryString();
                // The statement holds only a range of recordsets and the shared checked values;
                // its values are written when the connection asks for them.
                statements.append(QSharedPointer<BulkInsertStatement>::create(text.getPreparedQueryString(),
                                                                              recordsets, first, rows, checked, buffer));
            } else {
                statements.append(
                    QSharedPointer<BulkInsertStatement>::create(fullText, recordsets, first, rows, checked, buffer));
            }
        }
    }
    // All groups go to the connection in one executeTransaction call.
    const bool inserted = sql_->executeTransaction(statements);
    // The held rows of every recording in the batch are dropped, whether or not the insert
    // succeeded.
    for (auto it = targets.cbegin(); it != targets.cend(); ++it)
        dropRows(it.key());
    return inserted;
}

SqlRecordsetDatabaseConnection::BulkInsertStatement::BulkInsertStatement(
    const QString& text, const QList<Recordset>& recordsets, int first, int count,
    const QSharedPointer<const CheckedValues>& checked, const QSharedPointer<QList<QVariant>>& buffer)
    : text_(text), recordsets_(recordsets), first_(first), count_(count), checked_(checked), buffer_(buffer)
{
}

const QList<QVariant>& SqlRecordsetDatabaseConnection::BulkInsertStatement::getBindValues() const
{
    // Filled in place: the variants of the previous statement are reused, not reallocated.
    const int width = fixedWriteColumnCount + recordsets_.at(first_).getValues().size();
    // Width 16 and 3 rows need 48 variants.
    const int size = width * count_;
    // The shared buffer is shrunk or grown to exactly this statement's size; the list returned
    // holds only until the next statement's call overwrites it.
    while (buffer_->size() > size)
        buffer_->removeLast();
    while (buffer_->size() < size)
        buffer_->append(QVariant());
    for (int row = 0; row < count_; ++row)
        writeValues(recordsets_.at(first_ + row), checked_->stored.constData() + checked_->start.at(first_ + row),
                    *buffer_, row * width);
    return *buffer_;
}

long long SqlRecordsetDatabaseConnection::getRecordsetLenght(const RecordingId& id)
{
    if (!checkDependencies())
        return 0;
    const QVariant count = sql_->fetchSingleValue(SqlQuery()
                                                      .selectCount(SqlQuery::ALL, QString())
                                                      .fromTable(recordsetTable)
                                                      .whereColumn(recordsetColumn(RecordsetProperty::RECORDING_ID))
                                                      .equals(id.getId()));
    // A count that is not a valid SQL value reads as 0.
    return isSqlValueValid(count) ? count.toLongLong() : 0;
}

bool SqlRecordsetDatabaseConnection::setProperty(const RecordsetId& id, RecordsetProperty property,
                                                 const QVariant& value)
{
    if (!checkDependencies())
        return false;
    // A value column is named through the recording's mapping, never by a bare pattern.
    if (property == RecordsetProperty::SIGNAL_N)
        return false;
    const RecordingId recording = recordingOf(id);
    // Recording 0 means no such record set, so nothing is updated.
    if (recording.getId() == 0) {
        qCWarning(SQLRECORDSETDATABASECONNECTION) << "No record set" << id.getId() << "to change";
        return false;
    }
    QVariant bound = value;
    // bound is converted in place to the form the inserts write.
    if (!boundPropertyValue(property, bound)) {
        qCWarning(SQLRECORDSETDATABASECONNECTION)
            << "Record set" << id.getId() << "cannot store" << value << "as" << recordsetColumn(property);
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
        return false;
    }
    const bool updated = sql_->execute(SqlQuery()
                                           .updateTable(recordsetTable)
                                           .setColumnValuePair({recordsetColumn(property), bound})
                                           .whereColumn(recordsetColumn(RecordsetProperty::ID))
                                           .equals(QVariant::fromValue<qint64>(id.getId())))
                             .success;
    // Dropped whether or not the update succeeded.
    dropRows(recording.getId());
    // A record set moved to another recording changes that recording's rows as well.
    if (property == RecordsetProperty::RECORDING_ID)
        dropRows(static_cast<int>(bound.toLongLong()));
    return updated;
}

} // namespace quorin::base::connection::databaseconnection
