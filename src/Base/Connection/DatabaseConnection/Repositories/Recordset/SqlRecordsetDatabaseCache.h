#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetRows.h"

#include <QCache>
#include <QSharedPointer>

namespace quorin::base::connection::databaseconnection {

// Least-recently-used store of the raw rows of whole recordings, by recording id; an entry
// costs its number of rows, so the cache holds at most `capacity` rows in all. A recording
// larger than that is not held. Used on the repository's thread only.
class SqlRecordsetDatabaseCache
{
public:
    explicit SqlRecordsetDatabaseCache(int capacity) { entries_.setMaxCost(capacity); }

    int capacity() const { return entries_.maxCost(); }
    bool contains(int recordingId) const { return entries_.contains(recordingId); }
    // The entry, which becomes the most recently used; null when absent. Shared, so that a
    // reader keeps its rows even if a later add evicts the entry.
    QSharedPointer<RecordsetRows> get(int recordingId);
    // False when the rows are empty or more than the whole cache holds (then nothing is kept).
    bool add(int recordingId, QSharedPointer<RecordsetRows> rows);
    // Appends one read-layout row to a held entry, keeping record-time order; a row that would
    // break the order, or overflow the cache, drops the entry instead. False when nothing is held.
    bool appendRow(int recordingId, const QList<QVariant>& row);
    void remove(int recordingId) { entries_.remove(recordingId); }
    void clear() { entries_.clear(); }
    int totalRows() const { return entries_.totalCost(); }

private:
    QCache<int, QSharedPointer<RecordsetRows>> entries_;
};

} // namespace quorin::base::connection::databaseconnection
