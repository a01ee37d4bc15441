/*
 * Keeps a recording's row ids and their times in milliseconds as two parallel lists, and notes
 * whether rows arrived in time order. When a row comes before the previous one, append clears the
 * flag. sortByTime then reorders both lists together by timeOrder's permutation, but only if the
 * flag is cleared. rowsWithin expects the times to be sorted already.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordingTimeline.h"

#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetRows.h"

#include <algorithm>
#include <numeric>

namespace quorin::base::connection::databaseconnection {

void RecordingTimeline::append(qint64 id, const QVariant& time)
{
    const qint64 ms = RecordsetRows::parseTime(time);
    // Once cleared, the flag stays false until sortByTime runs.
    if (!ids_.isEmpty() && comesBefore(ms, id, times_.constLast(), ids_.constLast()))
        timeOrdered_ = false;
    ids_.append(id);
    times_.append(ms);
}

void RecordingTimeline::sortByTime()
{
    if (timeOrdered_)
        return;
    const QVector<int> order = timeOrder(times_, ids_);
    QVector<qint64> ids, times;
    ids.reserve(order.size());
    times.reserve(order.size());
    for (const int row : order) {
        ids.append(ids_.at(row));
        times.append(times_.at(row));
    }
    ids_ = std::move(ids);
    times_ = std::move(times);
    timeOrdered_ = true;
}

QVector<int> RecordingTimeline::timeOrder(const QVector<qint64>& times, const QVector<qint64>& ids)
{
    QVector<int> order(times.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps rows that compare equal in their appended order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return comesBefore(times.at(a), ids.at(a), times.at(b), ids.at(b)); });
    return order;
}

QVector<int> RecordingTimeline::rowsWithin(const QVector<qint64>& times, qint64 startMs, qint64 endMs)
{
    // Rows are in time order, so the span is one contiguous stretch; null times sort first.
    const auto from = startMs == RecordsetRows::nullTime ? times.cbegin()
                                                         : std::lower_bound(times.cbegin(), times.cend(), startMs);
    const auto to = endMs == RecordsetRows::nullTime ? times.cend() : std::upper_bound(times.cbegin(), times.cend(), endMs);
    QVector<int> rows;
    // With times null, 100, 200, 300, a span from 150 to 300 gives rows 2 and 3, and a span from
    // null to 200 gives rows 0, 1 and 2.
    for (auto it = from; it < to; ++it)
        if (*it != RecordsetRows::nullTime || startMs == RecordsetRows::nullTime)
            rows.append(static_cast<int>(it - times.cbegin()));
    return rows;
}

} // namespace quorin::base::connection::databaseconnection
