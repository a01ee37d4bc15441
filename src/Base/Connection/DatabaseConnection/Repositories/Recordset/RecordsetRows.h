#pragma once

#include "Base/Connection/DatabaseConnection/Access/ResultRow.h"
#include "Domain/Types/RecordEnumerations.h"
#include "Domain/Types/RecordsetComment.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <limits>

namespace quorin::base::connection::databaseconnection {

// The raw record sets of one recording, held compactly: typed columns instead of a list of
// variants per row (48 values take 192 bytes here, about 2.5 KB as variants). Values are in
// the order of the recording's value columns as its signal mapping lists them; NULL is NaN.
// Rows are kept in record-time order (then id), so that first and last mean earliest and latest.
class RecordsetRows
{
public:
    static constexpr qint64 nullTime = std::numeric_limits<qint64>::min();

    RecordsetRows() = default;
    RecordsetRows(int recordingId, int valueCount) : recordingId_(recordingId), valueCount_(valueCount) {}

    int getRecordingId() const { return recordingId_; }
    int getValueCount() const { return valueCount_; }
    int size() const { return ids_.size(); }
    bool isEmpty() const { return ids_.isEmpty(); }

    // Takes one result row laid out as fixedColumnCount fixed columns (the record-set columns,
    // then the comment columns) followed by the value columns; false for a row of another width.
    bool appendRow(const QList<QVariant>& row);
    // The same from a running result: the value columns are taken as numbers where they hold
    // numbers, without a variant each.
    bool appendRow(const ResultRow& row);
    // Puts the rows into record-time order unless they arrived in it.
    void sortByTime();
    bool isTimeOrdered() const { return timeOrdered_; }
    // Rows [first, first + count) as rows of their own.
    RecordsetRows slice(int first, int count) const;

    qint64 getId(int row) const { return ids_.at(row); }
    qint64 getTime(int row) const { return times_.at(row); }
    const float* getValues(int row) const { return values_.constData() + static_cast<qsizetype>(row) * valueCount_; }
    bool isRetrieved(int row) const { return retrieved_.at(row) != 0; }
    int getAlarm(int row) const { return alarms_.at(row); }
    int getChamberMode(int row) const { return modes_.at(row); }
    QString getImagePath(int row) const { return imagePaths_.at(row); }
    domain::types::RecordsetComment getComment(int row) const { return comments_.value(ids_.at(row)); }

    // The first row whose time is at or after `ms`, or size().
    int firstRowAtOrAfter(qint64 ms) const
    {
        return int(std::lower_bound(times_.cbegin(), times_.cend(), ms) - times_.cbegin());
    }
    // The rows whose time lies within [startMs, endMs] (either bound may be nullTime: open).
    QVector<int> rowsWithin(qint64 startMs, qint64 endMs) const;

    // Milliseconds since the epoch of a stored time (UTC), or nullTime.
    static qint64 parseTime(const QVariant& value);

    static constexpr int fixedColumnCount = 10;

private:
    template <typename Row> bool append(const Row& row, int width);
    void reorder(const QVector<int>& order);

    int recordingId_ = 0;
    int valueCount_ = 0;
    bool timeOrdered_ = true;
    QVector<qint64> ids_;
    QVector<qint64> times_;
    QVector<float> values_;
    QVector<QString> imagePaths_;
    QVector<quint8> retrieved_;
    QVector<qint32> alarms_;
    QVector<qint32> modes_;
    // Few record sets carry a comment; keyed by record-set id.
    QHash<qint64, domain::types::RecordsetComment> comments_;
};

} // namespace quorin::base::connection::databaseconnection
