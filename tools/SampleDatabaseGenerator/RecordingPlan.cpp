/*
 * Maps record-set indexes round-robin onto recordings and works out each recording's timing and
 * signal width from its id alone. SampleContent and RecordsetGenerator both read one plan, so
 * their recording rows and record sets agree on counts, times and columns.
 */
#include "RecordingPlan.h"

#include <QtGlobal>

#include <iterator>

namespace {

const QDateTime firstStart(QDate(2021, 3, 1), QTime(6, 0), Qt::UTC);
constexpr int intervals[] = {60, 30, 120};

} // namespace

// Clamping recordings to at least 1 keeps the modulo and division below from dividing by zero.
RecordingPlan::RecordingPlan(int recordings, int recordsets)
    : recordings_(qMax(1, recordings)), recordsets_(qMax(0, recordsets))
{
}

int RecordingPlan::recordings() const
{
    return recordings_;
}

int RecordingPlan::recordsets() const
{
    return recordsets_;
}

int RecordingPlan::recordingOf(int recordsetIndex) const
{
    return recordsetIndex % recordings_ + 1;
}

int RecordingPlan::indexInRecording(int recordsetIndex) const
{
    return recordsetIndex / recordings_;
}

int RecordingPlan::recordsetCount(int recording) const
{
    const int fullRounds = recordsets_ / recordings_;
    // With 100 record sets and 3 recordings, recording 1 gets 34 record sets and recordings 2 and
    // 3 get 33 each.
    return fullRounds + (recording <= recordsets_ % recordings_ ? 1 : 0);
}

QDateTime RecordingPlan::startTime(int recording) const
{
    return firstStart.addSecs(qint64(recording - 1) * 3600);
}

QDateTime RecordingPlan::endTime(int recording) const
{
    return startTime(recording).addSecs(qint64(recordsetCount(recording)) * secondsInterval(recording));
}

QDateTime RecordingPlan::recordTime(int recordsetIndex) const
{
    const int recording = recordingOf(recordsetIndex);
    return startTime(recording).addSecs(qint64(indexInRecording(recordsetIndex)) * secondsInterval(recording));
}

int RecordingPlan::secondsInterval(int recording) const
{
    return intervals[(recording - 1) % std::size(intervals)];
}

int RecordingPlan::recordedSignals(int recording) const
{
    return qMin(signalColumns, 6 * (1 + (recording - 1) % 8));
}
