#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetRows.h"
#include "Base/Connection/DatabaseConnection/Access/StoredTime.h"
#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/Recordset.h"
#include "Domain/Types/ToleranceRangeHistory.h"

#include <QList>
#include <QRunnable>
#include <QSemaphore>
#include <QSet>
#include <QSharedPointer>
#include <QThreadPool>
#include <QVector>

namespace quorin::base::connection::databaseconnection {

// Turns raw rows of one recording into Recordsets. Everything it needs (the signals of the
// value columns, the recording's tolerance-range history) is handed over when it is made, on
// the repository's thread; converting touches neither a connection nor a cache, so worker
// threads may share one instance.
class RecordsetConversion
{
public:
    // `valueSignals` are the signals of the rows' value columns, in their order.
    RecordsetConversion(const QVector<domain::types::ChamberSignal>& valueSignals,
                        const domain::types::ToleranceRangeHistory& history);

    domain::types::Recordset convert(const RecordsetRows& rows, int row) const;

    // The given rows in the given order; large results are converted on `pool` in contiguous
    // blocks, each record set landing at its own index, so the result equals a conversion on
    // the calling thread. The pool's threads are left running for the next read. `workers`, if
    // given, receives the threads that did the work (see threadNumber()).
    QList<domain::types::Recordset> convertRows(const RecordsetRows& rows, const QVector<int>& indices,
                                                QThreadPool* pool, QSet<int>* workers = nullptr) const;
    QList<domain::types::Recordset> convertAll(const RecordsetRows& rows, QThreadPool* pool) const;

    // A copy whose ranges are its own. Every value shares its range by reference count; a worker
    // that counts on ranges no other worker touches keeps the cores from contending for them.
    RecordsetConversion withOwnRanges() const;

    // Below this many rows one thread is faster than handing blocks to a pool.
    static constexpr int parallelThreshold = 2000;

    // A number for the calling thread that no other thread of the process ever gets, unlike a
    // thread handle, which the system hands out again once its thread has ended.
    static int threadNumber();

private:
    struct ValueColumn
    {
        domain::types::ChamberSignal signal;
        bool digital = false;
        // When each range of the signal took effect (ms since the epoch, ascending), and the
        // range in the signal's unit, shared by every value it applies to.
        QVector<qint64> rangeStarts;
        QVector<QSharedPointer<const domain::types::ToleranceRange>> ranges;
    };

    const QSharedPointer<const domain::types::ToleranceRange>& rangeAt(const ValueColumn& column, qint64 time) const;

    QVector<ValueColumn> columns_;
    // A row's local time without asking the C library, which re-reads the zone file for every
    // row under a lock that all workers share.
    StoredTimeReader timeReader_;
};

// Converts one contiguous block of rows into the targets prepared for them, then releases
// `done` once. It belongs to whoever started it, not to the pool.
class RecordsetConverter : public QRunnable
{
public:
    RecordsetConverter(const RecordsetConversion& conversion, const RecordsetRows& rows, const int* indices,
                       domain::types::Recordset* const* targets, int count, int* thread, QSemaphore* done)
        : conversion_(conversion.withOwnRanges()), rows_(rows), indices_(indices), targets_(targets), count_(count),
          thread_(thread), done_(done)
    {
        setAutoDelete(false);
    }

    void run() override;

private:
    const RecordsetConversion conversion_;
    const RecordsetRows& rows_;
    const int* indices_;
    domain::types::Recordset* const* targets_;
    int count_;
    // Where the block notes the thread that converted it.
    int* thread_;
    QSemaphore* done_;
};

} // namespace quorin::base::connection::databaseconnection
