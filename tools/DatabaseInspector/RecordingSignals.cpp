#include "RecordingSignals.h"

using namespace quorin::domain::types;

RecordingSignals::RecordingSignals(const QMap<int, ChamberSignal>& signalMap)
{
    // The map's order is the order in which a record set carries its values.
    for (const ChamberSignal& signal : signalMap) {
        indexOfSignal_.insert(signal.getId().getId(), signals_.size());
        signals_.append(signal);
    }
}

QString RecordingSignals::unitText(int index) const
{
    return Unit::toString(signals_.at(index).getUnit());
}

QString RecordingSignals::heading(int index) const
{
    const QString unit = unitText(index);
    const QString name = signals_.at(index).getName();
    return unit.isEmpty() ? name : QStringLiteral("%1 [%2]").arg(name, unit);
}

void RecordingSignals::valuesOf(const Recordset& recordset, QVector<float>& values, QVector<bool>& present) const
{
    values.fill(0.0f, signals_.size());
    present.fill(false, signals_.size());
    for (const SignalValuePair& pair : recordset.getValues()) {
        const int index = indexOfSignal_.value(pair.getSignalId().getId(), -1);
        const QVariant value = pair.getValue().getValue();
        if (index < 0 || value.isNull() || !value.isValid())
            continue;
        // The layer reads analog values as floats and digital ones as flags.
        values[index] = value.type() == QVariant::Bool ? (value.toBool() ? 1.0f : 0.0f) : value.toFloat();
        present[index] = true;
    }
}
