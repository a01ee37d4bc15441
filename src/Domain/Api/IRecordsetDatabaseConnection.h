#pragma once

#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/RecordingId.h"
#include "Domain/Types/Recordset.h"
#include "Domain/Types/RecordsetComment.h"
#include "Domain/Types/RecordsetId.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/TimeSpan.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QtPlugin>

namespace quorin::domain::api {

// The database area of the measured record sets of recordings and their comments.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository.
// The last virtual operation is always the error signal, which the implementing QObject declares
// in its signals section (moc writes it).
class IRecordsetDatabaseConnection
{
public:
    virtual ~IRecordsetDatabaseConnection() = default;

    virtual bool addRecordset(types::Recordset& recordset) = 0;
    virtual bool addRecordsetComment(const types::RecordsetComment& comment) = 0;
    virtual bool deleteRecordsetComment(const types::RecordsetId& id) = 0;
    virtual types::Recordset getRecordset(const types::RecordsetId& id) = 0;
    // Newest first; an invalid `before` sets no bound.
    virtual QList<types::Recordset> getLatestNRecordsets(const types::RecordingId& id, int n,
                                                         const QDateTime& before) = 0;
    virtual QList<types::Recordset> getNRecordsets(const types::RecordingId& id, int n,
                                                   const types::RecordsetId& before) = 0;
    // The record sets of the span (an open side is unbounded), thinned evenly to maxCount when it
    // is at least 1; first and last are always kept.
    virtual QList<types::Recordset> getRecordsets(const types::RecordingId& id, const types::TimeSpan& span,
                                                  long long maxCount) = 0;
    // The record sets by position in record-time order; see the repository for how start, count
    // and maxCount combine.
    virtual QList<types::Recordset> getRecordsets(const types::RecordingId& id, long long start, long long count,
                                                  long long maxCount) = 0;
    virtual QList<types::Recordset> getRecordsetsWithImagePath(const types::RecordingId& id,
                                                               const types::TimeSpan& span, long long maxCount) = 0;
    virtual types::RecordsetComment getRecordsetComment(const types::RecordsetId& id) = 0;
    virtual bool deleteRecordset(const types::RecordsetId& id) = 0;
    virtual bool deleteAllRecordsets(const types::RecordingId& id) = 0;
    // Signal k of the list (from 1) gets the value column k.
    virtual bool matchSignalRecordsetColumn(const types::RecordingId& id, const QList<types::SignalId>& signalIds) = 0;
    virtual QMap<int, types::ChamberSignal> getRecordingSignals(const types::RecordingId& id) = 0;
    virtual bool addRecordsToQuery(QList<types::Recordset>& recordsets) = 0;
    virtual long long getRecordsetLenght(const types::RecordingId& id) = 0;
    // The signals of every recording that has a mapping, in one read.
    virtual QMap<types::RecordingId, QMap<int, types::ChamberSignal>> getAllRecordingSignals() = 0;
    // Drops what is held of the recording, for a peer that changed its rows in a transaction of
    // its own (deleting a recording whole).
    virtual void forgetRecording(const types::RecordingId& id) = 0;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IRecordsetDatabaseConnection, "domain::api::IRecordsetDatabaseConnection")
