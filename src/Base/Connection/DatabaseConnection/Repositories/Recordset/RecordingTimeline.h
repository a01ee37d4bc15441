#pragma once

// The ids and record times of a recording's record sets, without their values: enough to choose
// which rows a span or a thinned read takes before reading only those. Its order, and the rows
// a span takes, are the ones RecordsetRows gives the same record sets.

#include <QVariant>
#include <QVector>

namespace quorin::base::connection::databaseconnection {

class RecordingTimeline
{
public:
    // `time` as it is stored; read as RecordsetRows reads it.
    void append(qint64 id, const QVariant& time);
    // Puts the rows into (record time, id) order unless they arrived in it.
    void sortByTime();

    int size() const { return ids_.size(); }
    qint64 getId(int row) const { return ids_.at(row); }
    QVector<int> rowsWithin(qint64 startMs, qint64 endMs) const { return rowsWithin(times_, startMs, endMs); }

    // The positions of `times` and `ids` in (record time, id) order; rows of equal time and id keep
    // their order.
    static QVector<int> timeOrder(const QVector<qint64>& times, const QVector<qint64>& ids);
    // Of `times` in time order, the rows within [startMs, endMs] (either bound may be
    // RecordsetRows::nullTime: open); a row without a time lies only within an open start.
    static QVector<int> rowsWithin(const QVector<qint64>& times, qint64 startMs, qint64 endMs);
    // True when the row (time, id) comes before the row (previousTime, previousId) in time order.
    static bool comesBefore(qint64 time, qint64 id, qint64 previousTime, qint64 previousId)
    {
        return time < previousTime || (time == previousTime && id < previousId);
    }

private:
    QVector<qint64> ids_;
    QVector<qint64> times_;
    bool timeOrdered_ = true;
};

} // namespace quorin::base::connection::databaseconnection
