/*
 * Holds whole recordings' rows in a QCache that charges each entry its row count. get hands out a
 * copy of the stored shared pointer. add replaces any earlier entry and refuses null, empty or
 * oversized rows. appendRow takes an entry out, grows it and adds it again, so its cost is counted
 * anew.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/SqlRecordsetDatabaseCache.h"

namespace quorin::base::connection::databaseconnection {

QSharedPointer<RecordsetRows> SqlRecordsetDatabaseCache::get(int recordingId)
{
    const QSharedPointer<RecordsetRows>* entry = entries_.object(recordingId);
    return entry == nullptr ? QSharedPointer<RecordsetRows>() : *entry;
}

bool SqlRecordsetDatabaseCache::add(int recordingId, QSharedPointer<RecordsetRows> rows)
{
    // Removed first, so a refused add also leaves no stale entry behind.
    entries_.remove(recordingId);
    if (rows.isNull() || rows->isEmpty() || rows->size() > entries_.maxCost())
        return false;
    const int cost = rows->size();
    return entries_.insert(recordingId, new QSharedPointer<RecordsetRows>(std::move(rows)), cost);
}

bool SqlRecordsetDatabaseCache::appendRow(int recordingId, const QList<QVariant>& row)
{
    // Taken out and put back, since an entry's cost is fixed when it is inserted.
    QSharedPointer<RecordsetRows>* entry = entries_.take(recordingId);
    if (entry == nullptr)
        return false;
    const QSharedPointer<RecordsetRows> rows = *entry;
    delete entry;
    if (!rows->appendRow(row) || !rows->isTimeOrdered())
        return false;
    return add(recordingId, rows);
}

} // namespace quorin::base::connection::databaseconnection
