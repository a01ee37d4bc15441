/*
 * Converts the typed rows of RecordsetRows into Recordset objects, pairing each value column with
 * its signal and with the tolerance range in effect at the row's time. The constructor takes each
 * signal's range history apart into start times and shared range objects, which convert() searches
 * for every value. convertRows() either converts on the calling thread or cuts the indices into
 * contiguous blocks. Each block goes to a RecordsetConverter that works on its own copy of the
 * ranges, writes into result slots made beforehand, and then releases a semaphore the caller waits
 * on.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetConversion.h"

#include <QAtomicInt>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace quorin::base::connection::databaseconnection {

using domain::types::ChamberOperationMode;
using domain::types::ChamberSignal;
using domain::types::Recordset;
using domain::types::RecordsetAlarm;
using domain::types::RecordsetId;
using domain::types::RecordingId;
using domain::types::SignalId;
using domain::types::SignalValuePair;
using domain::types::ToleranceRange;
using domain::types::ToleranceRangeHistory;

RecordsetConversion::RecordsetConversion(const QVector<ChamberSignal>& valueSignals,
                                         const ToleranceRangeHistory& history)
{
    const auto allRanges = history.getRanges();
    for (const ChamberSignal& signal : valueSignals) {
        ValueColumn column;
        column.signal = signal;
        column.digital = signal.isDigitalSignal();
        // A signal with no history keeps empty range lists, so rangeAt() hands its values a null
        // range.
        const auto signalHistory = allRanges.constFind(signal.getId());
        if (signalHistory != allRanges.cend()) {
            // The range in effect from each start on, as the history itself picks it.
            for (auto it = signalHistory->cbegin(); it != signalHistory->cend(); ++it) {
                // rangeAt() binary-searches rangeStarts, so the starts must come out ascending in
                // the history's iteration order.
                column.rangeStarts.append(it.key().toMSecsSinceEpoch());
                column.ranges.append(QSharedPointer<const ToleranceRange>::create(
                    history.rangeAt(signal.getId(), it.key(), signal.getUnit())));
            }
        }
        // Columns are appended in the order of valueSignals; convert() reads values[i] for column
        // i, so that order must match the rows' value columns.
        columns_.append(column);
    }
}

// Copying the conversion first shares every range; each one is then replaced by a fresh copy, so
// the copy's reference counts are touched by no other instance.
RecordsetConversion RecordsetConversion::withOwnRanges() const
{
    RecordsetConversion copy(*this);
    for (ValueColumn& column : copy.columns_)
        for (QSharedPointer<const ToleranceRange>& range : column.ranges)
            range = QSharedPointer<const ToleranceRange>::create(*range);
    return copy;
}

const QSharedPointer<const ToleranceRange>& RecordsetConversion::rangeAt(const ValueColumn& column, qint64 time) const
{
    // Static, so that a reference can be returned when there is nothing to point at.
    static const QSharedPointer<const ToleranceRange> none;
    if (column.ranges.isEmpty())
        return none;
    // The latest range that began at or before the time, else the earliest one.
    const auto after = std::upper_bound(column.rangeStarts.cbegin(), column.rangeStarts.cend(), time);
    // With starts [100, 200]: time 150 gives upper_bound at 200, so index 0; time 250 gives the
    // end, so index 1; time 50 (or nullTime) gives the beginning, so the earliest range, index 0.
    const int index = after == column.rangeStarts.cbegin() ? 0 : int(after - column.rangeStarts.cbegin()) - 1;
    return column.ranges.at(index);
}

Recordset RecordsetConversion::convert(const RecordsetRows& rows, int row) const
{
    const qint64 time = rows.getTime(row);
    // A row without a record time gets a null QDateTime rather than a parsed one.
    const QDateTime recordTime =
        time == RecordsetRows::nullTime ? QDateTime() : timeReader_.fromUtcMSecs(time);
    // Points at valueCount floats of this row; columns_.size() must not exceed that count.
    const float* values = rows.getValues(row);
    QList<SignalValuePair> pairs;
    pairs.reserve(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) {
        const ValueColumn& column = columns_.at(i);
        const SignalId signalId = column.signal.getId();
        // Made in the list and given its range there: a pair copied in would count the range twice.
        if (std::isnan(values[i]))
            pairs.append(SignalValuePair(column.signal, QVariant()));
        else if (column.digital)
            pairs.append(SignalValuePair(signalId, values[i] != 0.0f));
        else
            pairs.append(SignalValuePair(signalId, values[i], column.signal.getUnit()));
        pairs.last().shareToleranceRange(rangeAt(column, time));
    }
    // Alarm and chamber mode are cast from the stored ints as they are, without checking them
    // against the enums.
    return Recordset(RecordsetId(rows.getId(row)), RecordingId(rows.getRecordingId()), recordTime, pairs,
                     rows.isRetrieved(row), rows.getComment(row),
                     static_cast<RecordsetAlarm::Alarm>(rows.getAlarm(row)), rows.getImagePath(row),
                     static_cast<ChamberOperationMode::Mode>(rows.getChamberMode(row)));
}

QList<Recordset> RecordsetConversion::convertAll(const RecordsetRows& rows, QThreadPool* pool) const
{
    // Every row, in the rows' own order.
    QVector<int> indices(rows.size());
    std::iota(indices.begin(), indices.end(), 0);
    return convertRows(rows, indices, pool);
}

QList<Recordset> RecordsetConversion::convertRows(const RecordsetRows& rows, const QVector<int>& indices,
                                                  QThreadPool* pool, QSet<int>* workers) const
{
    QList<Recordset> result;
    const int count = indices.size();
    result.reserve(count);
    // A null pool, or one allowing no threads, means one thread, so the work stays on the caller.
    const int threads = pool == nullptr ? 1 : std::max(1, pool->maxThreadCount());
    if (count < parallelThreshold || threads == 1) {
        for (const int row : indices)
            result.append(convert(rows, row));
        if (workers != nullptr)
            *workers = {threadNumber()};
        return result;
    }
    // The result slots are made here, before any worker starts; each worker fills its own stretch.
    QVector<Recordset*> targets(count);
    // Every slot exists before any worker starts, and none is added or removed while they run;
    // each worker writes only through its own stretch of addresses.
    for (int i = 0; i < count; ++i) {
        result.append(Recordset());
        targets[i] = &result[i];
    }
    // Ceiling division: 5000 rows on 4 threads gives blocks of 1250 and 4 blocks; 2001 rows on 8
    // threads gives blocks of 251 and 8 blocks, the last one holding 244 rows.
    const int blockSize = (count + threads - 1) / threads;
    const int blocks = (count + blockSize - 1) / blockSize;
    QVector<int> blockThreads(blocks);
    QSemaphore done;
    // The converters are not auto-deleted, so they live here until the function returns, which is
    // only after every block has released the semaphore.
    std::vector<std::unique_ptr<RecordsetConverter>> converters;
    converters.reserve(size_t(blocks));
    for (int block = 0; block < blocks; ++block) {
        const int first = block * blockSize;
        // Each converter builds its own copy of the ranges here, on the calling thread, before its
        // block starts.
        converters.push_back(std::make_unique<RecordsetConverter>(*this, rows, indices.constData() + first,
                                                                  targets.constData() + first,
                                                                  std::min(blockSize, count - first),
                                                                  &blockThreads[block], &done));
        pool->start(converters.back().get());
    }
    // Waiting for these blocks rather than for the pool: QThreadPool::waitForDone() also ends
    // the pool's threads, and starting them again cost every read.
    done.acquire(blocks);
    if (workers != nullptr)
        *workers = QSet<int>(blockThreads.cbegin(), blockThreads.cend());
    return result;
}

int RecordsetConversion::threadNumber()
{
    static QAtomicInt last;
    // Taken once per thread on its first call: the first thread gets 1, the next 2, and so on.
    thread_local const int number = last.fetchAndAddRelaxed(1) + 1;
    return number;
}

void RecordsetConverter::run()
{
    *thread_ = RecordsetConversion::threadNumber();
    for (int i = 0; i < count_; ++i)
        *targets_[i] = conversion_.convert(rows_, indices_[i]);
    // Last: the caller may free this block as soon as it is released.
    done_->release();
}

} // namespace quorin::base::connection::databaseconnection
