#include "RecordsetGenerator.h"

#include <QtGlobal>

namespace {

constexpr quint32 seed = 190321;
// Positions in the newest layout: id, recordsetId, record_time, is_retrieved_from_chamber,
// recording_id, alarm_type, chamber_mode, camera_image_path, then the signals.
constexpr int firstSignalPosition = 8;

} // namespace

RecordsetGenerator::RecordsetGenerator(const RecordingPlan& plan) : plan_(plan), random_(seed)
{
}

void RecordsetGenerator::fillRow(int recordsetIndex, QVariantList& row)
{
    const int recording = plan_.recordingOf(recordsetIndex);
    const quint32 event = random_.bounded(1000u);
    while (row.size() < firstSignalPosition + RecordingPlan::signalColumns)
        row.append(QVariant());
    row[0] = recordsetIndex + 1;
    row[1] = plan_.indexInRecording(recordsetIndex);
    row[2] = plan_.recordTime(recordsetIndex);
    row[3] = event % 7 == 0 ? 1 : 0;
    row[4] = recording;
    row[5] = event < 5 ? 1 : event < 8 ? 2 : 0;
    row[6] = event < 990 ? 1 : 2;
    row[7] = recordsetIndex % 500 == 499
        ? QVariant(QStringLiteral("C:/QUORIN4/Images/recording%1/%2.jpg").arg(recording).arg(recordsetIndex))
        : QVariant();
    const int recordedSignals = plan_.recordedSignals(recording);
    for (int signal = 1; signal <= RecordingPlan::signalColumns; ++signal)
        row[firstSignalPosition + signal - 1] = signalValue(signal, recordedSignals);
}

// A recorded signal wanders round its own base value and now and then misses a sample.
QVariant RecordsetGenerator::signalValue(int signal, int recordedSignals)
{
    if (signal > recordedSignals)
        return QVariant();
    const double draw = random_.generateDouble();
    if (draw < 0.01)
        return QVariant();
    const double value = 10.0 * signal + 4.0 * (draw - 0.5);
    return qRound(value * 100.0) / 100.0;
}
