#pragma once

#include <QDateTime>

// How the generated record sets belong to the recordings: the recordings run side by side, so
// record set i belongs to recording (i mod K) + 1 and the record sets of one recording are
// interleaved with those of the others, as the chambers deliver them.
class RecordingPlan
{
public:
    RecordingPlan(int recordings, int recordsets);

    int recordings() const;
    int recordsets() const;

    // Recording ids count from 1, record-set indexes from 0.
    int recordingOf(int recordsetIndex) const;
    int indexInRecording(int recordsetIndex) const;
    int recordsetCount(int recording) const;

    QDateTime startTime(int recording) const;
    QDateTime endTime(int recording) const;
    QDateTime recordTime(int recordsetIndex) const;
    int secondsInterval(int recording) const;
    // Signals 1 to this number carry values in the recording's record sets; the others stay NULL.
    int recordedSignals(int recording) const;

    static constexpr int signalColumns = 48;

private:
    int recordings_;
    int recordsets_;
};
