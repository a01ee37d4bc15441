#pragma once

#include "Domain/Types/ChamberSignal.h"

#include <QCache>
#include <QMap>
#include <QStringList>
#include <QVector>

namespace quorin::base::connection::databaseconnection {

// Which signal of a recording lives in which value column, as explicit pairs: a value is
// always read from and written to its own signal's column, whatever order the mapping was
// written in.
struct RecordingSignalColumns
{
    // The mapped signals that the configuration knows.
    QMap<int, domain::types::ChamberSignal> signalMap;
    // The value columns to read and the signal each one holds, in ascending signal id.
    QStringList readColumnNames;
    QVector<domain::types::ChamberSignal> readSignals;
    // Every mapped signal id with its column number, known to the configuration or not.
    QMap<int, int> columnOfSignal;
    // A mapping row named no value column: no value of the recording can be told apart from
    // another, so its record sets are not read at all.
    bool unreadable = false;

    bool isEmpty() const { return columnOfSignal.isEmpty(); }
};

// The signal mapping of the last recordings used (20), each entry costing 1. Used on the
// repository's thread only.
class RecordingSignalsAndColumnNamesCache
{
public:
    static constexpr int capacity = 20;

    RecordingSignalsAndColumnNamesCache() { entries_.setMaxCost(capacity); }

    bool contains(int recordingId) const { return entries_.contains(recordingId); }
    RecordingSignalColumns get(int recordingId) const
    {
        const RecordingSignalColumns* entry = entries_.object(recordingId);
        return entry == nullptr ? RecordingSignalColumns() : *entry;
    }
    // An empty mapping is not kept: the recording may still get one.
    void add(int recordingId, const RecordingSignalColumns& entry)
    {
        if (!entry.isEmpty())
            entries_.insert(recordingId, new RecordingSignalColumns(entry), 1);
    }
    void remove(int recordingId) { entries_.remove(recordingId); }
    void clear() { entries_.clear(); }

private:
    QCache<int, RecordingSignalColumns> entries_;
};

} // namespace quorin::base::connection::databaseconnection
