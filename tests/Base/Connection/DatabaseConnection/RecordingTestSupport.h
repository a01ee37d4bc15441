#pragma once

// Shared by the record-set and recording tests: the sample databases with the record-set and
// recording repositories wired beside the chamber and configuration repositories, and small
// builders for recordings and record sets.

#include "Base/Connection/DatabaseConnection/Repositories/SqlRecordingDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/SqlRecordsetDatabaseConnection.h"
#include "RepositoryTestSupport.h"

#include <QThread>

namespace quorin::tests {

using base::connection::databaseconnection::SqlRecordingDatabaseConnection;
using base::connection::databaseconnection::SqlRecordsetDatabaseConnection;
using domain::types::ChamberSignal;
using domain::types::RecordingId;
using domain::types::Recordset;
using domain::types::RecordsetId;
using domain::types::SignalId;
using domain::types::SignalValuePair;

// Answers like the chamber repository and notes every thread it was asked on.
class ThreadNotingChamberConnection : public SqlChamberDatabaseConnection
{
public:
    domain::types::ToleranceRangeHistory getToleranceRangeHistory(const RecordingId& id) override
    {
        callers.insert(QThread::currentThread());
        return SqlChamberDatabaseConnection::getToleranceRangeHistory(id);
    }
    QMap<SignalId, domain::types::ToleranceRange>
    getToleranceRanges(const QDateTime& at, const RecordingId& id, const QMap<int, ChamberSignal>& signalMap) override
    {
        callers.insert(QThread::currentThread());
        return SqlChamberDatabaseConnection::getToleranceRanges(at, id, signalMap);
    }

    QSet<QThread*> callers;
};

class RecordingLayer
{
public:
    bool open(const SampleFiles& samples)
    {
        // Signals 7 and 12 join the sample catalogue, so that mappings can list them out of order.
        return base.open(samples)
            && base.execConfiguration(QStringLiteral(
                "INSERT INTO signal (id, name, unit, signal_type) VALUES (7, 'Seven', 'mbar', 'process_value'), "
                "(12, 'Twelve', '%rH', 'process_value')"))
            && chamber.setDependencies(&base.main(), &base.configuration, &base.room)
            && recordsets.setDependencies(&base.main(), &base.configuration, &chamber)
            && recordings.setDependencies(&base.main(), &chamber, &recordsets);
    }

    // A recording of chamber 1 whose signals get the value columns in the given order.
    RecordingId addRecording(const QList<int>& signalOrder)
    {
        if (!base.exec(QStringLiteral("INSERT INTO recording (recording_name, chamber_id) VALUES ('test', 1)")))
            return RecordingId(0);
        const RecordingId id(base.value(QStringLiteral("SELECT max(id) FROM recording")).toInt());
        QList<SignalId> ids;
        for (const int signal : signalOrder)
            ids.append(SignalId(signal));
        return recordsets.matchSignalRecordsetColumn(id, ids) ? id : RecordingId(0);
    }

    ChamberSignal signal(int id) { return base.configuration.getChamberSignal(SignalId(id)); }

    // A record set with the given (signal, value) pairs, in the order given.
    Recordset recordset(const RecordingId& recording, const QDateTime& time, const QList<QPair<int, float>>& values)
    {
        QList<SignalValuePair> pairs;
        for (const auto& value : values)
            pairs.append(SignalValuePair(signal(value.first), QVariant(value.second)));
        return Recordset(RecordsetId(), recording, time, pairs, false, {}, domain::types::RecordsetAlarm::NO_ALARM,
                         QString(), domain::types::ChamberOperationMode::UNKNOWN_MODE);
    }

    RepositoryFixture base;
    ThreadNotingChamberConnection chamber;
    SqlRecordsetDatabaseConnection recordsets;
    SqlRecordingDatabaseConnection recordings;
};

inline QDateTime testTime(int secondsAfterStart)
{
    return QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC).addSecs(secondsAfterStart).toLocalTime();
}

// The value of a signal in a record set, or an invalid variant.
inline QVariant valueOf(const Recordset& recordset, int signal)
{
    for (const SignalValuePair& pair : recordset.getValues())
        if (pair.getSignalId().getId() == signal)
            return pair.getValue().getValue();
    return QVariant();
}

inline QList<qint64> idsOf(const QList<Recordset>& recordsets)
{
    QList<qint64> ids;
    for (const Recordset& recordset : recordsets)
        ids.append(recordset.getId().getId());
    return ids;
}

} // namespace quorin::tests
